#pragma once
// The record rules of a journal entry without a window, shared by the
// journal, its entry editor and the command line: the insert defaults and
// stamps, the number checks, the numbering scope of "分类编号" and the save
// checks in the editor's order.

#include "components/RecordRules.h"

#include <QString>

namespace Orb {

class TOrbQuery;

struct JournalNumbering {
    bool automatic = false;   // "借贷编号" is "是"
    int scope = 1;            // "分类编号": 0 top type, 1 book, 2 type, 3 no check
};
JournalNumbering ReadJournalNumbering();

// MONEY_ID (kind M, width 12) with automatic numbering; the creator, the
// dates and "未审核"; MONEY_RECORD_ID (kind T, width 12).
TInsertDataArray JournalInsertData(bool automatic);
TEditDataArray JournalEditData();
// "记录编号重复" on MONEY_ID unless the scope is 3, and "内部编号重复" on MONEY_RECORD_ID.
TCheckDataArray JournalChecks(int scope, QObject *idControl = nullptr);

// Puts the scope's condition of the type on the MONEY_ID check and number.
// Scope 0 refuses a type without a top-level type: "错误的借贷科目", false.
bool ApplyNumberingScope(TOrbQuery *query, int scope, const QString &typeId);

// An entry moves money: 借入 or 贷出 holds an amount other than zero.
inline const QString kNoAmountText = QStringLiteral("必须输入借入金额或贷出金额");

// What the editor's inputs show when the entry is saved.
struct EntryInputs {
    QString idCaption;   // the caption of slot 1
    QString id;
    QString date;
    QString account;
    QString into;        // MONEY_INTO_NUMBER as stored in the record
    QString out;         // MONEY_OUT_NUMBER
};
enum class EntryInput { None, Id, Date, Account, Amount };
// The first save refusal in the editor's order, or empty text.
QString EntrySaveRefusal(const EntryInputs &in, const QString &recordId, const QString &typeId,
                         EntryInput *focus = nullptr);

} // namespace Orb
