#pragma once
// A fixed list report made in code, not designed by the user: a title, a line
// under it, a caption row, one row per record and a page footer. A window
// fills one and hands it to the fixed-report preview TPrevForm; the rows come
// from a query (read through its window of rows, however long the list) or
// from a list the window builds. The same rows feed the Excel export.

#include "forms/ExcelFields.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Orb {

class TExportDataSet;
class TOrbQuery;
class TReportDataSet;
class TReportRunTime;

struct TFixedColumn {
    QString FieldName;
    QString Caption;
    int Width = 0;   // page pixels; 0 shares the width left over evenly
};

class TFixedReport : public QObject {
    Q_OBJECT
public:
    explicit TFixedReport(QObject *parent = nullptr);
    ~TFixedReport() override;

    QString Title;
    QString SubTitle;                 // the line under the title
    QList<TFixedColumn> Columns;
    bool LineNumbers = false;         // a first column "序号" with the running number
    // Footer cells; in each, %1 is the page count, %2 the page number and %3
    // the print date.
    QStringList Footer;
    QString FontFace = QStringLiteral("宋体");
    int FontSize = 10;                // points
    int TitleSize = 16;

    // The rows of a query, read as the pages are built.
    void SetRows(TOrbQuery *query);
    // Rows held by the caller's list: the field names, then one list of values a row.
    void SetRows(const QStringList &fields, const QList<QVariantList> &rows);
    bool IsEmpty() const;
    // The same rows for the export.
    TExportDataSet *ExportRows() const { return m_export.get(); }

    // The export of the preview's "导到Excel": shown only when columns are set.
    QString ExcelName;
    TExcelFieldArray ExcelFields;

    // Lays the report out for the rows and counts its pages; false (with its
    // message shown) when it cannot be built.
    bool BuildPages();
    // The run-time that builds and holds the pages.
    TReportRunTime *RunTime();

private:
    QByteArray templateStream() const;

    TReportDataSet *m_rows = nullptr;
    std::unique_ptr<TExportDataSet> m_export;
    TReportRunTime *m_runTime = nullptr;
};

} // namespace Orb
