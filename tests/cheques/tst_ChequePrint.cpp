// A printed cheque read back with pdftotext -bbox: every item where its
// layout puts it, the page offset added, the figures one per box.
#include "cheques/ChequeFigures.h"
#include "cheques/ChequePrint.h"
#include "cheques/ChequeRegister.h"
#include "common/PdfPages.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Orb;

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 1 mm is about 2.835 pt.
constexpr double kPointsPerMm = 72.0 / 25.4;
// The layout positions must be met within half a millimetre.
constexpr double kToleranceMm = 0.5;

struct Word {
    QString text;
    // Converted from pdftotext's points, so it can be compared with layout coordinates in
    // millimetres.
    QRectF mm;   // from the page's top left
};

// Runs pdftotext -bbox with "-" as the output so its HTML comes back as a string, then takes the
// four coordinates and the text of each word element.
QList<Word> PdfWords(const QString &pdf)
{
    const QString html = OrbTest::PdfTool(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // A word at xMin 72 pt becomes 72 / 2.835 = 25.4 mm from the left edge.
        words << Word{m.captured(5), QRectF(topLeft / kPointsPerMm, bottomRight / kPointsPerMm)};
    }
    return words;
}

// Fills every text item and the digit boxes for 107,000.53; the dereference is valid because the
// amounts test shows that ChequeDigitBoxes accepts 10700053.
ChequeFace Face()
{
    ChequeFace f;
    f.texts[kItemDate] = CapitalDate(QDate(2026, 10, 20));
    f.texts[kItemPayee] = QStringLiteral("上海甲乙贸易有限公司");
    f.texts[kItemCapital] = ChequeCapitalAmount(10700053);
    f.texts[kItemPurpose] = QStringLiteral("货款");
    f.texts[kItemPayerAccount] = QStringLiteral("1001234509876543210");
    f.texts[kItemStubDate] = QStringLiteral("2026-10-20");
    f.texts[kItemStubPayee] = QStringLiteral("上海甲乙贸易有限公司");
    f.texts[kItemStubAmount] = QStringLiteral("¥107,000.53");
    f.texts[kItemStubPurpose] = QStringLiteral("付货款");
    f.boxes = *ChequeDigitBoxes(10700053);
    return f;
}

} // namespace

class TestChequePrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test here reads the PDF back through poppler, so without it the whole class is
        // skipped.
        if (!OrbTest::HasPdfTools())
            QSKIP("poppler-utils (pdftotext) is not installed");
    }

    void itemsLandOnTheirLayoutPositions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::newRow("transfer") << kTransferCheque << 0.0 << 0.0;
        QTest::newRow("cash") << kCashCheque << 0.0 << 0.0;
        // Shifts the page 3.5 mm right and 2 mm up, and every expected position below adds the
        // same offsets.
        QTest::newRow("transfer, page offset") << kTransferCheque << 3.5 << -2.0;
    }
    void itemsLandOnTheirLayoutPositions()
    {
        QFETCH(QString, type);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        ChequeLayout layout = BuiltInChequeLayout(type);
        layout.offsetX = offsetX;
        layout.offsetY = offsetY;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cheque.pdf"));
        const ChequeFace face = Face();
        // False gives the plain print; calibrationDrawsTheBoxes shows that true adds the box
        // outlines.
        QVERIFY(WriteChequePdf(pdf, layout, face, false));
        const QList<Word> words = PdfWords(pdf);
        QVERIFY(!words.isEmpty());

        for (const ChequeLayoutItem &item : layout.items) {
            // The boxes item has no text of its own; its figures are checked one box at a time
            // below.
            if (item.name == kItemBoxes)
                continue;
            const QString text = face.texts.value(item.name);
            // The text's first word: its top left is the item's.
            const Word *found = nullptr;
            for (const Word &w : words)
                if (!w.text.isEmpty() && text.startsWith(w.text)
                    && std::abs(w.mm.left() - (item.x + offsetX)) < 5
                    && std::abs(w.mm.top() - (item.y + offsetY)) < 5)
                    found = &w;
            QVERIFY2(found, qPrintable(item.name));
            QVERIFY2(std::abs(found->mm.left() - (item.x + offsetX)) <= kToleranceMm,
                     qPrintable(QStringLiteral("%1 x %2").arg(item.name).arg(found->mm.left())));
            QVERIFY2(std::abs(found->mm.top() - (item.y + offsetY)) <= kToleranceMm,
                     qPrintable(QStringLiteral("%1 y %2").arg(item.name).arg(found->mm.top())));
        }

        // Each figure centred in its box: ¥ left of the highest digit.
        const ChequeLayoutItem *boxes = layout.item(kItemBoxes);
        // With eleven boxes, box i is centred at x + (i + 0.5) × width / 11; for a 44 mm item, box
        // 0 is centred 2 mm in.
        const double cell = boxes->width / kChequeDigitBoxes;
        for (int i = 0; i < kChequeDigitBoxes; ++i) {
            // Empty boxes print nothing, so only ¥ and the digits are looked for.
            const QString figure = face.boxes.value(i);
            if (figure.isEmpty())
                continue;
            const double centre = boxes->x + offsetX + (i + 0.5) * cell;
            const double top = boxes->y + offsetY;
            bool seen = false;
            for (const Word &w : words)
                seen = seen
                       || (w.text == figure
                           && std::abs(w.mm.center().x() - centre) <= kToleranceMm
                           && std::abs(w.mm.top() - top) <= kToleranceMm);
            QVERIFY2(seen, qPrintable(QStringLiteral("box %1 (%2)").arg(i).arg(figure)));
        }
    }

    // The scanned cheque lies under the preview only, never on the print.
    void backgroundShowsInThePreviewOnly()
    {
        QTemporaryDir dir;
        QImage scan(230, 80, QImage::Format_RGB32);
        scan.fill(Qt::red);
        ChequeLayout layout = BuiltInChequeLayout(kTransferCheque);
        layout.background = dir.filePath(QStringLiteral("scan.png"));
        QVERIFY(scan.save(layout.background));
        const QImage preview = ChequePreviewImage(layout, Face(), 2, false);
        // The preview at scale 2 is expected at twice the scan's 230 × 80 size; the red pixel near
        // the corner shows the scan drawn beneath.
        QCOMPARE(preview.size(), QSize(460, 160));
        QCOMPARE(preview.pixelColor(2, 2), QColor(Qt::red));
        const QString pdf = dir.filePath(QStringLiteral("cheque.pdf"));
        QVERIFY(WriteChequePdf(pdf, layout, Face(), false));
        const QImage printed = OrbTest::PdfPageImage(pdf, 1, 50);
        QVERIFY(!printed.isNull());
        // White at the same spot on the rendered PDF shows the scan left out of the print.
        QCOMPARE(printed.pixelColor(2, 2), QColor(Qt::white));
    }

    // The calibration print draws the boxes: more ink than the plain print.
    void calibrationDrawsTheBoxes()
    {
        const ChequeLayout layout = BuiltInChequeLayout(kTransferCheque);
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
        const QString boxes = dir.filePath(QStringLiteral("boxes.pdf"));
        QVERIFY(WriteChequePdf(plain, layout, Face(), false));
        QVERIFY(WriteChequePdf(boxes, layout, Face(), true));
        QCOMPARE(OrbTest::PdfPageCount(boxes), 1);
        // The page with boxes must carry at least 20% more ink than the plain one.
        QVERIFY(OrbTest::InkShare(OrbTest::PdfPageImage(boxes, 1, 100))
                > OrbTest::InkShare(OrbTest::PdfPageImage(plain, 1, 100)) * 1.2);
        // Equal text shows that the calibration print adds only lines, not words or moved items.
        QCOMPARE(OrbTest::PdfText(plain).simplified(), OrbTest::PdfText(boxes).simplified());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestChequePrint test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ChequePrint.moc"
