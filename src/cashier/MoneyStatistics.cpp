#include "cashier/MoneyStatistics.h"

#include "cashier/MoneyTypes.h"
#include "data/OrbFun.h"

#include <QHash>
#include <QSqlQuery>

namespace Orb {

namespace {

struct Totals {
    Cents into = 0;
    Cents out = 0;
};

int OwnLength(const QString &code)
{
    return code == kTreeRoot ? 0 : int(code.size());
}

} // namespace

QString MoneyStatisticsSql(const QString &code, const QString &find)
{
    const QString key = QStringLiteral("SUBSTRING(MONEY_TYPE_ID FROM 1 FOR %1)")
                            .arg(OwnLength(code) + 3);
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
    QHash<QString, Totals> totals;
    bool own = false;
    {
        auto q = OpenSql(MoneyStatisticsSql(code, find));
        while (q->next()) {
            const QString key = FieldText(q->value(0));
            totals[key] = {SumCentsValue(q->value(1)), SumCentsValue(q->value(2))};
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
                            t.into, t.out};
    }
    auto children = OpenSql(QStringLiteral("SELECT MONEY_TYPE_ID,MONEY_TYPE_NAME,ORDER_ID FROM "
                                           "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE PRIOR_ID = ")
                            + QuotedStr(code) + QStringLiteral(" ORDER BY ORDER_ID"));
    QList<MoneySumRow> childRows;
    while (children->next()) {
        const QString id = FieldText(children->value(0));
        const Totals t = totals.value(id);
        childRows << MoneySumRow{id, FieldText(children->value(1)), t.into, t.out};
    }
    for (int i = 0; i < childRows.size(); ++i) {
        rows << childRows[i];
        if (progress)
            progress(i + 1, int(childRows.size()));
    }
    return rows;
}

} // namespace Orb
