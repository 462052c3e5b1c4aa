// Opening unreconciled items (期初未达账项): entered before the first close,
// matched like any open item, classed in the 余额调节表 so that a bank
// balance which starts apart from the book's still agrees; on both engines.
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/TestSupport.h"
#include "reconcile/Matching.h"
#include "reconcile/OpeningItems.h"
#include "reconcile/Reconciliation.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace Orb;
using namespace OrbTest;

namespace {

QString Write(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
    return path;
}

// Lists the four item classes in index order. Each item is labelled by its record id, or by its
// line id when it has no record id, followed by its amount, e.g. "期初1:1000.00" or "-3:20.00".
QStringList Classes(const BalanceStatement &s)
{
    QStringList out;
    for (int c = 0; c < 4; ++c) {
        QStringList items;
        for (const OutstandingItem &i : s.items[c])
            items << (i.recordId.isEmpty() ? QString::number(i.lineId) : i.recordId) + QLatin1Char(':')
                         + CentsText(i.amount);
        out << ItemClassText(ItemClass(c)) + QLatin1Char(' ') + items.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

class TestOpeningItems : public QObject {
    Q_OBJECT
public:
    explicit TestOpeningItems(SqlEngine engine) : m_engine(engine) {}

private slots:
    // The book opens at 5,000.00 holding a deposit the bank credits on 3/2
    // and a cheque it pays on 3/3; the bank holds interest the book enters on
    // 3/2: the bank's statement starts at 4,320.00.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        AddType("001", "G001", QStringLiteral("收入"), 1);
        AddAccount("002", QStringLiteral("工行基本户"));
        // The book opens at 5,000.00 on 1 March. Opening items are dated 28 February, before that.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 5000, "
                        "START_MONEY_ACCOUNT_DATE = '03/01/2026' WHERE MONEY_ACCOUNT_ID = '002'"));
        AddEntry("R1", "002", QDate(2026, 3, 2), 20, 0);
        AddEntry("R2", "002", QDate(2026, 3, 10), 0, 100);
        for (const char *r : {"R1", "R2"})
            QCOMPARE(int(VerifyEntry(r, kStatusVerified)), int(VerifyResult::Changed));
        // The statement's first balance, 5,320.00, less its 1,000.00 deposit, gives the 4,320.00
        // the bank started at: 680.00 below the book.
        QVERIFY(ImportStatementFile(db(), "002",
                                    Write(m_db->dir() + "/s.csv",
                                          "交易日期,摘要,借方发生额,贷方发生额,余额\n"
                                          "2026-03-02,存款,,1000.00,5320.00\n"
                                          "2026-03-03,支票,300.00,,5020.00\n"
                                          "2026-03-10,付款,100.00,,4920.00\n"),
                                    QString(), LogonUserName)
                    .ok());
        const QDate start(2026, 2, 28);
        // The amount is parsed from text: "1,000.00" with a thousands separator and a bare "300"
        // are both accepted.
        QCOMPARE(AddOpeningItem(db(), "002", OpeningSide::Book, BankDirection::In, start, "1,000.00",
                                QStringLiteral("存款"), LogonUserName),
                 QString());
        QCOMPARE(AddOpeningItem(db(), "002", OpeningSide::Book, BankDirection::Out, start, "300", QString(),
                                LogonUserName),
                 QString());
        int id = 0;
        // Ids run across both sides: after two book items the bank item gets 3. In the statement
        // it appears as line -3, while the book items appear as records 期初1 and 期初2.
        QCOMPARE(AddOpeningItem(db(), "002", OpeningSide::Bank, BankDirection::In, start, "20.00",
                                QStringLiteral("利息"), LogonUserName, &id),
                 QString());
        QCOMPARE(id, 3);
    }
    void cleanup() { m_db.reset(); }

