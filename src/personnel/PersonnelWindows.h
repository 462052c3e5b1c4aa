#pragma once
// The personnel windows the main window's commands open.

namespace Orb {

// Registers 单位部门资料录入编辑 and 单位员工资料录入编辑.
void RegisterPersonnelWindows();

} // namespace Orb
