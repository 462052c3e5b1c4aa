#pragma once
// 员工资料录入编辑窗口: the modal editor of one employee. It works on the
// employee list's own query and lays its inputs out from
// SYS_EMPLOYEE_FIELD_TABLE: the number and the name, the slots 3 to 20 four
// to a row, and the remark line.

#include "forms/OrbBasePopEditShowForm.h"

#include <QHash>

class QLabel;
class QLineEdit;

namespace Orb {

enum class SlotEditKind;

class TEditEmployeeForm : public TOrbBasePopEditShowForm {
    Q_OBJECT
public:
    enum Mode { Browse, Add, Edit };
    explicit TEditEmployeeForm(QWidget *owner = nullptr);

    // Handed over by the list before showing.
    Mode StartMode = Browse;
    QString DeptID;      // the department a new employee joins
    QString DeptName;    // its full name
    bool AutoNumber = false;

    QLabel *Label24;     // the record's full department name
    QWidget *FieldPanel;
    QList<QLabel *> Labels;   // Label1 … Label21

    // The input of an object name; null when there is none.
    QLineEdit *Control(const QString &name) const { return m_controls.value(name); }
    // The control bound to the column, or null.
    QLineEdit *BoundControl(const QString &field) const { return m_bound.value(field); }

    void AddClick() override;
    void EditClick() override;
    void SaveClick() override;
    void CancelClick() override;
    void FirstClick() override;
    void PriorClick() override;
    void NextClick() override;
    void LastClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeControls();
    QLineEdit *makeEdit(const QString &name, SlotEditKind kind);
    void layOut();
    void place(QLineEdit *control, const QString &field, int slot, const QString &caption);
    void refreshTitle();
    bool pick(const QString &field);
    void refuseBlank(const char *field, const QString &caption);

    QHash<QString, QLineEdit *> m_controls;   // by object name
    QHash<QString, QLineEdit *> m_bound;      // field → control
    QHash<QString, QString> m_captions;
    bool m_laidOut = false;
};

} // namespace Orb
