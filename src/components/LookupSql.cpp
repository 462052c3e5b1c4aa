/*
 * Builds the SQL text of a value look-up: a typed fragment becomes a quoted LIKE pattern with its
 * wildcards escaped. LookupTextSql places that pattern in a SELECT over the given table and
 * column, sorted by that column.
 */
#include "components/LookupSql.h"

#include "data/OrbFun.h"

namespace Orb {

namespace {

QString LikePattern(const QString &before, const QString &typed)
{
    QString escaped;
    bool needsEscape = false;
    // Each "%", "_" or "\" gets a backslash before it. For example, typed "5%" gives the pattern
    // text "%5\%%", followed by ESCAPE '\'. The ESCAPE clause is added only when some character
    // was escaped.
    for (QChar c : typed) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
            needsEscape = true;
        }
        escaped += c;
    }
    return QuotedStr(before + escaped + QStringLiteral("%"))
           + (needsEscape ? QStringLiteral(" ESCAPE '\\'") : QString());
}

} // namespace

QString ContainsPattern(const QString &typed)
{
    return LikePattern(QStringLiteral("%"), typed);
}

QString StartsWithPattern(const QString &text)
{
    return LikePattern(QString(), text);
}

QString LookupTextSql(const QString &table, const QString &column, const QString &typed)
{
    return QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table
           + QStringLiteral(" WHERE ") + column + QStringLiteral("  LIKE ")
           + ContainsPattern(typed) + QStringLiteral(" ORDER BY ") + column;
}

} // namespace Orb
