#pragma once
// The printed daily fund report: A4 landscape, one page per day of a range,
// the company and the day at the top with 单位：元 and which entries count,
// the table with thousands separators, and the signature line 出纳 / 审核 /
// 负责人 at the foot.

#include "cashday/DayReport.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace Orb {

// Paints every day's page on a device already set up for painting.
bool PaintDayReportPages(QPagedPaintDevice &device, QPainter &painter,
                         const QList<DayReportRow> &rows, const DayReportOptions &options);

// Writes the pages into a PDF file (put in place only when complete); shows
// the reason and returns false when it cannot.
bool PrintDayReportPdf(const QList<DayReportRow> &rows, const DayReportOptions &options,
                       const QString &fileName);

} // namespace Orb
