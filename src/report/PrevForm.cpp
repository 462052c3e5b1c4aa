/*
 * The preview window for a TFixedReport whose pages are already built. The toolbar, the pop-up
 * menu and the window shortcuts drive a TReportPageView over the report's run-time. The form
 * prints through its own QPrinter, writes PDF through SavePdf and exports to Excel from the
 * report's export rows. ShowFixedReport is the way in: it checks the print right, can refuse an
 * empty report, builds the pages, runs the form modally and clears the pages after the form is
 * gone.
 */
#include "report/PrevForm.h"
#include "rights/ActionRights.h"

#include "report/FixedReport.h"
#include "report/PdfOutput.h"
#include "report/ReportPageView.h"
#include "report/ReportRunTime.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orb {

// The run-time is taken from the report, so the report must outlive this form.
TPrevForm::TPrevForm(TFixedReport *report, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_report(report),
      m_runTime(report->RunTime())
{
    setObjectName(QStringLiteral("PrevForm"));
    setWindowTitle(QStringLiteral("打印预览窗口"));
    setWindowState(Qt::WindowMaximized);
    auto *bar = new QHBoxLayout;
    QToolButton *actual = button("sbtn100", QStringLiteral("按1:1显示"));
    QToolButton *whole = button("sbtnAll", QStringLiteral("整页显示"));
    QToolButton *first = button("sbtnFirst", QStringLiteral("第一页"));
    QToolButton *prior = button("sbtnPre", QStringLiteral("前一页"));
    QToolButton *next = button("sbtnNext", QStringLiteral("下一页"));
    QToolButton *last = button("sbtnEnd", QStringLiteral("末一页"));
    m_print = button("PrintSB", QStringLiteral("F11 打印"));
    QToolButton *pdf = button("PdfSB", QStringLiteral("输出PDF"));
    m_excel = button("Button_Excel", QStringLiteral("导到Excel"));
    m_close = button("CloseSB", QStringLiteral("F4 关闭"));
    for (QToolButton *b : {actual, whole, first, prior, next, last, m_print, pdf, m_excel, m_close})
        bar->addWidget(b);
    bar->addStretch();
    // The Excel button appears only when the report names Excel fields.
    m_excel->setVisible(!report->ExcelFields.isEmpty());
    connect(actual, &QToolButton::clicked, this, &TPrevForm::zoom100);
    connect(whole, &QToolButton::clicked, this, &TPrevForm::wholePage);
    connect(first, &QToolButton::clicked, this, &TPrevForm::firstPage);
    connect(prior, &QToolButton::clicked, this, &TPrevForm::priorPage);
    connect(next, &QToolButton::clicked, this, &TPrevForm::nextPage);
    connect(last, &QToolButton::clicked, this, &TPrevForm::lastPage);
    connect(m_print, &QToolButton::clicked, this, &TPrevForm::print);
    connect(pdf, &QToolButton::clicked, this, &TPrevForm::exportPdf);
    connect(m_excel, &QToolButton::clicked, this, &TPrevForm::exportExcel);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    // The pop-up of the page and of the print button; its keys work anywhere
    // in the window.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *setup = menu->addAction(QStringLiteral("打印机设定"), this, &TPrevForm::printerSetup);
    setup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *in = menu->addAction(QStringLiteral("放大"), this, &TPrevForm::zoomIn);
    in->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    QAction *out = menu->addAction(QStringLiteral("缩小"), this, &TPrevForm::zoomOut);
    out->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // Adding the menu's actions to the dialog makes their shortcuts work anywhere in the window.
    // The view gets the same actions as its context menu.
    addActions(menu->actions());
    m_print->setMenu(menu);
    // A click on the print button prints, and its arrow opens the menu.
    m_print->setPopupMode(QToolButton::MenuButtonPopup);

    m_view = new TReportPageView(m_runTime);
    m_view->setObjectName(QStringLiteral("OwnQRPre"));
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->addActions(menu->actions());
    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("sbarPrint"));
    m_status->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    // The window sees these keys before its controls.
    auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    // F11 and F4 act only while their buttons are enabled, but Escape always clicks close.
    key(Qt::Key_F11, [this] { if (m_print->isEnabled()) m_print->click(); });
    key(Qt::Key_F4, [this] { if (m_close->isEnabled()) m_close->click(); });
    key(Qt::Key_Escape, [this] { m_close->click(); });

    // The status line shows the total page count and the page the view actually shows after the
    // call.
    m_view->showPage(1);
    m_status->showMessage(QStringLiteral("总共%1页,第%2页").arg(m_view->pageCount()).arg(currentPage()));
}

