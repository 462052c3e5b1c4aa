#pragma once
// The employee fields of SYS_EMPLOYEE_FIELD_TABLE: the fourteen rows a new
// database starts with and the slots the settings window defines. The
// number, the name and the remark keep the fixed slots 1, 2 and 21, so
// their captions can be changed like any other; the department rides along
// at 2 after the name (it is shown in the editor's title, not in a slot).

#include "cashier/FieldSlots.h"

namespace Orb {

inline const QString kEmployeeFieldTable = QStringLiteral("SYS_EMPLOYEE_FIELD_TABLE");

const FieldSlotTable &EmployeeFieldSlotTable();

// Writes the default rows when the table is empty; true when it wrote them.
bool SeedEmployeeFields();

// The rows in the list's column order: FIELD_ORDER, the department after the name.
QList<FieldLayoutRow> ReadEmployeeFields();

} // namespace Orb
