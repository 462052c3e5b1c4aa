#pragma once
// The daily fund report as text and as spreadsheet rows: the same columns for
// the window's grid, the command line's table, the export and the print.

#include "cashday/DayReport.h"
#include "forms/ExportRows.h"

#include <QStringList>

namespace Orb {

// Column captions of the lines: 资金账号, 说明, 昨日余额 … (期初余额, 本期收入 …
// for a range summary), 内部转账 only when kept apart, and 警示.
QStringList DayReportCaptions(bool transfersApart, bool range);
// The cells of a line as shown: amounts as 1,234.56, the warning as "！".
QStringList DayReportCells(const DayReportLine &line, bool transfersApart);

// "仅已审核记录" or "已审核和未审核记录": printed with the report.
QString DayReportEntriesText(bool verifiedOnly);

// Each day's lines (account rows, subtotals, total) under a 日期 column, as
// the export writes them; amounts as numbers with two decimals.
TExportRows DayReportExportRows(const QList<DayReportRow> &rows, bool transfersApart);

// One line per account and day for scripts: date, account id, account name,
// 昨日余额, 今日收入, 今日支出, 今日余额, 笔数; plain amounts with two decimals.
QStringList DayReportCsv(const QList<DayReportRow> &rows);

} // namespace Orb
