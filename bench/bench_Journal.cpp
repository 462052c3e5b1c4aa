// Figures of the journal window on an existing book (built by
// `orbcashier-cli demo`), each printed as "name<TAB>value<TAB>unit": the window
// opened with "全部数据" until its first rows and footers are there, the peak
// memory after scrolling the grid to the end, and one new entry saved through
// the journal's record rules and verified (posting and status); with the
// anchor statements of the opening (BenchAnchor.h).
// Usage: bench_Journal DATADIR   (ORB_BENCH_PG=… for a PostgreSQL book, BenchLink.h)
#include "cashier/JournalRules.h"
#include "cashier/MoneyIntoOutForm.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "BenchAnchor.h"
#include "BenchLink.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>

using namespace Orb;

namespace {

// One entry through the journal's record rules on a query of its own (the
// editor's rules without the window's grid), then verified; and what the
// window adds to a save: its footers counted and summed again.
void SaveAndVerify(TMoneyIntoOutForm &w)
{
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    q.SQL = JournalStatement(w.Layout().select, QStringLiteral("MONEY_ID ='MONEY_ID'"), {});
    q.MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    q.WorkDate = WorkDate;
    const JournalNumbering numbering = ReadJournalNumbering();
    q.SetInsertData(JournalInsertData(true));
    q.SetCheckData(JournalChecks(numbering.scope));
    ApplyNumberingScope(&q, numbering.scope, QStringLiteral("001"));
    q.OpenQuery();
    QElapsedTimer t;
    t.start();
    q.AppendRecord();
    q.setText(QStringLiteral("MONEY_TYPE_ID"), QStringLiteral("001"));
    q.setText(QStringLiteral("MONEY_ACCOUNT_ID"), QStringLiteral("002"));
    q.setText(QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("123.45"));
    q.SaveRecord();
    Print("save_new_entry", Ms(t), "ms");
    const QString id = q.text(QStringLiteral("MONEY_RECORD_ID"));
    t.restart();
    VerifyEntry(id, kStatusVerified);
    Print("verify_new_entry", Ms(t), "ms");
    t.restart();
    w.DBGrid1->computeFooters();
    Print("window_footers_counted_again", Ms(t), "ms");
    VerifyEntry(id, kStatusUnverified);
    ExecSql(QStringLiteral("DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = ")
            + QuotedStr(id));
}

// One entry saved and deleted through the window's own query: what a
// cashier waits for, footers included.
void SaveInWindow(TMoneyIntoOutForm &w)
{
    try {
        QElapsedTimer t;
        t.start();
        w.Query->AppendRecord();
        w.Query->setText(QStringLiteral("MONEY_TYPE_ID"), QStringLiteral("001"));
        w.Query->setText(QStringLiteral("MONEY_ACCOUNT_ID"), QStringLiteral("002"));
        w.Query->setText(QStringLiteral("MONEY_DATE"), WorkDate);
        w.Query->setText(QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("123.45"));
        w.Query->SaveRecord();
        Print("window_save_with_footers", Ms(t), "ms");
        t.restart();
        w.Query->NoDeleteAsk = true;
        w.Query->DeleteRecord();
        Print("window_delete_with_footers", Ms(t), "ms");
    } catch (const std::exception &) {
        std::printf("window_save_with_footers\trefused\t-\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!OpenBenchBook(argc, argv, "bench_Journal DATADIR"))
        return 2;
    LogonUserID = QStringLiteral("admin");   // the demo book's user, who holds every right
    LogonUserName = QStringLiteral("bench");
    RefreshWorkDate();
    ScopedDialogHandler all([](QDialog *d) {
        if (auto *b = d->findChild<QAbstractButton *>(QStringLiteral("button_all")))
            b->click();
        return d->result();
    });
    QElapsedTimer t;
    t.start();
    TMoneyIntoOutForm w;
    w.show();
    const QString count = w.DBGrid1->FooterText(QStringLiteral("MONEY_ID"));
    Print("open_first_rows_and_footers", Ms(t), "ms");
    PrintAnchor("open_first_rows_and_footers",
                GridAnchor(w.Query->SQL, SummedColumns(w.Layout().fields, *w.Query)));
    std::printf("rows\t%s\tentries\n", count.toUtf8().constData());
    Print("open_peak_rss", PeakRssKb() / 1024.0, "MB");
    QScrollBar *bar = w.DBGrid1->view()->verticalScrollBar();
    t.restart();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const double barMs = Ms(t);
    w.Query->Last();
    Print("scroll_to_end", Ms(t), "ms");
    Print("scroll_bar_to_end", barMs, "ms");
    // Back to the middle and the start, as a cashier browsing would.
    t.restart();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    Print("scroll_bar_to_middle", Ms(t), "ms");
    bar->setValue(0);
    QApplication::processEvents();
    Print("scrolled_peak_rss", PeakRssKb() / 1024.0, "MB");
    SaveAndVerify(w);
    SaveInWindow(w);
    return 0;
}
