#pragma once
// 现金盘点: the cash box of a cash account counted note by note and compared
// with the book. Confirming a count stores it with the balances it was
// compared with; a difference is booked at once as a verified entry of the
// account, money in to 现金长款 for a surplus, money out to 现金短款 for a
// shortage, so the verified book then agrees with the box. A cash account's
// day closes only when its latest count of that day agrees with the book.

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace Orb {

struct Denomination {
    int id = 0;
    QString name;     // "100元纸币", "5角硬币"
    Cents face = 0;
};

// The denominations in their order (the list is kept in the book).
QList<Denomination> ReadDenominations(QSqlDatabase db);
// Replaces the list; empty when saved, else why not (names must be given
// and differ, values must be positive amounts).
QString SaveDenominations(QSqlDatabase db, const QList<Denomination> &list);

struct CountLine {
    Denomination denomination;
    qint64 quantity = 0;
    Cents amount() const { return denomination.face * quantity; }
};

// Every denomination with the quantity `notes` gives it: "100=12,50=3,1元硬币=5"
// names a denomination by its value in yuan (the first of that value) or by
// its name. Nothing and why when a part is not understood.
std::optional<QList<CountLine>> ParseCountNotes(const QList<Denomination> &denominations,
                                                const QString &notes, QString *refusal);
// The largest quantity a line may hold: a box of notes, never an overflow.
inline constexpr qint64 kMaxCountQuantity = 9'999'999;
Cents CountedTotal(const QList<CountLine> &lines);

// The account's balance at the end of `date`: verified entries only, and
// verified and unverified together (opening balance included).
struct CashBookBalance {
    QString accountName;
    Cents verified = 0;
    Cents all = 0;
};
// Nothing and why when the account is no cash account or not started then.
std::optional<CashBookBalance> ReadCashBookBalance(QSqlDatabase db, const QString &accountId,
                                                   const QDate &date, QString *refusal);

struct CashCount {
    QString accountId;
    QDate date;
    QList<CountLine> lines;
    QString counter;      // 盘点人
    QString supervisor;   // 监盘人
    QString note;
};

// A count as stored.
struct StoredCashCount {
    int id = 0;
    QString accountId;
    QString accountName;
    QDate date;
    QString time;
    Cents counted = 0;
    Cents book = 0;        // verified, before the difference was booked
    Cents bookAll = 0;     // verified and unverified
    Cents difference = 0;  // counted - book: a surplus above zero
    QString recordId;      // the entry booking the difference
    QString moneyId;
    QString counter;
    QString supervisor;
    QString createdBy;
    QString note;
    QList<CountLine> lines;
};

// The two money types a difference is booked to, when the book has them.
bool CashDifferenceTypesExist(QSqlDatabase db);

// Stores the count and books its difference, all in one transaction. The
// money types 现金长款 and 现金短款 are made under `differenceParent` (a money
// type code, or the root) the first time a difference is booked. Nothing
// when refused; the refusal was shown.
std::optional<StoredCashCount> ConfirmCashCount(const CashCount &count,
                                                const QString &differenceParent);

std::optional<StoredCashCount> ReadCashCount(QSqlDatabase db, int countId);
// The counts of an account on a day, the latest last.
QList<StoredCashCount> ReadCashCounts(QSqlDatabase db, const QString &accountId,
                                      const QDate &date);

// Why the cash account's day may not close for want of a count: none that
// day, or the latest no longer agrees with the verified book. Empty for a
// bank account or when the count agrees.
QString CashCountCloseRefusal(QSqlDatabase db, const QString &accountId, const QDate &date);

} // namespace Orb
