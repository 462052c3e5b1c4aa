// Money typed and shown: the one parser's table of texts, taken exactly or
// refused with the field and the rule, and the one formatter.
#include "data/MoneyText.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace Orb;

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    // An amount as a double is the double nearest its decimal text, for every
    // amount a book holds and beyond.
    void centsToDoubleIsTheNearestDouble()
    {
        // The list holds the edge cases: ± the largest book amount, 2^53 − 1 and 2^53 (where
        // doubles stop holding every integer), and 2^60 + 1 beyond that.
        QList<Cents> cents{0, 1, -1, 7, 115, 8000050, 99999999999999, -99999999999999,
                           (Cents(1) << 53) - 1, Cents(1) << 53, (Cents(1) << 60) + 1};
        // The fixed seed gives the same 100000 draws on every run. They are uniform in [−10^14,
        // 10^14) cents, which is up to ±1e12 in money.
        QRandomGenerator random(28);
        for (int i = 0; i < 100000; ++i)
            cents << Cents(random.bounded(Q_INT64_C(200000000000000))) - Q_INT64_C(100000000000000);
        for (const Cents c : std::as_const(cents))
            QVERIFY2(CentsToDouble(c) == CentsText(c).toDouble(), qPrintable(CentsText(c)));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("signedField");
        // Accepted rows give the cents and an empty rule. Accepted negatives such as −123450 are
        // told apart from refusals by that empty rule, not by their sign.
        QTest::addColumn<qlonglong>("cents");    // -1: refused
        QTest::addColumn<QString>("rule");       // the refusal's rule
        const QString digits = QStringLiteral("只能由数字、小数点和千位分隔符组成");
        const QString signedDigits = QStringLiteral("只能由数字、小数点、千位分隔符和负号组成");
        const QString groups = QStringLiteral("千位分隔符“,”只能每三位数字一组");
        const QString decimals = QStringLiteral("最多两位小数");
        const QString negative = QStringLiteral("不能为负数");
        const QString range = QStringLiteral("绝对值不能超过999,999,999,999.99");
        QTest::newRow("grouped") << "80,000.50" << false << 8000050LL << QString();
        QTest::newRow("grouped millions") << "1,234,567.89" << false << 123456789LL << QString();
        QTest::newRow("plain") << " 356.5 " << false << 35650LL << QString();
        QTest::newRow("whole") << "45000" << false << 4500000LL << QString();
        QTest::newRow("point only after") << "12." << false << 1200LL << QString();
        QTest::newRow("fraction only") << ".05" << false << 5LL << QString();
        QTest::newRow("zero") << "0" << false << 0LL << QString();
        QTest::newRow("largest") << "999999999999.99" << false << 99999999999999LL << QString();
        QTest::newRow("largest grouped") << "999,999,999,999.99" << false << 99999999999999LL
                                         << QString();
        QTest::newRow("negative balance") << "-1,234.50" << true << -123450LL << QString();
        QTest::newRow("smallest balance") << "-999999999999.99" << true << -99999999999999LL
                                          << QString();
        // "12,50" is refused for its grouping rather than read as 12.50. A comma is only ever a
        // thousands separator.
        QTest::newRow("decimal comma") << "12,50" << false << -1LL << groups;
        QTest::newRow("short groups") << "1,0,0" << false << -1LL << groups;
        QTest::newRow("leading comma") << ",100" << false << -1LL << groups;
        QTest::newRow("long group") << "1,0000" << false << -1LL << groups;
        QTest::newRow("three decimals") << "1.999" << false << -1LL << decimals;
        QTest::newRow("half a cent") << "0.005" << false << -1LL << decimals;
        QTest::newRow("minus in an in-field") << "-20" << false << -1LL << negative;
        // The same "-0.001" fails on its sign in a field that must not be negative, and on its
        // decimals in a balance field. The sign rule is therefore reported ahead of the decimals
        // rule.
        QTest::newRow("tiny minus") << "-0.001" << false << -1LL << negative;
        QTest::newRow("tiny minus, balance") << "-0.001" << true << -1LL << decimals;
        QTest::newRow("too large") << "1000000000000.00" << false << -1LL << range;
        QTest::newRow("too large negative") << "-1,000,000,000,000" << true << -1LL << range;
        // Its cents would be 9223372036854775807, the largest qint64, and the expected refusal is
        // the range rule, not a wrong number.
        QTest::newRow("overflow") << "92233720368547758.07" << false << -1LL << range;
        QTest::newRow("exponent") << "1e3" << false << -1LL << digits;
        QTest::newRow("NaN") << "NaN" << false << -1LL << digits;
        // The message for a bad character mentions the minus sign only when the field may be
        // negative: compare "NaN" here with "inf" in a signed field.
        QTest::newRow("inf") << "inf" << true << -1LL << signedDigits;
        QTest::newRow("plus") << "+5" << false << -1LL << digits;
        QTest::newRow("two points") << "1.2.3" << false << -1LL << digits;
        QTest::newRow("comma after point") << "1.2,3" << false << -1LL << digits;
        QTest::newRow("bare point") << "." << false << -1LL << digits;
        QTest::newRow("bare minus") << "-" << true << -1LL << signedDigits;
        QTest::newRow("double minus") << "--5" << true << -1LL << signedDigits;
        QTest::newRow("yen") << "￥5" << false << -1LL << digits;
        QTest::newRow("full-width digits") << "５" << false << -1LL << digits;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, signedField);
        QFETCH(qlonglong, cents);
        QFETCH(QString, rule);
        const MoneyInput m = ParseMoney(
            text, QStringLiteral("借入金额"),
            signedField ? MoneySign::MayBeNegative : MoneySign::NotNegative);
        // Worked: "negative balance" has cents −123450 and an empty rule, so it takes this branch.
        // "tiny minus" has −1 and a rule, so it falls through to the refusal checks.
        if (cents >= 0 || rule.isEmpty()) {
            QVERIFY2(m.cents.has_value(), qPrintable(m.refusal));
            QCOMPARE(qlonglong(*m.cents), cents);
            QVERIFY(m.refusal.isEmpty());
            return;
        }
        QVERIFY(!m.cents.has_value());
        // A refusal is the field name, then the trimmed text in quotes, then the rule. The input's
        // surrounding spaces never appear in the message.
        QCOMPARE(m.refusal, QStringLiteral("借入金额“") + text.trimmed()
                                + QStringLiteral("”不是正确的金额：") + rule);
    }

    void emptyIsRefused()
    {
        // A null string and a blank string both get the "must be entered" message, which carries
        // no rule and no quoted text.
        for (const QString &text : {QString(), QStringLiteral("  ")}) {
            const MoneyInput m = ParseMoney(text, QStringLiteral("贷出金额"), MoneySign::NotNegative);
            QVERIFY(!m.cents);
            QCOMPARE(m.refusal, QStringLiteral("贷出金额必须输入金额"));
        }
    }

    void format_data()
    {
        QTest::addColumn<qlonglong>("cents");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("plain");
        QTest::newRow("millions") << 123456789LL << "1,234,567.89" << "1234567.89";
        QTest::newRow("hundreds") << 35650LL << "356.50" << "356.50";
        QTest::newRow("thousand") << 100000LL << "1,000.00" << "1000.00";
        QTest::newRow("zero") << 0LL << "0.00" << "0.00";
        QTest::newRow("cent") << -1LL << "-0.01" << "-0.01";
        QTest::newRow("negative") << -123450LL << "-1,234.50" << "-1234.50";
        QTest::newRow("negative hundred thousand") << -10000000LL << "-100,000.00" << "-100000.00";
        QTest::newRow("largest") << 99999999999999LL << "999,999,999,999.99" << "999999999999.99";
    }

    // Four routes must produce the same text for each amount: FormatMoney, MoneyDisplay of the
    // double with and without grouping, and a DecimalSum holding just that amount.
    void format()
    {
        QFETCH(qlonglong, cents);
        QFETCH(QString, money);
        QFETCH(QString, plain);
        QCOMPARE(FormatMoney(cents), money);
        QCOMPARE(MoneyDisplay(CentsToDouble(cents), true), money);
        QCOMPARE(MoneyDisplay(CentsToDouble(cents), false), plain);
        DecimalSum sum;
        sum.addCents(cents);
        QCOMPARE(SumMoneyText(sum, true), money);
        QCOMPARE(SumMoneyText(sum, false), plain);
    }

    // A footer's total past 64 bits of cents, and one with binary residue,
    // shown to the cent.
    void sumsShownAsMoney()
    {
        DecimalSum huge;
        // 100003 × 99999999999999 = 10000299999999899997 cents, which is above the largest qint64.
        // The total therefore cannot be kept in a single 64-bit count.
        for (int i = 0; i < 100003; ++i)
            huge.addCents(99999999999999);
        QCOMPARE(SumMoneyText(huge, true), QStringLiteral("100,002,999,999,998,999.97"));
        DecimalSum residue;
        // The decimal total is 0.1 + 0.2 − 1.005 = −0.705, which is shown as −0.71. The exact
        // binary values of these doubles total just above −0.705 and would round to −0.70.
        residue.add(0.1);
        residue.add(0.2);
        residue.subtract(1.005);
        QCOMPARE(SumMoneyText(residue, true), QStringLiteral("-0.71"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_Money.moc"
