#pragma once
// The steps the journal window and its entry editor share: the pickers of
// the entry's fields, the verify step through the status window and the
// printout of the list.

#include "forms/ExcelFields.h"

#include <QString>

class QWidget;

namespace Orb {

class TOrbQuery;

// The row of a picker: false when nothing was chosen.
bool PickEntryAccount(QString &name, QString &id, QWidget *parent);
// Departments of SYS_COMPANY_TABLE in 数据选择窗口.
bool PickEntryDepartment(QString &name, QWidget *parent);
// Employees with their department's name.
bool PickEntryEmployee(QString &name, QString &department, QWidget *parent);

// 状态选择窗口 with "未审核" and "已审核" on the current entry; a different
// status posts or unposts the entry and writes the status in one transaction
// (VerifyEntry), and the query shows the entry as stored afterwards.
void VerifyCurrentEntry(TOrbQuery *query, QWidget *parent);

// Reopens the query on the row it was on.
void ReopenAtSameRow(TOrbQuery *query);

// The print-table window over the journal query: the journal list's
// templates and its export (list), or the entry slips' templates (entry).
enum class JournalPrint { List, Entry };
void PrintJournal(TOrbQuery *query, const TExcelFieldArray &fields, JournalPrint kind,
                  QWidget *parent);

} // namespace Orb
