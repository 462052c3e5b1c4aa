/*
 * Shows one run-time page at a time in a scroll area. showPage asks the run-time for the page's
 * stream and loads it into a read-only report control that sits on a canvas widget. placePage then
 * sizes the canvas and positions the control after every load, zoom change and resize. The zoom is
 * kept in the control, so showPage reads it before the load and sets it again afterwards.
 */
#include "report/ReportPageView.h"

#include "report/ReportControl.h"
#include "report/ReportRunTime.h"

#include <QScrollBar>

namespace Orb {

TReportPageView::TReportPageView(TReportRunTime *runTime, QWidget *parent)
    : QScrollArea(parent), m_runTime(runTime)
{
    setBackgroundRole(QPalette::Dark);
    m_canvas = new QWidget;
    m_control = new TReportControl(m_canvas);
    m_control->setObjectName(QStringLiteral("ReportControl1"));
    m_control->SetCreportEdit(false);
    // A page is white paper, whatever the desktop's window colour.
    QPalette paper = m_control->palette();
    paper.setColor(QPalette::Window, Qt::white);
    m_control->setPalette(paper);
    setWidget(m_canvas);
}

int TReportPageView::pageCount() const
{
    return m_runTime->PageCount();
}

int TReportPageView::zoom() const
{
    return m_control->zoom();
}

void TReportPageView::setZoom(int percent)
{
    m_control->SetZoom(percent);
    placePage();
}

int TReportPageView::wholePageZoom() const
{
    const auto &h = m_control->document().header;
    // The 46 pixels are the 23-pixel margin that placePage leaves on each side. Example: an 800 x
    // 1000 viewport and a 758 x 1037 page give byWidth 754*100/758 = 99 and byHeight 954*100/1037
    // = 91, so the zoom is 91.
    const QSize view = viewport()->size() - QSize(46, 46);
    // qMax(1, ...) keeps a zero page size from dividing by zero.
    const int byWidth = view.width() * 100 / qMax(1, int(h.pageWidth));
    const int byHeight = view.height() * 100 / qMax(1, int(h.pageHeight));
    return qBound(10, qMin(byWidth, byHeight), 100);
}

void TReportPageView::showPage(int page)
{
    const int count = pageCount();
    if (count == 0) {
        m_page = 0;
        m_control->Clear();
    } else {
        // A number out of range is clamped to the first or last page, so page 0 shows page 1.
        m_page = qBound(1, page, count);
        // The zoom is read before the load and applied after it, so the new page keeps the zoom of
        // the page before it.
        const int zoom = m_control->zoom();
        m_control->LoadFromStream(m_runTime->Page(m_page));
        m_control->document().printing = true;
        m_control->SetZoom(zoom);
    }
    placePage();
}

// The page is centred, or starts 23 pixels in when it is larger than the view.
void TReportPageView::placePage()
{
    const QSize view = viewport()->size();
    const QSize page = m_control->size();
    const int left = page.width() > view.width() ? 23 : (view.width() - page.width()) / 2;
    const int top = page.height() > view.height() ? 23 : (view.height() - page.height()) / 2;
    // The canvas is never smaller than the viewport, and it is at least the page plus 23 pixels on
    // each side, so an oversized page scrolls to a margin on both edges.
    m_canvas->resize(qMax(view.width(), page.width() + 46),
                     qMax(view.height(), page.height() + 46));
    m_control->move(left, top);
}

void TReportPageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The base class updates the viewport first, and the page is then placed again for the new
    // size.
    placePage();
}

} // namespace Orb
