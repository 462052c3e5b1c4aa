// The painted panel and 3D label: shadow, face, bevel and text copies
// where a user sees them.

#include "forms/Orb3DLabel.h"
#include "forms/OrbPanel.h"

#include <QDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Orb;

// Qt Test runs each private slot below as one test case, in the order they are declared.
class tst_OrbPanel : public QObject {
    Q_OBJECT
private slots:
    void shadowAndBevel();
    void noShadow();
    void childrenOnTheFace();
    void labelShadow();
};

// The default panel is 185 by 41. The checked pixels follow from that size and a shadow two pixels
// wide. (184, 40) is the last pixel, so it lies in the shadow. The right bevel column is 185 - 2 -
// 1 = 182 and the bottom bevel row is 41 - 2 - 1 = 38.
void tst_OrbPanel::shadowAndBevel()
{
    TOrbPanel panel;
    QCOMPARE(panel.size(), QSize(185, 41));
    panel.FaceColor = Qt::white;
    panel.Caption = QStringLiteral("现金日记账");
    // grab() paints the widget into a pixmap without showing it, so no window is needed here.
    const QImage img = panel.grab().toImage();
    QCOMPARE(img.pixelColor(184, 40), panel.ShadowColor);             // shadow bottom right
    QCOMPARE(img.pixelColor(0, 0), panel.Color_High);                  // raised: light top left
    QCOMPARE(img.pixelColor(182, 20), panel.Color_Low);                // right edge w-2-1
    QCOMPARE(img.pixelColor(90, 38), panel.Color_Low);                 // bottom edge h-2-1
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::white));                 // face
    // The file is saved only so a person can look at it; nothing checks whether the save
    // succeeded.
    img.save(QDir::temp().filePath(QStringLiteral("orb_panel.png")));
    // A lowered border swaps the two bevel colours, so the same two pixels must now read the other
    // way round.
    panel.BorderLine = blLowered;
    const QImage lowered = panel.grab().toImage();
    QCOMPARE(lowered.pixelColor(0, 0), panel.Color_Low);
    QCOMPARE(lowered.pixelColor(182, 20), panel.Color_High);
}

// With no shadow and no border, every corner is face colour and faceRect() covers the whole
// widget.
void tst_OrbPanel::noShadow()
{
    TOrbPanel panel;
    panel.ShadowWidth = 0;
    panel.BorderLine = blNone;
    panel.FaceColor = Qt::white;
    const QImage img = panel.grab().toImage();
    QCOMPARE(img.pixelColor(184, 40), QColor(Qt::white));
    QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(panel.faceRect(), panel.rect());
}

// The layout's margins are zero, yet the child must sit one pixel inside faceRect(). So the panel
// itself must keep its contents margins clear of the shadow and the bevel.
void tst_OrbPanel::childrenOnTheFace()
{
    TOrbPanel panel;
    panel.ShadowWidth = 4;
    auto *child = new QWidget(&panel);
    auto *layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // Showing the panel and waiting for exposure lets the layout run, so the child has its final
    // geometry before it is compared.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Inside the face and its one-pixel bevel, clear of the shadow.
    QCOMPARE(child->geometry(), panel.faceRect().adjusted(1, 1, -1, -1));
}

// The shadow copy is the only red ink: where it lies against the text
// tells the direction of ShadowIndent.
void tst_OrbPanel::labelShadow()
{
    // Both signs of the indent are tried, because the direction of the shadow copy depends on the
    // sign.
    for (int indent : {3, -3}) {
        TOrb3DLabel label;
        label.DrawType = dtShadow;
        label.ShadowIndent = indent;
        // The shadow ink is red, the text is blue and the background is white, so every pixel can
        // be sorted by its colour alone.
        label.DarkColor = QColor(200, 0, 0);
        QPalette pal = label.palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, QColor(0, 0, 200));
        label.setPalette(pal);
        label.setAlignment(Qt::AlignCenter);
        label.setCaption(QStringLiteral("IIII"));
        // The label sizes itself to its caption. The extra 20 pixels leave room around the centred
        // text, so a shadow offset either way still fits.
        QCOMPARE(label.size(), label.sizeHint());
        label.resize(label.width() + 20, label.height() + 20);
        const QImage img = label.grab().toImage();
        // The mean column and row of each ink.
        auto centre = [&img](auto isInk) {
            double sx = 0, sy = 0;
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (isInk(img.pixelColor(x, y))) {
                        sx += x;
                        sy += y;
                        ++n;
                    }
            return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
        };
        // The loose thresholds accept anti-aliased edge pixels. Pixels that blend red and blue
        // fall into neither ink.
        const QPointF red = centre([](QColor c) { return c.red() > 150 && c.blue() < 100; });
        const QPointF blue = centre([](QColor c) { return c.blue() > 150 && c.red() < 100; });
        QVERIFY(red.x() >= 0 && blue.x() >= 0);
        if (indent > 0)
            QVERIFY2(red.x() > blue.x() && red.y() > blue.y(), "shadow down and right");
        else
            QVERIFY2(red.x() < blue.x() && red.y() < blue.y(), "shadow up and left");
    }
}

QTEST_MAIN(tst_OrbPanel)

#include "tst_OrbPanel.moc"
