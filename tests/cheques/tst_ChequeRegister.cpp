// The cheque register on both engines: books, issuing in order, voiding,
// the status changes and two workstations issuing from one book at once.
#include "cashier/LedgerFixture.h"
#include "cheques/ChequeRegister.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <cstdio>

using namespace Orb;
using namespace OrbTest;

namespace {

// Tests the cheque register functions on each SQL engine: registering books, issuing, voiding,
// reporting lost, reimbursing, cashing, the overdue rule and the schema upgrade. Each test
// function gets a fresh TestDatabase in init, with account 002 holding a book balance of 7,499.50.
// Results are read back through the register's return values, the RecordingMessageSink and Leaves,
// which lists the account's rows. The same executable doubles as a worker: main sends
// --cheque-worker to RunWorker. The concurrency test starts kWorkers such processes, waits for
// each to print "ready", then writes "go" to all of them and collects the numbers each one
// printed.
constexpr int kWorkers = 2;
// The concurrency test registers exactly kWorkers * kIssuesPerWorker = 20 leaves, so the workers
// together use up the book and no leaf can be left over.
constexpr int kIssuesPerWorker = 10;

// Builds a transfer-cheque request on account 002 dated 2026-03-15. The amount is in Cents, so
// 32504 means 325.04. No number is set here; the tests that jump to a particular leaf set one
// afterwards.
ChequeIssue Issue(const QString &payee, Cents amount)
{
    ChequeIssue i;
    i.accountId = QStringLiteral("002");
    i.type = kTransferCheque;
    i.issueDate = QDate(2026, 3, 15);
    i.employee = QStringLiteral("李四");
    i.payee = payee;
    i.amount = amount;
    i.purpose = QStringLiteral("货款");
    return i;
}

// "number status reason" of every leaf of the account, in number order.
QStringList Leaves(const QString &account = QStringLiteral("002"))
{
    // Numbers are 8-digit zero-padded strings, so ordering them as text gives numeric order.
    QSqlQuery q = Database::Exec(QStringLiteral("SELECT CHEQUE_NUMBER, STATUS, VOID_REASON FROM "
                                                "ORB_CHEQUE_TABLE WHERE MONEY_ACCOUNT_ID = '")
                                 + account + QStringLiteral("' ORDER BY CHEQUE_NUMBER"));
    QStringList rows;
    // trimmed() drops the trailing spaces left by an empty reason, so an unused leaf reads
    // "00012301 未用" rather than "00012301 未用 ".
    while (q.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                    .trimmed();
    return rows;
}

// A workstation of its own process and connection issuing cheques as fast as
// it can; prints the numbers it got.
int RunWorker()
{
    // Without ORB_WORKER_PG the worker opens SQLite in ORB_WORKER_DATA, the parent's data
    // directory, so both processes work on one database. With it, the link is parsed from the
    // string the parent formats.
    LinkConfig link;
    const QString pg = qEnvironmentVariable("ORB_WORKER_PG");
    link = pg.isEmpty() ? LinkConfig{} : ParsePostgresLink(pg);
    if (pg.isEmpty())
        link.driver = QStringLiteral("QSQLITE");
    link.dataDir = qEnvironmentVariable("ORB_WORKER_DATA");
    Database::Open(link);
    // The flush pushes "ready" through the pipe at once. Without it the line could sit in the
    // buffer, and the parent's wait for a line would time out.
    std::printf("ready\n");
    std::fflush(stdout);
    QFile in;
    // Waiting for "go" acts as a barrier, so all workers start issuing together. Exit code 3 means
    // stdin could not be read or the first line was something else.
    if (!in.open(stdin, QIODevice::ReadOnly) || in.readLine().trimmed() != "go")
        return 3;
    // Messages that IssueCheque raises in this process are recorded, the same way the tests do it.
    RecordingMessageSink sink;
    QStringList numbers;
    for (int i = 0; i < kIssuesPerWorker; ++i) {
        const IssueResult r = IssueCheque(Database::Connection(), Issue("乙公司", 100), "工作站");
        // A refused issue exits with 4. The parent then prints this process's output and stderr
        // with the failure.
        if (r.number.isEmpty())
            return 4;
        numbers << r.number;
    }
    // Prints one line of space-separated numbers, which the parent splits on ' '.
    std::printf("%s\n", numbers.join(' ').toUtf8().constData());
    Database::Close();
    return 0;
}

} // namespace

// Run once per engine by RunOnBothEngines. m_engine decides which engine init builds its
// TestDatabase on.
class TestChequeRegister : public QObject {
    Q_OBJECT
public:
    explicit TestChequeRegister(SqlEngine engine) : m_engine(engine) {}

private:
    SqlEngine m_engine;
    // Recreated in init and reset in cleanup, so every test function starts from a fresh database.
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return Database::Connection(); }

