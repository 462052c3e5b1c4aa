#pragma once
// 支票登记簿窗口: the leaves of one fund account's cheque books with their
// status, outstanding cheques marked; registering a book (F5), issuing or
// reimbursing a leaf in the row editor (F6), voiding (F7), 挂失, printing
// (F11) and the print layouts.

#include "forms/OrbAppForm.h"

class QComboBox;
class QTableWidget;
class QToolButton;

namespace Orb {

class TChequeRegisterForm : public TOrbAppForm {
    Q_OBJECT
public:
    explicit TChequeRegisterForm(QWidget *owner = nullptr);

    QComboBox *ComboBoxAccount;
    QTableWidget *DBGrid1;
    QToolButton *button_lost;     // 挂失
    QToolButton *button_layout;   // 版式设置

    QString CurrentAccount() const;
    // The number of the selected row, or empty text.
    QString CurrentNumber() const;
    void Reload();

private:
    void registerBook();
    void editLeaf();
    void voidLeaf();
    void reportLost();
    void printLeaf();
    void editLayout();
    QString currentStatus() const;
};

void RegisterChequeWindows();

} // namespace Orb
