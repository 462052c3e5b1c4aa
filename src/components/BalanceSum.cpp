#include "components/BalanceSum.h"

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

DecimalSum BalanceSum(TOrbQuery &query, const QString &field, const QString &accountField,
                      const QString &orderField, bool closing)
{
    DecimalSum sum;
    const int value = query.fieldIndex(field);
    const int account = query.fieldIndex(accountField);
    const int order = query.fieldIndex(orderField);
    if (!query.Active() || value < 0 || account < 0 || order < 0)
        return sum;
    if (query.allLoaded()) {
        // account -> the row that opens (closes) it in the selection
        QHash<QString, int> chosen;
        for (int row = 0; row < query.RecordCount(); ++row) {
            const QString key = query.value(row, account).toString();
            const auto best = chosen.constFind(key);
            const bool better = best == chosen.cend()
                                || (closing ? Before(query.value(*best, order), query.value(row, order))
                                            : Before(query.value(row, order), query.value(*best, order)));
            if (better)
                chosen.insert(key, row);
        }
        for (const int row : std::as_const(chosen))
            sum.addCents(CentsOf(query.value(row, value).toDouble()));
        return sum;
    }
    // Each account's first (last) order value once, joined back to its rows:
    // a subquery per row would read the whole selection once per row.
    const QString selection = WithoutOrder(query.SQL);
    const QString sql =
        QStringLiteral("SELECT %1 FROM (%2) ORB_X JOIN (SELECT ORB_Y.%5 AS ORB_KEY, %4(ORB_Y.%3) AS ORB_EDGE "
                       "FROM (%2) ORB_Y GROUP BY ORB_Y.%5) ORB_Z ON ORB_X.%5 = ORB_Z.ORB_KEY AND "
                       "ORB_X.%3 = ORB_Z.ORB_EDGE")
            .arg(SumCentsSql(QStringLiteral("ORB_X.") + field), selection, orderField,
                 closing ? QStringLiteral("MAX") : QStringLiteral("MIN"), accountField);
    QSqlQuery q = Database::Exec(sql);
    if (q.next())
        sum.addCents(SumCentsValue(q.value(0)));
    return sum;
}

} // namespace Orb
