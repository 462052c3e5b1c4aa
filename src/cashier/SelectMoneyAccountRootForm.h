#pragma once
// 资金账号选择窗口: picks a fund account from the flat list of accounts,
// read once when the window is created.

#include "cashier/EnterDialog.h"

class QPushButton;

namespace Orb {

class TOrbTreeView;

class TSelectMoneyAccountRootForm : public TEnterDialog {
    Q_OBJECT
public:
    explicit TSelectMoneyAccountRootForm(QWidget *parent = nullptr);

    // The account chosen by OK: its position in the list (from 0, -1 before
    // any choice), code and name.
    int AccountIndex() const { return m_index; }
    QString AccountID() const { return m_code; }
    QString AccountName() const { return m_name; }

    TOrbTreeView *OrbTreeView;
    QPushButton *Button_ok;

private:
    void fill();
    void okClick();

    int m_index = -1;
    QString m_code;
    QString m_name;
};

} // namespace Orb
