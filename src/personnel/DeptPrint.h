#pragma once
// The department list printed from the department window: 打印选择窗口 asks
// for outline numbers ("不打印序号") or a running line number ("打印序号"),
// and the lines of the selected subtree go to the fixed-report preview.

#include "personnel/DeptTree.h"

class QWidget;

namespace Orb {

class TFixedReport;

// Fills the report with the lines: the title "公司部门资料" over the company
// name, the name, phone and note columns, and the export "公司部门资料".
void FillDeptReport(TFixedReport &report, const QList<DeptPrintLine> &lines, bool lineNumbers);

// Asks for the kind and previews the subtree of `code`; a department start
// passes its own name and note. False when nothing was shown.
bool PrintDepartments(const QString &code, const QString &startName, const QString &startNote,
                      QWidget *parent);

} // namespace Orb
