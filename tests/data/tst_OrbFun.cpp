// The text and number utilities of the helper library.
#include "data/Gbk.h"
#include "data/IsoDate.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QRandomGenerator>
#include <QtTest>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace Orb;

class TestOrbFun : public QObject {
    Q_OBJECT
private slots:
    // The stored date's digits read directly: the same dates the date parser
    // reads with "yyyy-MM-dd", and nothing else.
    void isoDateText()
    {
        // Qt's own parser is the oracle for every case. The cases cover a leap day in a leap and a
        // non-leap year, month 13 and month 00, April 31, year 0000, unpadded or slash-separated
        // parts, a trailing time, a leading space, empty text, full-width or non-digit characters,
        // and US order. Each must give the same QDate or the same invalid date.
        const QStringList texts{"2024-02-29", "2023-02-29", "2024-13-01", "2024-00-10",
                                "2024-04-31", "1999-12-31", "0000-01-01", "2024-1-05",
                                "2024/01/05", "2024-01-05 10:00", " 2024-01-05", "",
                                QString::fromUtf8("２０２４-01-05"), "20x4-01-05", "01/05/2024"};
        for (const QString &t : texts)
            QCOMPARE(IsoDateText(t), QDate::fromString(t, QStringLiteral("yyyy-MM-dd")));
        // IsoDateText must also accept a UTF-16 literal directly, not just a QString.
        QCOMPARE(IsoDateText(u"2026-12-14"), QDate(2026, 12, 14));
    }

    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Spaces are trimmed and thousands separators dropped. Any text that is not wholly a
        // number, such as "12abc", gives 0 rather than its leading digits.
        QTest::newRow("separators") << " 2,468.50 " << 2468.5;
        QTest::newRow("negative") << "-12.5" << -12.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("half number") << "12abc" << 0.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TextToNumber(text), value);
    }

    void roundToText_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // In the expected texts, each rule acts like ordinary half-up rounding after a fixed shift
        // in the last digit. Under 五舍六入, 1.235 goes down a thousandth to 1.234, giving 1.23, and
        // 1.236 goes to 1.235, giving 1.24. The others go up: 三舍四入 by one, 二舍三入 by two, 一舍二入 by
        // three.
        QTest::newRow("five down six up") << 2 << QStringLiteral("五舍六入") << 1.235 << "1.23";
        QTest::newRow("five down, six up") << 2 << QStringLiteral("五舍六入") << 1.236 << "1.24";
        // The double for 1.235 lies just below 1.235, yet the expected text is 1.24: the written
        // digits decide the rounding.
        QTest::newRow("ordinary") << 2 << QString() << 1.235 << "1.24";
        QTest::newRow("three down four up") << 2 << QStringLiteral("三舍四入") << 1.234 << "1.24";
        QTest::newRow("three down") << 2 << QStringLiteral("三舍四入") << 1.233 << "1.23";
        QTest::newRow("two down three up") << 2 << QStringLiteral("二舍三入") << 1.233 << "1.24";
        QTest::newRow("one down two up") << 2 << QStringLiteral("一舍二入") << 1.232 << "1.24";
        QTest::newRow("one down") << 2 << QStringLiteral("一舍二入") << 1.231 << "1.23";
        QTest::newRow("zero places") << 0 << QString() << 2.5 << "3";
        QTest::newRow("zero at two places") << 2 << QString() << 0.0 << "0.00";
        // A decimal count outside the supported range is expected to round as if zero places were
        // asked for: 7.6 gives "8".
        QTest::newRow("out of range decimals") << 12 << QString() << 7.6 << "8";
        QTest::newRow("negative half away") << 2 << QString() << -1.005 << "-1.01";
        QTest::newRow("cents of a sum") << 2 << QString() << 0.1 + 0.2 << "0.30";
        // Large amounts: the digits decide, not the binary neighbour.
        QTest::newRow("4999084462.77") << 2 << QStringLiteral("四舍五入") << 4999084462.77
                                       << "4999084462.77";
        QTest::newRow("half cent at 5e9") << 2 << QString() << 5000000000.005 << "5000000000.01";
        QTest::newRow("just below half") << 2 << QString() << 999999999999.994 << "999999999999.99";
        QTest::newRow("largest amount") << 2 << QString() << 999999999999.99 << "999999999999.99";
        QTest::newRow("15 digits, 9 places") << 9 << QString() << 123456.123456789
                                             << "123456.123456789";
        QTest::newRow("15 digits half") << 4 << QString() << 12345678901.23455
                                        << "12345678901.2346";
        QTest::newRow("tiny") << 2 << QString() << 0.005 << "0.01";
        // A value that rounds to zero is shown without a minus sign.
        QTest::newRow("negative zero") << 2 << QString() << -0.001 << "0.00";
        // Whole digits are written out in full, never in exponent form.
        QTest::newRow("huge whole number") << 2 << QString() << 1e20 << "100000000000000000000.00";
        // Each rule at its boundary digit; a rule looks at the value rounded
        // to one place more (1.2349 is 1.235 there) and moves it by its units.
        QTest::newRow("五舍六入 4995") << 2 << QStringLiteral("五舍六入") << 1.2349 << "1.23";
        QTest::newRow("五舍六入 large") << 2 << QStringLiteral("五舍六入") << 4999084462.775
                                       << "4999084462.77";
        QTest::newRow("五舍六入 large six") << 2 << QStringLiteral("五舍六入") << 4999084462.776
                                           << "4999084462.78";
        // The shift can carry through every digit: 999999999.994 plus one thousandth reaches the
        // half cent and becomes 1000000000.00.
        QTest::newRow("三舍四入 carry") << 2 << QStringLiteral("三舍四入") << 999999999.994
                                       << "1000000000.00";
        QTest::newRow("三舍四入 three down") << 2 << QStringLiteral("三舍四入") << 9.993 << "9.99";
        // With zero places the rule looks at tenths: 99.4 reaches threshold 4, so the result is
        // 100.
        QTest::newRow("三舍四入 whole") << 0 << QStringLiteral("三舍四入") << 99.4 << "100";
        QTest::newRow("二舍三入 two") << 1 << QStringLiteral("二舍三入") << 0.32 << "0.3";
        QTest::newRow("一舍二入 large") << 2 << QStringLiteral("一舍二入") << 123456789012.342
                                       << "123456789012.35";
        // The shift is signed, as the rule subtracts or adds its units.
        QTest::newRow("五舍六入 negative") << 2 << QStringLiteral("五舍六入") << -1.235 << "-1.24";
        QTest::newRow("三舍四入 negative") << 2 << QStringLiteral("三舍四入") << -1.235 << "-1.23";
    }
    void roundToText()
    {
        QFETCH(int, decimals);
        QFETCH(QString, rule);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(RoundToText(decimals, rule, value), text);
    }

    // Every amount with three decimals against integer arithmetic on its
    // thousandths, over the whole range, under every rule.
    void roundToTextAgainstIntegerArithmetic()
    {
        const struct {
            // A blank rule is ordinary rounding, with threshold 5.
            QString rule;
            int threshold;   // the thousandths digit from which the cent goes up
        } rules[] = {{QString(), 5}, {QStringLiteral("五舍六入"), 6}, {QStringLiteral("三舍四入"), 4},
                     {QStringLiteral("二舍三入"), 3}, {QStringLiteral("一舍二入"), 2}};
        QRandomGenerator random(13);
        int wrong = 0;
        for (int i = 0; i < 20000; ++i) {
            // Thousandths from 0.005 up to 999,999,999,999.994, every magnitude alike.
            const int digits = 1 + int(random.bounded(15));
            qint64 m = qint64(random.bounded(quint64(std::pow(10.0, digits))));
            m = std::clamp<qint64>(m, 5, 999'999'999'999'994);
            // The text is built from whole thousandths. For example, m = 1234565 gives "1234.565".
            const QString text = QStringLiteral("%1.%2").arg(m / 1000).arg(m % 1000, 3, 10,
                                                                          QLatin1Char('0'));
            for (const auto &r : rules) {
                // Worked: for m = 1234565, the last digit 5 meets threshold 5, so the cents are
                // 123457 ("1234.57"). Under 五舍六入 (threshold 6) the cents stay 123456 ("1234.56").
                const qint64 cents = m / 10 + (m % 10 >= r.threshold ? 1 : 0);
                const QString expected = QStringLiteral("%1.%2").arg(cents / 100).arg(
                    cents % 100, 2, 10, QLatin1Char('0'));
                const QString got = RoundToText(2, r.rule, text.toDouble());
                // Every mismatch is counted, but only the first four are logged, so a systematic
                // fault cannot flood the output.
                if (got != expected && ++wrong < 5)
                    qWarning("%s %s: %s, expected %s", qPrintable(r.rule), qPrintable(text),
                             qPrintable(got), qPrintable(expected));
            }
        }
        QCOMPARE(wrong, 0);
    }

    void smallUtilities()
    {
        QCOMPARE(ZeroPad("12", 5), QString("00012"));
        QCOMPARE(ZeroPad("7", 3), QString("007"));
        // Fields are numbered from 0. An index past the end gives empty text, and −1 gives the
        // last field.
        QCOMPARE(SplitField("a,b,c", ",", 1), QString("b"));
        QCOMPARE(SplitField("a,b,c", ",", 2), QString("c"));
        QCOMPARE(SplitField("a,b,c", ",", 3), QString());
        QCOMPARE(SplitField("a,b,c", ",", -1), QString("c"));
        // The trailing separator is kept, and both '/' and '\' count as separators. A path that
        // ends in a separator has no file part and gives empty text.
        QCOMPARE(PathOfFile("/data/Orb/file.txt"), QString("/data/Orb/"));
        QCOMPARE(PathOfFile("C:\\Orb\\file.txt"), QString("C:\\Orb\\"));
        QCOMPARE(PathOfFile("/data/Orb/"), QString());
        QCOMPARE(QuotedStr("O'Brien"), QString("'O''Brien'"));
        // Month and day are zero-padded in the MM/DD/YYYY form that the local-SQL adapter
        // converts.
        QCOMPARE(DateLiteral(QDate(2008, 9, 3)), QString("'09/03/2008'"));
    }

    void dialectText()
    {
        QCOMPARE(SubStringSql(urStandard, "MONEY_ID", 1, 3),
                 QString("SubString(MONEY_ID FROM 1 FOR 3)"));
        // Only the standard dialect uses the FROM/FOR form, and the standard dialect returns no
        // working-date query.
        QCOMPARE(SubStringSql(urSql_Server, "MONEY_ID", 1, 3), QString("SubString(MONEY_ID,1,3)"));
        QCOMPARE(SubStringSql(urAccess, "MONEY_ID", 1, 3), QString("MID(MONEY_ID,1,3)"));
        QCOMPARE(WorkDateSql(urSql_Server), QString("SELECT getdate() As GDATE "));
        QCOMPARE(WorkDateSql(urStandard), QString());
    }

    void wrapTextNeverSplitsDoubleByte()
    {
        const QString text = QStringLiteral("资金a借贷记录录入编辑ABC单位");
        // Width is counted in GBK bytes, where each Chinese character takes two. Removing the
        // "\r\n" breaks must restore the input, so wrapping only adds breaks. A line that survives
        // a GBK round trip cannot end in half a character.
        for (int width = 2; width <= 12; ++width) {
            const QString wrapped = WrapText(text, width);
            QCOMPARE(QString(wrapped).remove("\r\n"), text);
            for (const QString &line : wrapped.split("\r\n")) {
                QVERIFY2(GbkLength(line) <= width, qPrintable(line));
                QCOMPARE(FromGbk(ToGbk(line)), line);
            }
        }
        QCOMPARE(WrapText("abcdef", 3), QString("abc\r\ndef"));
        // At width 2, 'a' plus 资 would need 3 bytes, so 'a' stands alone.
        QCOMPARE(WrapText(QStringLiteral("a资金"), 2), QStringLiteral("a\r\n资\r\n金"));
    }

    void gbk()
    {
        QCOMPARE(GbkLength(QStringLiteral("资金ab")), 6);
        const QByteArray g = ToGbk(QStringLiteral("a资金"));
        // 'a' is one byte and 资 is two, so a 2-byte limit would cut 资 in half and must stop after
        // 'a'. A 3-byte limit fits 资.
        QCOMPARE(GbkTruncate(g, 2), QByteArray("a"));
        QCOMPARE(GbkTruncate(g, 3), ToGbk(QStringLiteral("a资")));
    }

    // Held warnings and errors appear, in order, when the outermost hold ends;
    // a question cannot wait for its answer.
    void heldMessagesWaitForTheOutermostEnd()
    {
        RecordingMessageSink sink;
        // The sink hands out these answers in order. The single false answers the one question
        // asked below.
        sink.answers = {false};
        {
            HeldMessages outer;
            ShowWarning(QStringLiteral("一"));
            {
                HeldMessages inner;
                ShowError(QStringLiteral("二"));
                QVERIFY(!AskYesNo(QStringLiteral("三")));
            }
            // The inner hold has ended, but the warning and the error still wait for the outer
            // hold. Only the question, shown with " ?" added, has reached the sink.
            QCOMPARE(sink.texts(), QStringList{"三 ?"});
        }
        QCOMPARE(sink.texts(), (QStringList{"三 ?", "一", "二"}));
        QCOMPARE(sink.entries.at(2).kind, RecordingMessageSink::Error);
        // Once no hold is open, a message reaches the sink at once.
        ShowWarning(QStringLiteral("四"));
        QCOMPARE(sink.last(), QString("四"));
    }

    // A save dialog's choice gets its extension when typed without it, and a
    // file already under the longer name is replaced only when agreed to.
    void exportFileNameCarriesItsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QList<bool>>("answers");
        // An empty expected name means the user declined and no file name is returned.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("questions");
        const QString asked = "文件%1已经存在，是否替换 ?";
        QTest::newRow("bare") << "报表" << "" << QList<bool>{} << "报表.pdf" << QStringList{};
        // The ".03" in the typed name is not taken as an extension, so ".pdf" is still added. An
        // existing ".PDF" counts in any letter case.
        QTest::newRow("dot of its own") << "资金台账 2026.03" << "" << QList<bool>{}
                                        << "资金台账 2026.03.pdf" << QStringList{};
        QTest::newRow("has it, other case") << "报表.PDF" << "" << QList<bool>{} << "报表.PDF"
                                           << QStringList{};
        // When the typed name already has the extension, an existing file under it raises no
        // question.
        QTest::newRow("has it, file there") << "报表.pdf" << "报表.pdf" << QList<bool>{}
                                           << "报表.pdf" << QStringList{};
        QTest::newRow("longer name taken, kept") << "报表" << "报表.pdf" << QList<bool>{false}
                                                << "" << QStringList{asked};
        QTest::newRow("longer name taken, replaced") << "报表" << "报表.pdf" << QList<bool>{true}
                                                    << "报表.pdf" << QStringList{asked};
    }

    void exportFileNameCarriesItsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, expected);
        QFETCH(QStringList, questions);
        QTemporaryDir dir;
        const QString base = dir.path() + '/';
        // Opening for writing creates an empty file, which is closed when f goes out of scope.
        if (!existing.isEmpty()) {
            QFile f(base + existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        RecordingMessageSink sink;
        sink.answers = answers;
        QCOMPARE(ExportFileName(base + typed, "pdf"), expected.isEmpty() ? QString() : base + expected);
        // Each expected question names the full path of the longer file name.
        for (QString &q : questions)
            q = q.arg(base + "报表.pdf");
        QCOMPARE(sink.texts(), questions);
        // An empty choice gives an empty result without asking anything.
        QCOMPARE(ExportFileName(QString(), "pdf"), QString());
    }

    // The command-line tool and a program without windows install no sink:
    // nobody can answer, so nothing is agreed to.
    void withoutASinkQuestionsAreAnsweredNo()
    {
        // With the sink removed, the question must come back false, and the warning and error
        // calls must just return.
        SetMessageSink(nullptr);
        QVERIFY(!AskYesNo(QStringLiteral("删除这些记录")));
        ShowWarning(QStringLiteral("提示"));
        ShowError(QStringLiteral("错误"));
    }
};

QTEST_GUILESS_MAIN(TestOrbFun)
#include "tst_OrbFun.moc"