    // Returns the refusal text from RegisterChequeBook, so an empty string means the book was
    // registered.
    QString registerBook(const QString &first, int leaves, const QString &account = "002")
    {
        ChequeBook book;
        book.accountId = account;
        book.type = kTransferCheque;
        book.bank = QStringLiteral("工商银行");
        book.firstNumber = first;
        book.leafCount = leaves;
        return RegisterChequeBook(db(), &book, QStringLiteral("张三"));
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        AddAccount("002", QStringLiteral("工行基本户"));
        // Opening balance 10,000.00 and one payment of 2,500.50: balance 7,499.50.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 10000"));
        AddEntry("R1", "002", QDate(2026, 3, 1), 0, 2500.50);
    }
    void cleanup() { m_db.reset(); }

    void booksAreRefusedWhenMalformedOrOverlapping_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("leaves");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("seven digits") << "1234567" << 25 << "002" << "起始支票号码必须是8位数字";
        QTest::newRow("letters") << "1234567X" << 25 << "002" << "起始支票号码必须是8位数字";
        QTest::newRow("no leaves") << "12345678" << 0 << "002" << "支票张数必须在1到100之间";
        QTest::newRow("past 8 digits") << "99999990" << 25 << "002" << "支票号码超出8位数字";
        QTest::newRow("unknown account") << "12345678" << 25 << "009" << "没有这个资金账号：009";
        QTest::newRow("overlap") << "10000020" << 25 << "002"
                                 << "支票号码10000020已经登记过，支票簿不能重复登记";
    }
    void booksAreRefusedWhenMalformedOrOverlapping()
    {
        QFETCH(QString, first);
        QFETCH(int, leaves);
        QFETCH(QString, account);
        QFETCH(QString, refusal);
        RecordingMessageSink sink;
        // A base book 10000001–10000025 is registered first, so the "overlap" row, starting at
        // 10000020, collides with it. The "past 8 digits" row runs beyond 99999999: 99999990 plus
        // 25 leaves. Leaves still counting 25 afterwards shows that a refused book adds no leaves.
        QVERIFY(registerBook("10000001", 25).isEmpty());
        QCOMPARE(registerBook(first, leaves, account), refusal);
        // The refusal is both returned and raised exactly once through the sink.
        QCOMPARE(sink.texts(), QStringList{refusal});
        QCOMPARE(Leaves().size(), 25);
    }

    // Leaves go out in order; a voided leaf is never issued again, and the
    // books running out is said.
    void issuesInOrderAndNeverReusesAVoid()
    {
        RecordingMessageSink sink;
        QVERIFY(registerBook("00012301", 3).isEmpty());
        QCOMPARE(Leaves(), QStringList({"00012301 未用", "00012302 未用", "00012303 未用"}));
        // With no number set, the issue takes the lowest unused leaf. Here that is 00012301, for
        // 325.04.
        QCOMPARE(IssueCheque(db(), Issue("甲公司", 32504), "张三").number, "00012301");
        // A reason made only of spaces counts as missing.
        QCOMPARE(VoidCheque(db(), "002", "00012302", "  ", "张三"), "作废原因必须输入");
        QVERIFY(VoidCheque(db(), "002", "00012302", "填写错误", "张三").isEmpty());
        // The voided 00012302 is passed over, so the next issue gets 00012303.
        QCOMPARE(IssueCheque(db(), Issue("乙公司", 100), "张三").number, "00012303");
        // The book is exhausted here. Nothing is issued, and the refusal comes back in the result.
        const IssueResult none = IssueCheque(db(), Issue("丙公司", 100), "张三");
        QVERIFY(none.number.isEmpty());
        QCOMPARE(none.refusal, "资金账号002没有未用的转账支票，请先登记支票簿");
        QCOMPARE(VoidCheque(db(), "002", "00012302", "再次", "张三"),
                 "支票00012302的状态是作废，不能改为作废");
        QCOMPARE(Leaves(), QStringList({"00012301 领用", "00012302 作废 填写错误", "00012303 领用"}));
        QSqlQuery q = Database::Exec("SELECT PAYEE_NAME, CHEQUE_AMOUNT, CHEQUE_DATE FROM "
                                     "ORB_CHEQUE_TABLE WHERE CHEQUE_NUMBER = '00012301'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "甲公司");
        QCOMPARE(CentsOf(q.value(1).toDouble()), Cents(32504));
        QCOMPARE(q.value(2).toDate(), QDate(2026, 3, 15));
    }

    void skippingAsksToVoidTheSkippedLeaves()
    {
        QVERIFY(registerBook("00012301", 5).isEmpty());
        RecordingMessageSink sink;
        ChequeIssue jump = Issue("甲公司", 100);
        jump.number = "00012303";
        // The scripted answer "no" to the jump question leaves all three leaves unused and issues
        // nothing.
        sink.answers = {false};
        QVERIFY(IssueCheque(db(), jump, "张三").number.isEmpty());
        QCOMPARE(sink.last(), "支票号码00012303之前还有未用的支票：00012301、00012302。"
                              "跳号领用将作废这些支票，是否继续？ ?");
        QCOMPARE(Leaves().mid(0, 3), QStringList({"00012301 未用", "00012302 未用", "00012303 未用"}));
        sink.answers = {true};
        // Answering "yes" voids 00012301 and 00012302 with the reason 跳号作废 and issues 00012303. A
        // plain issue afterwards continues at 00012304.
        QCOMPARE(IssueCheque(db(), jump, "张三").number, "00012303");
        QCOMPARE(Leaves(), QStringList({"00012301 作废 跳号作废", "00012302 作废 跳号作废",
                                        "00012303 领用", "00012304 未用", "00012305 未用"}));
        QCOMPARE(IssueCheque(db(), Issue("乙公司", 100), "张三").number, "00012304");
    }

    void anAmountAboveTheBookBalanceAsks()
    {
        QVERIFY(registerBook("00012301", 5).isEmpty());
        // 10,000.00 − 2,500.50 = 7,499.50, which is 749950 cents.
        QCOMPARE(AccountBookBalance(db(), "002"), Cents(749950));
        RecordingMessageSink sink;
        sink.answers = {false};
        // One cent above the balance, 749951, triggers the question. Declining issues nothing and
        // leaves the first leaf unused.
        QVERIFY(IssueCheque(db(), Issue("甲公司", 749951), "张三").number.isEmpty());
        QCOMPARE(sink.texts(),
                 QStringList{"支票金额7,499.51超过资金账号的账面余额7,499.50，是否继续领用？ ?"});
        QCOMPARE(Leaves().first(), "00012301 未用");
        sink.clear();
        // An amount exactly equal to the balance issues without any question, so the sink stays
        // empty.
        QCOMPARE(IssueCheque(db(), Issue("甲公司", 749950), "张三").number, "00012301");
        QVERIFY(sink.entries.isEmpty());
    }

    void issueRefusesWhatAChequeCannotCarry_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("refusal");
        // Zero amount with zero limit is refused. 10000000000 cents is 100,000,000.00, one cent
        // past the field's maximum of 99,999,999.99.
        QTest::newRow("nothing") << qint64(0) << qint64(0) << "支票金额或限额必须输入";
        QTest::newRow("too large") << qint64(10000000000) << qint64(0)
                                   << "支票金额超出小写金额栏的位数：最多99,999,999.99";
        QTest::newRow("negative") << qint64(-100) << qint64(0) << "支票金额必须大于零";
    }
    void issueRefusesWhatAChequeCannotCarry()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, limit);
        QFETCH(QString, refusal);
        QVERIFY(registerBook("00012301", 2).isEmpty());
        RecordingMessageSink sink;
        ChequeIssue i = Issue("甲公司", amount);
        i.limit = limit;
        QCOMPARE(IssueCheque(db(), i, "张三").refusal, refusal);
        QCOMPARE(sink.texts(), QStringList{refusal});
        // Every refused row leaves the book untouched.
        QCOMPARE(Leaves().first(), "00012301 未用");
    }

    // 领用 → 挂失 → 作废; 领用 → 已报销 → 已兑付 by the statement's number.
    void statusChanges()
    {
        QVERIFY(registerBook("00012301", 3).isEmpty());
        RecordingMessageSink sink;
        // Only an issued leaf can be reported lost, so an unused one is refused.
        QCOMPARE(ReportChequeLost(db(), "002", "00012301", "张三"),
                 "支票00012301的状态是未用，不能改为挂失");
        QCOMPARE(IssueCheque(db(), Issue("甲公司", 100), "张三").number, "00012301");
        QCOMPARE(IssueCheque(db(), Issue("乙公司", 200), "张三").number, "00012302");
        QVERIFY(ReportChequeLost(db(), "002", "00012301", "张三").isEmpty());
        // A lost cheque cannot be cashed, so MarkChequeCashed returns false. Voiding it afterwards
        // is allowed.
        QVERIFY(!MarkChequeCashed(db(), "002", "00012301", QDate(2026, 3, 20), "张三"));
        QVERIFY(VoidCheque(db(), "002", "00012301", "遗失", "张三").isEmpty());
        // Reimbursing needs a date. R1 is the payment entry added in init.
        QCOMPARE(ReimburseCheque(db(), "002", "00012302", QDate(), "R1", "张三"), "报销日期必须输入");
        QVERIFY(ReimburseCheque(db(), "002", "00012302", QDate(2026, 3, 18), "R1", "张三").isEmpty());
        QVERIFY(MarkChequeCashed(db(), "002", "00012302", QDate(2026, 3, 20), "张三"));
        // Cashing fails on an already cashed leaf, on an unused leaf and on a number that is not
        // in the register.
        QVERIFY(!MarkChequeCashed(db(), "002", "00012302", QDate(2026, 3, 21), "张三"));
        QVERIFY(!MarkChequeCashed(db(), "002", "00012303", QDate(2026, 3, 21), "张三"));
        QVERIFY(!MarkChequeCashed(db(), "002", "99999999", QDate(2026, 3, 21), "张三"));
        QCOMPARE(Leaves(), QStringList({"00012301 作废 遗失", "00012302 已兑付", "00012303 未用"}));
        QCOMPARE(AccountsOfCheque(db(), "00012302"), QStringList{"002"});
    }

    void outstandingAfterThePresentmentPeriod_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("daysAfter");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("issued, day 10") << "领用" << 10 << false;
        QTest::newRow("issued, day 11") << "领用" << 11 << true;
        QTest::newRow("reimbursed, day 11") << "已报销" << 11 << true;
        QTest::newRow("cashed") << "已兑付" << 30 << false;
        QTest::newRow("void") << "作废" << 30 << false;
        QTest::newRow("unused") << "未用" << 30 << false;
    }
    void outstandingAfterThePresentmentPeriod()
    {
        QFETCH(QString, status);
        QFETCH(int, daysAfter);
        QFETCH(bool, overdue);
        // Issued on 2026-02-25, day 10 is 2026-03-07 and still in time, while day 11 (2026-03-08)
        // is overdue. In these rows only 领用 and 已报销 ever become overdue.
        const QDate date(2026, 2, 25);
        QCOMPARE(ChequeOverdue(status, date, date.addDays(daysAfter)), overdue);
    }

    // A book kept before the register gets its tables and program row on
    // opening, once, and the log says so.
    void anOlderBookGetsTheRegister()
    {
        // Imitates an older book. It drops the four register tables, removes the program row and
        // winds SYS_SCHEMA_TABLE back to version 7, so EnsureSchema has to rebuild them.
        for (const char *table : {"ORB_CHEQUE_TABLE", "ORB_CHEQUE_BOOK_TABLE",
                                  "ORB_CHEQUE_LAYOUT_TABLE", "ORB_CHEQUE_LAYOUT_ITEM_TABLE"})
            ExecSqlOrThrow(QStringLiteral("DROP TABLE ") + QLatin1String(table));
        ExecSqlOrThrow("DELETE FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 4");
        ExecSqlOrThrow("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 7");
        QSqlDatabase main = db();
        QString error;
        QVERIFY2(EnsureSchema(main, &error), qPrintable(error));
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        QCOMPARE(GetSqlText("SELECT PROGRAM_NAME FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 "
                            "AND PROGRAM_ID = 4"),
                 QString("支票登记簿"));
        // The upgrade records the added program under schema version 9 in the log.
        QCOMPARE(GetSqlText("SELECT NOTE FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 9"),
                 QString("新增程序：支票登记簿"));
        // The rebuilt tables must accept a new book straight away.
        QVERIFY(registerBook("00012301", 2).isEmpty());
        QCOMPARE(Leaves(), QStringList({"00012301 未用", "00012302 未用"}));
    }

    // Two workstations issue from one book at the same moment: every leaf
    // goes to one of them, none to both.
    void twoWorkstationsNeverIssueTheSameLeaf()
    {
        // One book 50000001–50000020, shared by both workers.
        QVERIFY(registerBook("50000001", kWorkers * kIssuesPerWorker).isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const LinkConfig link = m_db->link();
        // For PostgreSQL the link goes in the key=value form that RunWorker passes to
        // ParsePostgresLink. SQLite workers need only the data directory.
        if (link.isPostgres())
            env.insert("ORB_WORKER_PG", QStringLiteral("host=%1;port=%2;user=%3;password=%4;"
                                                       "database=%5")
                                            .arg(link.host)
                                            .arg(link.port)
                                            .arg(link.user, link.password, link.database));
        env.insert("ORB_WORKER_DATA", link.dataDir);
        QList<QProcess *> workers;
        for (int w = 0; w < kWorkers; ++w) {
            auto *p = new QProcess(this);
            p->setProcessEnvironment(env);
            // Starts this same executable, and main routes --cheque-worker to RunWorker.
            p->start(QCoreApplication::applicationFilePath(), {"--cheque-worker"});
            // Waits until a full line has arrived, or until 30 s pass with no data. The ready
            // check then fails if none came.
            while (!p->canReadLine() && p->waitForReadyRead(30000)) {
            }
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
            workers << p;
        }
        // "go" is written to every worker only after all of them reported ready, so their issuing
        // overlaps.
        for (QProcess *p : workers)
            p->write("go\n");
        for (QProcess *p : workers)
            QVERIFY(p->waitForBytesWritten(10000));
        QStringList issued;
        for (QProcess *p : workers) {
            // Allows two minutes per worker. A non-zero exit code shows the worker's output and
            // stderr.
            QVERIFY(p->waitForFinished(120000));
            const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            QVERIFY2(p->exitCode() == 0,
                     qPrintable(out + QString::fromUtf8(p->readAllStandardError())));
            const QStringList mine = out.split(' ');
            QCOMPARE(mine.size(), kIssuesPerWorker);
            // Each workstation's own leaves come in order.
            QStringList sorted = mine;
            sorted.sort();
            // Within one worker the numbers must rise, even with the other worker taking leaves in
            // between.
            QCOMPARE(mine, sorted);
            issued += mine;
        }
        issued.sort();
        // After removing duplicates there must still be 20 distinct numbers for 20 issues, so no
        // leaf went to both workers.
        issued.removeDuplicates();
        QCOMPARE(issued.size(), kWorkers * kIssuesPerWorker);
        // No unused transfer leaf remains, so every leaf was issued.
        QCOMPARE(NextChequeNumber(db(), "002", kTransferCheque), QString());
        for (const QString &leaf : Leaves())
            QVERIFY2(leaf.endsWith(" 领用"), qPrintable(leaf));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The worker check comes before the test runner, so a worker process never runs the tests.
    if (app.arguments().contains(QStringLiteral("--cheque-worker")))
        return RunWorker();
    return OrbTest::RunOnBothEngines<TestChequeRegister>(argc, argv);
}

#include "tst_ChequeRegister.moc"
