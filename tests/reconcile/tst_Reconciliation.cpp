// Closing a bank reconciliation and reopening it: the snapshot kept, the
// entries it cleared refused to every path that would change them, only the
// latest reopened, on both engines.
#include "cashier/ClosedDays.h"
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/TestSupport.h"
#include "reconcile/Matching.h"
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

// Opens one journal row with the reconciliation guard attached, so EditRecord, SaveRecord and
// DeleteRecord on it meet the guard's refusal. The caller owns the query.
std::unique_ptr<TOrbQuery> Entry(const char *record)
{
    auto q = std::make_unique<TOrbQuery>();
    q->setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    q->SQL = QStringLiteral("SELECT * FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = '%1'")
                 .arg(QLatin1String(record));
    q->UserName = LogonUserName;
    q->WorkDate = WorkDate;
    q->SqlType = AppSqlType;
    GuardJournalWrites(q.get());
    q->OpenQuery();
    return q;
}

// Runs a change, swallows the EAbort the guard throws, and returns every message recorded
// meanwhile joined by '|'. An empty result means nothing was refused.
QString Refusal(const std::function<void()> &change)
{
    RecordingMessageSink sink;
    try {
        change();
    } catch (const EAbort &) {
    }
    return sink.texts().join(QLatin1Char('|'));
}

// Refusal text for R1 once closed; %1 is the refused action.
const QString kKept = QStringLiteral("资金借贷记录R1已在资金账号“工行基本户”2026-03-31的银行对账中结账，不能%1（请先反对账）");

} // namespace

