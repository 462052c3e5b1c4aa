#pragma once
// 人员选择窗口: picks an employee from the list of the department chosen in
// the tree (its sub-departments too, unless 不显示下级部门人员记录 is
// ticked). In department mode a department node is enough and the caller
// reads the current row's employee and department names.

#include "cashier/EnterDialog.h"

class QCheckBox;
class QPushButton;
class QTreeWidgetItem;

namespace Orb {

class TOrbDataSource;
class TOrbNDBGrid;
class TOrbQuery;
class TOrbTreeView;

class TSelectEmployeeForm : public TEnterDialog {
    Q_OBJECT
public:
    explicit TSelectEmployeeForm(QWidget *parent = nullptr);

    bool DepartmentMode = false;
    // Ands this condition to the list's (a caller's restriction); may be empty.
    QString ExtraCondition;

    TOrbTreeView *OrbTreeView;
    TOrbQuery *Query;
    TOrbDataSource *DS;
    TOrbNDBGrid *DBGrid;
    QCheckBox *CheckBox1;
    QPushButton *Button_OK;
    QPushButton *Button_Close;

    // The statement of the current selection.
    QString ListStatement() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void readList();
    void okClick();

    QString m_code;
    int m_level = 0;
    bool m_started = false;
};

} // namespace Orb
