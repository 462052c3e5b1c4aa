/*
 * Shows a TReportRunTime's built pages one at a time in a dialog with a toolbar of paging, zoom,
 * settings, print and PDF buttons, each wired to a slot. showPage is the hub: it moves the page
 * view, rewrites the "第n／m页" status and re-enables the paging buttons, so every paging path ends
 * there. The paging keys go through the buttons, so their enabled state also governs the keyboard.
 * printSettings reloads and rebuilds the pages before showing the first one again, and print
 * lights the stop button only while the run-time prints.
 */
#include "report/PreviewForm.h"

#include "report/MarginForm.h"
#include "report/ReportControl.h"
#include "report/ReportPageView.h"
#include "report/ReportRunTime.h"

#include "report/PdfOutput.h"

#include "ui/DialogRunner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orb {

TPreviewForm::TPreviewForm(TReportRunTime *runTime, QWidget *parent)
    : QDialog(parent), m_runTime(runTime)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("打印预览"));
    resize(900, 700);
    auto *bar = new QHBoxLayout;
    m_first = button(QStringLiteral("FirstPageButton"), QStringLiteral("首页"));
    m_prior = button(QStringLiteral("PriorPageButton"), QStringLiteral("上页"));
    m_next = button(QStringLiteral("NextPageButton"), QStringLiteral("下页"));
    m_last = button(QStringLiteral("LastPageButton"), QStringLiteral("末页"));
    QToolButton *in = button(QStringLiteral("ZoomInButton"), QStringLiteral("放大"));
    QToolButton *out = button(QStringLiteral("ZoomOutButton"), QStringLiteral("缩小"));
    QToolButton *fit = button(QStringLiteral("BestFitButton"), QStringLiteral("适合窗口"));
    QToolButton *settings = button(QStringLiteral("PrintSetupButton"), QStringLiteral("打印设置"));
    QToolButton *print = button(QStringLiteral("PrintButton"), QStringLiteral("打印"));
    QToolButton *pdf = button(QStringLiteral("PdfButton"), QStringLiteral("输出PDF"));
    m_stop = button(QStringLiteral("StopButton"), QStringLiteral("停止打印"));
    // The stop button is enabled only for the span of print().
    m_stop->setEnabled(false);
    QToolButton *close = button(QStringLiteral("CloseButton"), QStringLiteral("关闭"));
    // The order of this list is the order of the buttons on the toolbar, from left to right.
    for (QToolButton *b : {m_first, m_prior, m_next, m_last, in, out, fit, settings, print,
                           pdf, m_stop, close})
        bar->addWidget(b);
    // The stretch pushes the page status label to the right end of the bar.
    bar->addStretch();
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    bar->addWidget(m_status);
    connect(m_first, &QToolButton::clicked, this, &TPreviewForm::firstPage);
    connect(m_prior, &QToolButton::clicked, this, &TPreviewForm::priorPage);
    connect(m_next, &QToolButton::clicked, this, &TPreviewForm::nextPage);
    connect(m_last, &QToolButton::clicked, this, &TPreviewForm::lastPage);
    connect(in, &QToolButton::clicked, this, &TPreviewForm::zoomIn);
    connect(out, &QToolButton::clicked, this, &TPreviewForm::zoomOut);
    connect(fit, &QToolButton::clicked, this, &TPreviewForm::bestFit);
    connect(settings, &QToolButton::clicked, this, &TPreviewForm::printSettings);
    connect(print, &QToolButton::clicked, this, &TPreviewForm::print);
    connect(pdf, &QToolButton::clicked, this, &TPreviewForm::savePdf);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    m_view = new TReportPageView(runTime);
    m_view->setObjectName(QStringLiteral("PageScrollBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    // This must come after m_view and m_status exist, since showPage uses both; it also sets the
    // first status text and the button states.
    showPage(1);
}

QToolButton *TPreviewForm::button(const QString &name, const QString &text)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

int TPreviewForm::currentPage() const
{
    return m_view->page();
}

int TPreviewForm::zoom() const
{
    return m_view->zoom();
}

TReportControl *TPreviewForm::control() const
{
    return m_view->control();
}

QString TPreviewForm::statusText() const
{
    return m_status->text();
}

void TPreviewForm::showPage(int page)
{
    m_view->showPage(page);
    // The page number is read back from the view, not taken from the argument; for page 2 of 5
    // this reads 第2／5页.
    m_status->setText(QStringLiteral("第%1／%2页").arg(currentPage()).arg(m_runTime->PageCount()));
    updateButtons();
}

void TPreviewForm::lastPage()
{
    showPage(m_runTime->PageCount());
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    QToolButton *target = nullptr;
    switch (event->key()) {
    case Qt::Key_Home: target = m_first; break;
    case Qt::Key_PageUp: target = m_prior; break;
    case Qt::Key_PageDown: target = m_next; break;
    case Qt::Key_End: target = m_last; break;
    default: QDialog::keyPressEvent(event); return;
    }
    // Clicking through the button means a key does nothing where its button is disabled, e.g. End
    // on the last page.
    if (target->isEnabled())
        target->click();
}

void TPreviewForm::updateButtons()
{
    const int count = m_runTime->PageCount();
    // With 3 pages and page 1 shown, first and prior are off and next and last are on; with a
    // single page all four are off.
    m_first->setEnabled(currentPage() > 1);
    m_prior->setEnabled(currentPage() > 1);
    m_next->setEnabled(currentPage() < count);
    m_last->setEnabled(currentPage() < count);
}

void TPreviewForm::zoomIn()
{
    m_view->setZoom(zoom() + 10);
}

void TPreviewForm::zoomOut()
{
    // The floor is 10 percent, so zooming out from 15 gives 10.
    m_view->setZoom(qMax(10, zoom() - 10));
}

void TPreviewForm::bestFit()
{
    const auto &h = control()->document().header;
    // Room left beside and below the page, per 100 of page size. E.g. a 900×700 window and a
    // 730×1000 page give 100 by width and 59 by height, so the zoom is 59. qMax(1, …) stops a
    // division by zero, and the result never goes above 100.
    const int byWidth = (width() - 170) * 100 / qMax(1, int(h.pageWidth));
    const int byHeight = (height() - 110) * 100 / qMax(1, int(h.pageHeight));
    m_view->setZoom(qBound(10, qMin(byWidth, byHeight), 100));
}

void TPreviewForm::printSettings()
{
    TMarginForm form(m_runTime->ReportFile(), this);
    if (RunModal(&form) == QDialog::Accepted) {
        // The run-time reloads its report file and rebuilds its pages; the page count may change,
        // so the view goes back to page 1.
        m_runTime->SetReportFile(m_runTime->ReportFile());
        m_runTime->BuildPages();
        showPage(1);
    }
    // Best fit runs whether the settings dialog was accepted or cancelled.
    bestFit();
}

void TPreviewForm::print()
{
    m_stop->setEnabled(true);
    m_runTime->RunPrint(true, this);
    m_stop->setEnabled(false);
    // Showing the same page again refreshes the status and the buttons after printing.
    showPage(currentPage());
}

// The pages shown are the pages written: no second build.
void TPreviewForm::savePdf()
{
    // SavePdf is handed the report title and a callback that makes the run-time write its pages to
    // the chosen file.
    SavePdf(this, m_runTime->ReportTitle,
            [this](const QString &file) { return m_runTime->WritePdf(file); });
}

} // namespace Orb