class TestReconciliation : public QObject {
    Q_OBJECT
public:
    explicit TestReconciliation(SqlEngine engine) : m_engine(engine) {}

private slots:
    // Installed once for the whole test case, before any init.
    void initTestCase() { InstallReconciliationGuard(); }

    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        AddType("001", "G001", QStringLiteral("收入"), 1);
        AddAccount("002", QStringLiteral("工行基本户"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 5000, "
                        "START_MONEY_ACCOUNT_DATE = '03/01/2026' WHERE MONEY_ACCOUNT_ID = '002'"));
        AddEntry("R1", "002", QDate(2026, 3, 2), 1000, 0);
        AddEntry("R2", "002", QDate(2026, 3, 5), 0, 200);
        AddEntry("R3", "002", QDate(2026, 3, 30), 300, 0);
        for (const char *r : {"R1", "R2", "R3"})
            QCOMPARE(int(VerifyEntry(r, kStatusVerified)), int(VerifyResult::Changed));
        QVERIFY(ImportStatementFile(db(), "002",
                                    Write(m_db->dir() + "/s.csv",
                                          "交易日期,摘要,借方发生额,贷方发生额,余额\n"
                                          "2026-03-02,货款,,1000.00,6000.00\n"
                                          "2026-03-10,手续费,15.00,,5985.00\n"
                                          "2026-03-20,利息,,2.50,5987.50\n"),
                                    QString(), LogonUserName)
                    .ok());
        QCOMPARE(RunAutoMatch(db(), "002", 4, LogonUserName).outcome.matches.size(), 1);
    }
    void cleanup() { m_db.reset(); }

    void closeOnlyWhenBothSidesAgree()
    {
        const QDate end(2026, 3, 31);
        // The balance given must equal the last imported balance on or before the statement date.
        QCOMPARE(CloseReconciliation(db(), "002", end, 500'000, LogonUserName),
                 QStringLiteral("对账单余额5,000.00与导入的对账单2026-03-31的余额5,987.50不符"));
        // A line the book cannot account for: the sides part by its amount.
        QVERIFY(ExecSql("INSERT INTO ORB_BANK_LINE_TABLE(LINE_ID,MONEY_ACCOUNT_ID,IMPORT_ID,LINE_DATE,"
                        "LINE_AMOUNT,DIRECTION,DUP_KEY) VALUES(9,'002',1,'2026-03-25',100,'付','X')"));
        QCOMPARE(CloseReconciliation(db(), "002", end, 598'750, LogonUserName),
                 QStringLiteral("调节后的存款余额不相等（企业5,987.50，银行6,087.50），不能结账"));
        QVERIFY(ExecSql("DELETE FROM ORB_BANK_LINE_TABLE WHERE LINE_ID = 9"));
        // Refused closes leave no reconciliation behind.
        QCOMPARE(ReadReconciliations(db(), "002").size(), 0);

        QCOMPARE(CloseReconciliation(db(), "002", end, 598'750, LogonUserName), QString());
        const QList<ClosedReconciliation> closed = ReadReconciliations(db(), "002");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().bookBalance, Cents(610'000));
        QCOMPARE(closed.first().adjusted, Cents(608'750));
        // closedBy comes from the logged-on cashier.
        QCOMPARE(closed.first().closedBy, QStringLiteral("张三"));
        QCOMPARE(Rows("SELECT ITEM_CLASS,MONEY_RECORD_ID,LINE_ID,ITEM_AMOUNT FROM ORB_BANK_RECONCILE_ITEM_TABLE "
                      "ORDER BY ITEM_CLASS, ITEM_DATE"),
                 QStringList({"企业已付、银行未付 R2  200", "企业已收、银行未收 R3  300",
                              "银行已付、企业未付  2 15", "银行已收、企业未收  3 2.5"}));
        // After closing to 3/31, an earlier date can no longer be closed.
        QCOMPARE(CloseReconciliation(db(), "002", QDate(2026, 3, 20), 598'750, LogonUserName),
                 QStringLiteral("资金账号“工行基本户”已对账至2026-03-31，不能再对账2026-03-20"));

        // The statement as closed, whatever happens afterwards.
        AddEntry("R4", "002", QDate(2026, 3, 31), 0, 15);
        QCOMPARE(int(VerifyEntry("R4", kStatusVerified)), int(VerifyResult::Changed));
        const BalanceStatement kept = ClosedStatement(db(), closed.first().id);
        QCOMPARE(kept.bookBalance, Cents(610'000));
        QCOMPARE(kept.items[int(ItemClass::BankOutBookNot)].size(), 1);
        QVERIFY(kept.agrees());
    }

    // The entry the close cleared cannot be un-verified, edited, deleted or
    // unmatched; an outstanding one can. Reopening the latest frees it.
    void clearedEntriesKeptUntilReopened()
    {
        const QDate end(2026, 3, 31);
        QCOMPARE(CloseReconciliation(db(), "002", end, 598'750, LogonUserName), QString());
        {
            RecordingMessageSink sink;
            QCOMPARE(int(VerifyEntry("R1", kStatusUnverified)), int(VerifyResult::Refused));
            QCOMPARE(sink.last(), kKept.arg(QStringLiteral("取消审核")));
        }
        auto r1 = Entry("R1");
        QCOMPARE(Refusal([&] {
                     r1->EditRecord();
                     r1->setText(QStringLiteral("MONEY_TEXT_NOTE"), QStringLiteral("x"));
                     r1->SaveRecord();
                 }),
                 kKept.arg(QStringLiteral("修改")));
        // CancelRecord drops the refused edit before the delete is tried.
        r1->CancelRecord();
        r1->NoDeleteAsk = true;
        QCOMPARE(Refusal([&] { r1->DeleteRecord(); }), kKept.arg(QStringLiteral("删除")));
        QCOMPARE(UnmatchRecord(db(), "002", "R1"),
                 QStringLiteral("资金借贷记录R1已在2026-03-31的银行对账中结账，不能取消对账（请先反对账）"));
        QCOMPARE(Rows("SELECT MONEY_RECORD_ID,STATUS FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'R1'"),
                 QStringList({"R1 已审核"}));
        // R2 was only outstanding at the close, so un-verifying it is allowed.
        QCOMPARE(int(VerifyEntry("R2", kStatusUnverified)), int(VerifyResult::Changed));

        // A reason of one space counts as missing.
        QCOMPARE(ReopenReconciliation(db(), "002", end, " ", LogonUserName), QStringLiteral("反对账原因必须输入"));
        QCOMPARE(ReopenReconciliation(db(), "002", end, QStringLiteral("漏记手续费"), LogonUserName), QString());
        QCOMPARE(Rows("SELECT RECONCILE_ID,STATEMENT_DATE,REOPEN_NAME,REASON FROM ORB_BANK_REOPEN_TABLE"),
                 QStringList({"1 2026-03-31 张三 漏记手续费"}));
        QCOMPARE(ReadReconciliations(db(), "002").first().status, kReconcileReopened);
        // After the reopen, R1 can be un-verified again.
        QCOMPARE(int(VerifyEntry("R1", kStatusUnverified)), int(VerifyResult::Changed));
        // The only close is now reopened, so nothing is left to reopen.
        QCOMPARE(ReopenReconciliation(db(), "002", end, QStringLiteral("再次"), LogonUserName),
                 QStringLiteral("资金账号“工行基本户”没有已结账的银行对账"));
    }

    // Two closes: only the later reopens; the earlier's outstanding items
    // carry into the later statement until they clear.
    void onlyTheLatestReopens()
    {
        // 3/12 balance: 6,000.00 − 15.00 = 5,985.00. R2 is outstanding at both closes, so it
        // appears in both snapshots.
        QCOMPARE(CloseReconciliation(db(), "002", QDate(2026, 3, 12), 598'500, LogonUserName), QString());
        QCOMPARE(CloseReconciliation(db(), "002", QDate(2026, 3, 31), 598'750, LogonUserName), QString());
        QCOMPARE(ReopenReconciliation(db(), "002", QDate(2026, 3, 12), QStringLiteral("错"), LogonUserName),
                 QStringLiteral("只能反对账最近一次银行对账（2026-03-31）"));
        QCOMPARE(Rows("SELECT B.STATEMENT_DATE,A.MONEY_RECORD_ID FROM ORB_BANK_RECONCILE_ITEM_TABLE A, "
                      "ORB_BANK_RECONCILE_TABLE B WHERE A.RECONCILE_ID = B.RECONCILE_ID AND "
                      "A.MONEY_RECORD_ID = 'R2'"),
                 QStringList({"2026-03-12 R2", "2026-03-31 R2"}));
        QCOMPARE(ReopenReconciliation(db(), "002", QDate(2026, 3, 31), QStringLiteral("重做"), LogonUserName),
                 QString());
        // Once the later close is reopened, the earlier one is the latest and may be reopened in
        // turn.
        QCOMPARE(ReopenReconciliation(db(), "002", QDate(2026, 3, 12), QStringLiteral("重做"), LogonUserName),
                 QString());
    }

private:
    QSqlDatabase db() { return Database::Connection(); }

    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestReconciliation)

#include "tst_Reconciliation.moc"
