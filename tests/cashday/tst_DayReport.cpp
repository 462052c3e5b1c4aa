// The daily fund report on both engines against a computation of its own:
// every account's balance walked entry by entry from its opening balance,
// per day, verified-only and with all entries, on a small book and on a
// demo book's year.
#include "cli/CliCommands.h"
#include "cashday/DayReport.h"
#include "cashier/LedgerFixture.h"
#include "cashier/LedgerValues.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QtTest>
#include <map>

using namespace Orb;
using namespace OrbTest;

namespace {

// One account of the fixture. kind is the MONEY_ACCOUNT_TYPE text, and a 现金 prefix puts the
// account in the cash group. opening is in cents. start is the first day the report shows the
// account.
struct Opened {
    const char *id;
    const char *name;
    const char *kind;
    Cents opening;
    QDate start;
    const char *note;
};
// The opening balances read as 1,000.00, 20,000.00 and 500.00. The third account starts on
// 2026-03-20, inside the March-to-April ranges, so its rows begin partway through them.
const Opened kAccounts[] = {
    {"001", "现金", "现金账", 100000, QDate(2026, 3, 1), ""},
    {"002", "工行基本户", "银行账", 2000000, QDate(2026, 3, 1), "工商银行 6222 0001"},
    {"003", "建行一般户", "银行账", 50000, QDate(2026, 3, 20), "建设银行"},
};

// AddAccount only fills id, name and order, so a following UPDATE on the same id sets the kind,
// opening balance, start date and note.
void AddOpenedAccount(const Opened &a, int order)
{
    AddAccount(QLatin1String(a.id), QString::fromUtf8(a.name), order);
    QVERIFY(ExecSql(QStringLiteral("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = %1, "
                                   "START_MONEY_ACCOUNT = %2, START_MONEY_ACCOUNT_DATE = %3, "
                                   "NOTE = %4 WHERE MONEY_ACCOUNT_ID = %5")
                        .arg(QuotedStr(QString::fromUtf8(a.kind)), CentsText(a.opening),
                             DateLiteral(a.start), QuotedStr(QString::fromUtf8(a.note)),
                             QuotedStr(QLatin1String(a.id)))));
}

// "date account prior in out today count month-in month-out" per row.
QString Line(const DayReportRow &r)
{
    // Fields come in the same order and text form as the strings Independent builds. A whole
    // report therefore compares as one QStringList, and a mismatch shows the differing row.
    return QStringList{r.date.toString(Qt::ISODate), r.accountId, CentsText(r.prior),
                       CentsText(r.into), CentsText(r.out), CentsText(r.today),
                       QString::number(r.count), CentsText(r.monthInto), CentsText(r.monthOut)}
        .join(QLatin1Char(' '));
}

QStringList Lines(const QList<DayReportRow> &rows)
{
    QStringList out;
    for (const DayReportRow &r : rows)
        out << Line(r);
    return out;
}

// What one account's entries on one date add up to: total in, total out and the number of entries.
struct Movement {
    Cents in = 0;
    Cents out = 0;
    qint64 count = 0;
};

// The report as the entries make it, without the ledgers: each account
// starts at its opening balance on its start date (or the first entry) and
// moves by each entry in turn; months are calendar months.
QStringList Independent(const QDate &from, const QDate &to, bool verifiedOnly)
{
    // group is 0 for a kind starting with 现金 and 1 otherwise; this is the key that puts cash
    // accounts before the others.
    struct Account {
        QString id;
        Cents opening;
        QDate start;
        int group;
    };
    QList<Account> accounts;
    auto a = OpenSql("SELECT MONEY_ACCOUNT_ID,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE,"
                     "MONEY_ACCOUNT_TYPE FROM ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID");
    while (a->next())
        accounts << Account{FieldText(a->value(0)), CentsOf(a->value(1).toDouble()),
                            FieldDate(a->value(2)),
                            FieldText(a->value(3)).startsWith(QStringLiteral("现金")) ? 0 : 1};
    // stable_sort keeps ORDER_ID order within each group. Each day's rows therefore list the cash
    // accounts in their order, then the rest.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const Account &x, const Account &y) { return x.group < y.group; });
    // Keyed by (account id, date), so several entries on one day merge into one Movement.
    std::map<std::pair<QString, QDate>, Movement> moves;
    auto e = OpenSql("SELECT MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,"
                     "STATUS FROM ORB_INTO_OUT_MONEY_TABLE");
    while (e->next()) {
        // With verifiedOnly, entries of any other status are dropped before summing, so they move
        // neither the balances nor the counts.
        if (verifiedOnly && FieldText(e->value(4)) != kStatusVerified)
            continue;
        Movement &m = moves[{FieldText(e->value(0)), FieldDate(e->value(1))}];
        m.in += CentsOf(e->value(2).toDouble());
        m.out += CentsOf(e->value(3).toDouble());
        ++m.count;
    }
    QStringList out;
    // Rows are produced day by day, and within a day in account order, which is the order in which
    // the report rows are compared.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        for (const Account &acc : accounts) {
            // An account with a valid start date has no row before that day. An account without a
            // start date has a row on every day of the range.
            if (acc.start.isValid() && day < acc.start)
                continue;
            // The prior balance is recomputed from scratch for each day: the opening plus every
            // movement strictly before the day. Example with the data of transfersLimitsAndRanges:
            // cash opens at 1,000.00 and moves +800.00 and -300.00 on 03-10, so its prior on 03-11
            // is 1,500.00.
            Cents balance = acc.opening;
            Cents monthIn = 0, monthOut = 0;
            for (const auto &[key, m] : moves) {
                if (key.first != acc.id || key.second >= day)
                    continue;
                balance += m.in - m.out;
                // The month totals collect only earlier days of the same calendar month; today's
                // movement is added when the row is written.
                if (key.second.year() == day.year() && key.second.month() == day.month()) {
                    monthIn += m.in;
                    monthOut += m.out;
                }
            }
            // Checking with count first means a day without entries reads as zero without adding
            // an empty key to moves.
            const Movement today = moves.count({acc.id, day}) ? moves[{acc.id, day}] : Movement{};
            // Today's balance is the prior plus in minus out, and the month figures include today.
            // With 03-11's outflow of 2,000.00, the cash row ends at -500.00.
            out << QStringList{day.toString(Qt::ISODate), acc.id, CentsText(balance),
                               CentsText(today.in), CentsText(today.out),
                               CentsText(balance + today.in - today.out),
                               QString::number(today.count), CentsText(monthIn + today.in),
                               CentsText(monthOut + today.out)}
                       .join(QLatin1Char(' '));
        }
    }
    return out;
}

