#pragma once
// 资金借贷记录录入编辑窗口: the modal editor of one journal entry. It works on
// the journal window's own query and lays its inputs out from
// SYS_MONEY_FIELD_TABLE: 20 slots in four columns and the remark line.

#include "cashier/JournalRules.h"
#include "cashier/MoneyFieldLayout.h"
#include "forms/OrbBasePopEditShowForm.h"

#include <QHash>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace Orb {

enum class SlotEditKind;

class TOrbDBEdit;
class TOrbDBComboEdit;
class TSelectMoneyTypeForm;

class TEditIntoOutMoneyForm : public TOrbBasePopEditShowForm {
    Q_OBJECT
public:
    enum Mode { Browse, Add, Edit };
    explicit TEditIntoOutMoneyForm(QWidget *owner = nullptr);

    // Handed over by the journal before showing.
    Mode StartMode = Browse;
    QString MoneyTypeID = QStringLiteral("G001");
    QString MoneyTypeName;
    JournalNumbering Numbering;
    TSelectMoneyTypeForm *TypePicker = nullptr;   // made on first use when not handed over
    TExcelFieldArray PrintFields;
    QHash<QString, QString> Captions;             // field → caption, for the look-up lists

    QPushButton *Button_Type;
    QLabel *Label24;
    QLabel *Panel3;
    QWidget *FieldPanel;
    QList<QLabel *> Labels;   // Label1 … Label21

    // The input of a column's edit kind ("T", "D", "DT"); null when it has none.
    QLineEdit *Control(const QString &name) const { return m_controls.value(name); }
    // The control bound to the column, or null.
    QLineEdit *BoundControl(const QString &field) const;

    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void SaveClick() override;
    void CancelClick() override;
    void PrintClick() override;
    void OkClick() override;
    void FirstClick() override;
    void PriorClick() override;
    void NextClick() override;
    void LastClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void makeControls();
    QLineEdit *makeEdit(const QString &name, SlotEditKind kind);
    void layOut();
    void place(QLineEdit *control, const QString &field, int slot, const QString &caption);
    void widen();
    void installRules();
    bool applyScope(const QString &typeId);
    void refreshStrip();
    void refreshTypeLabel();
    void chooseType();
    bool pick(const QString &field);
    bool writable() const;

    QHash<QString, QLineEdit *> m_controls;   // by object name
    QHash<int, QLineEdit *> m_slots;
    QHash<QString, QLineEdit *> m_bound;      // field → control
    bool m_laidOut = false;
};

} // namespace Orb
