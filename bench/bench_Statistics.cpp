// Figures of the statistics window on an existing book (built by
// `orbcashier-cli demo --top-types 20`), each printed as
// "name<TAB>value<TAB>unit": the totals at the root and under one top-level
// type, beside one GROUP BY over the journal, in the program and in the
// sqlite3 program, and the per-child statements of a prefix function for
// comparison. Each figure is the best of three runs.
// With a file name after DATADIR, the statistics window is also opened on
// all entries (its time printed) and its picture saved there.
// Usage: bench_Statistics DATADIR [WINDOW.png]
#include "cashier/MoneyIntoOutQueryForm.h"
#include "cashier/MoneyStatistics.h"
#include "cashier/MoneyTypes.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/LocalSql.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "BenchOut.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Orb;

namespace {

const QString kGroupBy = QStringLiteral(
    "SELECT MONEY_TYPE_ID,SUM(MONEY_INTO_NUMBER),SUM(MONEY_OUT_NUMBER) FROM "
    "ORB_INTO_OUT_MONEY_TABLE GROUP BY MONEY_TYPE_ID");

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

// "Run Time: real 0.123 ..." of the sqlite3 program for one statement, in ms
// (best of three); -1 when the program cannot be run.
double Sqlite3Ms(const QString &file, const QString &sql)
{
    QProcess p;
    QString script = QStringLiteral(".timer on\n.output /dev/null\n");
    for (int i = 0; i < 3; ++i)
        script += sql + QStringLiteral(";\n");
    p.start(QStringLiteral("sqlite3"), {file});
    if (!p.waitForStarted())
        return -1;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    double best = -1;
    QRegularExpression re(QStringLiteral("Run Time: real ([0-9.]+)"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const double ms = it.next().captured(1).toDouble() * 1000;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_Statistics DATADIR\n");
        return 2;
    }
    LinkConfig link;
    link.driver = QStringLiteral("QSQLITE");
    link.dataDir = QString::fromLocal8Bit(argv[1]);
    Database::Open(link);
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
    std::printf("statistics_root_rows\t%d\trows\n", rows);
    const double group = Best([] { ReadAll(kGroupBy); });
    Print("group_by_type", group, "ms");
    Print("statistics_root_vs_group_by", root / group, "x");
    const QString top = QStringLiteral("004");
    Print("statistics_top_type_004", Best([&] { ComputeMoneyStatistics(top, {}); }), "ms");
    const QString verified = QStringLiteral("(STATUS = '已审核')");
    Print("statistics_root_verified_only",
          Best([&] { ComputeMoneyStatistics(kTreeRoot, verified); }), "ms");
    Print("per_child_substring_root", Best(PerChildSubstring), "ms");

    const QString file = Database::Connection().databaseName();
    const double sqliteGroup = Sqlite3Ms(file, kGroupBy);
    const double sqliteStats =
        Sqlite3Ms(file, TranslateSql(MoneyStatisticsSql(kTreeRoot, {}), SqlEngine::Sqlite));
    Print("sqlite3_group_by_type", sqliteGroup, "ms");
    Print("sqlite3_statistics_root", sqliteStats, "ms");
    if (argc > 2)
        OpenWindow(QString::fromLocal8Bit(argv[2]));
    return 0;
}
