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

DecimalSum SumInMemory(TOrbQuery &query, int value, int account, int order, bool closing)
{
    DecimalSum sum;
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

} // namespace

DecimalSum BalanceSum(TOrbQuery &query, const QString &field, const QString &accountField,
                      const QString &orderField, bool closing)
{
    return BalanceSums(query, {{field, closing}}, accountField, orderField).value(0);
}

// From the rows when the whole selection is read; else in the database, each
// row beside its account's first and last order value (window functions), so
// the selection is read once for all the footers.
QList<DecimalSum> BalanceSums(TOrbQuery &query, const QList<BalanceEdge> &edges,
                              const QString &accountField, const QString &orderField)
{
    QList<DecimalSum> sums(edges.size());
    const int account = query.fieldIndex(accountField);
    const int order = query.fieldIndex(orderField);
    if (!query.Active() || account < 0 || order < 0 || edges.isEmpty())
        return sums;
    for (const BalanceEdge &e : edges)
        if (query.fieldIndex(e.field) < 0)
            return sums;
    if (query.allLoaded()) {
        for (int i = 0; i < edges.size(); ++i)
            sums[i] = SumInMemory(query, query.fieldIndex(edges[i].field), account, order,
                                  edges[i].closing);
        return sums;
    }
    QStringList values, terms;
    for (int i = 0; i < edges.size(); ++i) {
        values << QStringLiteral("ORB_X.%1 AS ORB_V%2").arg(edges[i].field).arg(i);
        terms << SumCentsSql(QStringLiteral("CASE WHEN ORB_W.ORB_O = ORB_W.%1 THEN ORB_W.ORB_V%2 END")
                                 .arg(edges[i].closing ? QStringLiteral("ORB_LAST")
                                                       : QStringLiteral("ORB_FIRST"))
                                 .arg(i));
    }
    const QString sql =
        QStringLiteral("SELECT %1 FROM (SELECT %2, ORB_X.%3 AS ORB_O, "
                       "MIN(ORB_X.%3) OVER (PARTITION BY ORB_X.%4) AS ORB_FIRST, "
                       "MAX(ORB_X.%3) OVER (PARTITION BY ORB_X.%4) AS ORB_LAST "
                       "FROM (%5) ORB_X) ORB_W")
            .arg(terms.join(QLatin1Char(',')), values.join(QLatin1Char(',')), orderField,
                 accountField, WithoutOrder(query.SQL));
    QSqlQuery q = Database::Exec(sql);
    if (q.next())
        for (int i = 0; i < edges.size(); ++i)
            sums[i].addCents(SumCentsValue(q.value(i)));
    return sums;
}

} // namespace Orb
