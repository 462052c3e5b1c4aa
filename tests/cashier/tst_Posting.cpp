// PostMovement and the verify step on both engines.
#include "cashier/LedgerCheck.h"
#include "cashier/LedgerValues.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "cashier/LedgerFixture.h"
#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <utility>

using namespace Orb;
using namespace OrbTest;

namespace {

// The account name every test in this file posts under.
const QString kCash = QStringLiteral("现金");
// The refusal shown when the month row for the entry's month and account is verified.
const QString kVerifiedRefusal =
    QStringLiteral("台账数据库中该年月该资金账号的台账记录是已审核的，不能审核该项收支记录");
// A verified day row is a closed day: %1 names the account, %2 the change.
const QString kClosedRefusal =
    QStringLiteral("账款日期2008-09-10该日已日结，不能%2（资金账号“%1”已日结至2008-09-10）");

// One amount as its cents, failing on any residue the stored number carries.
QString ExactAmount(const QVariant &value)
{
    // The stored value is parsed to cents and converted back to a double. If that double differs
    // from the stored one, the value carries residue beyond the cents and is printed with 17
    // significant digits after "inexact:", so the comparison fails visibly.
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    if (!cents || CentsToDouble(*cents) != value.toDouble())
        return QStringLiteral("inexact:") + QString::number(value.toDouble(), 'g', 17);
    return CentsText(*cents);
}

// "prior in out closing" per day row (or month row) of the account, in order.
QStringList ExactAmounts(const QString &account, bool months = false)
{
    // The four amounts of each row in period order. The key column is left out, because the tests
    // compare by position.
    const QString sql =
        months ? QStringLiteral("SELECT PRIOR_MONTH_MONEY,INTO_MONTH_MONEY,OUT_MONTH_MONEY,"
                                "TODAY_MONTH_MONEY FROM ORB_MONEY_MONTH_TABLE WHERE "
                                "MONEY_ACCOUNT_ID = %1 ORDER BY MONEY_MONTH")
               : QStringLiteral("SELECT PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,"
                                "TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE WHERE "
                                "MONEY_ACCOUNT_ID = %1 ORDER BY MONEY_DAY_DATE");
    QStringList out;
    auto q = OpenSql(sql.arg(QuotedStr(account)));
    while (q->next())
        out << QStringList{ExactAmount(q->value(0)), ExactAmount(q->value(1)),
                           ExactAmount(q->value(2)), ExactAmount(q->value(3))}
                   .join(QLatin1Char(' '));
    return out;
}

// Posts to account 001 under kCash unless told otherwise. When apply is false the same amounts are
// taken back out.
bool Post(const QDate &d, double in, double out, bool apply = true,
          const QString &account = QStringLiteral("001"))
{
    return PostMovement(d, account, kCash, in, out, apply);
}

// Records the texts; the first warning also runs `whileShown`, as if the
// user were still reading the box.
class ReadingSink final : public MessageSink {
public:
    // The sink installs itself for its lifetime and puts back the sink it replaced, so sinks nest
    // by scope.
    explicit ReadingSink(std::function<void()> whileShown)
        : m_whileShown(std::move(whileShown)), m_previous(CurrentMessageSink())
    {
        SetMessageSink(this);
    }
    ~ReadingSink() override { SetMessageSink(m_previous); }
    void warning(QObject *, const QString &text) override
    {
        texts << text;
        // std::exchange empties the callback before it runs. Only the first warning runs it, and a
        // warning raised inside the callback cannot run it again.
        if (auto run = std::exchange(m_whileShown, {}))
            run();
    }
    void error(QObject *, const QString &text) override { texts << text; }
    // Every question is answered no.
    bool question(QObject *, const QString &) override { return false; }

    QStringList texts;

private:
    std::function<void()> m_whileShown;
    MessageSink *m_previous;
};

} // namespace

