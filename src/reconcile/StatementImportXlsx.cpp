/*
 * Reads the first sheet of an .xlsx file from the whole file's bytes. It finds the zip's end
 * record, then walks the central directory into a name-to-entry map. Each part it needs is
 * inflated from that map: first the shared strings, then workbook.xml and its relationships to
 * locate the sheet, then the sheet itself. The sheet is streamed element by element: each row
 * element pads the row list to its number, each c element records the cell's type and reference,
 * and each v or is element writes the text into that position. Any failure on the way sets `error`
 * when given and returns nothing.
 */
#include "reconcile/StatementImportXlsx.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QtEndian>
#include <zlib.h>

namespace Orb {

namespace {

// Little-endian reads of a field at a byte offset, the byte order every zip header uses.
quint32 U32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// What the central directory says about one member: its compression method (0 stored, 8 deflate),
// its compressed and uncompressed sizes, and the offset of its local header.
struct ZipEntry {
    quint16 method = 0;
    quint32 compressed = 0, size = 0, localHeader = 0;
};

std::optional<QHash<QString, ZipEntry>> CentralDirectory(const QByteArray &zip)
{
    // The end record is within the last 64 KiB (its comment is at most that long).
    qsizetype end = -1;
    // Scanning starts at the last offset where the 22-byte record fits and walks back, so the
    // match nearest the end of the file wins.
    for (qsizetype i = zip.size() - 22; i >= 0 && i >= zip.size() - 22 - 65535; --i)
        if (U32(zip, i) == 0x06054b50) {
            end = i;
            break;
        }
    if (end < 0)
        return std::nullopt;
    // Offset 10 of the end record holds the total number of entries, and offset 16 the start of
    // the central directory.
    const quint16 count = U16(zip, end + 10);
    qsizetype at = U32(zip, end + 16);
    QHash<QString, ZipEntry> entries;
    for (int i = 0; i < count; ++i) {
        // Each entry is a 46-byte fixed header followed by its name, extra field and comment. A
        // wrong signature, or a header running past the end, rejects the whole directory.
        if (at + 46 > zip.size() || U32(zip, at) != 0x02014b50)
            return std::nullopt;
        ZipEntry e;
        e.method = U16(zip, at + 10);
        e.compressed = U32(zip, at + 20);
        e.size = U32(zip, at + 24);
        const quint16 nameLength = U16(zip, at + 28);
        const quint16 extra = U16(zip, at + 30);
        const quint16 comment = U16(zip, at + 32);
        e.localHeader = U32(zip, at + 42);
        if (at + 46 + nameLength > zip.size())
            return std::nullopt;
        // Entries are keyed by their stored name; a repeated name keeps the last entry.
        entries.insert(QString::fromUtf8(zip.constData() + at + 46, nameLength), e);
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}

std::optional<QByteArray> Extract(const QByteArray &zip, const ZipEntry &e)
{
    const qsizetype h = e.localHeader;
    if (h + 30 > zip.size() || U32(zip, h) != 0x04034b50)
        return std::nullopt;
    // The data offset comes from the local header, 30 bytes plus its own name and extra lengths,
    // because those lengths may differ from the central copy.
    const qsizetype data = h + 30 + U16(zip, h + 26) + U16(zip, h + 28);
    if (data + qsizetype(e.compressed) > zip.size())
        return std::nullopt;
    if (e.method == 0)
        return zip.mid(data, e.compressed);
    if (e.method != 8)
        return std::nullopt;
    QByteArray out(qsizetype(e.size), Qt::Uninitialized);
    z_stream z{};
    // A negative window size makes zlib read raw deflate, the form zip stores, with no zlib
    // header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
    z.avail_in = e.compressed;
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = e.size;
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    // The buffer is sized from the central directory, so the member is accepted only when the
    // stream ends and fills it exactly.
    if (rc != Z_STREAM_END || z.total_out != e.size)
        return std::nullopt;
    return out;
}

// Each si element yields one string, in order, so a cell's index finds its text. The t runs of a
// rich-text item are joined, and phonetic runs are skipped together with their own t elements.
QStringList SharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inItem) {
            current += r.readElementText();
        } else if (r.isStartElement() && r.name() == QLatin1String("rPh")) {
            r.skipCurrentElement();   // phonetic runs are no part of the text
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            out << current;
            inItem = false;
        }
    }
    return out;
}

