#pragma once
// The department and employee pickers, for windows below the personnel
// windows (the journal and its editor): the personnel windows install them
// when they register, so those windows need not link them.

#include <QString>
#include <functional>

class QWidget;

namespace Orb {

struct TPersonPickers {
    // The chosen department's code and name; false when closed.
    std::function<bool(QWidget *parent, QString *deptId, QString *deptName)> department;
    // The chosen employee's number and name among those meeting the
    // department condition (empty: all); false when closed.
    std::function<bool(QWidget *parent, const QString &deptCondition, QString *id,
                       QString *name)> employee;
    // A department node is enough: the current employee's name (empty when
    // the department has none) and the department's name.
    std::function<bool(QWidget *parent, QString *employeeName, QString *deptName)>
        employeeOrDepartment;
};

TPersonPickers &PersonPickers();

} // namespace Orb
