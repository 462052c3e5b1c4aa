#pragma once
// The journal's field layout without a window: the rows of
// SYS_MONEY_FIELD_TABLE, the eight rows a new book starts with, and what the
// journal builds from them (field descriptions, sort choices, the columns of
// its list and of its printout).

#include "cashier/FieldSlots.h"
#include "components/RecordRules.h"
#include "forms/ExcelFields.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Orb {

using MoneyFieldRow = FieldLayoutRow;

inline const QString kAccountFieldMissing = QStringLiteral("必须有个字段选择资金账号字段");

// The rows in FIELD_ORDER.
QList<MoneyFieldRow> ReadMoneyFields();
// Writes the eight default rows when the table has none; true when it wrote them.
bool SeedMoneyFields();
// Whether a row defines MONEY_ACCOUNT_NAME.
bool HasAccountField();

// What the journal window builds from the rows.
struct JournalLayout {
    TFieldsDataArray fields;         // query and grid: every column, hidden ones too
    QList<TFieldsData> findFields;   // the find dialog: the shown ones
    QStringList sortCaptions;
    QStringList sortFields;
    TExcelFieldArray printFields;
    QString select;                  // "SELECT … FROM ORB_INTO_OUT_MONEY_TABLE"
};
JournalLayout BuildJournalLayout(const QList<MoneyFieldRow> &rows, bool financeFormat);

// The journal's statement for a find condition and a type condition (either may be empty).
QString JournalStatement(const QString &select, const QString &find, const QString &type);

} // namespace Orb
