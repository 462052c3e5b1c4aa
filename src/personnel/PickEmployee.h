#pragma once
// The employee pickers other windows call: 人员选择窗口 shown modally.

#include <QString>

class QWidget;

namespace Orb {

// The chosen employee's number and name, from the employees that also meet
// deptCondition (empty: all); false (nothing changed) when closed.
bool PickEmployee(QWidget *parent, const QString &deptCondition, QString *id, QString *name);

// Department mode: a department node is enough; the current row's employee
// name (empty when the list is) and department name.
bool PickEmployeeOrDepartment(QWidget *parent, QString *employeeName, QString *deptName);

} // namespace Orb
