// Figures of one existing book (built by `orbcashier-cli demo`), each printed as
// "name<TAB>value<TAB>unit": appending a journal record through the numbering
// rule, opening the journal with its footers, moving to the last row, and a
// posting dated recently and one back-dated (each undone again, the median of
// a few) with the cost of each later day row the back-dated one moves, one
// back-dated to the day that leaves the same count of later day rows on every
// book, and walking every row of the journal; with the anchor statements of
// the figures the engine's client can run (BenchAnchor.h).
// Usage: bench_Book DATADIR [--no-walk]   (ORB_BENCH_PG=… for a PostgreSQL
//        book, BenchLink.h; --no-walk leaves out the walk, which takes minutes
//        on ten million entries)
#include "cashier/Posting.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/OrbFun.h"
#include "BenchAnchor.h"
#include "BenchLink.h"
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
    PrintAnchor("append_numbering",
                {QStringLiteral("SELECT MAX(MONEY_ID) FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                                "MONEY_ID >= '%1' AND MONEY_ID < '%1~'")
                     .arg(month)});
}

void OpenAndLast(bool walk)
{
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    q.SQL += QStringLiteral(" ORDER BY MONEY_DATE,MONEY_ID");
    QElapsedTimer t;
    t.start();
    q.OpenQuery();
    // As a grid's footers ask: the count, and the sums in one pass.
    const QStringList summed{QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("MONEY_OUT_NUMBER")};
    q.TotalRecordCount();
    q.SqlSums(summed);
    Print("open_with_footers", Ms(t), "ms");
    PrintAnchor("open_with_footers", GridAnchor(q.SQL, summed));
    t.restart();
    q.Last();
    Print("last_row", Ms(t), "ms");
    PrintAnchor("last_row", {QStringLiteral("SELECT * FROM ORB_INTO_OUT_MONEY_TABLE ORDER BY "
                                            "MONEY_DATE DESC,MONEY_ID DESC LIMIT %1")
                                 .arg(kAnchorFirstRows)});
    Print("last_row_peak_rss", PeakRssKb() / 1024.0, "MB");
    if (!walk)
        return;
    // Every row once from the first, as a user holding the down key would.
    t.restart();
    int rows = 0;
    for (q.First(); !q.Eof(); q.Next())
        ++rows;
    Print("walk_all_rows", Ms(t), "ms");
    Print("walk_all_rows_peak_rss", PeakRssKb() / 1024.0, "MB");
}

// One posting takes milliseconds: the median of a few says more about the
// book than one would about the machine.
double Posting(const char *name, const QDate &date)
{
    const QString account = QStringLiteral("002");
    const QString accountName = QStringLiteral("工商银行基本户");
    QList<double> ms;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        PostMovement(date, account, accountName, 123.45, 0, true);
        ms << Ms(t);
        PostMovement(date, account, accountName, 123.45, 0, false);
    }
    Print(name, Median(ms), "ms");
    return Median(ms);
}

// What a back-dated posting costs beyond a recent one goes into the later
// day rows of the account, whose running balances it moves: the cost per row
// says whether the book's size makes each row dearer, which the count of
// rows (the calendar) does not.
void PerLaterDay(const QDate &date, double recentMs, double backdatedMs)
{
    const double rows = GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM ORB_MONEY_DAY_TABLE WHERE "
                                                    "MONEY_ACCOUNT_ID = '002' AND MONEY_DAY_DATE > ")
                                     + DateLiteral(date));
    Print("posting_backdated_later_days", rows, "rows");
    if (rows > 0)
        Print("posting_per_later_day", (backdatedMs - recentMs) * 1000.0 / rows, "us");
}

// Three years back moves every later day row of the account: on a sparse
// small book a few hundred, on a dense large one a row for every day. The
// same posting on every book is one that moves the same rows: dated on the
// account's day that has this many day rows after it.
constexpr int kSameLaterRows = 200;

QDate DayWithLaterRows(int rows)
{
    const QString day = GetSqlText(QStringLiteral("SELECT MONEY_DAY_DATE FROM ORB_MONEY_DAY_TABLE "
                                                  "WHERE MONEY_ACCOUNT_ID = '002' ORDER BY "
                                                  "MONEY_DAY_DATE DESC LIMIT 1 OFFSET %1")
                                       .arg(rows));
    return QDate::fromString(day.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenBenchBook(argc, argv, "bench_Book DATADIR [--no-walk]"))
        return 2;
    LogonUserName = QStringLiteral("bench");
    const QDate last = QDate::fromString(
        GetSqlText(QStringLiteral("SELECT MAX(MONEY_DATE) FROM ORB_INTO_OUT_MONEY_TABLE")),
        QStringLiteral("yyyy-MM-dd"));
    Append(last.toString(QStringLiteral("yyyyMM")));
    const double recent = Posting("posting_recent", last);
    const QDate backdated = last.addYears(-3);
    PerLaterDay(backdated, recent, Posting("posting_backdated", backdated));
    const QDate sameWork = DayWithLaterRows(kSameLaterRows);
    if (sameWork.isValid())
        Posting("posting_backdated_same_rows", sameWork);
    OpenAndLast(!(argc > 2 && QByteArray(argv[2]) == "--no-walk"));   // last: its peak memory is the process's
    return 0;
}
