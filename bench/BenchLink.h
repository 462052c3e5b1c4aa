#pragma once
// The book a benchmark measures: the SQLite book in the data directory given
// as its first argument or, when ORB_BENCH_PG="host=…;port=…;user=…;database=…"
// is set, that PostgreSQL database (the directory then holds only the
// program's own files). Both are built by `orbcashier-cli demo`.

#include "data/Database.h"

#include <QString>
#include <cstdio>

inline Orb::LinkConfig BenchLink(const char *dataDir)
{
    const QString pg = qEnvironmentVariable("ORB_BENCH_PG");
    Orb::LinkConfig link;
    if (pg.isEmpty())
        link.driver = QStringLiteral("QSQLITE");
    else
        link = Orb::ParsePostgresLink(pg);
    link.dataDir = QString::fromLocal8Bit(dataDir);
    return link;
}

// Opens the book named on the command line; false (with the usage on
// stderr) when none is named.
inline bool OpenBenchBook(int argc, char **argv, const char *usage)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    Orb::Database::Open(BenchLink(argv[1]));
    return true;
}
