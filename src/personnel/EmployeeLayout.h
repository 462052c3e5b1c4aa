#pragma once
// What the employee list builds from SYS_EMPLOYEE_FIELD_TABLE, without a
// window: the field descriptions of its query, grid and find dialog, the
// sort choices, the print fields and the statement with the department's
// name looked up; and the record rules of a new employee.

#include "cashier/FieldSlots.h"
#include "components/RecordRules.h"
#include "forms/ExcelFields.h"

#include <QStringList>

namespace Orb {

struct EmployeeLayout {
    TFieldsDataArray fields;         // query and grid: every column, hidden ones too
    QList<TFieldsData> findFields;   // the find dialog: the stored, shown ones
    QStringList sortCaptions;
    QStringList sortFields;
    TExcelFieldArray printFields;
    QString select;                  // "SELECT … FROM ORB_EMPLOYEE_TABLE E"
};

// Also makes the rows' captions of the number and the name the program-wide ones.
EmployeeLayout BuildEmployeeLayout(const QList<FieldLayoutRow> &rows);

inline const QString kEmployeeDefaultOrder = QStringLiteral(" ORDER BY EMPLOYEE_ID,EMPLOYEE_NAME");

// The list's statement: " WHERE " find " AND " department, either may be empty.
QString EmployeeStatement(const QString &select, const QString &find, const QString &dept);

// A new employee: the time-stamp record id, the stamps, the next ordering
// number (eight digits) and, with automatic numbering ("员工编号"), the next
// five-digit number.
TInsertDataArray EmployeeInsertData(bool automaticNumber);
TEditDataArray EmployeeEditData();
// "员工编号重复" and "记录编号重复"; the number's refusal focuses idControl.
TCheckDataArray EmployeeChecks(QObject *idControl = nullptr);

} // namespace Orb
