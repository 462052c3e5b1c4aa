#pragma once
// 台账年月日期设置窗口: the ledger closing day ("GACCOUNT_DAY"), chosen as
// "1号" … "31号" or nothing (calendar months).

#include "cashier/EnterDialog.h"

class QPushButton;

namespace Orb {

class TOrbComboBox;

class TSetAccountDateForm : public TEnterDialog {
    Q_OBJECT
public:
    explicit TSetAccountDateForm(QWidget *parent = nullptr);

    TOrbComboBox *OrbComboBox1;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void okClick();
};

} // namespace Orb
