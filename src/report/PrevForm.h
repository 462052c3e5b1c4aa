#pragma once
// TPrevForm, the print preview of the fixed list reports (the user list, the
// department lists): pages one at a time with zoom, printing with the
// printer's dialog, PDF, and the export of the list to Excel when the opener
// sets one up. Windows hand it a TFixedReport through ShowFixedReport.

#include "forms/OrbExcel.h"

#include <QDialog>
#include <QPrinter>

class QStatusBar;
class QToolButton;

namespace Orb {

class TFixedReport;
class TReportPageView;
class TReportRunTime;

class TPrevForm : public QDialog {
    Q_OBJECT
public:
    // The report's pages must be built.
    explicit TPrevForm(TFixedReport *report, QWidget *parent = nullptr);

    // The export behind "导到Excel"; its output directory and opener may be set.
    TOrbExcel Excel;

    int currentPage() const;
    int zoom() const;
    QString statusText() const;
    TReportPageView *view() const { return m_view; }

public slots:
    void zoom100();
    void wholePage();
    void firstPage() { pageButton(1); }
    void priorPage() { pageButton(currentPage() - 1); }
    void nextPage() { pageButton(currentPage() + 1); }
    void lastPage();
    void zoomIn();
    void zoomOut();
    void print();
    void printerSetup();
    void exportPdf();
    void exportExcel();

protected:
    bool event(QEvent *event) override;

private:
    QToolButton *button(const char *name, const QString &text);
    void pageButton(int page);
    bool printerReady();

    TFixedReport *m_report;
    TReportRunTime *m_runTime;
    TReportPageView *m_view;
    QStatusBar *m_status;
    QToolButton *m_print;
    QToolButton *m_close;
    QToolButton *m_excel;
    QPrinter m_printer{QPrinter::HighResolution};
};

// Builds the report's pages and shows them in TPrevForm. With refuseEmpty a
// list without rows shows "没有数据，不能打印" instead; false when nothing
// was shown.
bool ShowFixedReport(TFixedReport &report, QWidget *parent = nullptr, bool refuseEmpty = false);

} // namespace Orb
