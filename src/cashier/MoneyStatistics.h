#pragma once
// The totals of the statistics window without a window: for a money type,
// the entries booked on the type itself and the whole subtree of each child
// type, under a find condition over the journal's columns.

#include "data/Money.h"

#include <QList>
#include <QString>
#include <functional>

namespace Orb {

struct MoneySumRow {
    QString typeId;
    QString typeName;
    Cents into = 0;
    Cents out = 0;
    Cents sum() const { return into - out; }
};

// The type's own row (only when entries are booked on it), then one row per
// child in ORDER_ID order, with zeros for a child without entries. At the
// root ('G001') one row per top-level type. The journal is read once: one
// grouped statement over the type's code range, so the index on the type
// serves a subtree (grouped by type, each added into its child here) and the
// root costs one GROUP BY. `progress` hears of each row appended (position
// from 1, number of children).
QList<MoneySumRow> ComputeMoneyStatistics(
    const QString &code, const QString &find,
    const std::function<void(int position, int total)> &progress = {});

// The grouped statement the computation runs.
QString MoneyStatisticsSql(const QString &code, const QString &find);

} // namespace Orb
