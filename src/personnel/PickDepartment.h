#pragma once
// The department pickers other windows call: 部门选择窗口 shown modally,
// rooted at the company.

#include <QString>

class QWidget;

namespace Orb {

// The chosen department's code and name; false (nothing changed) when the
// picker was closed.
bool PickDepartment(QWidget *parent, QString *deptId, QString *deptName);

// The chosen department's name and the condition selecting it with all its
// sub-departments (DeptSubtreeCondition; empty for the company), the column
// qualified by the alias when one is given. False when closed.
bool PickDeptCondition(QWidget *parent, const QString &alias, QString *deptName,
                       QString *condition);

} // namespace Orb