// "AB12" -> column 27 (0-based).
int ColumnOf(const QString &ref)
{
    // Letters are read as a base-26 number with A=1, stopping at the first digit. For AB that is
    // 1, then 1*26+2 = 28, and minus one gives 27.
    int column = 0;
    for (const QChar ch : ref) {
        if (!ch.isLetter())
            break;
        column = column * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

QString ShortestNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that is not a number is returned unchanged.
    return ok ? QString::number(value, 'f', QLocale::FloatingPointShortest) : text;
}

// The target of the workbook's first sheet.
QString FirstSheet(const QByteArray &workbook, const QByteArray &rels)
{
    QString id;
    QXmlStreamReader w(workbook);
    // The loop stops at the first sheet element that carries an id, which is the r:id attribute
    // matched by its local name.
    while (!w.atEnd() && id.isEmpty())
        if (w.readNext() == QXmlStreamReader::StartElement && w.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : w.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
    QXmlStreamReader r(rels);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            // An absolute target drops its leading slash; a relative one is resolved against xl/,
            // where workbook.xml sits.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    // When either part is missing or no relationship matches, the usual path of the first sheet is
    // tried.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

std::optional<QList<QStringList>> ReadXlsxRows(const QByteArray &zip, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QList<QStringList>> {
        if (error)
            *error = QStringLiteral("不能读取Excel文件：") + why;
        return std::nullopt;
    };
    const auto entries = CentralDirectory(zip);
    if (!entries)
        return fail(QStringLiteral("文件不完整"));
    const auto read = [&](const QString &name) -> std::optional<QByteArray> {
        const auto it = entries->constFind(name);
        if (it == entries->cend())
            return std::nullopt;
        return Extract(zip, *it);
    };
    QStringList shared;
    // Shared strings are optional, but when the part is listed and cannot be extracted, the file
    // is refused.
    if (entries->contains(QStringLiteral("xl/sharedStrings.xml"))) {
        const auto bytes = read(QStringLiteral("xl/sharedStrings.xml"));
        if (!bytes)
            return fail(QStringLiteral("共享字符串不能解压"));
        shared = SharedStrings(*bytes);
    }
    const QString sheetName = FirstSheet(read(QStringLiteral("xl/workbook.xml")).value_or(QByteArray()),
                                         read(QStringLiteral("xl/_rels/workbook.xml.rels")).value_or(QByteArray()));
    const auto sheet = read(sheetName);
    if (!sheet)
        return fail(QStringLiteral("没有工作表"));

    QList<QStringList> rows;
    QXmlStreamReader r(*sheet);
    QString type, ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("row")) {
            // Empty rows are left out of the sheet; keep the row numbers.
            const int number = r.attributes().value(QLatin1String("r")).toInt();
            // The r attribute is the 1-based row number, so padding to that count puts the row at
            // index number-1. For example, r=5 after two rows adds three lists, leaving empty rows
            // at 2 and 3. A row without r is simply appended.
            while (rows.size() < (number > 0 ? number : rows.size() + 1))
                rows << QStringList();
        } else if (r.name() == QLatin1String("c")) {
            // The type and reference stay as set here until the cell's value is read; a cell
            // without t gets an empty type.
            type = r.attributes().value(QLatin1String("t")).toString();
            ref = r.attributes().value(QLatin1String("r")).toString();
        } else if (r.name() == QLatin1String("v") || (r.name() == QLatin1String("is"))) {
            const QString raw = r.readElementText(QXmlStreamReader::IncludeChildElements);
            QString text;
            // Type s indexes the shared strings, and an index out of range gives empty text.
            // Strings, errors and booleans are kept as written. Every other cell goes through
            // ShortestNumber, dates included, since xlsx stores them as numbers.
            if (type == QLatin1String("s"))
                text = shared.value(raw.toInt());
            else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")
                     || type == QLatin1String("e"))
                text = raw;
            else if (type == QLatin1String("b"))
                text = raw;
            else
                text = ShortestNumber(raw);
            if (rows.isEmpty())
                rows << QStringList();
            QStringList &row = rows.last();
            // A cell without a reference goes after the last cell of its row. Any gap before a
            // referenced column is filled with empty cells.
            const int column = ref.isEmpty() ? int(row.size()) : ColumnOf(ref);
            while (row.size() <= column)
                row << QString();
            row[column] = text;
        }
    }
    // A malformed sheet refuses the whole file with the reader's message, rather than returning
    // the rows read so far.
    if (r.hasError())
        return fail(r.errorString());
    return rows;
}

} // namespace Orb
