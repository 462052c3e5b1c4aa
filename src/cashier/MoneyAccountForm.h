#pragma once
// 资金账号录入编辑窗口: the fund accounts, one level under the root 'G001',
// with their opening balances, which the first ledger rows bring forward.

#include "cashier/CodeTreeForm.h"

namespace Orb {

class TOrbDBEdit;
class TOrbDBComboBox;
class TOrbDBComboEdit;

class TMoneyAccountForm : public TCodeTreeForm {
    Q_OBJECT
public:
    explicit TMoneyAccountForm(QWidget *owner = nullptr);

    TOrbDBEdit *OrbDBEdit5;           // MONEY_ACCOUNT_NAME
    TOrbDBComboBox *OrbDBComboBox1;   // MONEY_ACCOUNT_TYPE
    TOrbDBEdit *OrbDBEdit1;           // START_MONEY_ACCOUNT
    TOrbDBEdit *OrbDBEdit2;           // START_MONEY_ACCOUNT_INTO
    TOrbDBEdit *OrbDBEdit4;           // START_MONEY_ACCOUNT_OUT
    TOrbDBComboEdit *OrbDBComboEdit1; // START_MONEY_ACCOUNT_DATE
    TOrbDBEdit *OrbDBEdit3;           // ORDER_ID
    TOrbDBEdit *OrbDBEdit6;           // NOTE
    TOrbDBEdit *OrbDBEdit7;           // CASH_HOLD_LIMIT

protected:
    void AddClick() override;

private:
    void pickStartDate();
    void installOpeningRules();
};

} // namespace Orb
