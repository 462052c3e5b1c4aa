#include "cashday/DayReportPrint.h"

#include "cashday/DayReportTable.h"
#include "data/Messages.h"
#include "data/ReplacingFile.h"
#include "data/RunTime.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace Orb {

namespace {

// Column widths in parts of the page width: account, description, amounts,
// count, month totals, mark.
QList<double> ColumnShares(int columns)
{
    QList<double> shares{1.3, 1.5};
    while (shares.size() < columns - 1)
        shares << 1.0;
    shares << 0.35;
    shares[columns - 5] = 0.45;   // 笔数
    return shares;
}

void PaintPage(QPainter &painter, const QRectF &page, const QDate &day,
               const QList<DayReportRow> &rows, const DayReportOptions &options)
{
    const double unit = page.height() / 60.0;   // one text line
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(qRound(unit * 2));
    painter.setFont(font);
    double y = page.top();
    painter.drawText(QRectF(page.left(), y, page.width(), unit * 3), Qt::AlignCenter,
                     QStringLiteral("资金日报表"));
    y += unit * 3.5;
    font.setPixelSize(qRound(unit * 0.95));
    painter.setFont(font);
    const QRectF info(page.left(), y, page.width(), unit * 1.4);
    painter.drawText(info, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("单位名称：") + CompanyTitle);
    painter.drawText(info, Qt::AlignCenter,
                     QStringLiteral("日期：") + day.toString(QStringLiteral("yyyy年MM月dd日")));
    painter.drawText(info, Qt::AlignRight | Qt::AlignVCenter,
                     DayReportEntriesText(options.verifiedOnly) + QStringLiteral("    单位：元"));
    y += unit * 1.8;

    const QStringList captions = DayReportCaptions(options.transfersApart, false);
    const QList<double> shares = ColumnShares(int(captions.size()));
    double total = 0;
    for (double s : shares)
        total += s;
    QList<double> widths;
    for (double s : shares)
        widths << page.width() * s / total;
    const auto paintRow = [&](const QStringList &cells, bool bold) {
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        double x = page.left();
        for (int i = 0; i < cells.size(); ++i) {
            const QRectF cell(x, y, widths[i], unit * 1.6);
            painter.drawRect(cell);
            const Qt::Alignment align = i < 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter;
            painter.drawText(cell.adjusted(unit * 0.3, 0, -unit * 0.3, 0), align, cells[i]);
            x += widths[i];
        }
        y += unit * 1.6;
    };
    paintRow(captions, true);
    for (const DayReportLine &line : DayReportLines(RowsOfDay(rows, day)))
        paintRow(DayReportCells(line, options.transfersApart),
                 line.kind != DayReportLineKind::Account);
    painter.setFont(font);
    y += unit * 2;
    const double third = page.width() / 3;
    const QStringList signers{QStringLiteral("出纳："), QStringLiteral("审核："),
                              QStringLiteral("负责人：")};
    for (int i = 0; i < signers.size(); ++i)
        painter.drawText(QRectF(page.left() + third * i, y, third, unit * 1.4),
                         Qt::AlignLeft | Qt::AlignVCenter, signers[i]);
}

} // namespace

bool PaintDayReportPages(QPagedPaintDevice &device, QPainter &painter,
                         const QList<DayReportRow> &rows, const DayReportOptions &options)
{
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF area(0, 0, page.width(), page.height());
    bool first = true;
    const QDate to = options.to.isValid() ? options.to : options.from;
    for (QDate day = options.from; day <= to; day = day.addDays(1)) {
        if (!first && !device.newPage())
            return false;
        first = false;
        PaintPage(painter, area, day, rows, options);
    }
    return true;
}

bool PrintDayReportPdf(const QList<DayReportRow> &rows, const DayReportOptions &options,
                       const QString &fileName)
{
    ReplacingFile file(fileName);
    bool written = file.open();
    if (written) {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(QStringLiteral("资金日报表"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        QPainter painter;
        written = painter.begin(&pdf) && PaintDayReportPages(pdf, painter, rows, options)
                  && painter.end();
    }
    if (!written || !file.commit()) {
        ShowWarning(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}

} // namespace Orb
