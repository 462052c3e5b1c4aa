/*
 * Turns a stored cheque leaf into a face, a map of texts keyed by item name plus the eleven digit
 * boxes, and paints a face with a layout onto a QPainter device at a scale in device dots per
 * millimetre. ReadChequeFace also loads the layout for the leaf's bank and type, and callers pass
 * both on to WriteChequePdf, PrintCheque or ChequePreviewImage. The PDF and printer paths share
 * PaintPage, which sets a margin-less page of the layout's exact size before painting. The preview
 * paints into a white image and is the only path that loads the scanned background.
 */
#include "cheques/ChequePrint.h"

#include "cheques/ChequeFigures.h"
#include "cheques/ChequeRegister.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/ReplacingFile.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSqlQuery>

namespace Orb {

namespace {

// Every item is drawn in this one family; only the point size changes from item to item.
const QString kFontFamily = QStringLiteral("SimSun");

// Turns an item's millimetre box into device dots, adding the page offset to the position only.
// For example, x 80 with offsetX 1.5 at 4 dots/mm gives a left edge of 326.
QRectF Box(const ChequeLayoutItem &item, const ChequeLayout &layout, double dotsPerMm)
{
    return QRectF((item.x + layout.offsetX) * dotsPerMm, (item.y + layout.offsetY) * dotsPerMm,
                  item.width * dotsPerMm, item.height * dotsPerMm);
}

// A font of the item's size, made smaller until the text fits the box's width.
QFont FittingFont(QPainter &painter, double pointSize, const QString &text, double width)
{
    // The font is measured against the painter's device, so the text's advance comes out in that
    // device's dots, the same unit as `width`.
    QFont font(kFontFamily);
    font.setPointSizeF(pointSize);
    const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    // The size shrinks in proportion to the overflow: 10 pt text measuring 120 dots in a 100-dot
    // box becomes 10 × 100 / 120 ≈ 8.33 pt. The `advance > 0` test keeps the division away from
    // zero, and the height is never checked.
    if (advance > width && advance > 0)
        font.setPointSizeF(pointSize * width / advance);
    return font;
}

// Text from the box's left edge, its glyphs' top at the box's top: the
// baseline sits one ascent down.
void DrawText(QPainter &painter, const QRectF &box, const QFont &font, const QString &text,
              double x)
{
    // `x` is the left edge of the text; PaintCheque always passes the box's left.
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(QPointF(x, box.top() + metrics.ascent()), text);
}

// Splits the box into eleven equal cells and centres each figure horizontally in its own cell at
// the item's size, without shrinking. `boxes.value(i)` is empty past the end of the list, so an
// empty list draws nothing but the calibration outlines.
void DrawBoxes(QPainter &painter, const QRectF &box, const ChequeLayoutItem &item,
               const QStringList &boxes, bool calibrate)
{
    // With the built-in width of 51.7 mm each cell is 4.7 mm.
    const double cell = box.width() / kChequeDigitBoxes;
    QFont font(kFontFamily);
    font.setPointSizeF(item.fontSize);
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    for (int i = 0; i < kChequeDigitBoxes; ++i) {
        const QRectF c(box.left() + i * cell, box.top(), cell, box.height());
        if (calibrate)
            painter.drawRect(c);
        const QString figure = boxes.value(i);
        if (figure.isEmpty())
            continue;
        const double x = c.center().x() - metrics.horizontalAdvance(figure) / 2;
        painter.drawText(QPointF(x, c.top() + metrics.ascent()), figure);
    }
}

} // namespace

// Looks up the leaf by account and number, joined to its book for the bank name and account
// number. On success it also overwrites `*layout` and clears `*refusal`.
ChequeFace ReadChequeFace(QSqlDatabase db, const QString &accountId, const QString &number,
                          ChequeLayout *layout, QString *refusal)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT c.STATUS, c.CHEQUE_TYPE, c.CHEQUE_DATE, c.PAYEE_NAME, c.CHEQUE_AMOUNT, c.PURPOSE, "
        "b.BANK_NAME, b.BANK_ACCOUNT_NUMBER FROM ORB_CHEQUE_TABLE c "
        "LEFT JOIN ORB_CHEQUE_BOOK_TABLE b ON b.BOOK_ID = c.BOOK_ID WHERE c.MONEY_ACCOUNT_ID = ? AND c.CHEQUE_NUMBER = ?"));
    q.addBindValue(accountId);
    q.addBindValue(number);
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
    ChequeFace face;
    // With an unknown number both the face and `*layout` are left as they were.
    if (!q.next()) {
        *refusal = QStringLiteral("没有登记支票号码%1").arg(number);
        return face;
    }
    const QString status = q.value(0).toString();
    // Only unused and void leaves are refused; a leaf with any other status is printed.
    if (status == kLeafUnused || status == kLeafVoid) {
        *refusal = QStringLiteral("支票%1的状态是%2，不能打印").arg(number, status);
        return face;
    }
    *layout = ReadChequeLayout(db, q.value(6).toString(), q.value(1).toString());
    const QDate date = q.value(2).toDate();
    const QString payee = q.value(3).toString();
    const Cents amount = CentsOf(q.value(4).toDouble());
    const QString purpose = q.value(5).toString();
    // The 零 rule comes from the layout read just above, so the date text is fixed once the face is
    // built.
    face.texts[kItemDate] = CapitalDate(date, layout->zeroMonths);
    face.texts[kItemPayee] = payee;
    face.texts[kItemPurpose] = purpose;
    face.texts[kItemPayerAccount] = q.value(7).toString();
    // The stub shows the date in plain figures, not in capitals.
    face.texts[kItemStubDate] = date.toString(QStringLiteral("yyyy-MM-dd"));
    face.texts[kItemStubPayee] = payee;
    face.texts[kItemStubPurpose] = purpose;
    // A blank cheque carries a limit: its amount is written by hand.
    if (amount > 0) {
        face.texts[kItemCapital] = ChequeCapitalAmount(amount);
        face.texts[kItemStubAmount] = QStringLiteral("¥") + FormatMoney(amount);
        // When ChequeDigitBoxes gives nullopt, the boxes stay empty while the capital amount and
        // the stub amount are still filled.
        face.boxes = ChequeDigitBoxes(amount).value_or(QStringList());
    }
    // Callers can tell success only by an empty refusal.
    refusal->clear();
    return face;
}

