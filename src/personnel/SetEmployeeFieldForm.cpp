/*
 * Builds the employee field-slot settings window by handing the generic slot form the employee
 * slot table and a window description whose column mapper returns each column name unchanged.
 */
#include "personnel/SetEmployeeFieldForm.h"

namespace Orb {

namespace {

FieldSlotsWindow EmployeeWindow()
{
    return {QStringLiteral("SetEmployeeFieldForm"), QStringLiteral("员工资料字段设置窗口"),
            QStringLiteral("SelectEmployeeFieldForm"),
            QStringLiteral("备注字段、字符字段11和字符字段12可以输入160英文字符,"
                           "其他字符字段可以输入50个英文字符"),
            QSize(809, 230), [](const QString &column) { return column; }};
}

} // namespace

TSetEmployeeFieldForm::TSetEmployeeFieldForm(QWidget *parent)
    : TSetFieldSlotsForm(EmployeeFieldSlotTable(), EmployeeWindow(), parent)
{
}

} // namespace Orb
