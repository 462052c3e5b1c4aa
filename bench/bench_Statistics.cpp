// Figures of the statistics window on an existing book (built by
// `orbcashier-cli demo`), each printed as "name<TAB>value<TAB>unit": the
// totals at the root and under one top-level type, beside one GROUP BY over
// the journal in the program, and the per-child statements of a prefix
// function for comparison. Each figure is the best of three runs; the GROUP
// BY statements the engine's client runs for the same totals are printed as
// anchors (BenchAnchor.h).
// With a file name after DATADIR, the statistics window is also opened on
// all entries (its time printed) and its picture saved there.
// Usage: bench_Statistics DATADIR [WINDOW.png]
//        (ORB_BENCH_PG=… for a PostgreSQL book, BenchLink.h)
#include "cashier/MoneyIntoOutQueryForm.h"
#include "cashier/MoneyStatistics.h"
#include "cashier/MoneyTypes.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "BenchAnchor.h"
#include "BenchLink.h"
#include "BenchOut.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace Orb;

namespace {

// The totals per money type of the entries under `code` (all at the root),
// as one would ask the engine for them.
QString GroupByType(const QString &code)
{
    const QString where = code == kTreeRoot
                              ? QString()
                              : QStringLiteral(" WHERE") + MoneyTypeSubtreeCondition(code);
    return QStringLiteral("SELECT MONEY_TYPE_ID,SUM(MONEY_INTO_NUMBER),SUM(MONEY_OUT_NUMBER) FROM "
                          "ORB_INTO_OUT_MONEY_TABLE")
           + where + QStringLiteral(" GROUP BY MONEY_TYPE_ID");
}

void ReadAll(const QString &sql)
{
    auto q = OpenSql(sql);
    while (q->next()) {
    }
}

// The totals as one aggregate per child over SUBSTRING(MONEY_TYPE_ID ...):
// a function of the code, which no index serves.
void PerChildSubstring()
{
    auto children = OpenSql(QStringLiteral("SELECT MONEY_TYPE_ID FROM "
                                           "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                                           "PRIOR_ID = 'G001'"));
    while (children->next()) {
        const QString code = FieldText(children->value(0));
        ReadAll(QStringLiteral("SELECT SUM(MONEY_INTO_NUMBER),SUM(MONEY_OUT_NUMBER) FROM "
                               "ORB_INTO_OUT_MONEY_TABLE WHERE SUBSTRING(MONEY_TYPE_ID FROM 1 "
                               "FOR 3) = ")
                + QuotedStr(code));
    }
}

// The window opened with 全部数据 until its rows and chart are there.
void OpenWindow(const QString &picture)
{
    ScopedDialogHandler all([](QDialog *d) {
        if (auto *b = d->findChild<QAbstractButton *>(QStringLiteral("button_all")))
            b->click();
        return d->result();
    });
    QElapsedTimer t;
    t.start();
    TMoneyIntoOutQueryForm w;
    w.resize(1270, 860);
    w.show();
    Print("statistics_window_open_root", Ms(t), "ms");
    QApplication::processEvents();
    w.grab().save(picture);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!OpenBenchBook(argc, argv, "bench_Statistics DATADIR [WINDOW.png]"))
        return 2;
    RefreshWorkDate();
    std::printf("entries\t%s\trows\n",
                qPrintable(GetSqlText(QStringLiteral("SELECT COUNT(*) FROM "
                                                     "ORB_INTO_OUT_MONEY_TABLE"))));
    std::printf("top_level_types\t%s\ttypes\n",
                qPrintable(GetSqlText(QStringLiteral("SELECT COUNT(*) FROM "
                                                     "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                                                     "PRIOR_ID = 'G001'"))));
    int rows = 0;
    const double root = Best([&] { rows = int(ComputeMoneyStatistics(kTreeRoot, {}).size()); });
    Print("statistics_root", root, "ms");
    PrintAnchor("statistics_root", {GroupByType(kTreeRoot)});
    std::printf("statistics_root_rows\t%d\trows\n", rows);
    const double group = Best([] { ReadAll(GroupByType(kTreeRoot)); });
    Print("group_by_type", group, "ms");
    Print("statistics_root_vs_group_by", root / group, "x");
    // 支出类: a top-level type with children and grandchildren in every demo book.
    const QString top = QStringLiteral("002");
    Print("statistics_top_type", Best([&] { ComputeMoneyStatistics(top, {}); }), "ms");
    PrintAnchor("statistics_top_type", {GroupByType(top)});
    const QString verified = QStringLiteral("(STATUS = '已审核')");
    Print("statistics_root_verified_only",
          Best([&] { ComputeMoneyStatistics(kTreeRoot, verified); }), "ms");
    Print("per_child_substring_root", Best(PerChildSubstring), "ms");
    if (argc > 2)
        OpenWindow(QString::fromLocal8Bit(argv[2]));
    return 0;
}
