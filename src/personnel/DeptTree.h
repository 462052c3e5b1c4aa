#pragma once
// The company and its departments in SYS_COMPANY_TABLE: the company is the
// row 'G001' under 'G002', top-level departments hang under 'G001', and a
// department's code is its parent's code plus three digits (four levels).

#include "cashier/CodeTree.h"

#include <QList>
#include <QString>

namespace Orb {

inline const QString kCompanyParent = QStringLiteral("G002");

// SYS_COMPANY_TABLE by COMPANY_ID and COMPANY_NAME, four levels deep.
TCodeTreeTable DeptTreeTable();

// The condition selecting a department and every department below it;
// empty for the company (level 0). With an alias the column is qualified.
QString DeptSubtreeCondition(const QString &code, int level, const QString &alias = QString());

// The names from the top-level department down to this one, without a
// separator; empty when the code has no row.
QString DeptFullName(const QString &code);

// One line of the department print: the (indented, maybe numbered) name and the note.
struct DeptPrintLine {
    QString text;
    QString note;
};

// The lines of the subtree under `code`. A department start (startName not
// empty) gives its own line first and indents its children by two spaces;
// with outline numbers each sub-list counts from 1, padded so the names of
// one list stand in a column.
QList<DeptPrintLine> DeptPrintLines(const QString &code, bool outlineNumbers,
                                    const QString &startName = QString(),
                                    const QString &startNote = QString());

// "1." with the filler that lines up a list of `count` entries.
QString OutlineNumber(int i, int count);

} // namespace Orb