// Each test function gets a fresh database on the engine passed in.
class TestPosting : public QObject {
    Q_OBJECT
public:
    explicit TestPosting(SqlEngine engine) : m_engine(engine) {}

private:
    // Makes every write to the day ledger fail, as a full disk or a broken
    // connection would in the middle of a posting.
    void breakDayLedger()
    {
        QSqlQuery q(Database::Connection());
        if (m_engine == SqlEngine::Postgres) {
            QVERIFY2(q.exec("CREATE FUNCTION orb_day_fault() RETURNS trigger AS $$ BEGIN "
                            "RAISE EXCEPTION 'day ledger fault'; END $$ LANGUAGE plpgsql"),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.exec("CREATE TRIGGER orb_day_fault BEFORE INSERT OR UPDATE ON "
                           "ORB_MONEY_DAY_TABLE FOR EACH ROW EXECUTE FUNCTION orb_day_fault()"));
        } else {
            for (const char *when : {"INSERT", "UPDATE"})
                QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER orb_day_fault_%1 BEFORE %1 ON "
                                               "ORB_MONEY_DAY_TABLE BEGIN SELECT RAISE(ABORT, "
                                               "'day ledger fault'); END")
                                    .arg(QLatin1String(when))),
                         qPrintable(q.lastError().text()));
        }
    }

