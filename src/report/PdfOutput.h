#pragma once
// Output to a PDF file, the way every desktop can keep a report when no
// printer is configured: a file dialog (objectName "SavePdfDialog"), the file
// written by the caller, then the offer to open it in the desktop's viewer.

#include <QString>
#include <functional>

class QWidget;

namespace Orb {

// True when the system knows at least one printer.
bool PrinterInstalled();

// "未安装打印机，是否输出PDF文件？": true when the user wants the PDF.
bool OfferPdfWithoutPrinter();

// Asks for the file name ("输出PDF", suggested `suggestedName`.pdf), runs
// `write` on it and, when written, offers to open it. True when written.
bool SavePdf(QWidget *parent, const QString &suggestedName,
             const std::function<bool(const QString &)> &write);

} // namespace Orb
