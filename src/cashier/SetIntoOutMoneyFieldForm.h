#pragma once
// 资金借贷记录字段设置窗口: the slots of the journal's entry editor as buttons
// with a preview control in each defined slot; a click defines the slot in
// 字段选择窗口. It cannot close while no slot holds the fund account.

#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Orb {

class TSetIntoOutMoneyFieldForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetIntoOutMoneyFieldForm(QWidget *parent = nullptr);

    QList<QPushButton *> SpeedButtons;   // SpeedButton1 … SpeedButton21
    QLabel *Label10;
    QPushButton *Button_Close;
    // Set by every slot click, confirmed or not: the opener rebuilds its layout.
    bool Changed = false;

    QLineEdit *Preview(const QString &name) const { return m_previews.value(name); }
    // The preview control in the slot, or null.
    QLineEdit *SlotControl(int slot) const { return m_slots.value(slot); }

    void done(int result) override;

private:
    void makePreviews();
    void place(const QString &column, const QString &findType, int slot, const QString &caption);
    void slotClicked(int slot);
    bool mayClose();

    QHash<QString, QLineEdit *> m_previews;
    QHash<int, QLineEdit *> m_slots;
};

} // namespace Orb
