#pragma once
// 资金借贷记录字段设置窗口: the slots of the journal's entry editor. It
// cannot close while no slot holds the fund account.

#include "cashier/SetFieldSlotsForm.h"

namespace Orb {

class TSetIntoOutMoneyFieldForm : public TSetFieldSlotsForm {
    Q_OBJECT
public:
    explicit TSetIntoOutMoneyFieldForm(QWidget *parent = nullptr);

    void done(int result) override;
};

} // namespace Orb
