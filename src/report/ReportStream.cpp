/*
 * Reads and writes the binary stream of a report template: little-endian integers, GBK texts with
 * a length in front, optional BMP file images, and links between cells stored as (line, position)
 * pairs. Writer always writes the newest version. Reader checks every read against the bytes left
 * and carries a single ok flag through a whole part. ReadBody compares the declared line and cell
 * counts with the bytes left before it creates anything. It reads each cell while collecting its
 * links, and ResolveReferences then turns the links into pointers and checks them.
 * LoadReportStream leaves the document empty on any failure and lays it out on success.
 */
#include "report/ReportStream.h"

#include "report/ReportDocument.h"

#include "data/Gbk.h"
#include "data/ReplacingFile.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <cstring>

namespace Orb {

namespace {

// Upper bounds of a plausible template; anything beyond marks a damaged stream.
constexpr qint32 kMaxLines = 10000;
// These limits are checked by Reader::ranged. A value outside them fails the whole load as a
// damaged stream.
constexpr qint32 kMaxCellsPerLine = 1000;
constexpr qint32 kMaxGeometry = 100000;
constexpr qint32 kMaxBorder = 1000;
constexpr qint32 kMaxSlaves = kMaxLines * 10;

// The fewest bytes a line and a cell of each version take (empty texts, no
// picture): the counts a stream declares must fit in what it holds, so no
// allocation outgrows the file.
constexpr qint64 kLineBytes = 8 * 4;
// The five trailing integers: paper size, orientation, paper length, paper width and
// repeatFromLine.
constexpr qint64 kTrailerBytes = 5 * 4;
constexpr qint64 CellBytes(quint16 version)
{
    // geometry 4 + rectangles 8 + heights 3 + borders 4 × (1 + 4) + colours 5
    // + text length + font 60 + owner 2 + slave count
    const qint64 common = (4 + 8 + 3 + 5 + 1 + 2 + 1) * 4 + 4 * 5 + 60;
    // Version 56 adds the length of the display format, and version 57 adds the picture flag byte.
    // Worked out, the smallest cell is 176 bytes, then 180 and 181.
    return common + (version >= kStreamVersion56 ? 4 : 0) + (version >= kStreamVersion57 ? 1 : 0);
}

class Writer {
public:
    QByteArray bytes;

    // Every value goes out little-endian, in the same order in which ReadBody and ReadCell take it
    // back.
    void u8(quint8 v) { bytes.append(char(v)); }
    void i32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void rect(const WinRect &r)
    {
        i32(r.left);
        i32(r.top);
        i32(r.right);
        i32(r.bottom);
    }
    void string(const QString &text)
    {
        // Truncating to kMaxCellTextBytes keeps every written length within the range that
        // Reader::string accepts.
        const QByteArray gbk = GbkTruncate(ToGbk(text), kMaxCellTextBytes);
        i32(qint32(gbk.size()));
        bytes.append(gbk);
    }
};

// Every read checks the remaining length first; a failed read sets ok = false
// and returns zeros, so the caller only has to test ok at the end of a part.
class Reader {
public:
    // The reader holds a reference to the bytes, so the array must outlive it. An offset outside
    // the array fails every read from the start.
    Reader(const QByteArray &data, qsizetype offset) : m_data(data), m_pos(offset)
    {
        ok = offset >= 0 && offset <= data.size();
    }
    bool ok;

