#pragma once
// The statements a figure is measured against: what the engine's own client
// (sqlite3, psql) runs to give the same answer, printed as
// "anchor<TAB>figure<TAB>statement", one line per statement, in the dialect
// of the open book. bench/run-all.sh times them in the client and prints the
// ratio beside the figure.

#include "components/OrbQueryUnit.h"
#include "components/RecordRules.h"
#include "data/Database.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

// How many rows a window reads before it shows its first ones.
inline constexpr int kAnchorFirstRows = 256;

inline void PrintAnchor(const char *figure, const QStringList &statements)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &sql : statements)
        std::printf("anchor\t%s\t%s\n", figure,
                    Orb::Database::Translate(sql).replace(blanks, QStringLiteral(" ")).trimmed()
                        .toUtf8()
                        .constData());
    std::fflush(stdout);
}

// The statement without its final ORDER BY: a count or a sum needs no order.
inline QString AnchorUnordered(const QString &sql)
{
    const qsizetype at = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    return at < 0 || sql.indexOf(QLatin1Char(')'), at) >= 0 ? sql : sql.left(at);
}

// What a grid over `sql` shows when it opens: its first rows, and its
// footers (the count and the sums of `summed`) in one pass.
inline QStringList GridAnchor(const QString &sql, const QStringList &summed)
{
    QString footers = QStringLiteral("SELECT COUNT(*)");
    for (const QString &f : summed)
        footers += QStringLiteral(",SUM(") + f + QLatin1Char(')');
    return {sql + QStringLiteral(" LIMIT ") + QString::number(kAnchorFirstRows),
            footers + QStringLiteral(" FROM (") + AnchorUnordered(sql)
                + QStringLiteral(") ORB_FOOTERS")};
}

// The columns a grid with these field descriptions sums in its footers.
inline QStringList SummedColumns(const Orb::TFieldsDataArray &fields, const Orb::TOrbQuery &query)
{
    QStringList out;
    for (const Orb::TFieldsData &f : *fields) {
        const QString column = f.SumField.isEmpty() ? f.FieldName : f.SumField;
        if (f.SumKind == QLatin1String("@Sum") && query.hasField(column) && !out.contains(column))
            out << column;
    }
    return out;
}

// A balance column's footer as the grid shows it: the opening (or closing)
// balance of each account in the selection, added up.
struct AnchorBalance {
    QString field;
    bool closing = false;
};

// What a grid with balance footers shows when it opens: its first rows, and
// in one pass the count, the sums of the other summed columns and each
// account's first (last) balance by orderField, added over the accounts.
inline QStringList BalanceGridAnchor(const QString &sql, const QStringList &summed,
                                     const QList<AnchorBalance> &balances,
                                     const QString &accountField, const QString &orderField)
{
    QString footers = QStringLiteral("SELECT COUNT(*)");
    for (const QString &f : summed) {
        const auto b = std::find_if(balances.cbegin(), balances.cend(),
                                    [&](const AnchorBalance &a) { return a.field == f; });
        if (b == balances.cend())
            footers += QStringLiteral(",SUM(") + f + QLatin1Char(')');
        else
            footers += QStringLiteral(",SUM(CASE WHEN ORB_O = %1 THEN %2 END)")
                           .arg(b->closing ? QStringLiteral("ORB_LAST")
                                           : QStringLiteral("ORB_FIRST"),
                                f);
    }
    footers += QStringLiteral(" FROM (SELECT ORB_X.*, ORB_X.%1 AS ORB_O, "
                              "MIN(ORB_X.%1) OVER (PARTITION BY ORB_X.%2) AS ORB_FIRST, "
                              "MAX(ORB_X.%1) OVER (PARTITION BY ORB_X.%2) AS ORB_LAST "
                              "FROM (%3) ORB_X) ORB_W")
                   .arg(orderField, accountField, AnchorUnordered(sql));
    return {sql + QStringLiteral(" LIMIT ") + QString::number(kAnchorFirstRows), footers};
}