private slots:
    // The work date is what the postings stamp as CREATE_DATE and VERIFY_DATE.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2008-10-15");
        AddAccount("001", kCash);
    }
    void cleanup() { m_db.reset(); }

    // A day row reads "date prior in out closing status". A month row adds its label and date
    // range before the amounts. The second entry on the same day adds to the existing row: 100 -
    // 30.5 = 69.5.
    void firstAndSecondEntryOfADay()
    {
        RecordingMessageSink sink;
        QVERIFY(Post(QDate(2008, 9, 10), 100, 0));
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 100 0 100 未审核"});
        QCOMPARE(MonthRows(),
                 QStringList{"2008年09月 2008-09-01 2008-09-30 0 100 0 100 未审核"});
        QCOMPARE(GetSqlText("SELECT CREATE_NAME FROM ORB_MONEY_DAY_TABLE"), QString("张三"));
        QCOMPARE(GetSqlText("SELECT CREATE_DATE FROM ORB_MONEY_MONTH_TABLE"),
                 QString("2008-10-15"));

        QVERIFY(Post(QDate(2008, 9, 10), 0, 30.5));
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 100 30.5 69.5 未审核"});
        QCOMPARE(MonthRows(),
                 QStringList{"2008年09月 2008-09-01 2008-09-30 0 100 30.5 69.5 未审核"});
        QVERIFY(sink.entries.isEmpty());
    }

    // October's rows start from September's closing of 100. No day row is created for the days in
    // between.
    void laterRowStartsFromPreviousClosing()
    {
        QVERIFY(Post(QDate(2008, 9, 10), 100, 0));
        QVERIFY(Post(QDate(2008, 10, 3), 0, 40));
        QCOMPARE(DayRows(), (QStringList{"2008-09-10 0 100 0 100 未审核",
                                         "2008-10-03 100 0 40 60 未审核"}));
        QCOMPARE(MonthRows(),
                 (QStringList{"2008年09月 2008-09-01 2008-09-30 0 100 0 100 未审核",
                              "2008年10月 2008-10-01 2008-10-31 100 0 40 60 未审核"}));
    }

    // In and out are posted to the cent; balances move by in - out.
    void backDatedEntryShiftsEveryLaterRow()
    {
        QVERIFY(Post(QDate(2008, 9, 10), 100, 0));
        QVERIFY(Post(QDate(2008, 10, 3), 50, 0));
        QVERIFY(Post(QDate(2008, 11, 20), 0, 20));
        QVERIFY(Post(QDate(2008, 9, 5), 10.005, 0));
        QCOMPARE(DayRows(), (QStringList{"2008-09-05 0 10.01 0 10.01 未审核",
                                         "2008-09-10 10.01 100 0 110.01 未审核",
                                         "2008-10-03 110.01 50 0 160.01 未审核",
                                         "2008-11-20 160.01 0 20 140.01 未审核"}));
        QCOMPARE(MonthRows(),
                 (QStringList{"2008年09月 2008-09-01 2008-09-30 0 110.01 0 110.01 未审核",
                              "2008年10月 2008-10-01 2008-10-31 110.01 50 0 160.01 未审核",
                              "2008年11月 2008-11-01 2008-11-30 160.01 0 20 140.01 未审核"}));
        // A new first month starts from 0 and shifts the months after it.
        QVERIFY(Post(QDate(2008, 8, 31), 0, 0.1));
        QCOMPARE(MonthRows().first(),
                 QString("2008年08月 2008-08-01 2008-08-31 0 0 0.1 -0.1 未审核"));
        QCOMPARE(MonthRows().last(),
                 QString("2008年11月 2008-11-01 2008-11-30 159.91 0 20 139.91 未审核"));
    }

    // Ledgers snapshots both ledgers. Posting an amount and then taking it back must restore it
    // exactly, including amounts below the cent such as 12.345.
    void applyThenRemoveLeavesTheLedgersAsBefore()
    {
        QVERIFY(Post(QDate(2008, 9, 10), 100, 0));
        QVERIFY(Post(QDate(2008, 10, 3), 0, 40));
        const QStringList before = Ledgers();
        QVERIFY(Post(QDate(2008, 9, 10), 12.345, 2.2));
        QVERIFY(Ledgers() != before);
        QVERIFY(Post(QDate(2008, 9, 10), 12.345, 2.2, false));
        QCOMPARE(Ledgers(), before);

        // The only entry of a day taken out again: the row stays with zeros.
        QVERIFY(Post(QDate(2008, 9, 20), 7, 0));
        QVERIFY(Post(QDate(2008, 9, 20), 7, 0, false));
        QCOMPARE(DayRows().at(1), QString("2008-09-20 100 0 0 100 未审核"));
    }

    // Amounts enter the statements as plain decimals, never in exponent form.
    void amountsAsPlainDecimals_data()
    {
        // AmountSql writes the double as it is, without rounding to cents (12.345 stays 12.345).
        // Negative zero comes out as "0".
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("million") << 1e6 << "1000000";
        QTest::newRow("ten billion") << 1e10 << "10000000000";
        QTest::newRow("tiny") << 0.00001 << "0.00001";
        QTest::newRow("cents") << 12.345 << "12.345";
        QTest::newRow("negative") << -2500000.5 << "-2500000.5";
        QTest::newRow("negative zero") << -0.0 << "0";
    }
    void amountsAsPlainDecimals()
    {
        QFETCH(double, amount);
        QTEST(AmountSql(amount), "text");
    }

    // The 0.00001 outflow is below a cent and stores as 0. The September 1 posting falls in the
    // same month row: 20000000 + 1000000 = 21000000.
    void largeAmountsPost()
    {
        QVERIFY(Post(QDate(2008, 9, 10), 1e6, 0.00001));
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 1000000 0 1000000 未审核"});
        QVERIFY(Post(QDate(2008, 9, 1), 2e7, 0));
        QCOMPARE(MonthRows(),
                 QStringList{"2008年09月 2008-09-01 2008-09-30 0 21000000 0 21000000 未审核"});
    }

    // Five postings of 6,000,000,000.00 and one of the largest amount: every
    // stored balance is the cent amount itself, with no binary residue.
    void largestAmountsStayExact()
    {
        for (int i = 0; i < 5; ++i)
            QVERIFY(Post(QDate(2008, 9, 10), 6000000000.00, 0));
        QVERIFY(Post(QDate(2008, 9, 11), 0, 6000000000.00));
        AddAccount("002", QStringLiteral("银行"), 2);
        QVERIFY(Post(QDate(2008, 9, 10), 999999999999.99, 0, true, "002"));
        QCOMPARE(ExactAmounts("001"), (QStringList{"0.00 30000000000.00 0.00 30000000000.00",
                                                   "30000000000.00 0.00 6000000000.00 "
                                                   "24000000000.00"}));
        QCOMPARE(ExactAmounts("002"),
                 QStringList{"0.00 999999999999.99 0.00 999999999999.99"});
        QCOMPARE(ExactAmounts("001", true),
                 QStringList{"0.00 30000000000.00 6000000000.00 24000000000.00"});
    }

    // A back-dated posting moves 2,000 later rows; repeated, it leaves each
    // of them exact to the cent.
    void backDatedPostingThroughTwoThousandRows()
    {
        {
            // 2000 day rows from 2009-01-01 are written directly, each bringing in 0.10 on a
            // running balance. No month rows are created for them.
            Transaction t;
            for (int i = 0; i < 2000; ++i)
                ExecSqlOrThrow(QStringLiteral("INSERT INTO ORB_MONEY_DAY_TABLE(STATUS,"
                                              "MONEY_DAY_DATE,MONEY_ACCOUNT_ID,PRIOR_DAY_MONEY,"
                                              "INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY) "
                                              "VALUES('未审核',%1,'001',%2,0.10,0,%3)")
                                   .arg(DateLiteral(QDate(2009, 1, 1).addDays(i)),
                                        CentsText(i * 10), CentsText(i * 10 + 10)));
            t.commit();
        }
        // Ten postings of 0.1 make 1.00 on December 31, and each of them moves all 2000 rows. The
        // December 30 posting nets 5999999999.70 and moves them again. So row i starts at i*10 +
        // 100 + 599999999970 = 600000000070 + i*10 cents.
        for (int i = 0; i < 10; ++i)
            QVERIFY(Post(QDate(2008, 12, 31), 0.1, 0));
        QVERIFY(Post(QDate(2008, 12, 30), 6000000000.00, 0.3));
        const QStringList rows = ExactAmounts("001");
        QCOMPARE(rows.size(), 2002);
        QCOMPARE(rows[0], QString("0.00 6000000000.00 0.30 5999999999.70"));
        QCOMPARE(rows[1], QString("5999999999.70 1.00 0.00 6000000000.70"));
        for (int i = 0; i < 2000; ++i) {
            const Cents prior = 600000000070 + i * 10;
            QCOMPARE(rows[i + 2], CentsText(prior) + " 0.10 0.00 " + CentsText(prior + 10));
        }
    }

    // A posting of nothing still creates its day row and month row, both with zero amounts.
    void zeroEntryStillCreatesTheRows()
    {
        QVERIFY(Post(QDate(2008, 9, 10), 0, 0));
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 0 0 0 未审核"});
        QCOMPARE(MonthRows().size(), 1);
    }

    // With the closing day set to 28, the 29th belongs to the next month: September 29 falls in
    // 2008年10月 (08-29 to 09-28 is 09月). September 28 is posted second, so its 5 moves October's
    // prior to 5.
    void closingDayDecidesTheMonth()
    {
        QVERIFY(WriteSetting(QStringLiteral("GACCOUNT_DAY"), QStringLiteral("28")));
        QVERIFY(Post(QDate(2008, 9, 29), 10, 0));
        QVERIFY(Post(QDate(2008, 9, 28), 5, 0));
        QCOMPARE(MonthRows(),
                 (QStringList{"2008年09月 2008-08-29 2008-09-28 0 5 0 5 未审核",
                              "2008年10月 2008-09-29 2008-10-28 5 10 0 15 未审核"}));
    }

    // Each refusal shows its text and changes neither ledger.
    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("verified day row, month row untouched")
            << "UPDATE ORB_MONEY_DAY_TABLE SET STATUS = '已审核'"
            << kClosedRefusal.arg(kCash);
        QTest::newRow("verified month row")
            << "UPDATE ORB_MONEY_MONTH_TABLE SET STATUS = '已审核'"
            << QString("资金账号:现金\r\n台账年月:2008年09月\r\n" + kVerifiedRefusal);
        // The row still covers September 10 but now carries the label 2008年08月, which differs from
        // the label the date itself gives.
        QTest::newRow("date in a month row of another label")
            << "UPDATE ORB_MONEY_MONTH_TABLE SET MONEY_MONTH = '2008年08月'"
            << QString("帐款日期:2008-09-10\n\r资金账号:现金\r\n台账年月:2008年09月\r\n"
                       "该帐款日期在台账里记录包含在台账年月 2008年08月 里\r\n"
                       "请先修改台账里的台账年月");
        // Moving the row's start to September 15 leaves the 10th outside it. Applying would then
        // create a second 09月 row with another range, and that is refused.
        QTest::newRow("label with another range")
            << "UPDATE ORB_MONEY_MONTH_TABLE SET MONEY_START_DATE = '09/15/2008'"
            << QString("资金账号:现金\r\n台账年月:2008年09月\r\n"
                       "日期范围 2008-09-01 <----> 2008-09-30\r\n台账年月:2008年09月\r\n"
                       "日期范围 2008-09-15 <----> 2008-09-30\r\n"
                       "同一台账年月,不同的日期范围,不能审核记录,请修改台账里面的该台账年月的日期范围");
        // A second row from September 5 to October 31 makes September 10 fall inside two month
        // rows.
        QTest::newRow("date in two month rows")
            << "INSERT INTO ORB_MONEY_MONTH_TABLE(MONEY_ACCOUNT_ID,MONEY_MONTH,MONEY_START_DATE,"
               "MONEY_END_DATE,STATUS) VALUES('001','2008年10月','09/05/2008','10/31/2008','未审核')"
            << QString("帐款日期:2008-09-10\n\r资金账号:现金\r\n"
                       "该日期包含在 2 个台账记录里,请先修改这些台账的起始和结束日期范围");
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QVERIFY(Post(QDate(2008, 9, 10), 100, 0));
        QVERIFY(ExecSql(setup));
        const QStringList before = Ledgers();
        // Both directions are tried on the same state. Each pass has its own sink, so its texts
        // hold only that pass's message.
        for (bool apply : {true, false}) {
            RecordingMessageSink sink;
            // The range refusal belongs to creating a month row, so only applying meets it.
            if (!apply && QTest::currentDataTag() == QLatin1String("label with another range"))
                continue;
            QVERIFY(!Post(QDate(2008, 9, 10), 1, 0, apply));
            // Only kClosedRefusal carries %2. The other messages are compared as written.
            QCOMPARE(sink.texts(),
                     QStringList{message.contains("%2")
                                     ? message.arg(apply ? "审核该项收支记录" : "取消审核该项收支记录")
                                     : message});
            QCOMPARE(sink.entries.first().kind, RecordingMessageSink::Warning);
            QCOMPARE(Ledgers(), before);
        }
    }

    // The account name with a quote appears verbatim in the message. The verified day row on
    // September 10 makes the day closed, so the entry stays unverified.
    void accountNameWithQuoteInMessages()
    {
        AddAccount("002", "O'Brien 银行", 2);
        AddEntry("R1", "002", QDate(2008, 9, 10), 5, 0);
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,MONEY_DAY_DATE,STATUS) "
                        "VALUES('002','09/10/2008','已审核')"));
        RecordingMessageSink sink;
        QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Refused);
        QCOMPARE(sink.last(),
                 kClosedRefusal.arg("O'Brien 银行", "审核该项收支记录"));
        QCOMPARE(EntryStatus("R1"), QString("未审核"));
    }

    // While the cashier reads a refusal, another workstation still posts to
    // the same account: the box is shown after the transaction has ended.
    void refusalBoxHoldsNoLock()
    {
        AddEntry("R1", "001", QDate(2008, 9, 10), 5, 0);
        AddEntry("R2", "001", QDate(2008, 9, 20), 7, 0);
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,MONEY_DAY_DATE,STATUS,"
                        "PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY) "
                        "VALUES('001','09/10/2008','已审核',0,0,0,0)"));
        {
            // The connection lives in a block so that every QSqlDatabase copy is gone before
            // removeDatabase. Qt warns when a connection is removed while still in use.
            QSqlDatabase other = Database::OpenExtraConnection(QStringLiteral("workstation2"));
            // A test cannot wait for a user: give up on a held lock at once.
            QSqlQuery(other).exec(m_engine == SqlEngine::Postgres
                                      ? QStringLiteral("SET lock_timeout = '300ms'")
                                      : QStringLiteral("PRAGMA busy_timeout = 300"));
            VerifyResult second = VerifyResult::Unchanged;
            // The callback runs on the second connection while VerifyEntry for R1 is still inside
            // its warning call.
            ReadingSink sink([&] { second = VerifyEntry(other, "R2", kStatusVerified); });
            QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Refused);
            QCOMPARE(sink.texts,
                     QStringList{kClosedRefusal.arg(kCash, "审核该项收支记录")});
            QCOMPARE(second, VerifyResult::Changed);
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("workstation2"));
        QCOMPARE(EntryStatus("R1"), QString("未审核"));
        QCOMPARE(EntryStatus("R2"), QString("已审核"));
        QCOMPARE(DayRows(), (QStringList{"2008-09-10 0 0 0 0 已审核", "2008-09-20 0 7 0 7 未审核"}));
    }

    // Another workstation holds the account's books longer than this one
    // waits: the posting says the books are in use, and changes nothing.
    void postingWhileTheBooksAreHeld()
    {
        QVERIFY(Post(QDate(2008, 9, 10), 100, 0));
        const QStringList before = Ledgers();
        const bool pg = m_engine == SqlEngine::Postgres;
        QSqlQuery(Database::Connection())
            .exec(pg ? "SET lock_timeout = '300ms'" : "PRAGMA busy_timeout = 300");
        {
            QSqlDatabase other = Database::OpenExtraConnection("holder");
            QSqlQuery q(other);
            QVERIFY(q.exec(pg ? "BEGIN" : "BEGIN IMMEDIATE"));
            QVERIFY(q.exec("UPDATE ORB_MONEY_ACCOUNT_TABLE SET NOTE = 'x'"));
            RecordingMessageSink sink;
            QVERIFY(!Post(QDate(2008, 9, 10), 5, 0));
            QCOMPARE(sink.texts(), QStringList{BooksInUseText()});
            q.exec("ROLLBACK");
        }
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(Ledgers(), before);
    }

    // Verifying stamps the status, the logon name and the work date, then posts the entry. Asking
    // for the status it already has returns Unchanged and posts nothing a second time. Going back
    // to unverified takes the amounts out and leaves a zero row.
    void verifyEntryWritesStatusAndStamps()
    {
        AddEntry("R1", "001", QDate(2008, 9, 10), 100, 0);
        QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Changed);
        QCOMPARE(Rows("SELECT STATUS,VERIFY_NAME,VERIFY_DATE FROM ORB_INTO_OUT_MONEY_TABLE"),
                 QStringList{"已审核 张三 2008-10-15"});
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 100 0 100 未审核"});
        // The same status again posts nothing.
        QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Unchanged);
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 100 0 100 未审核"});
        QCOMPARE(VerifyEntry("R1", kStatusUnverified), VerifyResult::Changed);
        QCOMPARE(EntryStatus("R1"), QString("未审核"));
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 0 0 0 未审核"});
    }

    // An amount kept as text (a row imported into SQLite) is read with the
    // amount parser: "￥" and thousands commas do not make it 0.
    void amountTextIsParsed()
    {
        if (m_engine == SqlEngine::Postgres)
            QSKIP("PostgreSQL keeps amounts as numbers only");
        AddEntry("R1", "001", QDate(2008, 9, 10), 0, 0);
        QVERIFY(ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_INTO_NUMBER = '￥1,234.50',"
                        "MONEY_OUT_NUMBER = '1,000'"));
        QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Changed);
        QCOMPARE(DayRows(), QStringList{"2008-09-10 0 1234.5 1000 234.5 未审核"});
        QCOMPARE(CheckLedgers().size(), 0);
    }

    // The entries lack a date or an account, or do not exist; the missing id contains a quote. A
    // Post with an invalid date gives the same message as R1. The messages arrive in call order,
    // and no ledger row is written.
    void verifyEntryRefusals()
    {
        AddEntry("R1", "001", QDate(), 100, 0);
        AddEntry("R2", "", QDate(2008, 9, 10), 100, 0);
        RecordingMessageSink sink;
        QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Refused);
        QCOMPARE(VerifyEntry("R2", kStatusVerified), VerifyResult::Refused);
        QCOMPARE(VerifyEntry("X'1", kStatusVerified), VerifyResult::Refused);
        QVERIFY(!Post(QDate(), 1, 0));
        QCOMPARE(sink.texts(), (QStringList{"没有: 账款日期不能审核", "没有: 资金账号不能审核",
                                            "没有找到内部编号为 X'1 的资金借贷记录",
                                            "没有: 账款日期不能审核"}));
        QCOMPARE(Ledgers(), QStringList{});
        QCOMPARE(EntryStatus("R1"), QString("未审核"));
    }

    // A statement failing after the month ledger was written: the month rows,
    // the day rows and the entry's status stay as they were.
    void faultAfterMonthStatementsChangesNothing_data()
    {
        QTest::addColumn<bool>("dayRowExists");
        QTest::newRow("new day row") << false;
        QTest::newRow("existing day row") << true;
    }
    // With dayRowExists, R0 is on September 10, so R1 updates an existing day row. Otherwise R0 is
    // on September 3 and R1 must insert one, so both trigger events are covered. R2 in October
    // makes rows that lie after R1 exist. The month rows are written before the day rows fail, and
    // all of it is rolled back.
    void faultAfterMonthStatementsChangesNothing()
    {
        QFETCH(bool, dayRowExists);
        AddEntry("R0", "001", QDate(2008, 9, dayRowExists ? 10 : 3), 100, 0);
        AddEntry("R1", "001", QDate(2008, 9, 10), 25, 0);
        AddEntry("R2", "001", QDate(2008, 10, 2), 0, 5);
        QCOMPARE(VerifyEntry("R0", kStatusVerified), VerifyResult::Changed);
        QCOMPARE(VerifyEntry("R2", kStatusVerified), VerifyResult::Changed);
        const QStringList before = Ledgers();
        breakDayLedger();
        RecordingMessageSink sink;
        QCOMPARE(VerifyEntry("R1", kStatusVerified), VerifyResult::Refused);
        QCOMPARE(sink.texts(), QStringList{"修改资金进出日台账数据库时发生错误"});
        QCOMPARE(sink.entries.first().kind, RecordingMessageSink::Error);
        QCOMPARE(Ledgers(), before);
        QCOMPARE(EntryStatus("R1"), QString("未审核"));

        // Taking an entry out fails the same way and keeps it verified.
        sink.clear();
        QCOMPARE(VerifyEntry("R2", kStatusUnverified), VerifyResult::Refused);
        QCOMPARE(sink.texts(), QStringList{"修改资金进出日台账数据库时发生错误"});
        QCOMPARE(Ledgers(), before);
        QCOMPARE(EntryStatus("R2"), QString("已审核"));
    }

private:
    // The engine this instance runs against, also used by breakDayLedger to choose the trigger
    // syntax.
    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

// The constructor needs an engine, so the class is instantiated once per engine.
ORB_TEST_BOTH_ENGINES(TestPosting)
#include "tst_Posting.moc"
