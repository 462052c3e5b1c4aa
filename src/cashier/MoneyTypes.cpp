/*
 * Walks and bounds the money type tree in ORB_MONEY_INTO_OUT_TYPE_TABLE. The full name and the
 * top-level type come from following PRIOR_ID up towards the root. Subtree conditions are built
 * from code ranges without any query.
 */
#include "cashier/MoneyTypes.h"

#include "data/OrbFun.h"

#include <QSqlQuery>
#include <cmath>

namespace Orb {

namespace {

// Four levels are allowed; the limit only stops a damaged chain of parents
// that loops back on itself.
constexpr int kMaxWalk = 16;

// Recurses from the type up to a child of the root, joining the names top down with '-'. A missing
// row along the way gives empty text at that point, in front of the dash.
QString FullName(const QString &code, int depth)
{
    if (depth > kMaxWalk)
        return QString();
    const QVariant row = GetSqlRow(
        QStringLiteral("SELECT PRIOR_ID,MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
                       "WHERE MONEY_TYPE_ID = ")
        + QuotedStr(code));
    if (row.isNull())
        return QString();
    const QVariantList values = row.toList();
    const QString prior = FieldText(values.value(0));
    const QString name = FieldText(values.value(1));
    if (prior == kTreeRoot)
        return name;
    return FullName(prior, depth + 1) + QLatin1Char('-') + name;
}

} // namespace

QString MoneyTypeFullName(const QString &code)
{
    return FullName(code, 0);
}

QString TopMoneyType(const QString &code)
{
    if (code == kTreeRoot)
        return QString();
    QString current = code;
    for (int i = 0; i < kMaxWalk; ++i) {
        const QString prior = GetSqlText(
            QStringLiteral("SELECT PRIOR_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                           "MONEY_TYPE_ID = ")
            + QuotedStr(current));
        // An empty parent or a parent of 'G002' ends the walk with empty text.
        if (prior.isEmpty() || prior == QLatin1String("G002"))
            return QString();
        if (prior == kTreeRoot)
            return current;
        current = prior;
    }
    return QString();
}

QString MoneyTypeSubtreeCondition(const QString &code, int level, const QString &alias)
{
    if (level <= 0)
        return QString();
    const QString column = alias.isEmpty() ? QStringLiteral("MONEY_TYPE_ID")
                                           : alias + QStringLiteral(".MONEY_TYPE_ID");
    return QStringLiteral(" (") + column + QStringLiteral(" >= ") + QuotedStr(code)
           + QStringLiteral(" AND ") + column + QStringLiteral(" <= ")
           + QuotedStr(SubtreeUpperBound(code)) + QStringLiteral(")");
}

QString SubtreeUpperBound(const QString &code)
{
    // Pads with '9' to 16 characters, so "001002" becomes "0010029999999999". A code already that
    // long comes back unchanged.
    return code.leftJustified(kTypeCodeWidth, QLatin1Char('9'));
}

QString MoneyTypeSubtreeCondition(const QString &code)
{
    // The level is the code length divided by three and rounded: "001002" gives 2, the
    // four-character root gives 1, and an empty code gives 0, which yields no condition.
    return MoneyTypeSubtreeCondition(code, int(std::lround(code.size() / 3.0)));
}

} // namespace Orb
