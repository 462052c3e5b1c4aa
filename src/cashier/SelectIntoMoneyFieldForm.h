#pragma once
// 字段选择窗口 for a slot of the journal's field layout.

#include "cashier/MoneyFieldSlots.h"
#include "cashier/SelectFieldSlotForm.h"

namespace Orb {

class TSelectIntoMoneyFieldForm : public TSelectFieldSlotForm {
public:
    TSelectIntoMoneyFieldForm(int slot, const FieldSlot &current, QWidget *parent = nullptr)
        : TSelectFieldSlotForm(MoneyFieldSlotTable(), slot, current, parent)
    {
        setObjectName(QStringLiteral("SelectIntoMoneyFieldForm"));
    }
};

} // namespace Orb
