#pragma once
// The footer of a balance column: a running balance summed over rows means
// nothing, so the selection's first (or last) balance of each account is
// taken and those are added up.

#include "data/Money.h"

#include <QList>
#include <QString>

namespace Orb {

class TOrbQuery;

// The selection's opening balance in `field` (or, with `closing`, its
// closing one): per account (`accountField`) the first (last) row by
// `orderField`, summed over the accounts.
DecimalSum BalanceSum(TOrbQuery &query, const QString &field, const QString &accountField,
                      const QString &orderField, bool closing);

// Several such footers of one selection, read in one pass over it.
struct BalanceEdge {
    QString field;
    bool closing = false;

    bool operator==(const BalanceEdge &) const = default;
};
QList<DecimalSum> BalanceSums(TOrbQuery &query, const QList<BalanceEdge> &edges,
                              const QString &accountField, const QString &orderField);

// The balance columns of a selection and what places their rows: given to
// TOrbQuery::SqlSums, those columns are summed over each account's first
// (last) row in the same pass as the other sums.
struct BalanceFrame {
    QList<BalanceEdge> edges;
    QString accountField;
    QString orderField;

    const BalanceEdge *edgeOf(const QString &field) const;
    bool operator==(const BalanceFrame &) const = default;
};

} // namespace Orb
