#pragma once
// Look-ups on the money type tree: codes are the parent's code plus three
// digits, top-level types hang under the root 'G001'.

#include <QString>

namespace Orb {

inline const QString kTreeRoot = QStringLiteral("G001");

// "收入-销售-产品A" for a level-3 type; empty text for a code without a row.
QString MoneyTypeFullName(const QString &code);
// The top-level type whose subtree holds the code; empty for 'G001' or when
// the chain of parents does not reach the root.
QString TopMoneyType(const QString &code);
// The condition selecting the type and its descendants; empty for level 0.
// It is a range of codes, which the index on MONEY_TYPE_ID serves: codes are
// digits, so the subtree of "001" is every code from "001" to "001" padded
// with nines to the column's width.
QString MoneyTypeSubtreeCondition(const QString &code, int level,
                                  const QString &alias = QString());
inline constexpr int kTypeCodeWidth = 16;
// The largest code of the subtree.
QString SubtreeUpperBound(const QString &code);
// The same with the level taken from the code's length.
QString MoneyTypeSubtreeCondition(const QString &code);

} // namespace Orb
