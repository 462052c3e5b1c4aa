#pragma once
// The slots of the journal's field layout in SYS_MONEY_FIELD_TABLE: the
// field items the slot dialog offers and the fixed slots 1 (MONEY_ID) and
// 21 (MONEY_TEXT_NOTE).

#include "cashier/FieldSlots.h"

namespace Orb {

const FieldSlotTable &MoneyFieldSlotTable();

inline const QList<FieldChoice> &FieldChoices() { return MoneyFieldSlotTable().choices; }
inline const FieldChoice *ChoiceOfItem(const QString &item)
{
    return MoneyFieldSlotTable().choiceOfItem(item);
}
inline const FieldChoice *ChoiceOfColumn(const QString &column)
{
    return MoneyFieldSlotTable().choiceOfColumn(column);
}
inline FieldSlot ReadFieldSlot(int slot) { return ReadFieldSlot(MoneyFieldSlotTable(), slot); }
inline bool ClearFieldSlot(const QString &column)
{
    return ClearFieldSlot(MoneyFieldSlotTable(), column);
}

} // namespace Orb
