/*
 * Checks whether any printer exists and saves reports as PDF files through a save dialog. The
 * actual writing is left to the caller's callback.
 */
#include "report/PdfOutput.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/OrbFun.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QUrl>

namespace Orb {

bool PrinterInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool OfferPdfWithoutPrinter()
{
    return AskYesNo(QStringLiteral("未安装打印机，是否输出PDF文件？"));
}

namespace {

// A title may hold characters a file name cannot.
QString FileNameFrom(const QString &title)
{
    // Only '/' is replaced, and surrounding spaces are trimmed. "1/2月报" becomes "1-2月报", and an
    // empty or blank title becomes "报表".
    QString name = title.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name.isEmpty() ? QStringLiteral("报表") : name;
}

} // namespace

bool SavePdf(QWidget *parent, const QString &suggestedName,
             const std::function<bool(const QString &)> &write)
{
    QFileDialog dialog(parent, QStringLiteral("输出PDF"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF文件 (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used as the starting folder only when it exists.
    if (QDir(documents).exists())
        dialog.setDirectory(documents);
    dialog.selectFile(FileNameFrom(suggestedName) + QStringLiteral(".pdf"));
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // An empty name from ExportFileName is treated like a cancel: nothing is written and false is
    // returned.
    const QString file = ExportFileName(dialog.selectedFiles().first(), QStringLiteral("pdf"));
    if (file.isEmpty() || !write(file))
        return false;
    // The offer to open the file comes only after write reports success.
    if (AskYesNo(QStringLiteral("PDF文件已保存到：") + QDir::toNativeSeparators(file)
                 + QStringLiteral("\n是否现在打开？")))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return true;
}

} // namespace Orb
