/*
 * Paints a panel in layers: the window background, a shadow rectangle shifted down and right, the
 * face, an optional one-pixel bevel and a caption with an optional offset highlight. The contents
 * margins follow the face plus the bevel, so a layout keeps child controls on the face. The
 * margins are recomputed on every show and resize.
 */
#include "forms/OrbPanel.h"

#include <QPainter>

namespace Orb {

TOrbPanel::TOrbPanel(QWidget *parent) : QFrame(parent)
{
    FaceColor = palette().color(QPalette::Button);
    resize(185, 41);
}

QRect TOrbPanel::faceRect() const
{
    // With ShadowWidth 2 on 185x41, half is 1. The rect is shrunk to x 1..183, then moved by -1 to
    // x 0..182, so the face is 183x39 at the origin.
    const int half = ShadowWidth / 2;
    // Shrunk by half the shadow on each side, moved down and right by half
    // (the shadow), then back up and left by the whole shadow (the face).
    return rect().adjusted(half, half, -half, -half).translated(half - ShadowWidth,
                                                                half - ShadowWidth);
}

void TOrbPanel::keepChildrenOnTheFace()
{
    const QRect face = faceRect();
    const int bevel = BorderLine == blNone ? 0 : 1;
    // For 185x41 with a bevel, the margins are left 0+1, top 0+1, right 185-1-182+1 = 3, bottom 3.
    // qMax clamps the negative left an odd ShadowWidth gives, e.g. 3 moves the face to -1.
    setContentsMargins(qMax(0, face.left()) + bevel, qMax(0, face.top()) + bevel,
                       qMax(0, width() - 1 - face.right()) + bevel,
                       qMax(0, height() - 1 - face.bottom()) + bevel);
}

void TOrbPanel::showEvent(QShowEvent *event)
{
    keepChildrenOnTheFace();
    QFrame::showEvent(event);
}

void TOrbPanel::resizeEvent(QResizeEvent *event)
{
    keepChildrenOnTheFace();
    QFrame::resizeEvent(event);
}

void TOrbPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int half = ShadowWidth / 2;
    p.fillRect(rect(), palette().color(QPalette::Window));
    // With ShadowWidth 2 this covers x 2..184, so only the right and bottom strips outside the
    // face show as shadow.
    p.fillRect(rect().adjusted(half, half, -half, -half).translated(half, half), ShadowColor);
    const QRect face = faceRect();
    p.fillRect(face, FaceColor);
    if (BorderLine != blNone) {
        const QColor topLeft = BorderLine == blRaised ? Color_High : Color_Low;
        const QColor bottomRight = BorderLine == blRaised ? Color_Low : Color_High;
        const int right = width() - ShadowWidth - 1;
        const int bottom = height() - ShadowWidth - 1;
        p.setPen(topLeft);
        p.drawLine(0, bottom, 0, 0);
        p.drawLine(0, 0, right, 0);
        p.setPen(bottomRight);
        p.drawLine(right, 0, right, bottom);
        p.drawLine(right, bottom, 0, bottom);
    }
    if (Caption.isEmpty())
        return;
    const QFontMetrics fm(font());
    // Centering uses the height of the glyph W's box rather than the line height.
    const int y = face.top() + (face.height() - fm.boundingRect(QLatin1Char('W')).height()) / 2;
    const QRect line(face.left() + 2, y, face.width() - 4, fm.height());
    const int flags = int(Alignment | Qt::AlignTop | Qt::TextSingleLine);
    if (TextStyle != txNone) {
        // txRaised puts the highlight one pixel up-left, txLowered one pixel down-right, under the
        // normal text.
        const int d = TextStyle == txRaised ? -1 : 1;
        p.setPen(Color_High);
        p.drawText(line.translated(d, d), flags, Caption);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(line, flags, Caption);
}

} // namespace Orb
