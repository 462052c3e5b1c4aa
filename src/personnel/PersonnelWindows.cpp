/*
 * Registers the two personnel windows under 基本数据录入编辑, each created on demand by a lambda with the
 * main window as owner. It also installs the department and employee pickers into the shared
 * PersonPickers slots.
 */
#include "personnel/PersonnelWindows.h"

#include "personnel/DeptForm.h"
#include "personnel/EmployeeForm.h"
#include "forms/PersonPickers.h"
#include "personnel/PickDepartment.h"
#include "personnel/PickEmployee.h"
#include "rights/WindowRegistry.h"

namespace Orb {

void RegisterPersonnelWindows()
{
    RegisterWindow({QStringLiteral("DeptForm"), QStringLiteral("基本数据录入编辑"),
                    QStringLiteral("单位部门资料录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TDeptForm(main); }});
    RegisterWindow({QStringLiteral("EmployeeForm"), QStringLiteral("基本数据录入编辑"),
                    QStringLiteral("单位员工资料录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TEmployeeForm(main); }});
    PersonPickers() = {PickDepartment, PickEmployee, PickEmployeeOrDepartment};
}

} // namespace Orb
