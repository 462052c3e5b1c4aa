/*
 * Modal wrappers around TSelectDeptForm: each builds the dialog on the stack and runs it. The
 * outputs are written only when the dialog is accepted, so a closed picker leaves the caller's
 * strings as they were.
 */
#include "personnel/PickDepartment.h"

#include "ui/DialogRunner.h"
#include "personnel/DeptTree.h"
#include "personnel/SelectDeptForm.h"

namespace Orb {

bool PickDepartment(QWidget *parent, QString *deptId, QString *deptName)
{
    TSelectDeptForm form(parent);
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    *deptId = form.DeptID();
    *deptName = form.DeptName();
    return true;
}

bool PickDeptCondition(QWidget *parent, const QString &alias, QString *deptName,
                       QString *condition)
{
    TSelectDeptForm form(parent);
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    *deptName = form.DeptName();
    *condition = DeptSubtreeCondition(form.DeptID(), form.DeptLevel(), alias);
    return true;
}

} // namespace Orb
