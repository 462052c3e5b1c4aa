/*
 * Checks that CapitalAmount turns an amount string into Chinese capital money words. capital_data
 * lists pairs of input and expected words, and capital runs each pair while a RecordingMessageSink
 * confirms that no message was raised. The rows cover zero groups, negatives, thousands separators
 * and rounding to the cent, where rounding happens before the words are built. thirteenDigitsWarns
 * covers the one failing case: more than twelve integer digits gives an empty string and a range
 * warning.
 */
#include "data/CapitalAmount.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QtTest>

using namespace Orb;

class TestCapitalAmount : public QObject {
    Q_OBJECT
private slots:
    void capital_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1005.40") << "1005.40" << QStringLiteral("壹仟零伍元肆角整");
        QTest::newRow("0.05") << "0.05" << QStringLiteral("零伍分");
        QTest::newRow("0.50") << "0.50" << QStringLiteral("伍角整");
        QTest::newRow("12") << "12" << QStringLiteral("壹拾贰元整");
        QTest::newRow("100500") << "100500" << QStringLiteral("壹拾万零伍佰元整");
        QTest::newRow("50000") << "50000" << QStringLiteral("伍万元整");
        // Runs of zeros across the 万 and 亿 groups collapse into a single 零, so 100000005 reads
        // 壹亿零伍元整.
        QTest::newRow("100000005") << "100000005" << QStringLiteral("壹亿零伍元整");
        // A negative amount gets 负 in front, and its words are otherwise those of its absolute
        // value.
        QTest::newRow("-0.50") << "-0.50" << QStringLiteral("负伍角整");
        QTest::newRow("-12") << "-12" << QStringLiteral("负壹拾贰元整");
        // Zero, 0.00 and an empty string all give an empty result, and capital requires that none
        // of them raises a message.
        QTest::newRow("0") << "0" << QString();
        QTest::newRow("0.00") << "0.00" << QString();
        QTest::newRow("empty") << "" << QString();
        // Thousands separators are dropped before conversion, so 1,234.56 reads like 1234.56.
        QTest::newRow("separators") << "1,234.56" << QStringLiteral("壹仟贰佰叁拾肆元伍角陆分");
        QTest::newRow("lower groups") << "102030405.06"
                                      << QStringLiteral("壹亿零贰佰零叁万零肆佰零伍元零陆分");
        QTest::newRow("ten") << "10" << QStringLiteral("壹拾元整");
        // The amount rounds to the cent before conversion: 0.125 becomes 0.13, which gives 壹角叁分
        // with no 整 because a 分 is present.
        QTest::newRow("round half") << "0.125" << QStringLiteral("壹角叁分");
        // Up to the largest amount the digits are the text's own.
        QTest::newRow("4999084462.77") << "4999084462.77"
                                       << QStringLiteral("肆拾玖亿玖仟玖佰零捌万肆仟肆佰陆拾贰元柒角柒分");
        QTest::newRow("5000000000") << "5000000000" << QStringLiteral("伍拾亿元整");
        QTest::newRow("100000000000") << "100000000000" << QStringLiteral("壹仟亿元整");
        QTest::newRow("999999999999.99")
            << "999,999,999,999.99"
            << QStringLiteral("玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        // The half cent rounds up even on an amount with ten integer digits, and the empty 角 place
        // is written as 零 before 壹分.
        QTest::newRow("half cent of a large amount") << "5000000000.005"
                                                     << QStringLiteral("伍拾亿元零壹分");
        QTest::newRow("0.005") << "0.005" << QStringLiteral("零壹分");
        // 0.004 rounds down to zero, so it gives the same empty result as 0.
        QTest::newRow("0.004") << "0.004" << QString();
        QTest::newRow("-999999999999.99")
            << "-999999999999.99"
            << QStringLiteral("负玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
    }
    void capital()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        RecordingMessageSink sink;
        QCOMPARE(CapitalAmount(amount), words);
        // Even the empty and zero rows must leave the sink empty; only the thirteen-digit case
        // warns.
        QVERIFY(sink.entries.isEmpty());
    }

    void thirteenDigitsWarns()
    {
        RecordingMessageSink sink;
        QCOMPARE(CapitalAmount("1234567890123"), QString());
        // 999999999999.995 rounds up to 1000000000000.00, which has thirteen integer digits, so it
        // hits the same limit as the first call.
        QCOMPARE(CapitalAmount("999999999999.995"), QString());   // rounds to 13 digits
        // Each of the two rejected calls adds exactly one range warning.
        QCOMPARE(sink.texts(), QStringList(2, QStringLiteral("所处理数据超出范围!")));
    }
};

QTEST_GUILESS_MAIN(TestCapitalAmount)
#include "tst_CapitalAmount.moc"
