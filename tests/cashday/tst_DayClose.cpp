// Closing the day and reopening it, and every path that changes an entry or
// a ledger row refusing a closed day, on both engines.
#include "cashday/DayClose.h"
#include "cashier/ClosedDays.h"
#include "cashier/JournalEntryAdd.h"
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QtTest>

using namespace Orb;
using namespace OrbTest;

namespace {

QDate Day(int d) { return QDate(2026, 3, d); }

QList<QDate> Days(std::initializer_list<int> days)
{
    QList<QDate> out;
    for (int d : days)
        out << Day(d);
    return out;
}

// "date prior in out today count who" per stored close of the account.
QStringList Snapshots(const QString &account = QStringLiteral("001"))
{
    QStringList out;
    for (const ClosedDaySnapshot &s : ReadClosedDays(Database::Connection(), account))
        out << QStringList{s.date.toString(Qt::ISODate), CentsText(s.prior), CentsText(s.into),
                           CentsText(s.out), CentsText(s.today), QString::number(s.entries),
                           s.closedBy}
                   .join(QLatin1Char(' '));
    return out;
}

QStringList Journal()
{
    return Rows(QStringLiteral("SELECT MONEY_RECORD_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                               "MONEY_OUT_NUMBER,STATUS,MONEY_TEXT_NOTE FROM "
                               "ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_RECORD_ID"));
}

// Everything a refused change must leave as it was.
QStringList Book()
{
    return Journal() + Ledgers() + Snapshots();
}

void Verified(const QString &record)
{
    QCOMPARE(int(VerifyEntry(record, kStatusVerified)), int(VerifyResult::Changed));
}

// A query of the rows `sql` selects, guarded as the windows guard theirs.
std::unique_ptr<TOrbQuery> Guarded(const QString &table, const QString &sql,
                                   void (*guard)(TOrbQuery *))
{
    auto q = std::make_unique<TOrbQuery>();
    q->setTableName(table);
    q->SQL = sql;
    q->UserName = LogonUserName;
    q->WorkDate = WorkDate;
    q->SqlType = AppSqlType;
    guard(q.get());
    q->OpenQuery();
    return q;
}

// Runs a change that must be refused; the refusal is what the sink shows.
QString Refusal(const std::function<void()> &change)
{
    RecordingMessageSink sink;
    try {
        change();
    } catch (const EAbort &) {
    }
    return sink.texts().join(QLatin1Char('|'));
}

const QString kClosedTo = QStringLiteral("（资金账号“现金”已日结至2026-03-10）");

} // namespace

class TestDayClose : public QObject {
    Q_OBJECT
public:
    explicit TestDayClose(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        AddType("001", "G001", QStringLiteral("收入"), 1);
        AddAccount("001", QStringLiteral("现金"));
        AddAccount("002", QStringLiteral("银行"), 2);
    }
    void cleanup() { m_db.reset(); }

    // Entries added within one second claim one stamp and its next suffixes;
    // the entry already holding the stamp is not the one being added.
    void addingTheDayAfterAClosedDayWithinOneSecond()
    {
        NewJournalEntry add;
        add.typeId = "001";
        add.accountId = "001";
        add.date = Day(10);
        add.amount = 500;
        add.isIn = true;
        add.moneyId = "N1";
        add.verify = true;
        RecordingMessageSink sink;
        QVERIFY(AddJournalEntry(add));
        QVERIFY(CloseDays(Database::Connection(), "001", Day(10)).ok());
        add.date = Day(11);
        add.moneyId = "N2";
        QVERIFY2(AddJournalEntry(add), qPrintable(sink.texts().join('|')));
        QCOMPARE(Rows("SELECT MONEY_ID,MONEY_DATE,STATUS FROM ORB_INTO_OUT_MONEY_TABLE "
                      "ORDER BY MONEY_ID"),
                 (QStringList{"N1 2026-03-10 已审核", "N2 2026-03-11 已审核"}));
    }