// Draws the background, then every item in list order, inside save/restore so the painter's pen
// and font are as before once it returns.
void PaintCheque(QPainter &painter, double dotsPerMm, const ChequeLayout &layout,
                 const ChequeFace &face, const ChequePaintOptions &options)
{
    painter.save();
    const QRectF page(0, 0, layout.pageWidth * dotsPerMm, layout.pageHeight * dotsPerMm);
    // The background is stretched to the whole page, whatever its own size.
    if (!options.background.isNull())
        painter.drawImage(page, options.background);
    QPen pen(Qt::black);
    // The 0.1 mm pen is used only for the calibration outlines; text drawing takes no pen width.
    pen.setWidthF(0.1 * dotsPerMm);
    painter.setPen(pen);
    if (options.calibrate)
        painter.drawRect(page);
    for (const ChequeLayoutItem &item : layout.items) {
        const QRectF box = Box(item, layout, dotsPerMm);
        // The digit-box item is drawn by DrawBoxes, which in calibration outlines each of its
        // eleven cells instead of the item's outer box.
        if (item.name == kItemBoxes) {
            DrawBoxes(painter, box, item, face.boxes, options.calibrate);
            continue;
        }
        if (options.calibrate)
            painter.drawRect(box);
        const QString text = face.texts.value(item.name);
        if (!text.isEmpty())
            DrawText(painter, box, FittingFont(painter, item.fontSize, text, box.width()), text,
                     box.left());
    }
    painter.restore();
}

namespace {

// Sets the page to exactly the layout's size in portrait with no margins, then paints one page.
// ExactMatch keeps the size from being replaced by a near standard paper size. Returns false when
// painting cannot begin or end.
bool PaintPage(QPagedPaintDevice &device, const ChequeLayout &layout, const ChequeFace &face,
               bool calibrate)
{
    device.setPageSize(QPageSize(QSizeF(layout.pageWidth, layout.pageHeight),
                                 QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    ChequePaintOptions options;
    options.calibrate = calibrate;
    // Logical DPI over 25.4 gives dots per mm; the PDF's 1200 dpi gives about 47.24.
    PaintCheque(painter, device.logicalDpiX() / 25.4, layout, face, options);
    return painter.end();
}

} // namespace

bool WriteChequePdf(const QString &fileName, const ChequeLayout &layout, const ChequeFace &face,
                    bool calibrate)
{
    ReplacingFile file(fileName);
    bool written = file.open();
    if (written) {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(QStringLiteral("支票"));
        // The resolution must be set before PaintPage reads the logical DPI.
        pdf.setResolution(1200);
        written = PaintPage(pdf, layout, face, calibrate);
    }
    // A failure to open, to paint or to commit the file all end in the same one warning.
    if (!written || !file.commit()) {
        ShowWarning(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}

bool PrintCheque(QPrinter &printer, const ChequeLayout &layout, const ChequeFace &face,
                 bool calibrate)
{
    // In full-page mode the painter's origin is the paper's corner, which the layout's millimetres
    // are measured from.
    printer.setFullPage(true);
    return PaintPage(printer, layout, face, calibrate);
}

QImage ChequePreviewImage(const ChequeLayout &layout, const ChequeFace &face, double dotsPerMm,
                          bool calibrate)
{
    // The size is rounded to whole pixels; 230 × 80 mm at 4 dots/mm gives 920 × 320.
    QImage image(qRound(layout.pageWidth * dotsPerMm), qRound(layout.pageHeight * dotsPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    ChequePaintOptions options;
    options.calibrate = calibrate;
    // The background file is loaded again on every call. A file that cannot be loaded gives a null
    // image, which PaintCheque skips.
    if (!layout.background.isEmpty())
        options.background = QImage(layout.background);
    QPainter painter(&image);
    PaintCheque(painter, dotsPerMm, layout, face, options);
    painter.end();
    return image;
}

} // namespace Orb