    qsizetype remaining() const { return ok ? m_data.size() - m_pos : 0; }
    bool take(void *out, qsizetype n)
    {
        if (!ok || n < 0 || n > remaining()) {
            ok = false;
            // The output is zero-filled on failure, so u16 and i32 return 0 instead of the
            // contents of their uninitialised buffers.
            std::memset(out, 0, size_t(qMax<qsizetype>(n, 0)));
            return false;
        }
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return true;
    }
    QByteArray bytes(qsizetype n)
    {
        if (!ok || n < 0 || n > remaining()) {
            ok = false;
            return {};
        }
        QByteArray out = m_data.mid(m_pos, n);
        m_pos += n;
        return out;
    }
    QByteArray peek(qsizetype n) const
    {
        // Peeking neither moves the position nor clears ok. It returns empty bytes when too few
        // are left.
        return (ok && n <= remaining()) ? m_data.mid(m_pos, n) : QByteArray();
    }
    quint8 u8()
    {
        quint8 v = 0;
        take(&v, 1);
        return v;
    }
    quint16 u16()
    {
        char b[2];
        take(b, 2);
        return qFromLittleEndian<quint16>(b);
    }
    qint32 i32()
    {
        char b[4];
        take(b, 4);
        return qFromLittleEndian<qint32>(b);
    }
    // A value that must lie in [low, high].
    qint32 ranged(qint32 low, qint32 high)
    {
        // The value is still returned when it is out of range. Only ok records the failure, as
        // with any other read.
        const qint32 v = i32();
        if (v < low || v > high)
            ok = false;
        return v;
    }
    WinRect rect()
    {
        WinRect r;
        r.left = i32();
        r.top = i32();
        r.right = i32();
        r.bottom = i32();
        return r;
    }
    QString string()
    {
        const qint32 n = ranged(0, kMaxCellTextBytes);
        // A length outside 0..kMaxCellTextBytes fails the read, and bytes() then returns empty, so
        // the text comes back empty.
        return FromGbk(bytes(n));
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos;
};

void WriteFont(Writer &w, const LogFont &f)
{
    w.i32(f.height);
    w.i32(f.width);
    w.i32(f.escapement);
    w.i32(f.orientation);
    w.i32(f.weight);
    for (quint8 b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                     f.clipPrecision, f.quality, f.pitchAndFamily})
        w.u8(b);
    // The face name is written at its full fixed size, padding included, so ReadFont can take
    // exactly kFaceNameSize bytes back.
    w.bytes.append(f.faceName.data(), kFaceNameSize);
}

LogFont ReadFont(Reader &r)
{
    LogFont f;
    f.height = r.i32();
    f.width = r.i32();
    f.escapement = r.i32();
    f.orientation = r.i32();
    f.weight = r.i32();
    f.italic = r.u8();
    f.underline = r.u8();
    f.strikeOut = r.u8();
    f.charSet = r.u8();
    f.outPrecision = r.u8();
    f.clipPrecision = r.u8();
    f.quality = r.u8();
    f.pitchAndFamily = r.u8();
    r.take(f.faceName.data(), kFaceNameSize);
    return f;
}

void WriteBorder(Writer &w, const CellBorder &b)
{
    w.u8(b.on);
    w.i32(b.width);
}

CellBorder ReadBorder(Reader &r)
{
    CellBorder b;
    b.on = r.u8();
    b.width = r.ranged(0, kMaxBorder);
    return b;
}

void WriteRef(Writer &w, const TReportDocument &doc, const TReportCell *cell)
{
    const auto [line, position] = doc.positionOf(cell);
    // The reader treats (-1, -1) as a cell with no owner.
    w.i32(line);
    w.i32(position);
}

// A complete BMP file image: the file header's size field gives its length.
QByteArray ReadBitmap(Reader &r)
{
    // The 14-byte file header is peeked, not taken: the length field at offset 2 gives the size of
    // the whole image, header included.
    const QByteArray head = r.peek(14);
    if (head.size() < 14 || head[0] != 'B' || head[1] != 'M') {
        r.ok = false;
        return {};
    }
    const quint32 size = qFromLittleEndian<quint32>(head.constData() + 2);
    // 26 bytes is the file header plus the smallest info header. A size beyond what is left would
    // run past the stream.
    if (size < 14 + 12 || size > quint32(r.remaining())) {
        r.ok = false;
        return {};
    }
    QByteArray bmp = r.bytes(qsizetype(size));
    QImage probe;
    // An image that does not decode as a BMP marks the stream damaged, even though its bytes have
    // been consumed.
    if (!probe.loadFromData(bmp, "BMP"))
        r.ok = false;
    return bmp;
}

QByteArray BitmapFileImage(const TReportCell &cell)
{
    QByteArray bmp = cell.picture;
    // A picture that is not a BMP file image is not written, and the cell goes out with its flag
    // at 0.
    if (bmp.size() < 14 + 12 || !bmp.startsWith("BM"))
        return {};
    // The length field must be what a reader will trust.
    qToLittleEndian(quint32(bmp.size()), bmp.data() + 2);
    return bmp;
}

void WriteCell(Writer &w, const TReportDocument &doc, const TReportCell &c)
{
    w.i32(c.textMargin);
    w.i32(c.index);
    w.i32(c.left);
    w.i32(c.width);
    w.rect(c.cellRect);
    w.rect(c.textRect);
    w.i32(c.minHeight);
    w.i32(c.textHeight);
    w.i32(c.mergedTextHeight);
    WriteBorder(w, c.leftBorder);
    WriteBorder(w, c.topBorder);
    WriteBorder(w, c.rightBorder);
    WriteBorder(w, c.bottomBorder);
    w.i32(c.diagonals);
    w.i32(c.textColor);
    w.i32(c.backColor);
    w.i32(c.hAlign);
    w.i32(c.vAlign);
    w.string(c.text);
    w.string(c.displayFormat);
    const QByteArray bmp = BitmapFileImage(c);
    // The flag byte comes first, so a reader of version 57 knows whether a bitmap follows.
    w.u8(bmp.isEmpty() ? 0 : 1);
    w.bytes.append(bmp);
    WriteFont(w, c.font);
    WriteRef(w, doc, c.owner);
    w.i32(qint32(c.slaves.size()));
    for (const TReportCell *slave : c.slaves)
        WriteRef(w, doc, slave);
}

struct PendingRefs {
    TReportCell *cell;
    QPair<qint32, qint32> owner;
    QList<QPair<qint32, qint32>> slaves;
};

void ReadCell(Reader &r, quint16 version, qint64 cells, TReportCell &c, PendingRefs &refs)
{
    // Links are only collected here. The cells they name may lie on lines not read yet, so
    // ResolveReferences turns them into pointers once every cell exists.
    c.textMargin = r.ranged(0, kMaxGeometry);
    c.index = r.i32();
    c.left = r.ranged(-kMaxGeometry, kMaxGeometry);
    c.width = r.ranged(0, kMaxGeometry);
    c.cellRect = r.rect();
    c.textRect = r.rect();
    c.minHeight = r.ranged(0, kMaxGeometry);
    c.textHeight = r.i32();
    c.mergedTextHeight = r.i32();
    c.leftBorder = ReadBorder(r);
    c.topBorder = ReadBorder(r);
    c.rightBorder = ReadBorder(r);
    c.bottomBorder = ReadBorder(r);
    c.diagonals = r.i32();
    c.textColor = r.i32();
    c.backColor = r.i32();
    c.hAlign = r.i32();
    c.vAlign = r.i32();
    c.text = r.string();
    if (version >= kStreamVersion56)
        c.displayFormat = r.string();
    if (version >= kStreamVersion57 && r.u8() != 0)
        c.picture = ReadBitmap(r);
    c.font = ReadFont(r);
    refs.owner.first = r.i32();
    refs.owner.second = r.i32();
    // A cell covers at most every other cell.
    const qint32 count = r.ranged(0, qint32(qMin<qint64>(kMaxSlaves, cells)));
    // Each link takes 8 bytes. A count that cannot fit in what is left fails before any memory is
    // reserved for it.
    if (!r.ok || qint64(count) * 8 > r.remaining()) {
        r.ok = false;
        return;
    }
    for (qint32 i = 0; i < count; ++i) {
        const qint32 line = r.i32();
        const qint32 position = r.i32();
        refs.slaves.append({line, position});
    }
}

// Owners lie above their slaves, each link is known from both ends, and an
// owner is never itself a slave: anything else is a damaged stream. Sets keep
// the checks linear in the number of links.
bool ResolveReferences(TReportDocument &doc, const QList<PendingRefs> &pending)
{
    QHash<const TReportCell *, QSet<const TReportCell *>> slavesOf;
    for (const PendingRefs &p : pending) {
        // Any owner pair other than (-1, -1) must name an existing cell.
        if (p.owner != qMakePair(-1, -1)) {
            p.cell->owner = doc.cellAt(p.owner.first, p.owner.second);
            if (!p.cell->owner)
                return false;
        }
        QSet<const TReportCell *> &mine = slavesOf[p.cell];
        for (const auto &ref : p.slaves) {
            TReportCell *slave = doc.cellAt(ref.first, ref.second);
            // An unknown slave, or the same slave listed twice by one owner, fails the load.
            if (!slave || mine.contains(slave))
                return false;
            mine.insert(slave);
            p.cell->slaves.append(slave);
        }
    }
    for (const PendingRefs &p : pending) {
        const TReportCell *cell = p.cell;
        if (cell->owner) {
            if (cell->owner->owner || cell->isOwner()
                || !slavesOf.value(cell->owner).contains(cell)
                || cell->owner->line()->index >= cell->line()->index)
                return false;
        }
        for (const TReportCell *slave : cell->slaves) {
            if (slave->owner != cell)
                return false;
        }
    }
    return true;
}

bool ReadHeader(Reader &r, ReportHeader &h)
{
    // The stored zoom is read and dropped, and SaveReportStream always writes 100.
    r.i32();   // zoom: always shown at 100
    h.zoom = 100;
    h.pageWidth = r.ranged(0, kMaxGeometry);
    h.pageHeight = r.ranged(0, kMaxGeometry);
    h.leftMargin = r.ranged(0, kMaxGeometry);
    h.topMargin = r.ranged(0, kMaxGeometry);
    h.rightMargin = r.ranged(0, kMaxGeometry);
    h.bottomMargin = r.ranged(0, kMaxGeometry);
    h.leftMarginMm = r.ranged(0, kMaxGeometry);
    h.topMarginMm = r.ranged(0, kMaxGeometry);
    h.rightMarginMm = r.ranged(0, kMaxGeometry);
    h.bottomMarginMm = r.ranged(0, kMaxGeometry);
    h.reservedFlag = r.u8();
    h.reserved1 = r.i32();
    h.reserved2 = r.i32();
    return r.ok;
}

bool ReadBody(Reader &r, quint16 version, TReportDocument &doc)
{
    if (!ReadHeader(r, doc.header))
        return false;
    const qint32 lineCount = r.ranged(0, kMaxLines);
    // Every line declares its cell count in 4 bytes, so lineCount counts cannot need more than
    // what is left.
    if (!r.ok || qint64(lineCount) * 4 > r.remaining())
        return false;
    QList<qint32> cellCounts;
    qint64 cells = 0;
    for (qint32 i = 0; i < lineCount; ++i) {
        cellCounts.append(r.ranged(0, kMaxCellsPerLine));
        cells += cellCounts.last();
    }
    // The smallest size of the declared lines and cells is checked before any is created. At
    // version 57, 2 lines of 3 cells need at least 2 × 32 + 6 × 181 + 20 = 1170 bytes.
    if (!r.ok
        || lineCount * kLineBytes + cells * CellBytes(version) + kTrailerBytes > r.remaining())
        return false;
    // All lines and cells exist before any is read, so that cellAt can resolve links to later
    // lines.
    for (qint32 i = 0; i < lineCount; ++i) {
        TReportLine *line = doc.appendLine();
        line->index = i;
        for (qint32 c = 0; c < cellCounts[i]; ++c)
            line->addCell();
    }
    QList<PendingRefs> pending;
    for (TReportLine *line : doc.lines) {
        // The stored index is read and dropped, because indexes come from the position of each
        // line, set just above.
        r.i32();   // index: renumbered by the layout
        line->textHeight = r.i32();
        line->userHeight = r.ranged(0, kMaxGeometry);
        line->top = r.i32();
        line->lineRect = r.rect();
        for (TReportCell *cell : line->cells) {
            PendingRefs refs{cell, {}, {}};
            ReadCell(r, version, cells, *cell, refs);
            if (!r.ok)
                return false;
            pending.append(refs);
        }
    }
    // The paper settings come after all the lines, so they can be read only once every cell has
    // been read.
    ReportHeader &h = doc.header;
    h.paperSize = r.i32();
    h.orientation = r.i32();
    h.paperLength = r.i32();
    h.paperWidth = r.i32();
    h.repeatFromLine = r.i32();
    return r.ok && ResolveReferences(doc, pending);
}

} // namespace

QByteArray SaveReportStream(const TReportDocument &doc)
{
    Writer w;
    const ReportHeader &h = doc.header;
    // Always writes the newest version, whatever version the document was loaded from.
    w.u16(kStreamVersion57);
    w.i32(100);
    for (qint32 v : {h.pageWidth, h.pageHeight, h.leftMargin, h.topMargin, h.rightMargin,
                     h.bottomMargin, h.leftMarginMm, h.topMarginMm, h.rightMarginMm,
                     h.bottomMarginMm})
        w.i32(v);
    w.u8(h.reservedFlag);
    w.i32(h.reserved1);
    w.i32(h.reserved2);
    w.i32(qint32(doc.lines.size()));
    for (const TReportLine *line : doc.lines)
        w.i32(qint32(line->cells.size()));
    for (int i = 0; i < doc.lines.size(); ++i) {
        const TReportLine *line = doc.lines[i];
        // The position is written as the index. The reader ignores it either way.
        w.i32(i);
        w.i32(line->textHeight);
        w.i32(line->userHeight);
        w.i32(line->top);
        w.rect(line->lineRect);
        for (const TReportCell *cell : line->cells)
            WriteCell(w, doc, *cell);
    }
    for (qint32 v : {h.paperSize, h.orientation, h.paperLength, h.paperWidth, h.repeatFromLine})
        w.i32(v);
    return w.bytes;
}

StreamResult LoadReportStream(TReportDocument &doc, const QByteArray &bytes, qsizetype offset)
{
    // The document is cleared first, so every failure below leaves it empty.
    doc.clear();
    doc.header = ReportHeader();
    Reader r(bytes, offset);
    const quint16 version = r.u16();
    // A stream too short to hold a version, or with a version outside 55..57, gives BadVersion.
    // Failures after this point give Damaged.
    if (!r.ok || version < kStreamVersion55 || version > kStreamVersion57)
        return StreamResult::BadVersion;
    if (!ReadBody(r, version, doc)) {
        doc.clear();
        doc.header = ReportHeader();
        return StreamResult::Damaged;
    }
    doc.layout();
    return StreamResult::Ok;
}

bool SaveReportFile(const TReportDocument &doc, const QString &fileName)
{
    ReplacingFile file(fileName);
    if (!file.open())
        return false;
    const QByteArray bytes = SaveReportStream(doc);
    // The file is put in place only when every byte was written and the commit succeeds.
    return file.device().write(bytes) == bytes.size() && file.commit();
}

StreamResult LoadReportFile(TReportDocument &doc, const QString &fileName)
{
    QFile file(fileName);
    // An unreadable file gives BadVersion, the same result as a stream without a valid version.
    if (!file.open(QIODevice::ReadOnly)) {
        doc.clear();
        return StreamResult::BadVersion;
    }
    return LoadReportStream(doc, file.readAll());
}

} // namespace Orb
