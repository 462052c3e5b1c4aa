// Figures of one existing book (built by `orbcashier-cli demo`), each printed as
// "name<TAB>value<TAB>unit": appending a journal record through the numbering
// rule, opening the journal with its footers, moving to the last row, and a
// posting dated recently and one back-dated (each undone again), and walking
// every row of the journal.
// Usage: bench_Book DATADIR
#include "cashier/Posting.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace Orb;

namespace {

// The journal's own numbering: the working month and a six-digit serial.
void Append(const QString &month)
{
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    q.SQL = QStringLiteral("SELECT * FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ID = 'none'");
    q.MonthValue = month;
    TInsertData e;
    e.FieldName = QStringLiteral("MONEY_ID");
    e.Kind = QStringLiteral("M");
    e.Width = 12;
    q.SetInsertData(MakeArray<TInsertData>({e}));
    q.OpenQuery();
    const int rounds = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        q.AppendRecord();
        q.CancelRecord();
    }
    Print("append_numbering", Ms(t) / rounds, "ms");
}

void OpenAndLast()
{
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    q.SQL += QStringLiteral(" ORDER BY MONEY_DATE,MONEY_ID");
    QElapsedTimer t;
    t.start();
    q.OpenQuery();
    q.TotalRecordCount();
    q.SqlSum(QStringLiteral("MONEY_INTO_NUMBER"));
    q.SqlSum(QStringLiteral("MONEY_OUT_NUMBER"));
    Print("open_with_footers", Ms(t), "ms");
    t.restart();
    q.Last();
    Print("last_row", Ms(t), "ms");
    Print("last_row_peak_rss", PeakRssKb() / 1024.0, "MB");
    // Every row once from the first, as a user holding the down key would.
    t.restart();
    int rows = 0;
    for (q.First(); !q.Eof(); q.Next())
        ++rows;
    Print("walk_all_rows", Ms(t), "ms");
    Print("walk_all_rows_peak_rss", PeakRssKb() / 1024.0, "MB");
}

void Posting(const char *name, const QDate &date)
{
    const QString account = QStringLiteral("002");
    QElapsedTimer t;
    t.start();
    PostMovement(date, account, QStringLiteral("工商银行基本户"), 123.45, 0, true);
    const double ms = Ms(t);
    PostMovement(date, account, QStringLiteral("工商银行基本户"), 123.45, 0, false);
    Print(name, ms, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_Book DATADIR\n");
        return 2;
    }
    LinkConfig link;
    link.driver = QStringLiteral("QSQLITE");
    link.dataDir = QString::fromLocal8Bit(argv[1]);
    Database::Open(link);
    LogonUserName = QStringLiteral("bench");
    const QDate last = QDate::fromString(
        GetSqlText(QStringLiteral("SELECT MAX(MONEY_DATE) FROM ORB_INTO_OUT_MONEY_TABLE")),
        QStringLiteral("yyyy-MM-dd"));
    Append(last.toString(QStringLiteral("yyyyMM")));
    Posting("posting_recent", last);
    Posting("posting_backdated", last.addYears(-3));
    OpenAndLast();   // last: its peak memory is the process's
    return 0;
}
