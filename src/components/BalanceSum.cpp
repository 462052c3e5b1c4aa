// The footer of a balance column: a running balance summed over rows means
// nothing, so the selection's first (or last) balance of each account is
// taken and those are added up.
#include "components/OrbQueryUnit.h"

#include "data/Database.h"
#include "data/Money.h"

#include <QHash>
#include <QSqlQuery>

namespace Orb {

namespace {

bool Before(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    return a.toString() < b.toString();
}

QString WithoutOrder(const QString &sql)
{
    const int at = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    if (at < 0 || sql.indexOf(QLatin1Char(')'), at) >= 0 || sql.indexOf(QLatin1Char('\''), at) >= 0)
        return sql;
    return sql.left(at);
}

} // namespace

DecimalSum TOrbQuery::BalanceSum(const QString &field, const QString &accountField,
                                 const QString &orderField, bool closing)
{
    DecimalSum sum;
    const int value = fieldIndex(field);
    const int account = fieldIndex(accountField);
    const int order = fieldIndex(orderField);
    if (!Active() || value < 0 || account < 0 || order < 0)
        return sum;
    if (allLoaded()) {
        // account -> the row that opens (closes) it in the selection
        QHash<QString, const QList<QVariant> *> chosen;
        for (const QList<QVariant> &row : m_rows) {
            const QString key = row.value(account).toString();
            const QList<QVariant> *&best = chosen[key];
            if (!best || (closing ? Before(best->value(order), row.value(order))
                                  : Before(row.value(order), best->value(order))))
                best = &row;
        }
        for (const QList<QVariant> *row : std::as_const(chosen))
            sum.addCents(CentsOf(row->value(value).toDouble()));
        return sum;
    }
    const QString selection = WithoutOrder(SQL);
    const QString sql =
        QStringLiteral("SELECT %1 FROM (%2) ORB_X WHERE ORB_X.%3 = (SELECT %4(ORB_Y.%3) FROM (%2) "
                       "ORB_Y WHERE ORB_Y.%5 = ORB_X.%5)")
            .arg(SumCentsSql(QStringLiteral("ORB_X.") + field), selection, orderField,
                 closing ? QStringLiteral("MAX") : QStringLiteral("MIN"), accountField);
    QSqlQuery q = Database::Exec(sql);
    if (q.next())
        sum.addCents(SumCentsValue(q.value(0)));
    return sum;
}

} // namespace Orb
