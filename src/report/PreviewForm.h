#pragma once
// The print preview of the run-time's stored pages: one page at a time,
// paging, zoom, best fit, print settings and printing.

#include <QDialog>

class QLabel;
class QToolButton;

namespace Orb {

class TReportControl;
class TReportPageView;
class TReportRunTime;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(TReportRunTime *runTime, QWidget *parent = nullptr);

    int currentPage() const;
    int zoom() const;
    TReportControl *control() const;
    QString statusText() const;

public slots:
    void showPage(int page);
    void firstPage() { showPage(1); }
    void priorPage() { showPage(currentPage() - 1); }
    void nextPage() { showPage(currentPage() + 1); }
    void lastPage();
    void zoomIn();
    void zoomOut();
    void bestFit();
    void printSettings();
    void print();
    void savePdf();

protected:
    // PgUp, PgDn, Home and End turn the pages as the paging buttons do.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *button(const QString &name, const QString &text);
    void updateButtons();

    TReportRunTime *m_runTime;
    TReportPageView *m_view;
    QLabel *m_status;
    QToolButton *m_first, *m_prior, *m_next, *m_last, *m_stop;
};

} // namespace Orb
