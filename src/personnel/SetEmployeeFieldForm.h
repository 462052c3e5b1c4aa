#pragma once
// 员工资料字段设置窗口 and its 字段选择窗口: the slots of the employee editor.

#include "cashier/SelectFieldSlotForm.h"
#include "cashier/SetFieldSlotsForm.h"
#include "personnel/EmployeeFields.h"

namespace Orb {

class TSetEmployeeFieldForm : public TSetFieldSlotsForm {
    Q_OBJECT
public:
    explicit TSetEmployeeFieldForm(QWidget *parent = nullptr);
};

// What the settings window opens for one slot.
class TSelectEmployeeFieldForm : public TSelectFieldSlotForm {
public:
    TSelectEmployeeFieldForm(int slot, const FieldSlot &current, QWidget *parent = nullptr)
        : TSelectFieldSlotForm(EmployeeFieldSlotTable(), slot, current, parent)
    {
        setObjectName(QStringLiteral("SelectEmployeeFieldForm"));
    }
};

} // namespace Orb
