#pragma once
// A cheque painted from its layout: every item in its box (page offset
// added), the small-figure amount one figure per box, optionally the boxes
// themselves for a calibration print and a scanned cheque behind a preview.

#include "cheques/ChequeLayout.h"

#include <QImage>
#include <QSqlDatabase>
#include <QStringList>

class QPainter;
class QPrinter;

namespace Orb {

// The texts a cheque shows, by item name (the digit boxes apart).
struct ChequeFace {
    QMap<QString, QString> texts;
    QStringList boxes;   // eleven, or empty for a blank cheque
};

// The face of a stored leaf; empty texts and the refusal (Chinese) when the
// leaf cannot be printed (unknown, unused or void).
ChequeFace ReadChequeFace(QSqlDatabase db, const QString &accountId, const QString &number,
                          ChequeLayout *layout, QString *refusal);

struct ChequePaintOptions {
    bool calibrate = false;   // draw every item's box and the page's edge
    QImage background;        // drawn under the items when not null (preview only)
};

// Paints on a device of `dotsPerMm`, the cheque's top left at the origin.
void PaintCheque(QPainter &painter, double dotsPerMm, const ChequeLayout &layout,
                 const ChequeFace &face, const ChequePaintOptions &options = {});

// One page of the layout's size into a PDF; false (with the message shown)
// when the file cannot be written.
bool WriteChequePdf(const QString &fileName, const ChequeLayout &layout, const ChequeFace &face,
                    bool calibrate);
// On a printer, page size set from the layout.
bool PrintCheque(QPrinter &printer, const ChequeLayout &layout, const ChequeFace &face,
                 bool calibrate);
// The preview image at `dotsPerMm`, with the layout's scanned background.
QImage ChequePreviewImage(const ChequeLayout &layout, const ChequeFace &face, double dotsPerMm,
                          bool calibrate);

} // namespace Orb
