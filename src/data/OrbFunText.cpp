// Text, number and dialect utilities of the helper library.
#include "data/Gbk.h"
#include "data/Money.h"
#include "data/OrbFun.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace Orb {

QString QuotedStr(const QString &text)
{
    return QLatin1Char('\'') + SqlEscape(text) + QLatin1Char('\'');
}

QString SqlEscape(const QString &text)
{
    QString out = text;
    // Only single quotes are doubled; backslashes and all other characters pass unchanged.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString SubStringSql(TSqlType type, const QString &column, const QString &start,
                     const QString &count)
{
    // Start and count are pasted in as they are, so they may be column expressions as well as
    // numbers; any type other than SQL Server and Access gets the FROM/FOR form, e.g. NAME, 2, 3
    // gives SubString(NAME FROM 2 FOR 3).
    switch (type) {
    case urSql_Server:
        return QStringLiteral("SubString(") + column + QLatin1Char(',') + start + QLatin1Char(',')
               + count + QLatin1Char(')');
    case urAccess:
        return QStringLiteral("MID(") + column + QLatin1Char(',') + start + QLatin1Char(',')
               + count + QLatin1Char(')');
    case urStandard:
    default:
        return QStringLiteral("SubString(") + column + QStringLiteral(" FROM ") + start
               + QStringLiteral(" FOR ") + count + QLatin1Char(')');
    }
}

QString SubStringSql(TSqlType type, const QString &column, int start, int count)
{
    return SubStringSql(type, column, QString::number(start), QString::number(count));
}

QString DateText(const QDate &date)
{
    // Month first: the 2nd of March gives "03/02/" followed by the four-digit year.
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString DateLiteral(const QDate &date)
{
    return QLatin1Char('\'') + DateText(date) + QLatin1Char('\'');
}

QString WorkDateSql(TSqlType type)
{
    // Only SQL Server has a server-date statement here; the empty text for other dialects tells
    // the caller to use the local date.
    return type == urSql_Server ? QStringLiteral("SELECT getdate() As GDATE ") : QString();
}

double TextToNumber(const QString &text)
{
    QString t = text.trimmed();
    // Group commas are dropped first, so "1,234.50" gives 1234.5; empty, unparsable, infinite and
    // NaN text all give 0, the same as a real zero.
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

namespace {

// The rounding rules move the value by whole units of the digit after the
// last kept one before rounding; the ordinary rule (any other text) does not.
bool RuleShift(const QString &rule, int *units)
{
    static const struct {
        const char16_t *rule;
        int units;
    } kRules[] = {{u"五舍六入", -1}, {u"三舍四入", 1}, {u"二舍三入", 2}, {u"一舍二入", 3}};
    // The rule text must match exactly, with no trimming; any other text, empty included, falls
    // back to ordinary rounding in RoundToText.
    for (const auto &r : kRules) {
        if (rule == QStringView(r.rule)) {
            *units = r.units;
            return true;
        }
    }
    return false;
}

} // namespace

QString RoundToText(int decimals, const QString &rule, double value)
{
    // Decimals outside 1..9, whether zero, negative or too many, mean rounding to a whole number.
    const int d = (decimals >= 1 && decimals <= 9) ? decimals : 0;
    int units = 0;
    const QString out = RuleShift(rule, &units) ? ShiftedRoundedDecimal(value, d, units)
                                                : RoundedDecimal(value, d);
    // An empty result from the rounding helpers is shown as "0", so callers always get a number
    // text.
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QString ZeroPad(const QString &text, int n)
{
    // Nine zeros are put in front and the right n characters kept: ZeroPad("42", 5) gives "00042".
    // Text longer than n loses its leading characters, and padding never exceeds nine zeros.
    const QString padded = QStringLiteral("000000000") + text;
    return padded.right(n);
}

QString WrapText(const QString &text, int widthBytes)
{
    // Width counts GBK bytes, and a Chinese character takes two; a width below 2 is raised so that
    // such a character can still fit on a line.
    if (widthBytes < 2)
        widthBytes = 2;
    QString out;
    int lineBytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += c;
            lineBytes = 0;
            continue;
        }
        // A surrogate pair is measured and copied as one character so a break never splits it; a
        // high surrogate at the very end is taken alone.
        const bool surrogate = c.isHighSurrogate() && i + 1 < text.size();
        const QString ch = surrogate ? text.mid(i, 2) : QString(c);
        // qMax gives every character at least one byte of width, whatever GbkLength reports.
        const int bytes = qMax(1, GbkLength(ch));
        // The break comes before the character that would overflow, never at a line start, so an
        // over-wide character still gets a line of its own; with width 5, 中文字 gives 中文, CRLF, then
        // 字.
        if (lineBytes + bytes > widthBytes && lineBytes > 0) {
            out += QStringLiteral("\r\n");
            lineBytes = 0;
        }
        out += ch;
        lineBytes += bytes;
        if (surrogate)
            ++i;
    }
    return out;
}

QString SplitField(const QString &text, const QString &delimiter, int index)
{
    const QStringList parts = text.split(delimiter);
    // -1 asks for the last part, but only when the delimiter occurs at all.
    if (index == -1)
        return parts.size() > 1 ? parts.last() : QString();
    // Counting starts at 1 with the second part, so "a:b:c" with ":" and index 1 gives "b"; the
    // text before the first delimiter is never returned.
    if (index < 1 || index >= parts.size())
        return QString();
    return parts.at(index);
}

QString PathOfFile(const QString &fileName)
{
    // Both kinds of slash count, so "C:\data\a.db" gives "C:\data\" with its trailing separator; a
    // name with no separator, or one ending in a separator, gives empty text.
    const int slash = qMax(fileName.lastIndexOf(QLatin1Char('/')),
                           fileName.lastIndexOf(QLatin1Char('\\')));
    if (slash < 0 || slash == fileName.size() - 1)
        return slash < 0 ? QString() : QString();
    return fileName.left(slash + 1);
}

bool IsDirectory(const QString &path)
{
    return QFileInfo(path).isDir();
}

QString GetTempDir()
{
    QString dir = QDir::tempPath();
    // The result always ends in '/', so callers can append a file name directly.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace Orb