    void refusedWhileAnEntryIsUnverified()
    {
        AddEntry("R1", "001", Day(10), 100, 0);
        AddEntry("R2", "001", Day(10), 0, 30);
        AddEntry("R3", "001", Day(10), 0, 5);
        Verified("R1");
        // An entry without a status is not verified either.
        QVERIFY(ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET STATUS = NULL "
                        "WHERE MONEY_RECORD_ID = 'R3'"));
        const QStringList before = Book();
        const DayCloseResult r = CloseDays(Database::Connection(), "001", Day(10));
        QCOMPARE(r.closed, QList<QDate>{});
        QCOMPARE(r.refusal,
                 QStringLiteral("资金账号“现金”2026-03-10有2条未审核的资金借贷记录，该日不能日结"));
        QCOMPARE(Book(), before);
    }

    // The open days close in order; the first that may not stops the rest,
    // and the days before it stay closed with their figures.
    void closesEarlierDaysInOrderAndStops()
    {
        AddEntry("R1", "001", Day(2), 100, 0);
        AddEntry("R2", "001", Day(5), 0, 30);
        AddEntry("R3", "001", Day(8), 20, 0);
        AddEntry("R4", "001", Day(8), 0, 1.5);
        for (const char *r : {"R1", "R3", "R4"})
            Verified(r);
        DayCloseResult r = CloseDays(Database::Connection(), "001", Day(10));
        QCOMPARE(r.closed, Days({2}));
        QCOMPARE(r.refusal,
                 QStringLiteral("资金账号“现金”2026-03-05有1条未审核的资金借贷记录，该日不能日结"));
        QCOMPARE(LatestClosedDay(Database::Connection(), "001"), Day(2));

        Verified("R2");
        r = CloseDays(Database::Connection(), "001", Day(10));
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(r.closed, Days({5, 8, 10}));
        QCOMPARE(Snapshots(), (QStringList{"2026-03-02 0.00 100.00 0.00 100.00 1 张三",
                                           "2026-03-05 100.00 0.00 30.00 70.00 1 张三",
                                           "2026-03-08 70.00 20.00 1.50 88.50 2 张三",
                                           "2026-03-10 88.50 0.00 0.00 88.50 0 张三"}));
        QCOMPARE(DayRows(), (QStringList{"2026-03-02 0 100 0 100 已审核",
                                         "2026-03-05 100 0 30 70 已审核",
                                         "2026-03-08 70 20 1.5 88.5 已审核",
                                         "2026-03-10 88.5 0 0 88.5 已审核"}));
        QCOMPARE(Differences(), QStringList{});
        // Closing a closed day again closes nothing and says nothing.
        r = CloseDays(Database::Connection(), "001", Day(9));
        QVERIFY(r.ok() && r.closed.isEmpty());
        // The other account is not touched.
        QCOMPARE(DayRows("002"), QStringList{});
    }

    void refusedBeyondWorkDateAndBeforeStart()
    {
        QCOMPARE(CloseDays(Database::Connection(), "001", Day(16)).refusal,
                 QStringLiteral("2026-03-16在工作日期2026-03-15之后，不能日结"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 50, "
                        "START_MONEY_ACCOUNT_DATE = '03/05/2026' WHERE MONEY_ACCOUNT_ID = '002'"));
        QCOMPARE(CloseDays(Database::Connection(), "002", Day(4)).refusal,
                 QStringLiteral("2026-03-04早于资金账号“银行”的启用日期2026-03-05，不能日结"));
        // All accounts: the bank joins from its start, its first day bringing the opening forward.
        const QList<AccountDayClose> all = CloseDaysOfAllAccounts(Database::Connection(), Day(5));
        QCOMPARE(all.size(), 2);
        QVERIFY(all[0].result.ok() && all[1].result.ok());
        QCOMPARE(Snapshots("002"), QStringList{"2026-03-05 50.00 0.00 0.00 50.00 0 张三"});
        QCOMPARE(Differences(), QStringList{});
    }

    // Every way of changing an entry dated on or before a closed day is
    // refused, naming the date, and leaves the book as it was.
    void closedDayRefusesEveryChange()
    {
        AddEntry("R1", "001", Day(10), 100, 0);
        Verified("R1");
        AddEntry("R2", "001", Day(20), 7, 0);      // an open day's entry
        QVERIFY(CloseDays(Database::Connection(), "001", Day(10)).ok());
        AddEntry("R0", "001", Day(3), 9, 0);       // written past the program
        const QStringList before = Book();

        RecordingMessageSink sink;
        QCOMPARE(int(VerifyEntry("R1", kStatusUnverified)), int(VerifyResult::Refused));
        QCOMPARE(sink.last(), "账款日期2026-03-10该日已日结，不能取消审核该项收支记录" + kClosedTo);
        // Back-dated: its change would carry into the closed day's balances.
        QCOMPARE(int(VerifyEntry("R0", kStatusVerified)), int(VerifyResult::Refused));
        QCOMPARE(sink.last(), "账款日期2026-03-03该日已日结，不能审核该项收支记录" + kClosedTo);

        NewJournalEntry add;
        add.typeId = "001";
        add.accountId = "001";
        add.date = Day(10);
        add.amount = 500;
        add.isIn = true;
        add.moneyId = "N1";
        QVERIFY(!AddJournalEntry(add));
        QCOMPARE(sink.last(), "账款日期2026-03-10该日已日结，不能新增资金借贷记录" + kClosedTo);
        QCOMPARE(Book(), before);

        auto entry = [](const char *record) {
            return Guarded("ORB_INTO_OUT_MONEY_TABLE",
                           QStringLiteral("SELECT * FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                                          "MONEY_RECORD_ID = '%1'")
                               .arg(QLatin1String(record)),
                           GuardJournalWrites);
        };
        auto edit = [](TOrbQuery *q, const char *field, const QString &value) {
            q->EditRecord();
            q->setText(QLatin1String(field), value);
            q->SaveRecord();
        };
        auto r0 = entry("R0");
        QCOMPARE(Refusal([&] { edit(r0.get(), "MONEY_TEXT_NOTE", "x"); }),
                 "账款日期2026-03-03该日已日结，不能修改资金借贷记录" + kClosedTo);
        r0->CancelRecord();
        r0->NoDeleteAsk = true;
        QCOMPARE(Refusal([&] { r0->DeleteRecord(); }),
                 "账款日期2026-03-03该日已日结，不能删除资金借贷记录" + kClosedTo);
        auto r2 = entry("R2");
        QCOMPARE(Refusal([&] { edit(r2.get(), "MONEY_DATE", "2026-03-09"); }),
                 "账款日期2026-03-09该日已日结，不能修改资金借贷记录" + kClosedTo);
        r2->CancelRecord();

        auto day = Guarded("ORB_MONEY_DAY_TABLE",
                           "SELECT * FROM ORB_MONEY_DAY_TABLE ORDER BY MONEY_DAY_DATE",
                           [](TOrbQuery *q) { GuardLedgerWrites(q, LedgerMode::Day); });
        QCOMPARE(Refusal([&] { edit(day.get(), "TODAY_DAY_MONEY", "1"); }),
                 "台账日期2026-03-10该日已日结，不能修改台账记录" + kClosedTo);
        day->CancelRecord();
        QCOMPARE(Refusal([&] { day->SetRecordStatus(kStatusUnverified); }),
                 "台账日期2026-03-10该日已日结，不能修改台账记录" + kClosedTo);
        // A month row holding closed days keeps its figures.
        auto month = Guarded("ORB_MONEY_MONTH_TABLE", "SELECT * FROM ORB_MONEY_MONTH_TABLE",
                             [](TOrbQuery *q) { GuardLedgerWrites(q, LedgerMode::Month); });
        QCOMPARE(Refusal([&] { edit(month.get(), "INTO_MONTH_MONEY", "1"); }),
                 "台账日期2026-03-01该日已日结，不能修改台账记录" + kClosedTo);
        month->CancelRecord();
        QCOMPARE(Book(), before);

        // The open day still takes its entry.
        Verified("R2");
        QCOMPARE(Differences(), QStringList{});
    }

    // A day row of an open day is closed and reopened only as a day.
    void ledgerStatusOfOpenDayIsTheClose()
    {
        AddEntry("R1", "001", Day(12), 5, 0);
        Verified("R1");
        auto day = Guarded("ORB_MONEY_DAY_TABLE", "SELECT * FROM ORB_MONEY_DAY_TABLE",
                           [](TOrbQuery *q) { GuardLedgerWrites(q, LedgerMode::Day); });
        QCOMPARE(Refusal([&] { day->SetRecordStatus(kStatusVerified); }),
                 QStringLiteral("日台账记录审核就是日结，请在日结窗口日结或反日结"));
        QCOMPARE(DayRows(), QStringList{"2026-03-12 0 5 0 5 未审核"});
    }

    void reopenLatestDayWithAReason()
    {
        AddEntry("R1", "001", Day(2), 100, 0);
        AddEntry("R2", "001", Day(9), 0, 40);
        Verified("R1");
        Verified("R2");
        QVERIFY(CloseDays(Database::Connection(), "001", Day(10)).ok());
        const QStringList before = Book();
        QCOMPARE(ReopenDay(Database::Connection(), "001", Day(9), "更正"),
                 QStringLiteral("资金账号“现金”最后日结的日期是2026-03-10，反日结只能从这一天开始"));
        QCOMPARE(ReopenDay(Database::Connection(), "001", Day(10), "  "),
                 QStringLiteral("必须输入反日结的原因"));
        QCOMPARE(ReopenDay(Database::Connection(), "002", Day(10), "更正"),
                 QStringLiteral("资金账号“银行”没有已日结的日期"));
        QCOMPARE(Book(), before);

        SetFixedNow(QDateTime(Day(15), QTime(17, 30)));
        QCOMPARE(ReopenDay(Database::Connection(), "001", Day(10), "O'Neil 补记"), QString());
        QCOMPARE(ReopenDay(Database::Connection(), "001", Day(9), "支出记错"), QString());
        QCOMPARE(LatestClosedDay(Database::Connection(), "001"), Day(2));
        QStringList audit;
        for (const DayReopening &r : ReadReopenings(Database::Connection()))
            audit << QStringList{r.accountId, r.date.toString(Qt::ISODate), r.by, r.at, r.reason}
                         .join(QLatin1Char(' '));
        QCOMPARE(audit, (QStringList{"001 2026-03-09 张三 2026-03-15 17:30:00 支出记错",
                                     "001 2026-03-10 张三 2026-03-15 17:30:00 O'Neil 补记"}));
        QCOMPARE(Snapshots(), QStringList{"2026-03-02 0.00 100.00 0.00 100.00 1 张三"});
        // The reopened day takes changes again.
        QCOMPARE(int(VerifyEntry("R2", kStatusUnverified)), int(VerifyResult::Changed));
        QCOMPARE(Differences(), QStringList{});
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestDayClose)
#include "tst_DayClose.moc"
