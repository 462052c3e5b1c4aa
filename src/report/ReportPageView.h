#pragma once
// One page of a run-time's pages on screen, read-only, at a zoom: the page is
// centred in the view, or starts 23 pixels in when it is larger. Both print
// previews show their pages through it; a page is asked of the run-time when
// it is shown, so the view holds only the page in front of the user.

#include <QScrollArea>

namespace Orb {

class TReportControl;
class TReportRunTime;

class TReportPageView : public QScrollArea {
    Q_OBJECT
public:
    explicit TReportPageView(TReportRunTime *runTime, QWidget *parent = nullptr);

    TReportControl *control() const { return m_control; }
    int page() const { return m_page; }
    int pageCount() const;
    int zoom() const;
    void setZoom(int percent);
    // The zoom at which the whole page fits the view, at most 100.
    int wholePageZoom() const;

    // Shows the page (bounded to the pages there are; 0 when there are none),
    // keeping the zoom.
    void showPage(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePage();

    TReportRunTime *m_runTime;
    QWidget *m_canvas;
    TReportControl *m_control;
    int m_page = 0;
};

} // namespace Orb
