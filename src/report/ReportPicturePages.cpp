// Picture pages: pages after the listing that show a picture painted in code
// (the chart of what the listing lists) under a title, the company and the
// date, on the listing's own paper and margins. On screen the picture is an
// image of the page's size; on paper it is painted at three times that, so
// its lines and letters stay sharp.

#include "report/ReportRunTime.h"

#include <QPainter>

namespace Orb {

namespace {

constexpr int kTitleHeight = 40;
constexpr int kSubtitleHeight = 24;
constexpr qreal kPaperScale = 3;

QRectF PictureArea(const TReportCell &cell)
{
    const WinRect &r = cell.cellRect;
    return QRectF(r.left + 3, r.top + 3, qMax(1, r.right - r.left - 6),
                  qMax(1, r.bottom - r.top - 6));
}

QImage PaintedImage(const PagePainter &paint, QSizeF size, qreal scale)
{
    QImage image((size * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

} // namespace

int TReportRunTime::PageCount() const
{
    return m_pageCount > 0 ? m_pageCount + int(m_picturePages.size()) : 0;
}

void TReportRunTime::AddPicturePage(const QString &title, PagePainter paint)
{
    if (paint)
        m_picturePages.append({title, std::move(paint)});
}

void TReportRunTime::buildPicturePage(int index, TReportDocument &page, bool withImage) const
{
    const PicturePage &picture = m_picturePages.at(index);
    page.clear();
    page.header = m_template.header;
    const ReportHeader &h = page.header;
    const int width = qMax(100, h.pageWidth - h.leftMargin - h.rightMargin);
    const int height = qMax(100, h.pageHeight - h.topMargin - h.bottomMargin - kTitleHeight
                                     - kSubtitleHeight - 2);

    TReportLine *titleLine = page.appendLine();
    titleLine->userHeight = kTitleHeight;
    TReportCell *title = AddPlainCell(titleLine, width, picture.title, 1);
    title->font.height = -24;
    title->font.weight = 700;
    TReportLine *subtitle = page.appendLine();
    subtitle->userHeight = kSubtitleHeight;
    AddPlainCell(subtitle, width / 2, functionValue(QStringLiteral("单位名称")), 0);
    AddPlainCell(subtitle, width - width / 2, functionValue(QStringLiteral("DATE")), 2);
    TReportLine *pictureLine = page.appendLine();
    pictureLine->userHeight = height;
    AddPlainCell(pictureLine, width, QString(), 0);
    page.layout();
    if (withImage) {
        TReportCell *cell = pictureLine->cells.first();
        cell->setImage(PaintedImage(picture.paint, PictureArea(*cell).size(), 1));
    }
}

void TReportRunTime::paintPicture(QPainter &painter, int index,
                                  const TReportDocument &page) const
{
    const QRectF area = PictureArea(*page.lines.last()->cells.first());
    painter.drawImage(area, PaintedImage(m_picturePages.at(index).paint, area.size(), kPaperScale));
}

} // namespace Orb
