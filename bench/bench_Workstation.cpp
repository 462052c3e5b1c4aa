// One workstation of a busy finance centre against a PostgreSQL book: for the
// given seconds it adds an entry, verifies it, un-verifies every third one
// again, and opens the journal (its first rows and its footers) every tenth
// round, as cashiers at their desks do. Prints one line for the script that
// starts many of them: the counts and every verification's milliseconds.
// Usage: ORB_BENCH_PG="host=…;port=…;user=…;database=…" bench_Workstation SECONDS INDEX
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "data/OrbFun.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

using namespace Orb;

namespace {

// Collects every account id; each round picks one of them at random.
QStringList AccountIds()
{
    QStringList ids;
    auto q = OpenSql(QStringLiteral("SELECT MONEY_ACCOUNT_ID FROM ORB_MONEY_ACCOUNT_TABLE"));
    while (q->next())
        ids << q->value(0).toString();
    return ids;
}

// Every entry this workstation adds uses this one type: the smallest MONEY_TYPE_ID that is nine
// characters long.
QString LeafType()
{
    return GetSqlText(QStringLiteral("SELECT MIN(MONEY_TYPE_ID) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
                                     "WHERE LENGTH(MONEY_TYPE_ID) = 9"));
}

// The journal window's opening statements: its newest rows and its footers,
// summed as the window sums them on the server.
void OpenJournal()
{
    // The rows are drained so that fetching them counts toward the journal's cost, not just
    // running the statement.
    auto rows = OpenSql(QStringLiteral("SELECT * FROM ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_DATE "
                                       "DESC, MONEY_ID DESC LIMIT 100"));
    while (rows->next()) {
    }
    // One row holding the count and both column sums, each built with SumCentsTextSql.
    GetSqlRow(QStringLiteral("SELECT COUNT(*),") + SumCentsTextSql(QStringLiteral("MONEY_INTO_NUMBER"))
              + QLatin1Char(',') + SumCentsTextSql(QStringLiteral("MONEY_OUT_NUMBER"))
              + QStringLiteral(" FROM ORB_INTO_OUT_MONEY_TABLE"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Both arguments and the PostgreSQL link are required; without them the program exits with 2
    // before touching any database.
    if (argc < 3 || qEnvironmentVariableIsEmpty("ORB_BENCH_PG")) {
        std::fprintf(stderr, "usage: ORB_BENCH_PG=… bench_Workstation SECONDS INDEX\n");
        return 2;
    }
    const int seconds = atoi(argv[1]);
    const int index = atoi(argv[2]);
    LinkConfig link = ParsePostgresLink(qEnvironmentVariable("ORB_BENCH_PG"));
    link.dataDir = QDir::tempPath();
    Database::Open(link);
    // Each workstation works under its own user name; index 3 gives "工作站3".
    LogonUserName = QStringLiteral("工作站%1").arg(index);
    const QStringList accounts = AccountIds();
    const QString type = LeafType();
    // New entries are dated up to 19 days before the newest date in the book. The first ten
    // characters of MAX(MONEY_DATE) are parsed as yyyy-MM-dd.
    const QDate last = QDate::fromString(
        GetSqlText(QStringLiteral("SELECT MAX(MONEY_DATE) FROM ORB_INTO_OUT_MONEY_TABLE")).left(10),
        QStringLiteral("yyyy-MM-dd"));
    // The seed depends only on the index, so each workstation repeats its own sequence and
    // different workstations differ; index 3 gives 3 * 7919 + 17 = 23774.
    QRandomGenerator random(quint32(index) * 7919u + 17u);
    QList<double> verifyMs;
    int added = 0, verified = 0, unverified = 0, journals = 0, failures = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; clock.elapsed() < seconds * 1000LL; ++round) {
        // Ids are unique per workstation and round, so concurrent workstations with different
        // indexes never insert the same id; index 3, round 12 gives "W03-12".
        const QString id = QStringLiteral("W%1-%2").arg(index, 2, 10, QLatin1Char('0')).arg(round);
        const QString account = accounts[int(random.bounded(int(accounts.size())))];
        const QDate date = last.addDays(-qint64(random.bounded(20)));
        try {
            // The same id fills MONEY_RECORD_ID and MONEY_ID. The income has an integer part from
            // 1 to 50000 and two-digit cents, for example "321.07". Every entry starts as 未审核.
            ExecSqlOrThrow(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                          "MONEY_ID,MONEY_TYPE_ID,MONEY_ACCOUNT_ID,MONEY_DATE,"
                                          "MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_TEXT_NOTE,STATUS) "
                                          "VALUES(%1,%1,%2,%3,%4,%5,0,%6,'未审核')")
                               .arg(QuotedStr(id), QuotedStr(type), QuotedStr(account),
                                    DateLiteral(date))
                               .arg(QStringLiteral("%1.%2").arg(1 + random.bounded(50000)).arg(
                                   random.bounded(100), 2, 10, QLatin1Char('0')))
                               .arg(QuotedStr(QStringLiteral("工作站%1收款").arg(index))));
            ++added;
        } catch (const std::exception &) {
            ++failures;
            continue;
        }
        // Only the VerifyEntry call is timed, and only results of Changed are kept in verifyMs.
        QElapsedTimer one;
        one.start();
        if (VerifyEntry(id, kStatusVerified) == VerifyResult::Changed) {
            verifyMs << one.nsecsElapsed() / 1e6;
            ++verified;
        } else {
            ++failures;
        }
        // Rounds 2, 5, 8 and so on take the verification back again, which is every third round.
        if (round % 3 == 2) {
            if (VerifyEntry(id, kStatusUnverified) == VerifyResult::Changed)
                ++unverified;
            else
                ++failures;
        }
        // Rounds 0, 10, 20 and so on open the journal, starting with the very first round.
        if (round % 10 == 0) {
            try {
                OpenJournal();
                ++journals;
            } catch (const std::exception &) {
                ++failures;
            }
        }
    }
    QStringList ms;
    for (double v : verifyMs)
        ms << QString::number(v, 'f', 2);
    // The verification times are printed with two decimals and joined by commas, so the starting
    // script can parse one line per workstation.
    std::printf("added %d verified %d unverified %d journals %d failures %d ms %s\n", added,
                verified, unverified, journals, failures, qPrintable(ms.join(QLatin1Char(','))));
    Database::Close();
    // Any failed insert, verification, un-verification or journal open makes the exit code 1.
    return failures == 0 ? 0 : 1;
}
