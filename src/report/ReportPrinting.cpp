// Printing the run-time's pages: on a printer, with or without the print
// dialog, and into a PDF file. Each page is built, painted and let go before
// the next, so the memory a print takes does not grow with its pages.

#include "report/ReportRunTime.h"

#include "report/ReportPainter.h"
#include "report/ReportPaper.h"
#include "report/ReportStream.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/ReplacingFile.h"

#include <QPainter>
#include "report/PdfOutput.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Orb {

namespace {

const QString kBuildError =
    QStringLiteral("形成报表时发生错误，请检查各项参数与模板设置等是否正确");

// Gives the print job and the PDF a default title when the report has none.
QString JobTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("未命名报表") : title;
}

} // namespace

bool TReportRunTime::PrintPages(QPrinter &printer, int from, int to)
{
    printer.setDocName(JobTitle(ReportTitle));
    // Painting is shared with the PDF output, so printer pages and PDF pages are laid out alike.
    return paintPages(printer, from, to);
}

bool TReportRunTime::paintPages(QPagedPaintDevice &printer, int from, int to)
{
    // The range is clamped to the real pages. Asking for 0..999 on a 12-page report prints 1..12,
    // and a from past to prints nothing.
    from = qMax(1, from);
    to = qMin(PageCount(), to);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect target(0, 0, printer.width(), printer.height());
    for (int page = from; page <= to; ++page) {
        // newPage goes between pages only, because the painter already stands on the first page.
        if (page > from)
            printer.newPage();
        TReportDocument doc;
        if (!BuildPage(page, doc))
            continue;
        doc.printing = true;
        // Each page sets its own viewport and window, so save and restore keep one page's mapping
        // from reaching the next.
        painter.save();
        painter.setViewport(target);
        // The window is the template's page size, so the page's own units are scaled onto the full
        // device page. qMax keeps an empty size from giving a zero window.
        painter.setWindow(0, 0, qMax(1, int(doc.header.pageWidth)),
                          qMax(1, int(doc.header.pageHeight)));
        PaintCells(painter, doc, QRect(), PictureMode::Centred);
        // Pages past the listing's m_pageCount pages are picture pages, so page m_pageCount + 1
        // paints picture 0.
        if (page > m_pageCount)
            paintPicture(painter, page - m_pageCount - 1, doc);
        painter.restore();
    }
    return painter.end();
}

bool TReportRunTime::PrintToPdf(const QString &fileName)
{
    RunSetData();
    bool built = false;
    try {
        built = BuildPages();
    } catch (const std::exception &) {
        ClearPages();
        ShowWarning(kBuildError);
    }
    if (!built)
        return false;
    return WritePdf(fileName);
}

bool TReportRunTime::WritePdf(const QString &fileName)
{
    // The target file is put in place only by commit, which runs only after painting succeeded.
    // Any failure shows the same message.
    ReplacingFile file(fileName);
    bool written = file.open();
    if (written) {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(JobTitle(ReportTitle));
        pdf.setResolution(1200);
        ApplyPaperSettings(pdf, m_template.header);
        // Zero margins let the painted page cover the whole paper size set just above.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        written = paintPages(pdf, 1, PageCount());
    }
    if (!written || !file.commit()) {
        ShowWarning(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}

bool TReportRunTime::RunPdf(QWidget *parent)
{
    return SavePdf(parent, ReportTitle, [this](const QString &file) { return PrintToPdf(file); });
}

bool TReportRunTime::RunPrint(bool withDialog, QWidget *parent)
{
    // Without a printer, the PDF path runs only when the offer is accepted.
    if (!PrinterInstalled())
        return OfferPdfWithoutPrinter() && RunPdf(parent);
    RunSetData();
    DisableControls();
    bool built = false;
    try {
        built = BuildPages();
    } catch (const std::exception &) {
        ClearPages();
        ShowWarning(kBuildError);
    }
    bool printed = false;
    if (built) {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        ApplyPaperSettings(printer, m_template.header);
        const int count = PageCount();
        int from = 1, to = count;
        bool accepted = true;
        if (withDialog) {
            QPrintDialog dialog(&printer, parent);
            dialog.setMinMax(1, count);
            dialog.setFromTo(1, count);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
            accepted = RunModal(&dialog) == QDialog::Accepted;
            // Only a page-range choice changes from and to. Any other choice prints every page.
            if (accepted && printer.printRange() == QPrinter::PageRange) {
                from = printer.fromPage();
                to = printer.toPage();
            }
        }
        // A cancelled dialog returns false and prints nothing.
        printed = accepted && PrintPages(printer, from, to);
    }
    EnableControls();
    return printed;
}

} // namespace Orb
