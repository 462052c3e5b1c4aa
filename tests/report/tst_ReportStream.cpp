/*
 * Tests the binary report stream: the exact bytes a new template saves, save-load-save round trips
 * in memory and through a file that must give identical bytes, loading of the older 0xAA55 and
 * 0xAA56 layouts, and refusal of damaged input. The helpers in the anonymous namespace write old
 * streams field by field with Bytes, so the reader is checked against bytes the writer did not
 * produce. Refusal cases also check that the target report ends with no lines, even when it held a
 * table before the load. Streams are little-endian, and each string is an int32 length followed by
 * GBK bytes.
 */
#include "ReportFixtures.h"

#include "report/ReportStream.h"

#include "data/Gbk.h"
#include "data/TestSupport.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

using namespace Orb;

namespace {

// Writes the fields of an old stream by hand, independent of the writer.
struct Bytes {
    // Holds the stream being built; each writer appends to it and returns *this, so fields chain
    // in stream order.
    QByteArray b;
    // Appends v as four little-endian bytes, the width and order of every int32 field in the
    // stream.
    Bytes &i32(qint32 v)
    {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
        return *this;
    }
    Bytes &u8(quint8 v)
    {
        b.append(char(v));
        return *this;
    }
    // Writes the GBK byte count, not the character count, then those bytes; an empty string is
    // just a zero count. Two Chinese characters, for example, give a length of 4.
    Bytes &str(const QString &s)
    {
        const QByteArray g = ToGbk(s);
        i32(qint32(g.size()));
        b.append(g);
        return *this;
    }
};

// Writes one cell in the old layout: int32 fields including left, four borders each as a byte flag
// plus an int32, colours, the text, the display format only when withFormat is set, the font, a
// 32-byte face name, then the owner pair and the slave pairs. No picture byte is written. An
// ownerLine and ownerCell of -1 mark a cell with no owner.
void OldCell(Bytes &s, const QString &text, int left, qint32 ownerLine, qint32 ownerCell,
             const QList<QPair<int, int>> &slaves, bool withFormat)
{
    s.i32(5).i32(0).i32(left).i32(100);
    for (int i = 0; i < 8; ++i)
        s.i32(0);
    s.i32(0).i32(0).i32(0);
    for (int i = 0; i < 4; ++i)
        s.u8(1).i32(1);
    s.i32(0).i32(0).i32(0xFFFFFF).i32(0).i32(1);
    s.str(text);
    if (withFormat)   // 0xAA56 adds the display format; neither has pictures
        s.str(QStringLiteral("大写金额"));
    // Font: five int32 fields, starting with height -16 and ending with weight 400, then eight
    // single bytes whose fourth is the byte the header test reads as the character set.
    s.i32(-16).i32(0).i32(0).i32(0).i32(400);
    s.u8(0).u8(0).u8(0).u8(134).u8(0).u8(0).u8(0).u8(0);
    QByteArray face = ToGbk(QStringLiteral("宋体"));
    // The face field is fixed at 32 bytes, so the GBK name is zero-padded; resize would cut a name
    // longer than 32 bytes.
    face.resize(32, '\0');
    s.b.append(face);
    s.i32(ownerLine).i32(ownerCell).i32(qint32(slaves.size()));
    for (const auto &p : slaves)
        s.i32(p.first).i32(p.second);
}

QByteArray OldStream(quint8 version = 0x55)
{
    const bool f = version >= 0x56;
    Bytes s;
    s.b.append(char(version)).append(char(0xAA));
    // Header int32 fields; the fourth, 72, is what the loader exposes as leftMargin.
    s.i32(100).i32(758).i32(1037).i32(72).i32(70).i32(36).i32(52);
    s.i32(20).i32(20).i32(10).i32(15).u8(1).i32(2000).i32(1);
    // Line count 2, then the cell count of each line: 2 and 1.
    s.i32(2).i32(2).i32(1);
    s.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    OldCell(s, QStringLiteral("收款单位"), 72, -1, -1, {{1, 0}}, f);
    OldCell(s, QStringLiteral("金额"), 172, -1, -1, {}, f);
    s.i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    OldCell(s, QString(), 72, 0, 0, {}, f);
    // Five trailing int32; the loader reads the first two as paperSize 9 and orientation 2.
    s.i32(9).i32(2).i32(0).i32(0).i32(0);
    return s.b;
}

// Reads a little-endian int32 at any byte offset, whether aligned or not.
qint32 I32At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

} // namespace