// Each day's subtotals and total are the sums of its account rows, and each
// account's 昨日余额 is its previous day's 今日余额.
void CheckTotalsAndCarry(const QList<DayReportRow> &rows)
{
    // Holds the last 今日余额 seen for each account. An account's first row has nothing to compare its
    // prior with.
    QHash<QString, Cents> last;
    QDate day;
    for (const DayReportRow &r : rows) {
        // This relies on rows being grouped by date, so that an account's previous entry in the
        // list is its previous day.
        if (last.contains(r.accountId))
            QCOMPARE(r.prior, last[r.accountId]);
        last[r.accountId] = r.today;
        // Totals are checked once per day, on the first row of each new date. day starts as an
        // invalid QDate, so the first row always triggers the check.
        if (r.date == day)
            continue;
        day = r.date;
        const QList<DayReportRow> of = RowsOfDay(rows, day);
        const QList<DayReportLine> lines = DayReportLines(of);
        Cents cash = 0, bank = 0;
        for (const DayReportRow &a : of)
            (a.group == AccountGroup::Cash ? cash : bank) += a.today;
        // The last line of a day is 合计, and it must hold the sum of both groups.
        QCOMPARE(lines.last().caption, QStringLiteral("合计"));
        QCOMPARE(lines.last().figures.today, cash + bank);
        // Only lines captioned 现金小计 or 银行账小计 are compared. If no line carries one of these
        // captions, nothing is checked for that group.
        for (const DayReportLine &l : lines)
            if (l.caption == QStringLiteral("现金小计"))
                QCOMPARE(l.figures.today, cash);
            else if (l.caption == QStringLiteral("银行账小计"))
                QCOMPARE(l.figures.today, bank);
    }
}

} // namespace

