// A close of the day and an un-verification of an entry of that day, on two
// workstations at once, 200 times (one account each): one of the two wins,
// the other is refused with its message, and the book stays consistent.
#include "cashday/DayClose.h"
#include "cashier/ClosedDays.h"
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <cstdio>

using namespace Orb;
using namespace OrbTest;

namespace {

// Races a day close against an un-verification of that day's entry, running two worker copies of
// this same binary that share one database. main turns the process into a worker when it is given
// --race-worker. Otherwise the test runs on both engines. The parent seeds 200 accounts, each with
// one verified entry on kDay, and starts both workers. For each round it sends the round number to
// both, then requires that exactly one answers ok. Afterwards each account must be either closed
// with its entry verified, or open with its entry unverified.
constexpr int kRounds = 200;
const QDate kDay(2008, 9, 10);

// Zero-padded to three digits: round 0 gives "001" and round 199 gives "200".
QString Account(int round)
{
    return QStringLiteral("%1").arg(round + 1, 3, 10, QLatin1Char('0'));
}

// One workstation: reads a round number a line, closes that round's account
// ("close") or un-verifies its entry ("unverify"), and answers "ok" or the refusal.
int RunWorker(const QStringList &args)
{
    // An empty ORB_WORKER_PG selects SQLite, found through ORB_WORKER_DATA. Otherwise the worker
    // parses the PostgreSQL link the parent built.
    const QString pg = qEnvironmentVariable("ORB_WORKER_PG");
    LinkConfig link = pg.isEmpty() ? LinkConfig{} : ParsePostgresLink(pg);
    if (pg.isEmpty())
        link.driver = QStringLiteral("QSQLITE");
    link.dataDir = qEnvironmentVariable("ORB_WORKER_DATA");
    Database::Open(link);
    LogonUserName = QStringLiteral("工作站");
    // The work date is later than kDay, so the close is never refused for lying beyond it.
    WorkDate = QStringLiteral("2008-11-30");
    const bool close = args.value(0) == QLatin1String("close");
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 3;
    // The parent waits for this line before it sends any round.
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        // End of input reads as an empty line and stops the loop, just like "quit".
        const QByteArray line = in.readLine().trimmed();
        if (line.isEmpty() || line == "quit")
            break;
        const int round = line.toInt();
        // A fresh sink for each round keeps one round's messages out of the next round's answer.
        RecordingMessageSink sink;
        QString answer;
        if (close) {
            // An empty refusal means the close succeeded and is answered "ok".
            answer = CloseDays(Database::Connection(), Account(round), kDay).refusal;
        } else if (VerifyEntry(QStringLiteral("R%1").arg(round), kStatusUnverified)
                   != VerifyResult::Changed) {
            answer = sink.texts().join(QLatin1Char('|'));
        }
        // Flushed at once, because the parent blocks reading this exact line through a pipe.
        std::printf("%s\n", answer.isEmpty() ? "ok" : answer.toUtf8().constData());
        std::fflush(stdout);
    }
    Database::Close();
    return 0;
}

QString ReadAnswer(QProcess *p)
{
    // Waits until a whole line has arrived. If no data comes for 30 s it gives up and returns
    // whatever partial or empty text is there.
    while (!p->canReadLine() && p->waitForReadyRead(30000)) {
    }
    return QString::fromUtf8(p->readLine()).trimmed();
}

} // namespace

class TestDayCloseRace : public QObject {
    Q_OBJECT
public:
    explicit TestDayCloseRace(SqlEngine engine) : m_engine(engine) {}

private slots:
    void closeAndUnverifyRace()
    {
        TestDatabase db(m_engine);
        QVERIFY(db.ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2008-11-30");
        for (int i = 0; i < kRounds; ++i) {
            AddAccount(Account(i), QStringLiteral("账号%1").arg(i), i + 1);
            // Each entry is 100 + i in and 0.5 out. Round 0, for example, gets 100 in and 0.5 out.
            AddEntry(QStringLiteral("R%1").arg(i), Account(i), kDay, 100 + i, 0.5);
            QCOMPARE(int(VerifyEntry(QStringLiteral("R%1").arg(i), kStatusVerified)),
                     int(VerifyResult::Changed));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const LinkConfig link = db.link();
        if (link.isPostgres())
            env.insert("ORB_WORKER_PG", QStringLiteral("host=%1;port=%2;user=%3;password=%4;"
                                                       "database=%5")
                                            .arg(link.host)
                                            .arg(link.port)
                                            .arg(link.user, link.password, link.database));
        env.insert("ORB_WORKER_DATA", link.dataDir);
        QProcess closer, poster;
        // Both workers are this same executable, told their role by the argument after
        // --race-worker.
        for (auto [p, role] : {std::pair{&closer, "close"}, std::pair{&poster, "unverify"}}) {
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--race-worker", QLatin1String(role)});
            QCOMPARE(ReadAnswer(p), QStringLiteral("ready"));
        }
        int closes = 0;
        int unverified = 0;
        for (int i = 0; i < kRounds; ++i) {
            const QByteArray round = QByteArray::number(i) + '\n';
            // The one who gets the line first changes from round to round.
            closer.write(round);
            poster.write(round);
            QVERIFY(closer.waitForBytesWritten(10000) && poster.waitForBytesWritten(10000));
            const QString closed = ReadAnswer(&closer);
            const QString posted = ReadAnswer(&poster);
            // Exactly one of the two answers may be "ok", neither both nor none.
            QVERIFY2((closed == "ok") != (posted == "ok"),
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(i).arg(closed, posted)));
            if (closed == "ok") {
                ++closes;
                QVERIFY2(posted.startsWith("账款日期2008-09-10该日已日结，不能取消审核该项收支记录"),
                         qPrintable(posted));
            } else {
                ++unverified;
                QVERIFY2(closed.endsWith("2008-09-10有1条未审核的资金借贷记录，该日不能日结"),
                         qPrintable(closed));
            }
        }
        for (QProcess *p : {&closer, &poster}) {
            p->write("quit\n");
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
        }
        qInfo("%s: %d closes won, %d un-verifications won of %d races", EngineName(m_engine),
              closes, unverified, kRounds);
        QCOMPARE(Differences(), QStringList{});
        // A closed account's entry is verified and its close kept the day as posted;
        // an open one's entry is unverified and nothing of it was closed.
        for (int i = 0; i < kRounds; ++i) {
            const QList<ClosedDaySnapshot> s = ReadClosedDays(Database::Connection(), Account(i));
            const QString status = EntryStatus(QStringLiteral("R%1").arg(i));
            if (s.isEmpty()) {
                QCOMPARE(status, kStatusUnverified);
                QVERIFY(!LatestClosedDay(Database::Connection(), Account(i)).isValid());
            } else {
                QCOMPARE(status, kStatusVerified);
                // Amounts are in cents. For i = 0 that is 10000 in and 9950 for the day, the 50
                // being the 0.5 out.
                QCOMPARE(s.first().into, qint64((100 + i) * 100));
                QCOMPARE(s.first().today, qint64((100 + i) * 100 - 50));
                QCOMPARE(s.first().entries, 1);
            }
        }
    }

private:
    SqlEngine m_engine;
};

// A worker returns before any test object is built, so it never runs the test slots itself.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int worker = args.indexOf(QStringLiteral("--race-worker"));
    if (worker >= 0)
        return RunWorker(args.mid(worker + 1));
    return OrbTest::RunOnBothEngines<TestDayCloseRace>(argc, argv);
}

#include "tst_DayCloseRace.moc"
