#pragma once
// 资金日报表窗口: the daily fund report of a day or a date range, one row per
// fund account grouped 现金 / 银行账 with their subtotals and the total, the
// accounts' balances charted beside it, printed one page per day (F11) and
// exported to a workbook.

#include "cashday/DayReport.h"
#include "forms/OrbAppForm.h"

class QCheckBox;
class QDateEdit;
class QTableWidget;
class QToolButton;

namespace Orb {

class TBalanceChart;

class TDayReportForm : public TOrbAppForm {
    Q_OBJECT
public:
    explicit TDayReportForm(QWidget *owner = nullptr);

    QDateEdit *DateEditFrom;
    QDateEdit *DateEditTo;
    QCheckBox *CheckBoxRange;        // a date range rather than one day
    QCheckBox *CheckBoxAllEntries;   // unverified entries too
    QCheckBox *CheckBoxTransfers;    // 内部转账 in a column of its own
    QTableWidget *DBGrid1;
    TBalanceChart *Chart1;
    QToolButton *button_excel;

    DayReportOptions Options() const;
    // Computes the report for the chosen dates and shows it.
    void Reload();

private:
    void fillGrid();
    void fillChart();
    void printReport();
    void exportReport();

    QList<DayReportRow> m_rows;
};

void RegisterDayReportWindows();

} // namespace Orb
