// Generated numbers of new records: the numbering query and the next value.
#include "components/RecordRules.h"

#include "data/KeyClaim.h"
#include "data/OrbFun.h"

namespace Orb {

QString NumberingDatePart(const NumberingRequest &r)
{
    const QString kind = r.kind.toUpper();
    if (kind == QLatin1String("Y"))
        return r.monthValue.left(4);
    if (kind == QLatin1String("M"))
        return r.monthValue;
    if (kind == QLatin1String("D"))
        return r.dayValue;
    return QString();
}

int NumberingCounterDigits(const NumberingRequest &r)
{
    const QString kind = r.kind.toUpper();
    if (kind == QLatin1String("Y"))
        return r.width - 4;
    if (kind == QLatin1String("M"))
        return r.width - 6;
    if (kind == QLatin1String("D"))
        return r.width - 8;
    return r.width;
}

// The largest stored key that starts with the prefix and the date part, taken
// over a key range so that the index of the field serves it. The prefix test
// stays as well for a server whose collation orders text other than by code.
QString NumberingSql(TSqlType type, const NumberingRequest &r)
{
    const QString kind = r.kind.toUpper();
    QString sql = QStringLiteral("SELECT MAX(") + r.field + QStringLiteral(") From ") + r.table;
    QStringList where;
    const QString key = (kind == QLatin1String("C") && r.width == 0)
                            ? QString()
                            : r.prefix + NumberingDatePart(r);
    if (!key.isEmpty()) {
        where << r.field + QStringLiteral(" >= ") + QuotedStr(key);
        const QString end = KeyRangeEnd(key);
        if (!end.isEmpty())
            where << r.field + QStringLiteral(" < ") + QuotedStr(end);
        where << SubStringSql(type, r.field, 1, int(key.size())) + QStringLiteral(" = ")
                     + QuotedStr(key);
    }
    if (!r.where.isEmpty())
        where << r.where;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

double LenientNumber(const QString &text)
{
    QString t = text;
    const int yen = t.indexOf(QChar(0xFFE5));
    if (yen >= 0)
        t = t.mid(yen + 1);
    return TextToNumber(t);
}

QString NextNumber(const NumberingRequest &r, const QString &maxKey)
{
    const QString kind = r.kind.toUpper();
    if (kind == QLatin1String("C") && r.width == 0)
        return r.prefix + QString::number(qint64(LenientNumber(maxKey)) + 1);
    const int n = NumberingCounterDigits(r);
    if (n <= 0)
        return QString();
    // The counter follows the prefix and the date part; at most width characters of it.
    const QString counter0 = maxKey.mid(r.prefix.size() + NumberingDatePart(r).size(), r.width);
    const qint64 next = qint64(LenientNumber((counter0 + QStringLiteral("000000000")).left(n))) + 1;
    const QString counter = (QStringLiteral("000000000") + QString::number(next)).right(n);
    return r.prefix + NumberingDatePart(r) + counter;
}

} // namespace Orb
