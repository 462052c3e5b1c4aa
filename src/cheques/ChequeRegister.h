#pragma once
// The cheque register: the books of cheques of each fund account and one row
// per leaf, issued in order. A leaf moves 未用 → 领用 → 已报销; it may be
// voided (作废, with its reason, and never used again), reported lost (挂失),
// or matched by a bank statement line (已兑付). Every change runs in one
// transaction on the connection it is given, so two workstations never issue
// the same leaf.

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Orb {

inline const QString kCashCheque = QStringLiteral("现金支票");
inline const QString kTransferCheque = QStringLiteral("转账支票");

inline const QString kLeafUnused = QStringLiteral("未用");
inline const QString kLeafIssued = QStringLiteral("领用");
inline const QString kLeafReimbursed = QStringLiteral("已报销");
inline const QString kLeafVoid = QStringLiteral("作废");
inline const QString kLeafLost = QStringLiteral("挂失");
inline const QString kLeafCashed = QStringLiteral("已兑付");

// The presentment period: a cheque not cashed this many days after its date
// is outstanding.
inline constexpr int kPresentmentDays = 10;
inline constexpr int kDefaultLeafCount = 25;

struct ChequeBook {
    QString bookId;        // claimed on registration
    QString accountId;
    QString type;          // kCashCheque or kTransferCheque
    QString bank;          // chooses the print layout
    QString accountNumber; // the bank account printed as 出票人账号
    QString firstNumber;   // eight digits
    int leafCount = kDefaultLeafCount;
    QDate bookDate;
    QString note;
};

// Registers the book and its leaves as 未用. Returns the refusal (Chinese), or
// empty text with book->bookId set.
QString RegisterChequeBook(QSqlDatabase db, ChequeBook *book, const QString &user);

// One leaf handed out to a person.
struct ChequeIssue {
    QString accountId;
    QString type;
    QString number;        // empty: the next leaf in order
    QDate issueDate;       // 领用日期
    QDate chequeDate;      // the date written on the cheque; the issue date when invalid
    QString employee;      // 领用人
    QString dept;
    QString payee;
    Cents amount = 0;      // 0 for a blank cheque, which carries a limit instead
    Cents limit = 0;
    QString purpose;
    QDate expectedDate;    // 预计报销日期
    QString note;
};

struct IssueResult {
    QString number;    // the leaf issued; empty when refused or not confirmed
    QString refusal;   // shown to the user already when not empty
};

// Issues the next unused leaf of the account's books of that type (or the
// given number). It asks before voiding unused leaves skipped by a given
// number and before an amount above the account's book balance; a "no" issues
// nothing. Refusals are shown through the message sink and returned.
IssueResult IssueCheque(QSqlDatabase db, const ChequeIssue &issue, const QString &user);

// The next unused leaf, or empty text when the books are used up.
QString NextChequeNumber(QSqlDatabase db, const QString &accountId, const QString &type);

// The type of a registered leaf, or empty text.
QString ChequeLeafType(QSqlDatabase db, const QString &accountId, const QString &number);

// The account's balance in its books: the opening balance and every entry.
Cents AccountBookBalance(QSqlDatabase db, const QString &accountId);

// The accounts holding a leaf of that number (a number is unique per account).
QStringList AccountsOfCheque(QSqlDatabase db, const QString &number);

// Status changes; each returns the refusal (Chinese, also shown) or empty text.
QString VoidCheque(QSqlDatabase db, const QString &accountId, const QString &number,
                   const QString &reason, const QString &user);
QString ReportChequeLost(QSqlDatabase db, const QString &accountId, const QString &number,
                         const QString &user);
QString ReimburseCheque(QSqlDatabase db, const QString &accountId, const QString &number,
                        const QDate &date, const QString &moneyRecordId, const QString &user);

// Marks the leaf 已兑付 when a bank statement line of the account carries its
// number. True when a leaf was issued under that number and is now cashed.
bool MarkChequeCashed(QSqlDatabase db, const QString &accountId, const QString &number,
                      const QDate &date, const QString &user);

// Whether a leaf of that status and date is still outstanding after the
// presentment period on `today`.
bool ChequeOverdue(const QString &status, const QDate &chequeDate, const QDate &today);

} // namespace Orb