// Holds the engine it was constructed with; each test function builds its database on that engine.
class TestDayReport : public QObject {
    Q_OBJECT
public:
    explicit TestDayReport(SqlEngine engine) : m_engine(engine) {}

private slots:
    // Each test function starts on a fresh TestDatabase with a fixed user name and work date. The
    // RecordingMessageSink collects any message shown while the test runs.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2026-04-30");
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    // The sink is released before the database.
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
    }

    // The ranges cross the month boundary and the third account's start date. The last range
    // starts before any account opens, so its days 02-27 and 02-28 yield no rows.
    void matchesTheEntries_data()
    {
        QTest::addColumn<bool>("verifiedOnly");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("verified, March into April") << true << QDate(2026, 3, 5) << QDate(2026, 4, 12);
        QTest::newRow("all, March into April") << false << QDate(2026, 3, 5) << QDate(2026, 4, 12);
        QTest::newRow("verified, from the ledger") << true << QDate(2026, 4, 3) << QDate(2026, 4, 3);
        QTest::newRow("all, from the ledger") << false << QDate(2026, 4, 3) << QDate(2026, 4, 20);
        QTest::newRow("before any account") << true << QDate(2026, 2, 27) << QDate(2026, 3, 2);
    }
    // Sixty entries over six weeks on three accounts, two of three verified
    // through the posting, one account opened within the range.
    void matchesTheEntries()
    {
        QFETCH(bool, verifiedOnly);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        int order = 0;
        for (const Opened &a : kAccounts)
            AddOpenedAccount(a, ++order);
        // account is i % 3, so each of the three accounts gets twenty entries.
        for (int i = 0; i < 60; ++i) {
            const int account = i % 3;
            // i * 7919 % 45 scatters the dates over 45 days from 03-01, and std::max pulls any
            // date before an account's start up to that start. For i = 1 the offset is 44 days,
            // giving 2026-04-14 on account 002.
            const QDate date =
                std::max(kAccounts[account].start, QDate(2026, 3, 1).addDays(i * 7919 % 45));
            // The amount is in cents. For i = 1 it is 104729 + 1 = 104730, that is 1,047.30.
            const Cents amount = Cents(i) * 104729 % 500000 + i % 100;
            const QString record = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            // Every fourth entry, starting at i = 1, is an outflow and the rest are inflows. So
            // the i = 1 entry takes 1,047.30 out of 002 on 04-14.
            AddEntry(record, QLatin1String(kAccounts[account].id), date,
                     i % 4 == 1 ? 0 : CentsToDouble(amount), i % 4 == 1 ? CentsToDouble(amount) : 0);
            // Entries with i % 3 == 2 stay unverified. Since account is also i % 3, these are all
            // of account 003's entries, so in verified-only runs that account stays at its opening
            // balance.
            if (i % 3 != 2)
                QCOMPARE(VerifyEntry(record, kStatusVerified), VerifyResult::Changed);
        }
        // The last option is false, so transfers are not split into a column of their own here.
        const QList<DayReportRow> rows =
            ComputeDayReport(Database::Connection(), {from, to, verifiedOnly, false});
        // The engine's rows must equal the entry-by-entry computation, string for string and in
        // the same order.
        QCOMPARE(Lines(rows), Independent(from, to, verifiedOnly));
        CheckTotalsAndCarry(rows);
        // No message may be shown while the report is computed.
        QCOMPARE(m_sink->texts(), QStringList{});
    }

    // Money moved between the accounts under a type marked 内部转账 shows in
    // its own column when asked; the cash box above its limit or below zero
    // is marked; a range sums to one row per account; banks carry their note.
    void transfersLimitsAndRanges()
    {
        int order = 0;
        for (const Opened &a : kAccounts)
            AddOpenedAccount(a, ++order);
        // Type 002 is marked as an internal transfer, and entries B and C use its child 002001.
        // The expected figures count those two entries as transfers.
        AddType("001", "G001", "收入", 1);
        AddType("002", "G001", "内部转账", 2);
        AddType("002001", "002", "存现", 1);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_INTO_OUT_TYPE_TABLE SET INTERNAL_TRANSFER = '是' "
                        "WHERE MONEY_TYPE_ID = '002'"));
        // With a cash limit of 1500, a balance of exactly 1,500.00 on 03-10 gets no mark, while
        // -500.00 on the next day does.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET CASH_HOLD_LIMIT = 1500 "
                        "WHERE MONEY_ACCOUNT_ID = '001'"));
        const QDate d(2026, 3, 10);
        // On 03-10, 800.00 comes into cash and 300.00 moves from cash to the bank as a transfer.
        // On 03-11, cash pays 2,000.00 out.
        AddEntry("A", "001", d, 800, 0, "001");
        AddEntry("B", "001", d, 0, 300, "002001");
        AddEntry("C", "002", d, 300, 0, "002001");
        AddEntry("D", "001", d.addDays(1), 0, 2000, "001");
        for (const char *r : {"A", "B", "C", "D"})
            QCOMPARE(VerifyEntry(QLatin1String(r), kStatusVerified), VerifyResult::Changed);

        const auto line = [](const DayReportRow &r) {
            return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                .arg(r.accountName, FormatMoney(r.prior), FormatMoney(r.into),
                     FormatMoney(r.out), FormatMoney(r.transfer), FormatMoney(r.today),
                     r.warning ? QStringLiteral("!") : QStringLiteral("-"));
        };
        QStringList together, apart;
        // With transfers together, the 300.00 sits in the in and out columns and the transfer
        // column is zero. With transfers apart, it leaves those columns and shows as -300.00 on
        // cash and 300.00 on the bank, with the same today balances. 建行一般户 has no row, because its
        // start date 03-20 lies after the day.
        for (const DayReportRow &r : ComputeDayReport(Database::Connection(), {d, d, true, false}))
            together << line(r);
        for (const DayReportRow &r : ComputeDayReport(Database::Connection(), {d, d, true, true}))
            apart << line(r);
        QCOMPARE(together, (QStringList{"现金 1,000.00 800.00 300.00 0.00 1,500.00 -",
                                        "工行基本户 20,000.00 300.00 0.00 0.00 20,300.00 -"}));
        QCOMPARE(apart, (QStringList{"现金 1,000.00 800.00 0.00 -300.00 1,500.00 -",
                                     "工行基本户 20,000.00 0.00 0.00 300.00 20,300.00 -"}));

        // The range 03-10 to 03-20 includes 建行一般户's start date, so that account enters the
        // summary.
        const QList<DayReportRow> range =
            ComputeDayReport(Database::Connection(), {d, d.addDays(10), true, false});
        QStringList marks;
        for (const DayReportRow &r : RowsOfDay(range, d.addDays(1)))
            marks << line(r);
        QCOMPARE(marks, (QStringList{"现金 1,500.00 0.00 2,000.00 0.00 -500.00 !",
                                     "工行基本户 20,300.00 0.00 0.00 0.00 20,300.00 -"}));
        QStringList summary;
        // SummariseRange gives one row per account: the first day's prior, the sums of in and out,
        // the last day's balance and the warning. section(' ', 1) drops the name field from the
        // figures line, because the caption stands in its place; an empty description leaves two
        // spaces.
        for (const DayReportLine &l : DayReportLines(SummariseRange(range)))
            summary << l.caption + QLatin1Char(' ') + l.figures.description + QLatin1Char(' ')
                           + line(l.figures).section(QLatin1Char(' '), 1);
        // Cash shows 1,000.00, 800.00, 2,300.00 and -500.00 with its mark, but the subtotal and
        // total lines carry no mark. The total's prior of 21,500.00 is 1,000.00 + 20,000.00 +
        // 500.00.
        QCOMPARE(summary,
                 (QStringList{"现金  1,000.00 800.00 2,300.00 0.00 -500.00 !",
                              "现金小计  1,000.00 800.00 2,300.00 0.00 -500.00 -",
                              "工行基本户 工商银行 6222 0001 20,000.00 300.00 0.00 0.00 20,300.00 -",
                              "建行一般户 建设银行 500.00 0.00 0.00 0.00 500.00 -",
                              "银行账小计  20,500.00 300.00 0.00 0.00 20,800.00 -",
                              "合计  21,500.00 1,100.00 2,300.00 0.00 20,300.00 -"}));
    }

    // A book kept before the report gets the 内部转账 mark, the 库存限额 and
    // the program row on opening, once, and the log says so.
    void anOlderBookGetsTheReport()
    {
        // These four statements turn the fresh book back into a version 9 book: both new columns
        // are dropped, the program row is deleted and the version is lowered.
        ExecSqlOrThrow("ALTER TABLE ORB_MONEY_INTO_OUT_TYPE_TABLE DROP COLUMN INTERNAL_TRANSFER");
        ExecSqlOrThrow("ALTER TABLE ORB_MONEY_ACCOUNT_TABLE DROP COLUMN CASH_HOLD_LIMIT");
        ExecSqlOrThrow("DELETE FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 5");
        ExecSqlOrThrow("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 9");
        QSqlDatabase main = Database::Connection();
        QString error;
        // EnsureSchema must bring the book up to kSchemaVersion and restore what was removed.
        QVERIFY2(EnsureSchema(main, &error), qPrintable(error));
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        // The program row is read as one concatenated string: the name, then browse 是, print 是 and
        // add 否.
        QCOMPARE(GetSqlText("SELECT PROGRAM_NAME || BROWSE_RIGHT || PRINT_RIGHT || ADD_RIGHT "
                            "FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 5"),
                 QString("资金日报表是是否"));
        QCOMPARE(GetSqlText("SELECT NOTE FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 10"),
                 QString("新增程序：资金日报表"));
        // This shows the restored CASH_HOLD_LIMIT is used: cash opens at 1,000.00 against a limit
        // of 10, so its single row is marked.
        AddOpenedAccount(kAccounts[0], 1);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET CASH_HOLD_LIMIT = 10"));
        const QDate d = kAccounts[0].start;
        const QList<DayReportRow> rows = ComputeDayReport(Database::Connection(), {d, d, true, true});
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().warning);
    }

    // A demo book's year, every day, both ways, against the entries.
    void aDemoBooksYear()
    {
        const LinkConfig link = m_db->link();
        // Asks for four thousand entries over one year, written into the test database's data
        // directory.
        QStringList args{"--data", link.dataDir, "--entries", "4000", "--years", "1"};
        // On PostgreSQL the demo command gets the connection as an option string, and the password
        // through PGPASSWORD rather than in the arguments.
        if (link.isPostgres()) {
            args << "--pg"
                 << QStringLiteral("host=%1;port=%2;user=%3;database=%4")
                        .arg(link.host)
                        .arg(link.port)
                        .arg(link.user, link.database);
            qputenv("PGPASSWORD", link.password.toUtf8());
        }
        QCOMPARE(RunDemoCommand(args), 0);
        // The year checked is the last full calendar year before today.
        const QDate end(QDate::currentDate().year() - 1, 12, 31);
        const QDate start(end.year(), 1, 1);
        for (bool verifiedOnly : {true, false}) {
            const QList<DayReportRow> rows =
                ComputeDayReport(Database::Connection(), {start, end, verifiedOnly, false});
            // The expected count is five rows a day for 365 days, plus five more in a leap year.
            // This means every account of the demo book reports on every day of the year.
            QCOMPARE(rows.size(), 365 * 5 + (QDate::isLeapYear(end.year()) ? 5 : 0));
            QCOMPARE(Lines(rows), Independent(start, end, verifiedOnly));
            CheckTotalsAndCarry(rows);
        }
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

ORB_TEST_BOTH_ENGINES(TestDayReport)
#include "tst_DayReport.moc"