QToolButton *TPrevForm::button(const char *name, const QString &text)
{
    auto *b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

int TPrevForm::currentPage() const
{
    return m_view->page();
}

int TPrevForm::zoom() const
{
    return m_view->zoom();
}

QString TPrevForm::statusText() const
{
    return m_status->currentMessage();
}

void TPrevForm::pageButton(int page)
{
    // The status is read back from the view after showPage, so it reports the page the view
    // settled on.
    m_view->showPage(page);
    m_status->showMessage(
        QStringLiteral("总共%1页, 第%2页").arg(m_view->pageCount()).arg(currentPage()));
}

void TPrevForm::lastPage()
{
    pageButton(m_view->pageCount());
}

void TPrevForm::zoom100()
{
    m_view->setZoom(100);
}

void TPrevForm::wholePage()
{
    m_view->setZoom(m_view->wholePageZoom());
}

void TPrevForm::zoomIn()
{
    // Each zoom action changes the zoom by one step. Any limit is left to the view.
    m_view->setZoom(zoom() + 1);
}

void TPrevForm::zoomOut()
{
    m_view->setZoom(zoom() - 1);
}

bool TPrevForm::printerReady()
{
    // With no printer, the user may save a PDF instead. Either way printerReady returns false, so
    // printing stops.
    if (PrinterInstalled())
        return true;
    if (OfferPdfWithoutPrinter())
        exportPdf();
    return false;
}

void TPrevForm::print()
{
    if (!printerReady())
        return;
    const int count = m_view->pageCount();
    QPrintDialog dialog(&m_printer, this);
    // The dialog offers pages 1 to count and starts with all of them selected.
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    // Only an explicit page range narrows the output. With 12 pages and a range of 3–5, pages 3 to
    // 5 are printed, and any other choice prints 1 to 12.
    const bool range = m_printer.printRange() == QPrinter::PageRange;
    m_runTime->PrintPages(m_printer, range ? m_printer.fromPage() : 1,
                          range ? m_printer.toPage() : count);
}

void TPrevForm::printerSetup()
{
    if (!PrinterInstalled()) {
        ShowWarning(QStringLiteral("未安装打印机"));
        return;
    }
    QPageSetupDialog dialog(&m_printer, this);
    RunModal(&dialog);
}

void TPrevForm::exportPdf()
{
    SavePdf(this, m_report->Title,
            [this](const QString &file) { return m_runTime->WritePdf(file); });
}

void TPrevForm::exportExcel()
{
    // Exporting needs the export right, checked separately from the print right that
    // ShowFixedReport checks.
    if (!MayDo(this, TAction::Export))
        return;
    Excel.DataSet = m_report->ExportRows();
    Excel.ReportName = m_report->ExcelName;
    Excel.ID = false;
    Excel.Export(m_report->ExcelFields, {}, {});
}

bool TPrevForm::event(QEvent *event)
{
    // Whenever the window is activated while not maximized, it moves back to the top-left corner.
    if (event->type() == QEvent::WindowActivate && !(windowState() & Qt::WindowMaximized))
        move(0, 0);
    return QDialog::event(event);
}

bool ShowFixedReport(TFixedReport &report, QWidget *parent, bool refuseEmpty)
{
    // Returns false without opening anything when the print right is missing, when an empty report
    // is refused, or when the pages cannot be built. BuildPages shows its own message in that last
    // case.
    if (!MayDo(parent, TAction::Print))
        return false;
    if (refuseEmpty && report.IsEmpty()) {
        ShowWarning(QStringLiteral("没有数据，不能打印"));
        return false;
    }
    if (!report.BuildPages())
        return false;
    {
        // The form lives in its own block so that it and its view are destroyed before the
        // run-time's pages are cleared.
        TPrevForm form(&report, parent);
        RunModal(&form);
    }
    report.RunTime()->ClearPages();
    // True means the preview was shown, whether or not anything was printed.
    return true;
}

} // namespace Orb
