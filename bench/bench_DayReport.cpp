// Figures of the daily fund report on an existing book (built by
// `orbcashier-cli demo --entries 1000000`), each printed as
// "name<TAB>value<TAB>unit": one day and the 365 days of the book's last
// year, verified entries only and all entries, each the best of three runs,
// and the peak memory of the process. Goals: a day under 100 ms, a year under
// 2 s, both under 200 MB.
// Usage: bench_DayReport DATADIR [YYYY-MM-DD, the last day of the book]
#include "cashday/DayReport.h"
#include "data/Database.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>

using namespace Orb;

namespace {

double Best(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, Ms(t));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_DayReport DATADIR [YYYY-MM-DD]\n");
        return 2;
    }
    LinkConfig link;
    link.driver = QStringLiteral("QSQLITE");
    link.dataDir = QString::fromLocal8Bit(argv[1]);
    Database::Open(link);
    const QDate last = argc > 2 ? QDate::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate)
                                : QDate(QDate::currentDate().year() - 1, 12, 31);
    const QDate first = last.addDays(-364);
    qsizetype rows = 0;
    for (bool verifiedOnly : {true, false}) {
        const char *kind = verifiedOnly ? "verified" : "all";
        const double day = Best([&] {
            rows = ComputeDayReport(Database::Connection(), {last, last, verifiedOnly, true}).size();
        });
        Print(QStringLiteral("day_%1_ms").arg(QLatin1String(kind)).toUtf8().constData(), day, "ms");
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
