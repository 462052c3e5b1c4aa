#pragma once
// One journal entry added without its editor, through the editor's record
// rules and numbering, in one transaction with its optional verify step: the
// command line's `entry add` and the windows that book a payment of their own
// (a cheque reimbursed) share it.

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Orb {

struct NewJournalEntry {
    QString typeId;
    QString accountId;
    QDate date;
    Cents amount = 0;
    bool isIn = false;    // 借入 when true, else 贷出
    QString moneyId;      // empty: numbered as the book numbers entries
    QString dept;
    QString person;
    QString text;         // the first text field (摘要)
    bool verify = false;
};

struct AddedJournalEntry {
    QString recordId;     // MONEY_RECORD_ID
    QString moneyId;      // MONEY_ID, the number the cashier sees
};

// The added entry; nothing after a refusal, which was shown. Another
// workstation's deadlock or serialization failure runs it again.
std::optional<AddedJournalEntry> AddJournalEntry(const NewJournalEntry &entry);

} // namespace Orb
