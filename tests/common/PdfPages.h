#pragma once
// What a printed PDF shows: its text as pdftotext reads it, its page count
// and a page rendered to an image, as a reader would see them.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace OrbTest {

inline bool HasPdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline QString PdfTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (from 1), or of all pages when page is 0.
inline QString PdfText(const QString &pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    return PdfTool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

inline int PdfPageCount(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(PdfTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The page rendered at `dpi`.
inline QImage PdfPageImage(const QString &pdf, int page, int dpi = 50)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    PdfTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), "-f", QString::number(page), "-l",
             QString::number(page), "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The share of the image's pixels that are not near white.
inline double InkShare(const QImage &image)
{
    if (image.isNull())
        return 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (c.red() < 230 || c.green() < 230 || c.blue() < 230)
                ++ink;
        }
    }
    return double(ink) / (qint64(rgb.width()) * rgb.height());
}

} // namespace OrbTest
