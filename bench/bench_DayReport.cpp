// Figures of the daily fund report on an existing book (built by
// `orbcashier-cli demo --entries 1000000`), each printed as
// "name<TAB>value<TAB>unit": one day and the 365 days of the book's last
// year, verified entries only and all entries, each the best of three runs,
// and the peak memory of the process; with the statements the engine's client
// runs for the figures of one day (BenchAnchor.h). Goals: a day under 100 ms,
// a year under 2 s, both under 200 MB.
// Usage: bench_DayReport DATADIR [YYYY-MM-DD, the last day of the book]
//        (ORB_BENCH_PG=… for a PostgreSQL book, BenchLink.h)
#include "cashday/DayReport.h"
#include "cashier/AccountPeriod.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "BenchAnchor.h"
#include "BenchLink.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QCoreApplication>

using namespace Orb;

namespace {

// What the report of `day` needs, asked of the engine directly: each
// account's last day-ledger balance before the ledger month, the unverified
// entries before it when they count, and each account's sums per day from
// the month's first day to `day`.
QStringList OneDayStatements(const QDate &day, bool verifiedOnly)
{
    const QString first = DateLiteral(AccountPeriod(day).first);
    QStringList sql{QStringLiteral(
        "SELECT a.MONEY_ACCOUNT_ID,(SELECT d.TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE d WHERE "
        "d.MONEY_ACCOUNT_ID = a.MONEY_ACCOUNT_ID AND d.MONEY_DAY_DATE < %1 ORDER BY "
        "d.MONEY_DAY_DATE DESC LIMIT 1) FROM ORB_MONEY_ACCOUNT_TABLE a").arg(first)};
    if (!verifiedOnly)
        sql << QStringLiteral("SELECT MONEY_ACCOUNT_ID,SUM(MONEY_INTO_NUMBER - MONEY_OUT_NUMBER) "
                              "FROM ORB_INTO_OUT_MONEY_TABLE WHERE STATUS = '未审核' AND "
                              "MONEY_DATE < %1 GROUP BY MONEY_ACCOUNT_ID").arg(first);
    sql << QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_DATE,SUM(MONEY_INTO_NUMBER),"
                          "SUM(MONEY_OUT_NUMBER),COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                          "MONEY_DATE >= %1 AND MONEY_DATE <= %2%3 GROUP BY "
                          "MONEY_ACCOUNT_ID,MONEY_DATE")
               .arg(first, DateLiteral(day),
                    verifiedOnly ? QStringLiteral(" AND STATUS = '已审核'") : QString());
    return sql;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenBenchBook(argc, argv, "bench_DayReport DATADIR [YYYY-MM-DD]"))
        return 2;
    const QDate last = argc > 2 ? QDate::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate)
                                : QDate(QDate::currentDate().year() - 1, 12, 31);
    const QDate first = last.addDays(-364);
    qsizetype rows = 0;
    for (bool verifiedOnly : {true, false}) {
        const char *kind = verifiedOnly ? "verified" : "all";
        const double day = Best([&] {
            rows = ComputeDayReport(Database::Connection(), {last, last, verifiedOnly, true}).size();
        });
        const QByteArray dayName = QStringLiteral("day_%1_ms").arg(QLatin1String(kind)).toUtf8();
        Print(dayName.constData(), day, "ms");
        PrintAnchor(dayName.constData(), OneDayStatements(last, verifiedOnly));
        const double year = Best([&] {
            rows = ComputeDayReport(Database::Connection(), {first, last, verifiedOnly, true}).size();
        });
        Print(QStringLiteral("year_%1_ms").arg(QLatin1String(kind)).toUtf8().constData(), year, "ms");
        Print(QStringLiteral("year_%1_rows").arg(QLatin1String(kind)).toUtf8().constData(),
              double(rows), "rows");
    }
    Print("peak_rss_mb", PeakRssKb() / 1024.0, "MB");
    return 0;
}
