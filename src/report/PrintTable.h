#pragma once
// What a business window hands to the print-table window: its template
// group, the print fields of each kind, the data sets the templates name,
// and what the spreadsheet export writes.

#include "forms/ExcelFields.h"
#include "report/ReportRunTime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace Orb {

class TExportDataSet;
class TReportDataSet;

struct TPrintTableRequest {
    QString Caption;                 // the window title the caller gives
    QString GroupKey;                // PRINT_INDEX of the window's templates
    int DefaultKind = 1;             // kind of new templates: 1 "M", 2 "MD"
    TPrintFieldsArray MasterFields;  // offered to "M" templates
    TPrintFieldsArray DetailFields;  // offered to "MD" templates
    QStringList DataSetPaths;        // "M,EmployeeForm.Query", "D,..."
    // The data sets the paths name, by their short name ("M", "D"); they
    // stay the caller's.
    QList<QPair<QString, TReportDataSet *>> DataSets;
    TReportDataSet *DefaultDataSet = nullptr;   // its position is kept

    bool ExcelEnabled = false;       // shows "导到Excel"
    TExportDataSet *ExcelDataSet = nullptr;
    QString ExcelName;               // file and sheet name
    TExcelFieldArray ExcelFields;
    TFieldNameArray ExcelTitles;
    TFieldNameArray ExcelFooters;

    // A chart of what the window lists, printed as a page after the listing
    // when the user ticks "打印图表"; no tick is offered without one.
    PagePainter Chart;
    QString ChartTitle;

    // Called on the window's run-time once a template is loaded, for the
    // page texts of a report made in code (its OnPage, its variables).
    std::function<void(TReportRunTime &)> PrepareRun;
};

// Shows the print-table window modally over the caller.
void ShowPrintTable(const TPrintTableRequest &request, QWidget *parent);

} // namespace Orb
