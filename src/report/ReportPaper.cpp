/*
 * Translates between a template's paper settings and Qt page settings. ApplyPaperSettings sets
 * either a user size in millimetres, in portrait, or a size looked up in kPapers by its paper
 * code, and then the orientation. ReadPaperSettings does the reverse and falls back to the user
 * code for sizes that are not in the table. DefaultPageSize and PageSizeFromPrinter turn a
 * printer's page into the pixel size that templates are laid out in.
 */
#include "report/ReportPaper.h"

#include "report/LogFont.h"
#include "report/ReportDocument.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace Orb {

namespace {

struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};

// Paper codes mapped to Qt sizes. A code that is not listed leaves the printer's size as it was.
constexpr PaperCode kPapers[] = {
    {1, QPageSize::Letter},  {5, QPageSize::Legal},  {7, QPageSize::Executive},
    {8, QPageSize::A3},      {9, QPageSize::A4},     {11, QPageSize::A5},
    {12, QPageSize::B4},     {13, QPageSize::B5},    {70, QPageSize::A6},
    {3, QPageSize::Tabloid},
};

} // namespace

void ApplyPaperSettings(QPagedPaintDevice &printer, const ReportHeader &h)
{
    // A user size needs both dimensions above zero, or it falls through to the table, where 256
    // matches nothing. Example: 2100 x 2970 tenths give 210 x 297 mm.
    if (h.paperSize == kUserPaperSize && h.paperLength > 0 && h.paperWidth > 0) {
        printer.setPageSize(QPageSize(QSizeF(h.paperWidth / 10.0, h.paperLength / 10.0),
                                      QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        // The width and length already say which way the sheet lies, so portrait is set.
        printer.setPageOrientation(QPageLayout::Portrait);
        return;
    }
    for (const PaperCode &paper : kPapers) {
        if (paper.code == h.paperSize)
            printer.setPageSize(QPageSize(paper.id));
    }
    // Any orientation value other than 1 or 2 leaves the printer's orientation as it is.
    if (h.orientation == 2)
        printer.setPageOrientation(QPageLayout::Landscape);
    else if (h.orientation == 1)
        printer.setPageOrientation(QPageLayout::Portrait);
}

void ReadPaperSettings(const QPrinter &printer, ReportHeader &h)
{
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    h.paperSize = kUserPaperSize;
    for (const PaperCode &paper : kPapers) {
        // Each Qt id appears only once in the table, so at most one code matches.
        if (paper.id == size.id())
            h.paperSize = paper.code;
    }
    h.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Stored in tenths of millimetres and rounded, so A4's 210 mm becomes 2100.
    h.paperWidth = static_cast<int>(std::lround(mm.width() * 10));
    h.paperLength = static_cast<int>(std::lround(mm.height() * 10));
}

void DefaultPageSize(int &width, int &height)
{
    width = kDefaultPageWidth;
    height = kDefaultPageHeight;
    // With no printer installed the default size stands.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return;
    QPrinter printer(QPrinterInfo::defaultPrinter());
    PageSizeFromPrinter(printer, width, height);
}

void PageSizeFromPrinter(const QPrinter &printer, int &width, int &height)
{
    // PDF output uses the full sheet converted by the millimetre-to-pixel factors; a printer uses
    // its printable rect at 96 pixels per inch, so 8 inches become 768 pixels.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // No physical printer: the sheet at the page-pixel scale of an A4
        // page of 758 x 1037.
        const QSizeF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        width = static_cast<int>(std::lround(mm.width() * kMmToPixelsX));
        height = static_cast<int>(std::lround(mm.height() * kMmToPixelsY));
        return;
    }
    const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
    width = static_cast<int>(std::lround(inches.width() * kScreenPixelsPerInch));
    height = static_cast<int>(std::lround(inches.height() * kScreenPixelsPerInch));
}

} // namespace Orb
