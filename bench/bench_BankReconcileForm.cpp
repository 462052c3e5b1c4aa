// Figures of the bank reconciliation window on an existing book, each printed
// as "name<TAB>value<TAB>unit": the window opened until both sides and the
// 余额调节表 are shown for one account, shown again with only the open items,
// and the peak memory. Run it on the book bench/bank_reconcile.sh keeps
// (ORB_BENCH_KEEP=1), after an import and a match.
// Usage: [ORB_BENCH_SHOT=FILE.png] bench_BankReconcileForm DATADIR ACCOUNT [STATEMENT_DATE]   (ORB_BENCH_PG for a PostgreSQL book)
#include "data/Database.h"
#include "data/RunTime.h"
#include "data/Settings.h"
#include "reconcile/BankReconcileForm.h"
#include "BenchLink.h"
#include "BenchOut.h"
#include "ProcStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QAbstractItemModel>
#include <QTableView>

using namespace Orb;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!OpenBenchBook(argc < 3 ? 1 : argc, argv, "bench_BankReconcileForm DATADIR ACCOUNT"))
        return 2;
    LogonUserID = QStringLiteral("bench");
    LogonUserName = QStringLiteral("bench");
    RefreshWorkDate();
    TBankReconcileForm w;
    w.show();
    QApplication::processEvents();
    const int index = w.ComboBoxAccount->findData(QString::fromLocal8Bit(argv[2]));
    if (index < 0) {
        std::fprintf(stderr, "no bank account %s\n", argv[2]);
        return 1;
    }
    if (argc > 3)
        w.DateEditStatement->setDate(QDate::fromString(QString::fromLocal8Bit(argv[3]), Qt::ISODate));
    w.ComboBoxAccount->setCurrentIndex(-1);   // the account shown anew, even when it is the first
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w.ComboBoxAccount->setCurrentIndex(index);
    QApplication::processEvents();
    Print("show_account_all_items", Ms(t), "ms");
    std::printf("rows\t%d / %d\tentries / lines\n", w.DBGrid1->model()->rowCount(), w.DBGrid2->model()->rowCount());
    t.restart();
    w.CheckBoxOpenOnly->setChecked(!w.CheckBoxOpenOnly->isChecked());
    QApplication::processEvents();
    Print("show_again_open_toggled", Ms(t), "ms");
    std::printf("rows\t%d / %d\tentries / lines\n", w.DBGrid1->model()->rowCount(), w.DBGrid2->model()->rowCount());
    Print("peak_rss", PeakRssKb() / 1024.0, "MB");
    // ORB_BENCH_SHOT=FILE.png saves a picture of the window with the open items.
    if (const QString shot = qEnvironmentVariable("ORB_BENCH_SHOT"); !shot.isEmpty()) {
        w.CheckBoxOpenOnly->setChecked(true);
        QApplication::processEvents();
        w.grab().save(shot);
    }
    return 0;
}
