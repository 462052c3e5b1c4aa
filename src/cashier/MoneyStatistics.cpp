#include "cashier/MoneyStatistics.h"

#include "cashier/MoneyTypes.h"
#include "data/DbError.h"
#include "data/OrbFun.h"

#include <QHash>
#include <QSqlQuery>
#include <limits>

namespace Orb {

namespace {

// Wide enough for the totals of any number of types whose own totals fit.
struct Totals {
    __int128 into = 0;
    __int128 out = 0;
};

int OwnLength(const QString &code)
{
    return code == kTreeRoot ? 0 : int(code.size());
}

Cents Checked(__int128 total)
{
    if (total > std::numeric_limits<Cents>::max() || total < std::numeric_limits<Cents>::min())
        throw ERangeError(QStringLiteral("金额合计超出范围"));
    return Cents(total);
}

} // namespace

QString MoneyStatisticsSql(const QString &code, const QString &find)
{
    // Under a type the rows are grouped by their own type, in the order of
    // the index that selects them, without sorting them first; the caller
    // adds each type into the child it lies under. At the root, where that
    // index would fetch every row out of order, one pass over the journal
    // grouped by the top-level code.
    const QString key = code == kTreeRoot ? QStringLiteral("SUBSTRING(MONEY_TYPE_ID FROM 1 FOR 3)")
                                          : QStringLiteral("MONEY_TYPE_ID");
    QStringList where;
    if (code != kTreeRoot)
        where << MoneyTypeSubtreeCondition(code, 1).trimmed();
    if (!find.trimmed().isEmpty())
        where << find;
    return QStringLiteral("SELECT ") + key + QStringLiteral(" AS TYPE_KEY,")
           + SumCentsSql(QStringLiteral("MONEY_INTO_NUMBER")) + QLatin1Char(',')
           + SumCentsSql(QStringLiteral("MONEY_OUT_NUMBER"))
           + QStringLiteral(" FROM ORB_INTO_OUT_MONEY_TABLE")
           + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(" AND "))
           + QStringLiteral(" GROUP BY ") + key;
}

QList<MoneySumRow> ComputeMoneyStatistics(const QString &code, const QString &find,
                                          const std::function<void(int, int)> &progress)
{
    // By the code of the type itself or of the child it lies under.
    QHash<QString, Totals> totals;
    bool own = false;
    {
        auto q = OpenSql(MoneyStatisticsSql(code, find));
        const int width = OwnLength(code) + 3;
        while (q->next()) {
            const QString key = FieldText(q->value(0)).left(width);
            Totals &t = totals[key];
            t.into += SumCentsValue(q->value(1));
            t.out += SumCentsValue(q->value(2));
            own = own || (code != kTreeRoot && key == code);
        }
    }
    QList<MoneySumRow> rows;
    if (own) {
        const Totals t = totals.value(code);
        rows << MoneySumRow{code, GetSqlText(QStringLiteral("SELECT MONEY_TYPE_NAME FROM "
                                                            "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                                                            "MONEY_TYPE_ID = ")
                                             + QuotedStr(code)),
                            Checked(t.into), Checked(t.out)};
    }
    auto children = OpenSql(QStringLiteral("SELECT MONEY_TYPE_ID,MONEY_TYPE_NAME,ORDER_ID FROM "
                                           "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE PRIOR_ID = ")
                            + QuotedStr(code) + QStringLiteral(" ORDER BY ORDER_ID"));
    QList<MoneySumRow> childRows;
    while (children->next()) {
        const QString id = FieldText(children->value(0));
        const Totals t = totals.value(id);
        childRows << MoneySumRow{id, FieldText(children->value(1)), Checked(t.into),
                                 Checked(t.out)};
    }
    for (int i = 0; i < childRows.size(); ++i) {
        rows << childRows[i];
        if (progress)
            progress(i + 1, int(childRows.size()));
    }
    return rows;
}

} // namespace Orb