class TestReportStream : public QObject {
    Q_OBJECT
private slots:
    // Pins the current layout byte by byte for a 1x1 table, so any change to the writer's field
    // order or widths fails here.
    void headerBytesOfANewTemplate()
    {
        TReportDocument doc;
        doc.NewTable(1, 1);
        const QByteArray b = SaveReportStream(doc);
        QCOMPARE(quint8(b[0]), quint8(0x57));
        QCOMPARE(quint8(b[1]), quint8(0xAA));
        // Eleven header int32 fields start at offset 2, right after the two version bytes, and end
        // at 46.
        const QList<qint32> expected{100, 758, 1037, 77, 77, 38, 58, 20, 20, 10, 15};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(I32At(b, 2 + 4 * i), expected[i]);
        QCOMPARE(quint8(b[46]), quint8(1));
        QCOMPARE(I32At(b, 47), 2000);
        QCOMPARE(I32At(b, 51), 1);
        QCOMPARE(I32At(b, 55), 1);   // lines
        QCOMPARE(I32At(b, 59), 1);   // cells of line 0
        // Line body (8 int32), cell up to the text: 4+8+3 int32, 4 borders, 5 int32.
        const int text = 63 + 32 + 15 * 4 + 4 * 5 + 5 * 4;
        QCOMPARE(I32At(b, text), 0);                 // empty text
        QCOMPARE(I32At(b, text + 4), 0);             // empty format
        QCOMPARE(quint8(b[text + 8]), quint8(0));    // no picture
        // The text length, the format length and the picture byte take 9 bytes, so the font begins
        // at 204.
        const int font = text + 9;
        QCOMPARE(I32At(b, font), -16);
        QCOMPARE(quint8(b[font + 23]), quint8(1));   // character set
        QCOMPARE(b.mid(font + 28, 4), ToGbk(QStringLiteral("宋体")));
        // The face field is 4 GBK bytes for 宋体 followed by 28 zeros, 32 in all.
        QCOMPARE(b.mid(font + 32, 28), QByteArray(28, '\0'));
        QCOMPARE(I32At(b, font + 60), -1);           // no owner
        QCOMPARE(I32At(b, font + 64), -1);
        QCOMPARE(I32At(b, font + 68), 0);            // no slaves
        // The font and the owner and slave fields take 72 bytes; five trailing int32 follow, and
        // nothing after them.
        QCOMPARE(b.size(), font + 72 + 5 * 4);
    }

    // Save, load and save again must give the same bytes, so every field of the rich fixture
    // survives a load. The checks after that look at merges, fonts, diagonals, borders, formats, a
    // picture and header values in the loaded report.
    void richTemplateRoundTrip()
    {
        TReportDocument doc;
        Test::FillRichTemplate(doc);
        const QByteArray first = SaveReportStream(doc);
        QVERIFY(first.contains(ToGbk(QStringLiteral("单位名称：银行存款"))));

        TReportDocument back;
        QCOMPARE(LoadReportStream(back, first), StreamResult::Ok);
        QCOMPARE(SaveReportStream(back), first);

        // Merge links are rebuilt as pointers in both directions: from the owner to its slaves in
        // order, and from each slave back to its owner.
        TReportCell *owner = back.cellAt(0, 0);
        QCOMPARE(owner->slaves, (QList<TReportCell *>{back.cellAt(1, 0), back.cellAt(2, 0)}));
        QCOMPARE(back.cellAt(1, 0)->owner, owner);
        QCOMPARE(back.cellAt(2, 0)->text, QString());
        QCOMPARE(owner->text, QStringLiteral("合并单元格\r\n第二行"));
        const TReportCell *c = back.cellAt(0, 1);
        QCOMPARE(c->font.face(), QStringLiteral("黑体"));
        QCOMPARE(c->font.weight, 700);
        QCOMPARE(c->diagonals, kDiagTopLeftToBottomRight | kDiagTopRightToBottomMiddle);
        QCOMPARE(c->rightBorder, (CellBorder{0, 3}));
        QCOMPARE(back.cellAt(1, 2)->displayFormat, QStringLiteral("#,##0.00"));
        const QImage picture = back.cellAt(3, 1)->image();
        QCOMPARE(picture.size(), QSize(13, 7));
        QCOMPARE(picture.pixelColor(3, 2), QColor(Qt::green));
        QCOMPARE(picture.pixelColor(0, 0), QColor(200, 30, 40));
        QCOMPARE(back.header.paperSize, 256);
        QCOMPARE(back.header.paperWidth, 2410);
        QCOMPARE(back.header.repeatFromLine, 2);
        QCOMPARE(back.lines[3]->userHeight, 50);
    }

