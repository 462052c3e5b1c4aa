#pragma once
// 字段选择窗口: defines what one slot of a user-defined field layout holds:
// its caption, its column, typed or picked input, and whether it is a sort
// key. The layout table and its field items come with the slot.

#include "cashier/EnterDialog.h"
#include "cashier/FieldSlots.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace Orb {

class TOrbEdit;

class TSelectFieldSlotForm : public TEnterDialog {
    Q_OBJECT
public:
    TSelectFieldSlotForm(const FieldSlotTable &table, int slot, const FieldSlot &current,
                         QWidget *parent = nullptr);

    TOrbEdit *OrbEdit1;         // caption
    QComboBox *OrbComboBox1;    // field item
    QComboBox *OrbComboBox2;    // input choice
    QCheckBox *CheckBox1;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    // The slot as written (or cleared) when the dialog closed with OK.
    FieldSlot Result() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void itemChanged();
    void okClick();
    void refuse(const QString &text, QWidget *focus);

    const FieldSlotTable &m_table;
    int m_slot;
    FieldSlot m_current;
    FieldSlot m_result;
};

} // namespace Orb
