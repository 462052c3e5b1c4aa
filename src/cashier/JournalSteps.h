#pragma once
// The steps the journal window and its entry editor share: the pickers of
// the entry's fields, the verify step through the status window and the
// printout of the list.

#include "components/RecordRules.h"
#include "forms/ExcelFields.h"

#include <QString>
#include <functional>

class QWidget;

namespace Orb {

class TOrbQuery;
class TFindFormDialog;

// The row of a picker: false when nothing was chosen.
bool PickEntryAccount(QString &name, QString &id, QWidget *parent);
// The department picker: the chosen department's name.
bool PickEntryDepartment(QString &name, QWidget *parent);
// The employee picker in department mode: the employee's name (empty when a
// department without employees was chosen) and the department's name.
bool PickEntryEmployee(QString &name, QString &department, QWidget *parent);

// The find dialog's pick button for a journal column: the account list, the
// look-up list of a text field (with its caption among `fields`), the
// department or the employee picker.
void PickJournalFindValue(const QList<TFieldsData> &fields, QString &value, QString &id,
                          const QString &fieldName, QWidget *parent);

// The find dialog over the journal's columns ("资金借贷记录", 全部数据 shown);
// its pick buttons are PickJournalFindValue over the columns `fields` gives.
TFindFormDialog *MakeJournalFindDialog(QObject *owner, QWidget *parent,
                                       std::function<QList<TFieldsData>()> fields);

// Runs the find dialog; when it is confirmed, `condition` becomes empty
// ("全部数据" or no line) or the lines in brackets, `label` "查找条件：" and
// the description, and the result is true.
bool RunFind(TFindFormDialog *dialog, QWidget *parent, QString &condition, QString &label);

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