    // Same round trip through SaveReportFile and LoadReportFile; the second file must match the
    // first byte for byte.
    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("BX260101120000"));
        TReportDocument doc;
        Test::FillRichTemplate(doc);
        QVERIFY(SaveReportFile(doc, name));
        TReportDocument back;
        QCOMPARE(LoadReportFile(back, name), StreamResult::Ok);
        QVERIFY(SaveReportFile(back, name + "b"));
        QFile a(name), b(name + "b");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    // A 0xAA55 stream loads, and saving writes the current 0x57 version. Loading that and saving
    // again must reproduce it, so upgraded content stays stable.
    void oldVersionLoadsAndSavesAsCurrent()
    {
        TReportDocument doc;
        QCOMPARE(LoadReportStream(doc, OldStream()), StreamResult::Ok);
        QCOMPARE(doc.lines.size(), 2);
        QCOMPARE(doc.cellAt(0, 0)->text, QStringLiteral("收款单位"));
        // 0xAA55 cells carry no display format, so the format loads empty.
        QCOMPARE(doc.cellAt(0, 1)->displayFormat, QString());
        QVERIFY(!doc.cellAt(0, 0)->hasPicture());
        QCOMPARE(doc.cellAt(1, 0)->owner, doc.cellAt(0, 0));
        QCOMPARE(doc.header.leftMargin, 72);
        QCOMPARE(doc.header.paperSize, 9);
        QCOMPARE(doc.header.orientation, 2);
        const QByteArray saved = SaveReportStream(doc);
        QCOMPARE(quint8(saved[0]), quint8(0x57));
        QCOMPARE(quint8(saved[1]), quint8(0xAA));
        TReportDocument again;
        QCOMPARE(LoadReportStream(again, saved), StreamResult::Ok);
        QCOMPARE(SaveReportStream(again), saved);
    }

    void version56HasFormats()
    {
        TReportDocument doc;
        QCOMPARE(LoadReportStream(doc, OldStream(0x56)), StreamResult::Ok);
        QCOMPARE(doc.cellAt(0, 1)->text, QStringLiteral("金额"));
        QCOMPARE(doc.cellAt(0, 1)->displayFormat, QStringLiteral("大写金额"));
        QCOMPARE(doc.cellAt(1, 0)->owner, doc.cellAt(0, 0));
        // The same bytes read as 0xAA55 do not line up: refused, not misread.
        QByteArray as55 = OldStream(0x56);
        as55[0] = char(0x55);
        // doc still holds the report loaded above, so its empty lines show that a failed load
        // clears what was there.
        QCOMPARE(LoadReportStream(doc, as55), StreamResult::Damaged);
        QVERIFY(doc.lines.isEmpty());
    }

    // The third argument is where the stream starts in the buffer: 6 skips the six bytes of
    // "prefix", and saving gives back exactly the bytes after it.
    void streamAtAnOffset()
    {
        TReportDocument doc;
        Test::FillRichTemplate(doc);
        const QByteArray bytes = QByteArray("prefix") + SaveReportStream(doc);
        TReportDocument back;
        QCOMPARE(LoadReportStream(back, bytes, 6), StreamResult::Ok);
        QCOMPARE(SaveReportStream(back), bytes.mid(6));
    }

    void otherVersionRefused()
    {
        TReportDocument doc;
        Test::FillRichTemplate(doc);
        QByteArray bytes = SaveReportStream(doc);
        bytes[0] = char(0x58);
        TReportDocument back;
        // A 2x2 table is built first, so the test can see that a refused version still clears the
        // report.
        back.NewTable(2, 2);
        QCOMPARE(LoadReportStream(back, bytes), StreamResult::BadVersion);
        QVERIFY(back.lines.isEmpty());
        // An empty buffer has no version byte and is reported as BadVersion, not Damaged.
        QCOMPARE(LoadReportStream(back, QByteArray()), StreamResult::BadVersion);
    }

    // Every truncation is refused and leaves the report empty.
    void truncationsRefused()
    {
        TReportDocument doc;
        Test::FillRichTemplate(doc);
        const QByteArray bytes = SaveReportStream(doc);
        // Cuts at every length from 0 to one byte short of the full stream, so both field
        // boundaries and bytes inside a field are tried.
        for (int n = 0; n < bytes.size(); ++n) {
            TReportDocument back;
            back.NewTable(1, 1);
            const QByteArray cut = bytes.left(n);   // a copy: exact size for ASan
            QVERIFY2(LoadReportStream(back, cut) != StreamResult::Ok,
                     qPrintable(QString::number(n)));
            QVERIFY(back.lines.isEmpty());
        }
    }

    // Random damage never crashes; what loads is a consistent report.
    void randomFlips()
    {
        TReportDocument doc;
        Test::FillRichTemplate(doc);
        const QByteArray bytes = SaveReportStream(doc);
        // A fixed seed makes the 3000 rounds reproducible, so a failing round can be run again.
        QRandomGenerator random(20260101);
        int refused = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = bytes;
            // Each round flips one to four single bits, each at a random byte.
            const int flips = 1 + random.bounded(4);
            for (int f = 0; f < flips; ++f) {
                const int at = random.bounded(int(damaged.size()));
                damaged[at] = char(damaged[at] ^ (1 << random.bounded(8)));
            }
            TReportDocument back;
            if (LoadReportStream(back, damaged) != StreamResult::Ok) {
                QVERIFY(back.lines.isEmpty());
                ++refused;
                continue;
            }
            // A damaged stream that still loads must give a report that the writer can save and
            // the loader accepts again.
            TReportDocument again;
            QCOMPARE(LoadReportStream(again, SaveReportStream(back)), StreamResult::Ok);
        }
        // At least one round must be refused, so a loader that accepts every input fails.
        QVERIFY(refused > 0);
    }

    // 40 KB that declare 10,000 lines of 1,000 cells: refused before a line
    // is built, as the cells could never fit in the bytes that follow.
    void declaredCountsBeyondTheBytesRefused()
    {
        // Writes only the 55-byte header, a line count of 10,000 and 10,000 cell counts of 1,000,
        // with no line or cell bodies after them.
        Bytes s;
        s.b.append(char(0x57)).append(char(0xAA));
        s.i32(100).i32(758).i32(1037).i32(72).i32(70).i32(36).i32(52);
        s.i32(20).i32(20).i32(10).i32(15).u8(1).i32(2000).i32(1);
        s.i32(10000);
        for (int i = 0; i < 10000; ++i)
            s.i32(1000);
        TReportDocument doc;
        QCOMPARE(LoadReportStream(doc, s.b), StreamResult::Damaged);
        QVERIFY(doc.lines.isEmpty());
    }

    // One cell owning the 1,999 cells below it loads, and a slave listed
    // twice is refused.
    void oneMergeOverTwoThousandLines()
    {
        // Builds a 0xAA55 stream of 2000 one-cell lines in which cell 0,0 lists every cell below
        // it as a slave; twice repeats the last pair, 1999,0.
        const auto stream = [](bool twice) {
            const int n = 2000;
            Bytes s;
            s.b.append(char(0x55)).append(char(0xAA));
            s.i32(100).i32(758).i32(1037).i32(72).i32(70).i32(36).i32(52);
            s.i32(20).i32(20).i32(10).i32(15).u8(1).i32(2000).i32(1);
            s.i32(n);
            for (int i = 0; i < n; ++i)
                s.i32(1);
            QList<QPair<int, int>> slaves;
            for (int i = 1; i < n; ++i)
                slaves.append({i, 0});
            if (twice)
                slaves.append({n - 1, 0});
            // Each line body starts with its index; every cell except the first names 0,0 as its
            // owner.
            for (int i = 0; i < n; ++i) {
                s.i32(i).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
                if (i == 0)
                    OldCell(s, QStringLiteral("合并"), 72, -1, -1, slaves, false);
                else
                    OldCell(s, QString(), 72, 0, 0, {}, false);
            }
            s.i32(9).i32(2).i32(0).i32(0).i32(0);
            return s.b;
        };
        TReportDocument doc;
        QCOMPARE(LoadReportStream(doc, stream(false)), StreamResult::Ok);
        QCOMPARE(doc.lines.size(), 2000);
        QCOMPARE(doc.cellAt(0, 0)->slaves.size(), 1999);
        // The same doc is reused, so its empty lines also show that the 2000-line report from the
        // first load is cleared.
        QCOMPARE(LoadReportStream(doc, stream(true)), StreamResult::Damaged);
        QVERIFY(doc.lines.isEmpty());
    }

    void badReferencesRefused()
    {
        TReportDocument doc;
        QByteArray bytes = OldStream();
        // The slave's owner pair (line 0, cell 0) pointed at line 5 instead.
        const int at = bytes.lastIndexOf(QByteArray::fromHex("00000000000000000000000009000000"));
        QVERIFY(at > 0);
        bytes[at] = 5;
        QCOMPARE(LoadReportStream(doc, bytes), StreamResult::Damaged);
        QVERIFY(doc.lines.isEmpty());
    }
};

QTEST_MAIN(TestReportStream)
#include "tst_ReportStream.moc"