    void refusedEntries_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        const QDate d(2026, 2, 28);
        QTest::newRow("not exact") << "002" << d << "1.999" << "金额“1.999”不是正确的金额：最多两位小数";
        QTest::newRow("negative") << "002" << d << "-5" << "金额“-5”不是正确的金额：不能为负数";
        QTest::newRow("zero") << "002" << d << "0.00" << "期初未达账项的金额不能为0";
        QTest::newRow("no date") << "002" << QDate() << "5" << "期初未达账项的日期必须输入";
        QTest::newRow("no account") << "009" << d << "5" << "资金账号009不存在";
    }
    void refusedEntries()
    {
        QFETCH(QString, account);
        QFETCH(QDate, date);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QCOMPARE(AddOpeningItem(db(), account, OpeningSide::Bank, BankDirection::Out, date, amount, QString(),
                                LogonUserName),
                 refusal);
        // A refused entry adds nothing, so the three items from init are all that remain.
        QCOMPARE(ReadOpeningItems(db(), "002").size(), 3);
    }

    // Unmatched, each opening item sits in its class and the two adjusted
    // balances agree although the bank started 680.00 below the book.
    // Matched automatically, they clear like any pair, the account closes,
    // and no opening item may be added any more.
    void classedMatchedAndClosed()
    {
        const QDate end(2026, 3, 31);
        BalanceStatementResult r = ComputeBalanceStatement(db(), "002", end);
        QVERIFY(r.ok());
        QCOMPARE(Classes(r.statement),
                 QStringList({"银行已收、企业未收 1:1000.00 -3:20.00", "银行已付、企业未付 2:300.00 3:100.00",
                              "企业已收、银行未收 R1:20.00 期初1:1000.00", "企业已付、银行未付 R2:100.00 期初2:300.00"}));
        // Book: 5,000.00 + 20.00 − 100.00 = 4,920.00. The statement's last balance is also
        // 4,920.00.
        QCOMPARE(r.statement.bookBalance, Cents(492'000));
        QCOMPARE(r.statement.bankBalance, Cents(492'000));
        QVERIFY(r.statement.agrees());

        const AutoMatchRun run = RunAutoMatch(db(), "002", 4, LogonUserName);
        QCOMPARE(run.outcome.suggestions.size(), 0);
        QStringList matched;
        for (const StoredMatch &m : ReadMatches(db(), "002"))
            matched << m.records.join(QLatin1Char('+')) + QLatin1Char('=') + QString::number(m.lines.first());
        // The stored order is not relied on, so the list is sorted before comparing.
        matched.sort();
        QCOMPARE(matched, QStringList({"R1=-3", "R2=3", "期初1=1", "期初2=2"}));
        r = ComputeBalanceStatement(db(), "002", end);
        QCOMPARE(Classes(r.statement), QStringList({"银行已收、企业未收 ", "银行已付、企业未付 ",
                                                    "企业已收、银行未收 ", "企业已付、银行未付 "}));

        // Once closed, the account takes no more opening items, and the matches it cleared cannot
        // be undone until it is reopened.
        QCOMPARE(CloseReconciliation(db(), "002", end, 492'000, LogonUserName), QString());
        QCOMPARE(AddOpeningItem(db(), "002", OpeningSide::Book, BankDirection::In, QDate(2026, 2, 28), "5",
                                QString(), LogonUserName),
                 QStringLiteral("资金账号“工行基本户”已在2026-03-31结账银行对账，不能再录入期初未达账项"));
        QCOMPARE(UnmatchLine(db(), "002", -3),
                 QStringLiteral("对账单明细-3已在2026-03-31的银行对账中结账，不能取消对账（请先反对账）"));
        // Reopening with a reason lifts both refusals; the opening item is accepted again.
        QCOMPARE(ReopenReconciliation(db(), "002", end, QStringLiteral("补录"), LogonUserName), QString());
        QCOMPARE(AddOpeningItem(db(), "002", OpeningSide::Book, BankDirection::In, QDate(2026, 2, 28), "5",
                                QString(), LogonUserName),
                 QString());
    }

    // Closed while still open, the opening items are kept in the snapshot.
    void outstandingAtCloseAreKept()
    {
        // Closed without matching, all three opening items go into the snapshot. The bank's
        // appears as line -3 with no record id, and the book's as records with no line. Each text
        // starts with 期初未达账项 followed by the item's own text, if any.
        QCOMPARE(CloseReconciliation(db(), "002", QDate(2026, 3, 31), 492'000, LogonUserName), QString());
        QCOMPARE(Rows("SELECT ITEM_CLASS,MONEY_RECORD_ID,LINE_ID,ITEM_AMOUNT,ITEM_TEXT FROM "
                      "ORB_BANK_RECONCILE_ITEM_TABLE WHERE MONEY_RECORD_ID LIKE '期初%' OR LINE_ID < 0 "
                      "ORDER BY ITEM_AMOUNT"),
                 QStringList({"银行已收、企业未收  -3 20 期初未达账项 利息",
                              "企业已付、银行未付 期初2  300 期初未达账项",
                              "企业已收、银行未收 期初1  1000 期初未达账项 存款"}));
    }

private:
    QSqlDatabase db() { return Database::Connection(); }

    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestOpeningItems)

#include "tst_OpeningItems.moc"
