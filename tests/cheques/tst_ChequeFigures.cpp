/*
 * Checks the cheque figure helpers: CapitalDate writes a date in capital numerals,
 * ChequeDigitBoxes spreads an amount in cents over the digit boxes with ¥ just before the highest
 * digit, ChequeCapitalAmount writes the amount in capitals, and ChequeAmountRefusal gives the
 * reason an amount cannot go on a cheque, or nothing. The date rows come from crossing a month
 * table with a day table, so each month word meets each day word. Amount rows check all three
 * amount helpers against one another for the same cents.
 */
#include "cheques/ChequeFigures.h"

#include <QtTest>

using namespace Orb;

class TestChequeFigures : public QObject {
    Q_OBJECT
private slots:
    // Every day of the table in every month of the table, as far as the
    // month has it: the month and day words are the bank's rules written out.
    void capitalDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("words");
        // By default 1, 2 and 10 take a leading 零, while 3 to 9, 11 and 12 do not.
        const QMap<int, QString> months{
            {1, "零壹月"}, {2, "零贰月"}, {3, "叁月"}, {9, "玖月"},
            {10, "零壹拾月"}, {11, "壹拾壹月"}, {12, "壹拾贰月"}};
        // Days 1 to 10, 20 and 30 take a leading 零, the others do not; the keys sit at the edges
        // of each ten.
        const QMap<int, QString> days{
            {1, "零壹日"}, {9, "零玖日"}, {10, "零壹拾日"}, {11, "壹拾壹日"},
            {19, "壹拾玖日"}, {20, "零贰拾日"}, {21, "贰拾壹日"}, {29, "贰拾玖日"},
            {30, "零叁拾日"}, {31, "叁拾壹日"}};
        for (auto m = months.cbegin(); m != months.cend(); ++m)
            for (auto d = days.cbegin(); d != days.cend(); ++d) {
                const QDate date(2026, m.key(), d.key());
                // 2026 is no leap year, so 02-29, 02-30, 02-31, 09-31 and 11-31 are skipped: five
                // of the seventy pairs.
                if (date.isValid())
                    QTest::addRow("%02d-%02d", m.key(), d.key())
                        << date << QStringLiteral("贰零贰陆年") + m.value() + d.value();
            }
        // Supplies the 29 February that the 2026 table has to skip.
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("贰零贰肆年零贰月贰拾玖日");
        QTest::newRow("zero in the year") << QDate(2008, 12, 31)
                                          << QStringLiteral("贰零零捌年壹拾贰月叁拾壹日");
    }
    void capitalDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, words);
        QCOMPARE(CapitalDate(date), words);
    }

    void monthsThreeToNineTakeZeroAsASetting()
    {
        // With the second argument true, 3 to 9 also take 零; 15 stays 壹拾伍日 because only the month
        // words change.
        QCOMPARE(CapitalDate(QDate(2026, 3, 15), true), QStringLiteral("贰零贰陆年零叁月壹拾伍日"));
        QCOMPARE(CapitalDate(QDate(2026, 9, 1), true), QStringLiteral("贰零贰陆年零玖月零壹日"));
        // The months that always take 零 are the same either way.
        QCOMPARE(CapitalDate(QDate(2026, 10, 10), true), QStringLiteral("贰零贰陆年零壹拾月零壹拾日"));
        QCOMPARE(CapitalDate(QDate(2026, 11, 20), true), QStringLiteral("贰零贰陆年壹拾壹月零贰拾日"));
        // A null QDate gives an empty string rather than words.
        QVERIFY(CapitalDate(QDate()).isEmpty());
    }

    void amounts_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("boxes");   // 亿千百十万千百十元角分, '.' for an empty box
        QTest::addColumn<QString>("capital");
        // Five cents fills the last two boxes with 0 and 5 and puts ¥ in the box before them,
        // leaving eight boxes empty.
        QTest::newRow("0.05") << qint64(5) << "........¥05" << "人民币零伍分";
        QTest::newRow("0.50") << qint64(50) << "........¥50" << "人民币伍角整";
        QTest::newRow("10.00") << qint64(1000) << "......¥1000" << "人民币壹拾元整";
        QTest::newRow("325.04") << qint64(32504) << ".....¥32504" << "人民币叁佰贰拾伍元零肆分";
        QTest::newRow("1,409.50") << qint64(140950) << "....¥140950" << "人民币壹仟肆佰零玖元伍角整";
        QTest::newRow("107,000.53") << qint64(10700053) << "..¥10700053"
                                    << "人民币壹拾万柒仟元伍角叁分";
        // Ten digits fill every box but the first, which takes ¥; this is the largest amount that
        // fits.
        QTest::newRow("99,999,999.99") << qint64(9999999999) << "¥9999999999"
                                       << "人民币玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
    }
    void amounts()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, boxes);
        QFETCH(QString, capital);
        const std::optional<QStringList> got = ChequeDigitBoxes(cents);
        QVERIFY(got);
        QCOMPARE(got->size(), kChequeDigitBoxes);
        QString shown;
        for (const QString &box : *got)
            shown += box.isEmpty() ? QStringLiteral(".") : box;
        QCOMPARE(shown, boxes);
        QCOMPARE(ChequeCapitalAmount(cents), capital);
        QVERIFY(ChequeAmountRefusal(cents).isEmpty());
    }

    // 100,000,000.00 fills all eleven boxes and leaves none for ¥.
    void amountsWithoutRoomOrValueAreRefused()
    {
        // 10000000000 cents needs eleven digits, leaving no box for ¥; zero and negative amounts
        // have no value to write.
        for (const qint64 cents : {qint64(10000000000), qint64(0), qint64(-5)}) {
            QVERIFY(!ChequeDigitBoxes(cents));
            QVERIFY(!ChequeAmountRefusal(cents).isEmpty());
        }
        QCOMPARE(ChequeAmountRefusal(10000000000),
                 QStringLiteral("支票金额超出小写金额栏的位数：最多99,999,999.99"));
        QCOMPARE(ChequeAmountRefusal(0), QStringLiteral("支票金额必须大于零"));
    }
};

QTEST_GUILESS_MAIN(TestChequeFigures)
#include "tst_ChequeFigures.moc"
