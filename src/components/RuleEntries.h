#pragma once
// Short makers of the record-rule entries the windows give their queries.

#include "components/RecordRules.h"

namespace Orb {

// A field description; kind "C", "N" or "D".
TFieldsData FieldEntry(const QString &field, const QString &caption, const QString &kind,
                       const QString &findKind, bool visible = true);
// The description kind of a layout type: "Integer" and "Float" "N", "Date" "D", else "C".
QString DataKindOfType(const QString &type);
// An insert default of the kind (A, T, C, …).
TInsertData InsertRule(const QString &field, const char *kind, int width = 0,
                       const QString &value = QString());
// The duplicate check of a column, probed with "SELECT field FROM table WHERE ".
TCheckData UniqueCheck(const QString &table, const QString &field, const QString &message,
                       QObject *control = nullptr);
// EDIT_NAME and EDIT_DATE stamped with the user and the date.
TEditDataArray EditStamps(const QString &user, const QString &date);

} // namespace Orb
