/*
 * Computes balance-column footers by picking, for each account, the selection's first row by the
 * order column (the last one for a closing footer) and adding up the balances of those rows. When
 * the query holds every row, the pick is made in memory once per footer. Otherwise all footers go,
 * with the account and order fields, to the query's SQL sums in a single pass. An inactive query,
 * a missing account, order or edge field, or an empty edge list gives default sums.
 */
#include "components/BalanceSum.h"

#include "components/OrbQueryUnit.h"

#include "data/Money.h"

#include <QHash>

namespace Orb {

namespace {

// Two dates compare as dates. Anything else compares by its string form, so numbers compare as
// text: "10" sorts before "9".
bool Before(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    return a.toString() < b.toString();
}

// Keeps one row per account: the smallest order value for an opening footer, the largest for a
// closing one. Because `better` needs a strict Before, a tie keeps the row read first in both
// modes.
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
    // Each chosen value is turned into cents by CentsOf before it is added.
    for (const int row : std::as_const(chosen))
        sum.addCents(CentsOf(query.value(row, value).toDouble()));
    return sum;
}

} // namespace

// Returns a pointer into `edges`, which stays valid only while that list is not changed.
const BalanceEdge *BalanceFrame::edgeOf(const QString &field) const
{
    for (const BalanceEdge &e : edges)
        if (e.field.compare(field, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

DecimalSum BalanceSum(TOrbQuery &query, const QString &field, const QString &accountField,
                      const QString &orderField, bool closing)
{
    return BalanceSums(query, {{field, closing}}, accountField, orderField).value(0);
}

// From the rows when the whole selection is read; else in the database, in
// one pass over it for all the footers (the edges' fields distinct).
QList<DecimalSum> BalanceSums(TOrbQuery &query, const QList<BalanceEdge> &edges,
                              const QString &accountField, const QString &orderField)
{
    // Pre-sized so that every early return still gives one default sum per edge, in the edges'
    // order.
    QList<DecimalSum> sums(edges.size());
    const int account = query.fieldIndex(accountField);
    const int order = query.fieldIndex(orderField);
    if (!query.Active() || account < 0 || order < 0 || edges.isEmpty())
        return sums;
    for (const BalanceEdge &e : edges)
        if (query.fieldIndex(e.field) < 0)
            return sums;
    // When every row is read, each edge gets its own pass over the rows, matched to `sums` by
    // index.
    if (query.allLoaded()) {
        for (int i = 0; i < edges.size(); ++i)
            sums[i] = SumInMemory(query, query.fieldIndex(edges[i].field), account, order,
                                  edges[i].closing);
        return sums;
    }
    QStringList fields;
    for (const BalanceEdge &e : edges)
        fields << e.field;
    return query.SqlSums(fields, {edges, accountField, orderField});
}

} // namespace Orb
