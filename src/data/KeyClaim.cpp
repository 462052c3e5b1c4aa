#include "data/KeyClaim.h"

#include "data/Database.h"
#include "data/OrbFun.h"

#include <QDateTime>
#include <QSqlQuery>

namespace Orb {

void LockKeyClaims(QSqlDatabase db, const QString &table)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return;   // the immediate transaction already holds SQLite's write lock
    Database::Exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(")
                           + QuotedStr(QStringLiteral("ORB_KEYS:") + table.toUpper())
                           + QStringLiteral("))"));
}

QString KeyRangeEnd(const QString &key)
{
    QString end = key;
    while (!end.isEmpty()) {
        const QChar last = end.back();
        end.chop(1);
        if (last.unicode() < 0xD7FF)
            return end + QChar(last.unicode() + 1);
    }
    return QString();
}

namespace {

// The largest stored key that starts with `key`, or empty text.
QString LargestWithPrefix(QSqlDatabase db, const QString &table, const QString &field,
                          const QString &key)
{
    QString sql = QStringLiteral("SELECT MAX(") + field + QStringLiteral(") FROM ") + table
                  + QStringLiteral(" WHERE ") + field + QStringLiteral(" >= ") + QuotedStr(key);
    if (const QString end = KeyRangeEnd(key); !end.isEmpty())
        sql += QStringLiteral(" AND ") + field + QStringLiteral(" < ") + QuotedStr(end);
    QSqlQuery q = Database::Exec(db, sql);
    return q.next() ? FieldText(q.value(0)) : QString();
}

// "yymmddhhnnss" one second later, the prefix kept; empty when the key does
// not end in such a stamp.
QString NextSecond(const QString &stampKey)
{
    const QString prefix = stampKey.left(stampKey.size() - 12);
    const QDateTime t = QDateTime::fromString(stampKey.right(12), QStringLiteral("yyMMddhhmmss"));
    return t.isValid() ? prefix + t.addSecs(1).toString(QStringLiteral("yyMMddhhmmss"))
                       : QString();
}

} // namespace

QString ClaimStampKey(QSqlDatabase db, const QString &table, const QString &field,
                      const QString &stampKey, int width)
{
    QString key = stampKey;
    for (int guard = 0; guard < 100000 && !key.isEmpty(); ++guard) {
        const QString largest = LargestWithPrefix(db, table, field, key);
        if (largest.isEmpty())
            return key;
        const int digits = qMin(4, width - int(key.size()));
        if (digits > 0) {
            const QString suffix = largest.mid(key.size(), digits);
            bool ok = suffix.isEmpty();
            const qint64 next = (suffix.isEmpty() ? 0 : suffix.toLongLong(&ok)) + 1;
            if (ok && QString::number(next).size() <= digits)
                return key + QStringLiteral("%1").arg(next, digits, 10, QLatin1Char('0'));
        }
        key = NextSecond(key);   // the second is full, or there is no room for a suffix
    }
    return QString();
}

} // namespace Orb
