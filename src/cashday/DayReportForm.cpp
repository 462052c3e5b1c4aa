/*
 * Window for the daily fund report, with a start date, an optional end date and choices to include
 * unverified entries and to list transfers apart. Changing any of them reloads: Reload computes
 * the rows once into m_rows, then fills the grid and the balance chart. For one day the grid shows
 * that day's rows; for a range it shows one summary row per account. Print and Excel export work
 * on the stored m_rows and check the window's rights again when run.
 */
#include "cashday/DayReportForm.h"

#include "cashday/DayReportPrint.h"
#include "cashday/DayReportTable.h"
#include "cashier/MoneyCharts.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"
#include "forms/OrbExcel.h"
#include "report/PdfOutput.h"
#include "rights/ActionRights.h"
#include "rights/WindowRegistry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>

namespace Orb {

namespace {

// The program's work date in ISO form, or today when it is not a valid date.
QDate WorkDay()
{
    const QDate work = QDate::fromString(WorkDate, Qt::ISODate);
    return work.isValid() ? work : Today();
}

QDateEdit *DateEdit(const char *name, QWidget *parent)
{
    // Each date edit starts at the work day.
    auto *edit = new QDateEdit(WorkDay(), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QCheckBox *Check(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TDayReportForm::TDayReportForm(QWidget *owner) : TOrbAppForm(owner)
{
    setObjectName(QStringLiteral("DayReportForm"));
    setWindowTitle(QStringLiteral("资金日报表窗口"));
    ComposeName = QStringLiteral("出纳记账管理");
    ProgramName = QStringLiteral("资金日报表");
    ReadRights();
    resize(1200, 640);

    // The report only prints and exports, so the editing and navigation buttons are hidden.
    for (QToolButton *b : {button_add, button_edit, button_delete, button_save, button_cancel,
                           button_find, button_check, button_First, button_Prior, button_next,
                           button_Last, Button_Other})
        b->hide();
    button_excel = AddToolButton("button_excel", QStringLiteral("导到Excel"),
                                 QStringLiteral("资金日报表导出到Excel文件"), button_print);
    // Enabled once from the rights read by ReadRights above, so ReadRights has to run first.
    button_print->setEnabled(ActionAllowed(Rights, TAction::Print));
    button_excel->setEnabled(ActionAllowed(Rights, TAction::Export));

    auto *choices = new QHBoxLayout;
    choices->setContentsMargins(6, 4, 6, 4);
    choices->addWidget(new QLabel(QStringLiteral("日期"), this));
    DateEditFrom = DateEdit("DateEditFrom", this);
    choices->addWidget(DateEditFrom);
    CheckBoxRange = Check("CheckBoxRange", QStringLiteral("至"), this);
    choices->addWidget(CheckBoxRange);
    DateEditTo = DateEdit("DateEditTo", this);
    // The end date stays disabled until the range box is ticked.
    DateEditTo->setEnabled(false);
    choices->addWidget(DateEditTo);
    CheckBoxAllEntries = Check("CheckBoxAllEntries", QStringLiteral("包括未审核记录"), this);
    choices->addWidget(CheckBoxAllEntries);
    CheckBoxTransfers = Check("CheckBoxTransfers", QStringLiteral("内部转账单列"), this);
    choices->addWidget(CheckBoxTransfers);
    choices->addStretch(1);
    // The cast relies on the base form's layout being a QVBoxLayout.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->addLayout(choices);

    auto *split = new QSplitter(Qt::Horizontal, this);
    DBGrid1 = new QTableWidget(split);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    Chart1 = new TBalanceChart(split);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // Room for the chart's dates side by side; the grid's columns fit in the rest.
    Chart1->setMinimumWidth(360);
    // Gives the grid and the chart a 3:2 split of the width.
    split->setSizes({3000, 2000});
    main->addWidget(split, 1);

    ConnectStep(button_print, this, &TDayReportForm::printReport);
    ConnectStep(button_excel, this, &TDayReportForm::exportReport);
    // Every reload runs through Guarded.
    const auto reload = [this] { Guarded([this] { Reload(); }); };
    // Ticking the range box both enables the end date and, through the connection below, reloads.
    connect(CheckBoxRange, &QCheckBox::toggled, DateEditTo, &QWidget::setEnabled);
    for (QDateEdit *edit : {DateEditFrom, DateEditTo})
        connect(edit, &QDateEdit::dateChanged, this, reload);
    for (QCheckBox *box : {CheckBoxRange, CheckBoxAllEntries, CheckBoxTransfers})
        connect(box, &QCheckBox::toggled, this, reload);
    // The report of the work day is shown at once.
    Reload();
}

DayReportOptions TDayReportForm::Options() const
{
    DayReportOptions o;
    o.from = DateEditFrom->date();
    // An end date before the start date gives a one-day report.
    o.to = CheckBoxRange->isChecked() ? std::max(DateEditTo->date(), o.from) : o.from;
    o.verifiedOnly = !CheckBoxAllEntries->isChecked();
    o.transfersApart = CheckBoxTransfers->isChecked();
    return o;
}

void TDayReportForm::Reload()
{
    m_rows = ComputeDayReport(Database::Connection(), Options());
    fillGrid();
    fillChart();
}

void TDayReportForm::fillGrid()
{
    const DayReportOptions o = Options();
    // A range is any report whose end is after its start.
    const bool range = o.to > o.from;
    const QStringList captions = DayReportCaptions(o.transfersApart, range);
    // For a range the grid shows one summary row per account; for one day it shows the day's rows.
    const QList<DayReportLine> lines = DayReportLines(range ? SummariseRange(m_rows) : m_rows);
    DBGrid1->clear();
    DBGrid1->setColumnCount(int(captions.size()));
    DBGrid1->setHorizontalHeaderLabels(captions);
    DBGrid1->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = DayReportCells(lines[r], o.transfersApart);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The first two columns are text; the figures from the third column on are
            // right-aligned.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Subtotal and total lines are bold.
            if (lines[r].kind != DayReportLineKind::Account) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            // Cash accounts outside their limits are shown in red.
            if (lines[r].figures.warning)
                item->setForeground(Qt::red);
            DBGrid1->setItem(r, c, item);
        }
    }
    DBGrid1->resizeColumnsToContents();
}

// The accounts' closing balances over the range; for one day, over the
// thirty days up to it.
void TDayReportForm::fillChart()
{
    DayReportOptions o = Options();
    QList<DayReportRow> rows = m_rows;
    // For one day the report is computed again over 30 days ending on it; from = to - 29 includes
    // both ends.
    if (o.to == o.from) {
        o.from = o.to.addDays(-29);
        rows = ComputeDayReport(Database::Connection(), o);
    }
    QList<BalanceLine> lines;
    QHash<QString, qsizetype> at;
    // One line per account, in order of its first row, with one point per day at its closing
    // balance.
    for (const DayReportRow &r : rows) {
        if (!at.contains(r.accountId)) {
            at.insert(r.accountId, lines.size());
            lines << BalanceLine{r.accountName, {}};
        }
        lines[at[r.accountId]].points << qMakePair(r.date, r.today);
    }
    Chart1->SetLines(lines, QStringLiteral("资金账号余额"));
}

void TDayReportForm::printReport()
{
    // Rights are checked again when the step runs, since the button state is set only in the
    // constructor.
    if (!ActionAllowed(Rights, TAction::Print)) {
        ShowWarning(NoActionRightText(TAction::Print));
        Abort();
    }
    PrintDayReport(m_rows, Options(), this);
}

void TDayReportForm::exportReport()
{
    if (!ActionAllowed(Rights, TAction::Export)) {
        ShowWarning(NoActionRightText(TAction::Export));
        Abort();
    }
    // Exports the stored per-day rows, not the range summary.
    TExportRows rows = DayReportExportRows(m_rows, Options().transfersApart);
    TExcelFieldArray fields;
    for (int i = 0; i < rows.FieldCount(); ++i)
        fields << TExcelFieldName{rows.FieldName(i), rows.FieldName(i)};
    TOrbExcel writer;
    writer.DataSet = &rows;
    writer.ReportName = QStringLiteral("资金日报表");
    // The extra line states which entries the figures include, from verifiedOnly.
    writer.Export(fields, {{DayReportEntriesText(Options().verifiedOnly), {}}}, {});
}

void RegisterDayReportWindows()
{
    // The names match the ComposeName and ProgramName that the form sets for reading its rights.
    RegisterWindow({QStringLiteral("DayReportForm"), QStringLiteral("出纳记账管理"),
                    QStringLiteral("资金日报表"),
                    [](QWidget *main) -> QWidget * { return new TDayReportForm(main); }});
}

} // namespace Orb
