#pragma once
// The balance reconciliation statement (余额调节表) of a bank account at a
// statement date: the book balance and the bank's balance, each adjusted by
// the items the other side has not booked yet, must come to the same figure.
//   企业银行存款日记账余额 + 银行已收、企业未收 − 银行已付、企业未付
//   = 银行对账单余额 + 企业已收、银行未收 − 企业已付、银行未付
// An item is outstanding at the date when it is in no match, or its match
// holds something dated after the date.

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Orb {

struct OutstandingItem {
    QString recordId;   // a journal entry's MONEY_RECORD_ID, or empty
    int lineId = 0;     // a statement line's LINE_ID, or 0
    QDate date;
    Cents amount = 0;   // positive
    QString text;
};

// The four classes of outstanding items, in the order the statement lists them.
enum class ItemClass { BankInBookNot, BankOutBookNot, BookInBankNot, BookOutBankNot };
QString ItemClassText(ItemClass c);   // 银行已收、企业未收 …

struct BalanceStatement {
    QString accountId, accountName, bankAccountNumber;
    QString bankName;   // the bank of the account's cheque books; empty when none is registered
    QDate date;
    Cents bookBalance = 0;   // 企业银行存款日记账余额: verified entries and the opening balance
    Cents bankBalance = 0;   // 银行对账单余额: the last imported line's balance on or before the date
    QList<OutstandingItem> items[4];
    QList<int> clearedMatches;   // the matches whose every member is dated on or before the date

    Cents sum(ItemClass c) const;
    Cents bookAdjusted() const;
    Cents bankAdjusted() const;
    bool agrees() const { return bookAdjusted() == bankAdjusted(); }
    // "class,amount" lines of the four classes and both sides, for scripts.
    QStringList csvLines() const;
};

struct BalanceStatementResult {
    BalanceStatement statement;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// The account number (from its imports, else its cheque books) and the bank
// name (its cheque books) of the statement's account.
void ReadBankOfAccount(QSqlDatabase db, BalanceStatement *s);

// Refused when the account is unknown or no imported line on or before the
// date carries the bank's balance.
BalanceStatementResult ComputeBalanceStatement(QSqlDatabase db, const QString &accountId,
                                               const QDate &date);

} // namespace Orb
