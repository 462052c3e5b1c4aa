// Opening balances on both engines: the first ledger rows bring them forward,
// entries before an account's start are refused, a changed opening balance
// moves every row, the ledger check counts it, and older books are brought
// forward once.
#include "cashier/LedgerCheck.h"
#include "cashier/LedgerFixture.h"
#include "cashier/LedgerValues.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QtTest>
#include <map>

using namespace Orb;
using namespace OrbTest;

namespace {

// Balances are in cents: 500000 is 5000.00, the figure the ledger check quotes for 现金 below.
struct Opening {
    const char *id;
    const char *name;
    Cents balance;
};
const Opening kAccounts[] = {{"001", "现金", 500000}, {"002", "工行", 20000000},
                             {"003", "建行", 8000050}};
// The start date of every account. Entries dated before it are refused.
const QDate kStart(2026, 3, 1);

// Sets the opening balance and the start date after the account is added. CentsText writes the
// balance as a decimal amount, not as cents.
void AddOpenedAccount(const Opening &a, int order)
{
    AddAccount(QLatin1String(a.id), QString::fromUtf8(a.name), order);
    QVERIFY(ExecSql(QStringLiteral("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = %1, "
                                   "START_MONEY_ACCOUNT_DATE = %2 WHERE MONEY_ACCOUNT_ID = %3")
                        .arg(CentsText(a.balance), DateLiteral(kStart),
                             QuotedStr(QLatin1String(a.id)))));
}

// Text that does not parse is returned with a "?" prefix, so a bad stored amount shows up in the
// comparison instead of passing as some number.
QString Amount(const QVariant &v)
{
    const std::optional<Cents> c = ParseCents(FieldText(v));
    return c ? CentsText(*c) : QStringLiteral("?") + FieldText(v);
}

// "key prior in out closing" per stored row of the account, in order.
QStringList Stored(const QString &account, bool months)
{
    // Months are keyed by their stored label and days by their date. Both queries return rows in
    // period order.
    const QString sql =
        months ? QStringLiteral("SELECT MONEY_MONTH,PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,"
                                "OUT_MONTH_MONEY,TODAY_MONTH_MONEY FROM ORB_MONEY_MONTH_TABLE "
                                "WHERE MONEY_ACCOUNT_ID = %1 ORDER BY MONEY_MONTH")
               : QStringLiteral("SELECT MONEY_DAY_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,"
                                "OUT_DAY_MONEY,TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE "
                                "WHERE MONEY_ACCOUNT_ID = %1 ORDER BY MONEY_DAY_DATE");
    QStringList out;
    auto q = OpenSql(sql.arg(QuotedStr(account)));
    while (q->next()) {
        // Day keys are ISO dates so that they match the keys Expected builds from QDate.
        const QString key = months ? FieldText(q->value(0))
                                   : FieldDate(q->value(0)).toString(Qt::ISODate);
        out << QStringList{key, Amount(q->value(1)), Amount(q->value(2)), Amount(q->value(3)),
                           Amount(q->value(4))}
                   .join(QLatin1Char(' '));
    }
    return out;
}

// What came in and what went out in one period, in cents.
struct Moves {
    Cents in = 0;
    Cents out = 0;
};

// The rows a ledger must hold: the opening balance carried through the
// periods in order, each moved by its verified entries.
QStringList Expected(Cents opening, const std::map<QString, Moves> &periods)
{
    // std::map walks the keys in sorted order. ISO dates and zero-padded "yyyy年MM月" labels both
    // sort by time, so the balance is carried forward in period order.
    QStringList out;
    Cents balance = opening;
    for (const auto &[key, m] : periods) {
        // For example, a prior of 500000 with 1000 in and 0 out closes at 501000, which becomes
        // the next period's prior.
        const Cents closing = balance + m.in - m.out;
        out << QStringList{key, CentsText(balance), CentsText(m.in), CentsText(m.out),
                           CentsText(closing)}
                   .join(QLatin1Char(' '));
        balance = closing;
    }
    return out;
}


} // namespace

