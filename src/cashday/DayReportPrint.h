#pragma once
// The printed daily fund report: built-in templates of the print-table
// window (A4 landscape; the company, the day, which entries count and
// 单位：元 at the top; the table with thousands separators; the signature
// line 出纳 / 审核 / 负责人), one page per day of a range. The user may
// change the templates or add others of the group.

#include "cashday/DayReport.h"

#include <QByteArray>

class QObject;
class QWidget;

namespace Orb {

class TMemoryDataSet;
class TReportRunTime;

inline const QString kDayReportPrintGroup = QStringLiteral("DayReportForm");

// The built-in template, with or without the 内部转账 column.
QByteArray DayReportTemplateBody(bool transfersApart);
// Registers the built-in templates when the group has none.
void EnsureDayReportTemplates();

// The lines of every day, a day beginning its own page.
TMemoryDataSet *DayReportPrintRows(const QList<DayReportRow> &rows,
                                   const DayReportOptions &options, QObject *parent);
// The report's variables, and each page's own day in place of the range.
void PrepareDayReportRun(TReportRunTime &run, const QList<DayReportRow> &rows,
                         const DayReportOptions &options);

// The print-table window over the report.
void PrintDayReport(const QList<DayReportRow> &rows, const DayReportOptions &options,
                    QWidget *parent);
// The group's template for the options into a PDF (put in place only when
// complete); shows the reason and returns false when it cannot.
bool PrintDayReportPdf(const QList<DayReportRow> &rows, const DayReportOptions &options,
                       const QString &fileName);

} // namespace Orb
