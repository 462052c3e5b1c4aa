// Figures of the account ledger window (资金账号台账管理窗口) on an existing
// book (built by `orbcashier-cli demo`), each printed as
// "name<TAB>value<TAB>unit": the window opened with "全部数据" until the day
// rows of every account, their footers and the balance chart are there; one
// account chosen in the tree until its day rows, footers and chart are; the
// same account in month mode; and the peak memory. The open and each switch
// are timed as the statistics and the anchors are, the best of three (each
// after closing the window or switching away, untimed), with the first, cold
// round beside: the process's first window loads the fonts, the style and the
// chart's parts, which a cashier's session has loaded before. Each with its anchor
// statements (BenchAnchor.h): the first rows, the footers as the window shows
// them in one pass (the balance columns' opening and closing balances of each
// account, not a sum of every row's balance) and the balances the chart draws.
// Usage: bench_AccountLedger DATADIR [ACCOUNT, 002 when not given]
//        (ORB_BENCH_PG=… for a PostgreSQL book, BenchLink.h)
#include "cashier/IntoOutMoneyAccountForm.h"
#include "cashier/LedgerRules.h"
#include "cashier/MoneyTypes.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "ui/DialogRunner.h"
#include "BenchAnchor.h"
#include "BenchLink.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Orb;

namespace {

QTreeWidgetItem *AccountNode(TOrbTreeView *tree, const QString &code)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->parent() && tree->NodeCode(*it) == code)
            return *it;
    return nullptr;
}

// The figure of a step that ends with the window's rows, footers and chart
// there, with its anchor; the rows listed and the count footer, as read.
// The window may be made by the step itself.
// away: a step to another view first, not timed; none: the step is timed once.
void Measure(const char *name, const std::unique_ptr<TIntoOutMoneyAccountForm> &window,
             const QString &account, const std::function<void()> &step,
             const std::function<void()> &away = {})
{
    double first = 0;
    double best = 1e300;
    for (int round = 0; round < (away ? 3 : 1); ++round) {
        if (away && round > 0)
            away();
        QElapsedTimer t;
        t.start();
        step();
        best = std::min(best, Ms(t));
        if (round == 0)
            first = best;
    }
    TIntoOutMoneyAccountForm &w = *window;
    const QString count = w.CurrentGrid()->FooterText(LedgerColumnsOf(w.Mode()).period);
    Print(name, best, "ms");
    if (away)
        Print((QByteArray(name) + "_first").constData(), first, "ms");
    std::printf("%s_rows\t%s\trows\n", name, count.toUtf8().constData());
    const TOrbNDBGrid &grid = *w.CurrentGrid();
    QList<AnchorBalance> balances;
    for (const auto &b : grid.BalanceFooters)
        balances << AnchorBalance{b.field, b.closing};
    QStringList anchor = BalanceGridAnchor(
        w.CurrentQuery()->SQL, SummedColumns(w.Layout(w.Mode()).fields, *w.CurrentQuery()),
        balances, grid.BalanceAccountField, grid.BalanceOrderField);
    anchor << LedgerBalanceStatement(w.Mode(), QString(), account);
    PrintAnchor(name, anchor);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!OpenBenchBook(argc, argv, "bench_AccountLedger DATADIR [ACCOUNT]"))
        return 2;
    const QString account = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("002");
    LogonUserID = QStringLiteral("admin");   // the demo book's user, who holds every right
    LogonUserName = QStringLiteral("bench");
    RefreshWorkDate();
    ScopedDialogHandler all([](QDialog *d) {
        if (auto *b = d->findChild<QAbstractButton *>(QStringLiteral("button_all")))
            b->click();
        return d->result();
    });
    std::unique_ptr<TIntoOutMoneyAccountForm> w;
    Measure(
        "ledger_open_all_accounts", w, kTreeRoot,
        [&] {
            w = std::make_unique<TIntoOutMoneyAccountForm>();
            w->show();
        },
        [&] { w.reset(); });
    QTreeWidgetItem *node = AccountNode(w->OrbTreeView, account);
    if (!node) {
        std::fprintf(stderr, "no account %s in the tree\n", qPrintable(account));
        return 1;
    }
    QTreeWidgetItem *other = AccountNode(w->OrbTreeView, account == QLatin1String("001")
                                                           ? QStringLiteral("002")
                                                           : QStringLiteral("001"));
    Measure("ledger_one_account", w, account, [&] { w->OrbTreeView->setCurrentItem(node); },
            [&] { w->OrbTreeView->setCurrentItem(other); });
    Measure("ledger_one_account_months", w, account, [&] { w->RadioButton4->click(); },
            [&] { w->RadioButton3->click(); });
    Print("ledger_peak_rss", PeakRssKb() / 1024.0, "MB");
    return 0;
}