class TestOpeningBalance : public QObject {
    Q_OBJECT
public:
    explicit TestOpeningBalance(SqlEngine engine) : m_engine(engine) {}

private slots:
    // The logon name and work date are the values the postings stamp. The three accounts are
    // opened in kAccounts order, with orders 1 to 3.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2026-04-30");
        int order = 0;
        for (const Opening &a : kAccounts)
            AddOpenedAccount(a, ++order);
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
    }

    // Two months of entries on three accounts, verified out of date order,
    // some verified and taken back, one back-dated at the end, and one
    // opening balance changed afterwards: every day and month row is the
    // opening balance plus what came in minus what went out before it.
    void everyRowCarriesTheOpeningBalance()
    {
        // stays is false for an entry that is verified and then taken back.
        struct Entry {
            QString record;
            int account;
            QDate date;
            Cents in, out;
            bool stays;
        };
        QList<Entry> entries;
        // The amount and the day are scrambled from i, so entries land on account i % 3 over the
        // 61 days from March 1 and are verified out of date order. For example, i = 1 gives 104729
        // + 1 = 104730 cents (1047.30) going out, because i % 4 == 1. It falls on day 7919 % 61 =
        // 50, which is April 20. Every seventh entry (i % 7 == 3) is later taken back.
        for (int i = 0; i < 60; ++i) {
            const Cents amount = Cents(i) * 104729 % 5000000 + i % 100;
            entries << Entry{QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), i % 3,
                             kStart.addDays(i * 7919 % 61), i % 4 == 1 ? 0 : amount,
                             i % 4 == 1 ? amount : 0, i % 7 != 3};
        }
        // Appended last, so its verification moves every later row of account 002 that already
        // exists.
        entries << Entry{QStringLiteral("R999"), 1, kStart, 12345, 0, true};   // back-dated
        for (const Entry &e : entries) {
            AddEntry(e.record, QLatin1String(kAccounts[e.account].id), e.date,
                     CentsToDouble(e.in), CentsToDouble(e.out));
            QCOMPARE(VerifyEntry(e.record, kStatusVerified), VerifyResult::Changed);
        }
        // Taking back happens only after all postings, so each removal also moves the rows after
        // it.
        for (const Entry &e : entries)
            if (!e.stays)
                QCOMPARE(VerifyEntry(e.record, kStatusUnverified), VerifyResult::Changed);
        {
            // The rows and the stored opening balance change in one transaction. The delta
            // -1999975 takes 20000000 cents to 18000025, the 180000.25 written next.
            Transaction t;
            CarryOpeningChange(Database::Connection(), QStringLiteral("002"), -1999975);
            QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 180000.25 "
                            "WHERE MONEY_ACCOUNT_ID = '002'"));
            t.commit();
        }
        const Cents openings[] = {500000, 18000025, 8000050};
        for (int a = 0; a < 3; ++a) {
            // Every entry's period gets a key, even one taken back, because its row stays with
            // zero moves and must appear in the expected list.
            std::map<QString, Moves> days;
            std::map<QString, Moves> months;
            for (const Entry &e : entries) {
                if (e.account != a)
                    continue;
                Moves &d = days[e.date.toString(Qt::ISODate)];
                Moves &m = months[e.date.toString(QStringLiteral("yyyy年MM月"))];
                if (e.stays) {
                    d.in += e.in;
                    d.out += e.out;
                    m.in += e.in;
                    m.out += e.out;
                }
            }
            const QString id = QLatin1String(kAccounts[a].id);
            QCOMPARE(Stored(id, false), Expected(openings[a], days));
            QCOMPARE(Stored(id, true), Expected(openings[a], months));
        }
        QCOMPARE(m_sink->texts(), QStringList{});
        // Only the first three differences are printed on failure, to keep the message short.
        const QStringList clean = Differences();
        QVERIFY2(clean.isEmpty(), qPrintable(clean.mid(0, 3).join('\n')));
        // The check starts from the opening balance: a first row that brings
        // forward anything else is reported.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 0 "
                        "WHERE MONEY_ACCOUNT_ID = '001'"));
        const QStringList found = Differences();
        QVERIFY(!found.isEmpty());
        QVERIFY2(found.first().startsWith(QStringLiteral("日台账 资金账号:现金(001) 2026-03-")),
                 qPrintable(found.first()));
        QVERIFY2(found.first().contains(QStringLiteral("前日结转: 台账 5000.00, 应为 0.00")),
                 qPrintable(found.first()));
    }

    // E1 is dated the day before the start date, so verifying it is refused. No day row is written
    // and the entry keeps its unverified status; the table holds only E1 here.
    void entriesBeforeTheStartAreRefused()
    {
        AddEntry("E1", "003", QDate(2026, 2, 28), 10, 0);
        QCOMPARE(VerifyEntry("E1", kStatusVerified), VerifyResult::Refused);
        QCOMPARE(m_sink->texts(),
                 QStringList{"账款日期2026-02-28早于资金账号“建行”的启用日期2026-03-01，"
                             "不能记入该资金账号"});
        QCOMPARE(Stored("003", false), QStringList{});
        QCOMPARE(GetSqlText("SELECT STATUS FROM ORB_INTO_OUT_MONEY_TABLE"), kStatusUnverified);

        // E2 is never verified, yet it is counted. Moving the start to March 3 would leave E1
        // (February 28) and E2 (March 2) before it, hence "2条". A start of February 1 leaves no
        // entry before it and gives an empty refusal.
        AddEntry("E2", "003", QDate(2026, 3, 2), 10, 0);
        QCOMPARE(StartDateRefusal(Database::Connection(), "003", QStringLiteral("建行"),
                                  QDate(2026, 3, 3)),
                 QStringLiteral("资金账号“建行”有2条借贷记录的日期早于2026-03-03，"
                                "启用日期不能晚于这些记录的日期"));
        QCOMPARE(StartDateRefusal(Database::Connection(), "003", QStringLiteral("建行"),
                                  QDate(2026, 2, 1)),
                 QString());
    }

    // A book kept before the ledgers counted opening balances: its rows start
    // from 0. Opening it moves every row of an account by its opening balance,
    // once, and says so in the log.
    void olderBooksAreBroughtForwardOnce()
    {
        // Account 001 opens at 5000.00. Both entries are verified normally, so its rows first
        // carry that balance.
        AddEntry("O1", "001", QDate(2026, 3, 5), 100, 0);
        AddEntry("O2", "001", QDate(2026, 4, 6), 0, 30.5);
        for (const char *id : {"O1", "O2"})
            QCOMPARE(VerifyEntry(id, kStatusVerified), VerifyResult::Changed);
        // As an older program left it.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_DAY_TABLE SET PRIOR_DAY_MONEY = PRIOR_DAY_MONEY - 5000,"
                        " TODAY_DAY_MONEY = TODAY_DAY_MONEY - 5000"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_MONTH_TABLE SET PRIOR_MONTH_MONEY = "
                        "PRIOR_MONTH_MONEY - 5000, TODAY_MONTH_MONEY = TODAY_MONTH_MONEY - 5000"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT_INTO = NULL"));
        QVERIFY(ExecSql("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 4"));
        QSqlDatabase db = Database::Connection();
        QString error;
        QVERIFY2(EnsureSchema(db, &error), qPrintable(error));
        // After the upgrade each row again starts from the 5000.00 opening balance.
        QCOMPARE(Stored("001", false),
                 (QStringList{"2026-03-05 5000.00 100.00 0.00 5100.00",
                              "2026-04-06 5100.00 0.00 30.50 5069.50"}));
        QCOMPARE(Stored("001", true),
                 (QStringList{"2026年03月 5000.00 100.00 0.00 5100.00",
                              "2026年04月 5100.00 0.00 30.50 5069.50"}));
        // The upgrade leaves START_MONEY_ACCOUNT_INTO at 0 on all three accounts, and its log note
        // counts the same three accounts.
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE "
                            "WHERE START_MONEY_ACCOUNT_INTO = 0"),
                 QStringLiteral("3"));
        QCOMPARE(GetSqlText("SELECT NOTE FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 5"),
                 QStringLiteral("资金账号的启动期初余额计入日台账和月台账：3个资金账号"));
        QCOMPARE(Differences(), QStringList{});
        // Once: opening the book again moves nothing.
        QVERIFY2(EnsureSchema(db, &error), qPrintable(error));
        QCOMPARE(Stored("001", false).first(),
                 QStringLiteral("2026-03-05 5000.00 100.00 0.00 5100.00"));
    }

private:
    // The engine this instance runs against, used for every new TestDatabase.
    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

// The constructor needs an engine, so the class is instantiated once per engine.
ORB_TEST_BOTH_ENGINES(TestOpeningBalance)
#include "tst_OpeningBalance.moc"
