#pragma once
// 部门选择窗口: picks a department from the company's tree. Every showing
// starts again at the company, so a caller never finds the last choice
// preselected.

#include "cashier/EnterDialog.h"

class QPushButton;
class QTreeWidgetItem;

namespace Orb {

class TOrbTreeView;

class TSelectDeptForm : public TEnterDialog {
    Q_OBJECT
public:
    explicit TSelectDeptForm(QWidget *parent = nullptr);

    // The root the tree starts at ("G001" and the company name by default).
    QString RootCode;
    QString RootName;

    // The chosen node; the root's while nothing else is chosen.
    QString DeptID() const { return m_code; }
    QString DeptName() const { return m_name; }
    // Its level: 0 for the company, 1 for a top-level department.
    int DeptLevel() const { return m_level; }

    TOrbTreeView *OrbTreeView;
    QPushButton *Button_ok;
    QPushButton *Button_Close;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(QTreeWidgetItem *node);
    void okClick();

    QString m_code;
    QString m_name;
    int m_level = 0;
};

} // namespace Orb
