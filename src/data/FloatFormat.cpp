/*
 * Formats numbers through the display patterns of the templates. FormatFloat turns a double into
 * its shortest decimal text and hands it to FormatDecimal. FormatDecimal splits the format into
 * sections, picks the positive, negative or zero section by the value rounded to the first
 * section's decimals, and lets Apply print the magnitude through the Pattern that Parse reads from
 * that section. A minus sign is printed only when no negative section is given.
 */
#include "data/FloatFormat.h"

#include "data/Money.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace Orb {

namespace {

// What Parse reads from one section: the text around the digit span, how many integer zeros and
// decimals to show, and whether to group thousands.
struct Pattern {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool digits = false;   // a section without placeholders prints as it stands
};

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Splits at ';' outside quotes.
QStringList Sections(const QString &format)
{
    // Quote characters stay in the sections, and Parse and Unquoted strip them later;
    // "0.00;(0.00);'-'" gives three sections.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

QString Unquoted(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c != QLatin1Char('"') && c != QLatin1Char('\''))
            out.append(c);
    }
    return out;
}

Pattern Parse(const QString &section)
{
    Pattern p;
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        // The digit span starts at the first placeholder, or at a point that comes before any
        // placeholder. It grows over the later placeholders, points and commas, and text outside
        // it becomes prefix or suffix.
        if (IsPlaceholder(c) || ((c == QLatin1Char('.') || c == QLatin1Char(',')) && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        } else if (c == QLatin1Char('.') && first < 0) {
            first = last = i;
        }
    }
    if (first < 0) {
        p.prefix = Unquoted(section);
        return p;
    }
    p.digits = true;
    p.prefix = Unquoted(section.left(first));
    p.suffix = Unquoted(section.mid(last + 1));
    bool afterPoint = false;
    // "#,##0.0#" gives thousands, minInteger 1, maxDecimals 2 and minDecimals 1: decimals are
    // always shown up to the last 0 after the point.
    for (const QChar c : section.mid(first, last - first + 1)) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            p.thousands = true;
        } else if (afterPoint) {
            ++p.maxDecimals;
            if (c == QLatin1Char('0'))
                p.minDecimals = p.maxDecimals;
        } else if (c == QLatin1Char('0')) {
            ++p.minInteger;
        }
    }
    return p;
}

QString Grouped(const QString &digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that leaves a multiple of three digits after it, so
        // "1234567" becomes "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits[i]);
    }
    return out;
}

// `magnitude` is a plain decimal text without a sign.
QString Apply(const Pattern &p, const QString &magnitude)
{
    // A section without placeholders replaces the number with its own text, as a zero section of
    // '-' does.
    if (!p.digits)
        return p.prefix;
    // Halves round away from zero on the decimal digits, as printed amounts do.
    QString fixed = RoundedDecimalText(magnitude, p.maxDecimals);
    QString integer = fixed.section(QLatin1Char('.'), 0, 0);
    QString fraction = fixed.section(QLatin1Char('.'), 1);
    // Trailing zeros past minDecimals are dropped: with "0.0#" a fraction of "50" prints as "5".
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With no integer zero in the pattern, a leading 0 is left out, so "#.##" prints 0.5 as ".5".
    // A value that would print nothing at all falls back to "0" below.
    if (integer == QLatin1String("0") && p.minInteger == 0)
        integer.clear();
    while (integer.size() < p.minInteger)
        integer.prepend(QLatin1Char('0'));
    if (p.thousands)
        integer = Grouped(integer);
    QString number = integer;
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return p.prefix + number + p.suffix;
}

} // namespace

QString GeneralNumber(double value)
{
    // Zero is tested on its own so that -0.0 also prints "0". Other values take up to 15
    // significant digits, with an upper-case exponent such as 1E+20.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15).toUpper();
}

QString FormatFloat(const QString &format, double value)
{
    // Infinities and NaN have no decimal text, so they take the general form.
    if (format.isEmpty() || !std::isfinite(value))
        return GeneralNumber(value);
    // The shortest decimal that names the double, so 1.005 rounds as 1.005.
    return FormatDecimal(format, QString::number(value, 'f', QLocale::FloatingPointShortest));
}

QString FormatDecimal(const QString &format, const QString &decimal)
{
    const bool negative = decimal.startsWith(QLatin1Char('-'));
    const QString magnitude = negative ? decimal.mid(1) : decimal;
    // An empty format returns the input as it is, sign included.
    if (format.isEmpty())
        return decimal;
    const QStringList sections = Sections(format);
    Pattern p = Parse(sections[0]);
    const QString rounded = RoundedDecimalText(magnitude, p.maxDecimals);
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // Zero is judged after rounding to the first section's decimals. With "0.00", "-0.004" counts
    // as zero: it takes the zero section when one is given, and otherwise prints without a minus
    // sign.
    const bool zero = !rounded.contains(nonZero);
    if (zero && sections.size() > 2 && !sections[2].isEmpty())
        return Apply(Parse(sections[2]), QStringLiteral("0"));
    if (negative && !zero) {
        // The negative section receives the magnitude, so its own text carries the sign:
        // "0.00;(0.00)" prints -3.5 as "(3.50)".
        if (sections.size() > 1 && !sections[1].isEmpty())
            return Apply(Parse(sections[1]), magnitude);
        return QLatin1Char('-') + Apply(p, magnitude);
    }
    return Apply(p, magnitude);
}

} // namespace Orb
