#pragma once
// Printing a cashier window's queries through the print-table window: the
// queries become the data sets the templates name, the first of them the
// default one and the rows of the spreadsheet export.

#include "report/PrintTable.h"

#include <QList>
#include <QPair>

namespace Orb {

class TOrbQuery;

// Print fields of data set "M" or "D" from a window's column list; `detail`
// is the second flag.
TPrintFieldsArray PrintFieldsOf(const TExcelFieldArray &columns, const QString &dataSet,
                                bool detail);

// Shows the print-table window for `request` over the queries named by
// their short names ("M", "D"); the export writes the rows of `excel`.
void PrintQueries(TPrintTableRequest request, const QList<QPair<QString, TOrbQuery *>> &queries,
                  TOrbQuery *excel, QWidget *parent);

} // namespace Orb
