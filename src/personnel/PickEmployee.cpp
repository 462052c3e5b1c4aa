/*
 * Modal wrappers around TSelectEmployeeForm that, once accepted, read the chosen row's columns
 * from the dialog's query. Nothing is written when the dialog is closed.
 */
#include "personnel/PickEmployee.h"

#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "ui/DialogRunner.h"
#include "personnel/SelectEmployeeForm.h"

namespace Orb {

bool PickEmployee(QWidget *parent, const QString &deptCondition, QString *id, QString *name)
{
    TSelectEmployeeForm form(parent);
    form.ExtraCondition = deptCondition;
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    *id = form.Query->text(QStringLiteral("EMPLOYEE_ID"));
    *name = form.Query->text(QStringLiteral("EMPLOYEE_NAME"));
    return true;
}

bool PickEmployeeOrDepartment(QWidget *parent, QString *employeeName, QString *deptName)
{
    TSelectEmployeeForm form(parent);
    form.DepartmentMode = true;
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    // In department mode the dialog can be accepted with a closed or empty list, so the row is
    // checked first. Without a row, the department name falls back to the current tree node's
    // name.
    const bool row = form.Query->Active() && !form.Query->IsEmpty();
    *employeeName = row ? form.Query->text(QStringLiteral("EMPLOYEE_NAME")) : QString();
    *deptName = row ? form.Query->text(QStringLiteral("COMPANY_NAME"))
                    : form.OrbTreeView->NodeName(form.OrbTreeView->currentItem());
    return true;
}

} // namespace Orb
