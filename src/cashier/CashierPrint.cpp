/*
 * Connects cashier queries to the print-table window. Each query is wrapped as a report data set,
 * and one extra query becomes the spreadsheet row source, for as long as the window runs.
 */
#include "cashier/CashierPrint.h"

#include "components/OrbQueryUnit.h"
#include "data/OrbFun.h"
#include "forms/QueryDataSet.h"
#include "report/QueryReportDataSet.h"

#include <memory>
#include <vector>

namespace Orb {

TPrintFieldsArray PrintFieldsOf(const TExcelFieldArray &columns, const QString &dataSet,
                                bool detail)
{
    TPrintFieldsArray out;
    // The fourth flag is always true; the data set name and the detail flag come from the caller.
    for (const TExcelFieldName &c : columns)
        out << TPrintField{c.FieldName, c.Caption, dataSet, true, detail};
    return out;
}

void PrintQueries(TPrintTableRequest request, const QList<QPair<QString, TOrbQuery *>> &queries,
                  TOrbQuery *excel, QWidget *parent)
{
    // The wrappers are owned here and freed on return, so the request only borrows them while
    // ShowPrintTable runs.
    std::vector<std::unique_ptr<TQueryReportDataSet>> sets;
    for (const auto &[name, query] : queries) {
        sets.push_back(std::make_unique<TQueryReportDataSet>(query));
        request.DataSets << qMakePair(name, static_cast<TReportDataSet *>(sets.back().get()));
    }
    if (!sets.empty())
        request.DefaultDataSet = sets.front().get();
    TQueryDataSet rows(excel);
    request.ExcelEnabled = true;
    request.ExcelDataSet = &rows;
    // Empty paths are dropped. The request is a copy, so the caller's list is left unchanged.
    request.DataSetPaths.removeAll(QString());
    ShowPrintTable(request, parent);
}

} // namespace Orb
