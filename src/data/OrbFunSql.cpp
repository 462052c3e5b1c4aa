// SQL execution and single values of the helper library.
#include "data/Database.h"
#include "data/DbError.h"
#include "data/OrbFun.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Orb {

bool ExecSql(const QString &sql)
{
    // Every std::exception thrown by Database::Exec is swallowed here and reported as false.
    try {
        Database::Exec(sql);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void ExecSqlOrThrow(const QString &sql)
{
    Database::Exec(sql);
}

std::unique_ptr<QSqlQuery> OpenSql(const QString &sql)
{
    // The executed query is moved to the heap so the caller owns it; it still stands before its
    // first row.
    return std::make_unique<QSqlQuery>(Database::Exec(sql));
}

QString FieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Doubles are written with up to 15 significant digits in 'g' form, e.g. 1234.5 as "1234.5"
    // and 1e20 as "1e+20", which GetSqlNumber reads back through TextToNumber.
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QString GetSqlText(const QString &sql)
{
    QSqlQuery q = Database::Exec(sql);
    return q.next() ? FieldText(q.value(0)) : QString();
}

double GetSqlNumber(const QString &sql)
{
    QSqlQuery q = Database::Exec(sql);
    return q.next() ? TextToNumber(FieldText(q.value(0))) : 0;
}

QVariant GetSqlRow(const QString &sql)
{
    QSqlQuery q = Database::Exec(sql);
    if (!q.next())
        return QVariant(QMetaType::fromType<std::nullptr_t>());   // Null, not unassigned
    const int n = q.record().count();
    // A single column comes back bare, so a one-column SELECT reads like a scalar; with several
    // columns the caller indexes the list in select order.
    if (n == 1)
        return q.value(0);
    QVariantList row;
    for (int i = 0; i < n; ++i)
        row << q.value(i);
    return row;
}

QVariant GetSqlRows(const QString &sql)
{
    QSqlQuery q = Database::Exec(sql);
    QVariantList rows;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        rows << QVariant(row);
    }
    // No row gives an invalid QVariant here, unlike the null of GetSqlRow.
    if (rows.isEmpty())
        return QVariant();
    // One row of two columns still comes back as a list holding one row list, not as the flat list
    // GetSqlRow would give.
    if (rows.size() == 1 && n == 1)
        return rows.first().toList().first();
    return rows;
}

} // namespace Orb
