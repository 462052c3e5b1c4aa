#pragma once
// 资金借贷科目录入编辑窗口: the tree of money types under the root 'G001',
// at most four levels, with the record of the selected type.

#include "cashier/CodeTreeForm.h"

#include <QStringList>

namespace Orb {

class TOrbDBEdit;
class TOrbDBComboBox;

// The 22 items of the cash-flow statement a money type can be filed under.
QStringList CashFlowItems();

class TMoneyIntoOutTypeForm : public TCodeTreeForm {
    Q_OBJECT
public:
    explicit TMoneyIntoOutTypeForm(QWidget *owner = nullptr);

    TOrbDBEdit *OrbDBEdit1;        // MONEY_TYPE_NAME
    TOrbDBEdit *OrbDBEdit2;        // NOTE
    TOrbDBEdit *OrbDBEdit3;        // ORDER_ID
    TOrbDBComboBox *OrbDBComboBox1;   // CASH_FLOWS
    TOrbDBComboBox *OrbDBComboBox2;   // INTERNAL_TRANSFER
};

} // namespace Orb
