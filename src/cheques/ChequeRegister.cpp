/*
 * Keeps the register of cheque books and their leaves. Registering a book writes one book row and
 * one unused leaf row per number; the other writers move single leaves between the statuses
 * unused, issued, lost, reimbursed, cashed and void. Every write runs in an immediate transaction
 * that first calls LockKeyClaims and checks the leaf's status again inside it, so a check made
 * before the lock is repeated after it. Refusals are shown with ShowWarning and returned as text,
 * and an empty string means success. IssueCheque asks its yes/no questions before taking the lock.
 */
#include "cheques/ChequeRegister.h"

#include "cashier/OpeningBalance.h"
#include "cheques/ChequeFigures.h"
#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Orb {

namespace {

const QString kLeaves = QStringLiteral("ORB_CHEQUE_TABLE");
const QString kSkippedReason = QStringLiteral("跳号作废");

QVariant DateValue(const QDate &date)
{
    // An invalid date becomes a null QDate variant, so the column is set to NULL.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QString Stamp() { return Now().toString(QStringLiteral("yyyy-MM-dd")); }

// Shows the text and returns the same text, so each caller can refuse in one return.
QString Refuse(const QString &text)
{
    ShowWarning(text);
    return text;
}

QString Status(QSqlDatabase db, const QString &accountId, const QString &number)
{
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT STATUS FROM ORB_CHEQUE_TABLE WHERE "
                                         "MONEY_ACCOUNT_ID = ? AND CHEQUE_NUMBER = ?"),
                      {accountId, number});
    // Empty when the account has no such leaf.
    return q.next() ? q.value(0).toString() : QString();
}

// The unused leaves of the leaf's own book numbered below it.
QStringList SkippedLeaves(QSqlDatabase db, const QString &accountId, const QString &number)
{
    // The `<` compares text. Leaf numbers are all written as zero-padded eight digits, so text
    // order is the same as numeric order.
    QSqlQuery q = Database::ExecBound(db, QStringLiteral(
                              "SELECT CHEQUE_NUMBER FROM ORB_CHEQUE_TABLE WHERE "
                              "MONEY_ACCOUNT_ID = ? AND STATUS = ? AND CHEQUE_NUMBER < ? AND "
                              "BOOK_ID = (SELECT BOOK_ID FROM ORB_CHEQUE_TABLE WHERE "
                              "MONEY_ACCOUNT_ID = ? AND CHEQUE_NUMBER = ?) "
                              "ORDER BY CHEQUE_NUMBER"),
                      {accountId, kLeafUnused, number, accountId, number});
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

// Moves one leaf from one of `from` to `to`, setting the extra columns; the
// refusal names the leaf's status when it is in none of them.
QString ChangeStatus(QSqlDatabase db, const QString &accountId, const QString &number,
                     const QStringList &from, const QString &to, const QString &extraSet,
                     QVariantList extraValues, const QString &user)
{
    // The leaf lock of the issuing: a status read here stays true until the write.
    Transaction transaction(db, TransactionMode::Immediate);
    LockKeyClaims(db, kLeaves);
    const QString status = Status(db, accountId, number);
    // An unknown leaf is refused before any status test.
    if (status.isEmpty())
        return Refuse(QStringLiteral("没有登记支票号码%1").arg(number));
    if (!from.contains(status))
        return Refuse(QStringLiteral("支票%1的状态是%2，不能改为%3").arg(number, status, to));
    // The values follow the placeholders: the new status, then the extras in the order of
    // `extraSet`, then editor, date and the two keys.
    QVariantList values{to};
    values += extraValues;
    values << user << Stamp() << accountId << number;
    Database::ExecBound(db, QStringLiteral("UPDATE ORB_CHEQUE_TABLE SET STATUS = ?") + extraSet
                + QStringLiteral(", EDIT_NAME = ?, EDIT_DATE = ? WHERE MONEY_ACCOUNT_ID = ? "
                                 "AND CHEQUE_NUMBER = ?"),
        values);
    transaction.commit();
    return QString();
}

// Checks in order and returns the first refusal, or empty. A non-zero amount is checked in place
// of the limit, and the limit only when the amount is zero: amount 0 with limit 5000 checks the
// limit.
QString IssueRefusal(QSqlDatabase db, const ChequeIssue &issue)
{
    if (issue.type != kCashCheque && issue.type != kTransferCheque)
        return QStringLiteral("支票类型必须是现金支票或转账支票");
    if (!ReadAccountOpening(db, issue.accountId).found)
        return QStringLiteral("没有这个资金账号：") + issue.accountId;
    if (!issue.issueDate.isValid())
        return QStringLiteral("领用日期必须输入");
    if (issue.amount == 0 && issue.limit == 0)
        return QStringLiteral("支票金额或限额必须输入");
    if (issue.amount != 0)
        return ChequeAmountRefusal(issue.amount);
    return ChequeAmountRefusal(issue.limit);
}

} // namespace

QString RegisterChequeBook(QSqlDatabase db, ChequeBook *book, const QString &user)
{
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    if (book->type != kCashCheque && book->type != kTransferCheque)
        return Refuse(QStringLiteral("支票类型必须是现金支票或转账支票"));
    // Eight digits exactly, so leading zeros count: "00001230" passes and "1230" does not.
    if (!eightDigits.match(book->firstNumber).hasMatch())
        return Refuse(QStringLiteral("起始支票号码必须是8位数字"));
    if (book->leafCount < 1 || book->leafCount > 100)
        return Refuse(QStringLiteral("支票张数必须在1到100之间"));
    const qint64 first = book->firstNumber.toLongLong();
    // The last number must still fit eight digits: 99999950 with 60 leaves would end at 100000009
    // and is refused.
    if (first + book->leafCount - 1 > 99999999)
        return Refuse(QStringLiteral("支票号码超出8位数字"));
    if (!ReadAccountOpening(db, book->accountId).found)
        return Refuse(QStringLiteral("没有这个资金账号：") + book->accountId);
    // Pads back to eight digits: from "00001230", leaf 5 is "00001235".
    const auto numberAt = [first](int i) {
        return QStringLiteral("%1").arg(first + i, 8, 10, QLatin1Char('0'));
    };
    const QString last = numberAt(book->leafCount - 1);

    Transaction transaction(db, TransactionMode::Immediate);
    LockKeyClaims(db, QStringLiteral("ORB_CHEQUE_BOOK_TABLE"));
    // Any leaf of this account already inside the range blocks the whole book; MIN picks the
    // lowest clash to name in the message.
    QSqlQuery taken = Database::ExecBound(db, QStringLiteral("SELECT MIN(CHEQUE_NUMBER) FROM ORB_CHEQUE_TABLE "
                                             "WHERE MONEY_ACCOUNT_ID = ? AND CHEQUE_NUMBER >= ? "
                                             "AND CHEQUE_NUMBER <= ?"),
                          {book->accountId, book->firstNumber, last});
    if (taken.next() && !taken.value(0).isNull())
        return Refuse(QStringLiteral("支票号码%1已经登记过，支票簿不能重复登记")
                          .arg(taken.value(0).toString()));
    book->bookId = ClaimStampKey(db, QStringLiteral("ORB_CHEQUE_BOOK_TABLE"),
                                 QStringLiteral("BOOK_ID"),
                                 Now().toString(QStringLiteral("yyMMddhhmmss")), 16);
    // The default date is written back into `book` along with the new id.
    if (!book->bookDate.isValid())
        book->bookDate = Today();
    Database::ExecBound(db, QStringLiteral("INSERT INTO ORB_CHEQUE_BOOK_TABLE(BOOK_ID,MONEY_ACCOUNT_ID,CHEQUE_TYPE,"
                           "BANK_NAME,BANK_ACCOUNT_NUMBER,FIRST_NUMBER,LEAF_COUNT,BOOK_DATE,NOTE,"
                           "CREATE_NAME,CREATE_DATE) VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
        {book->bookId, book->accountId, book->type, book->bank, book->accountNumber,
         book->firstNumber, book->leafCount,
         DateValue(book->bookDate), book->note, user, Stamp()});
    // Leaves are inserted in order, all unused and all of the book's type.
    for (int i = 0; i < book->leafCount; ++i)
        Database::ExecBound(db, QStringLiteral("INSERT INTO ORB_CHEQUE_TABLE(MONEY_ACCOUNT_ID,CHEQUE_NUMBER,"
                               "BOOK_ID,CHEQUE_TYPE,STATUS,CREATE_NAME,CREATE_DATE) "
                               "VALUES(?,?,?,?,?,?,?)"),
            {book->accountId, numberAt(i), book->bookId, book->type, kLeafUnused, user, Stamp()});
    transaction.commit();
    return QString();
}

QString NextChequeNumber(QSqlDatabase db, const QString &accountId, const QString &type)
{
    // MIN returns one row even when nothing matches, with NULL then, so "none left" reads as an
    // empty string.
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MIN(CHEQUE_NUMBER) FROM ORB_CHEQUE_TABLE WHERE "
                                         "MONEY_ACCOUNT_ID = ? AND CHEQUE_TYPE = ? AND STATUS = ?"),
                      {accountId, type, kLeafUnused});
    return q.next() ? q.value(0).toString() : QString();
}

QString ChequeLeafType(QSqlDatabase db, const QString &accountId, const QString &number)
{
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT CHEQUE_TYPE FROM ORB_CHEQUE_TABLE WHERE "
                                         "MONEY_ACCOUNT_ID = ? AND CHEQUE_NUMBER = ?"),
                      {accountId, number});
    return q.next() ? q.value(0).toString() : QString();
}

// Opening balance plus all money in minus all money out for the account. The opening balance alone
// is returned if the sum query gives no row.
Cents AccountBookBalance(QSqlDatabase db, const QString &accountId)
{
    const AccountOpening opening = ReadAccountOpening(db, accountId);
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT %1, %2 FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                                         "MONEY_ACCOUNT_ID = ?")
                              .arg(SumCentsSql(QStringLiteral("MONEY_INTO_NUMBER")),
                                   SumCentsSql(QStringLiteral("MONEY_OUT_NUMBER"))),
                      {accountId});
    if (!q.next())
        return opening.balance;
    return opening.balance + SumCentsValue(q.value(0)) - SumCentsValue(q.value(1));
}

QStringList AccountsOfCheque(QSqlDatabase db, const QString &number)
{
    // Every account holding a leaf of this number, sorted by account id; empty when none does.
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("SELECT MONEY_ACCOUNT_ID FROM ORB_CHEQUE_TABLE WHERE "
                                         "CHEQUE_NUMBER = ? ORDER BY MONEY_ACCOUNT_ID"),
                      {number});
    QStringList accounts;
    while (q.next())
        accounts << q.value(0).toString();
    return accounts;
}

IssueResult IssueCheque(QSqlDatabase db, const ChequeIssue &issue, const QString &user)
{
    if (const QString refusal = IssueRefusal(db, issue); !refusal.isEmpty())
        return {QString(), Refuse(refusal)};
    // The questions are asked before the write lock is taken: nobody waits
    // for a user to answer.
    QStringList skipped;
    // A first check without the lock, so the user is not asked anything when no unused leaf of the
    // type exists.
    if (issue.number.isEmpty()) {
        if (NextChequeNumber(db, issue.accountId, issue.type).isEmpty())
            return {QString(), Refuse(QStringLiteral("资金账号%1没有未用的%2，请先登记支票簿")
                                          .arg(issue.accountId, issue.type))};
    } else {
        if (Status(db, issue.accountId, issue.number) != kLeafUnused)
            return {QString(), Refuse(QStringLiteral("支票号码%1不是未用的支票").arg(issue.number))};
        skipped = SkippedLeaves(db, issue.accountId, issue.number);
        // When the user declines, both fields come back empty, which callers can tell from a
        // refusal.
        if (!skipped.isEmpty()
            && !AskYesNo(QStringLiteral("支票号码%1之前还有未用的支票：%2。跳号领用将作废这些支票，"
                                        "是否继续？")
                             .arg(issue.number, skipped.join(QStringLiteral("、")))))
            return {};
    }
    // Only the amount is compared with the balance; a blank cheque's limit never is.
    const Cents balance = AccountBookBalance(db, issue.accountId);
    if (issue.amount > balance
        && !AskYesNo(QStringLiteral("支票金额%1超过资金账号的账面余额%2，是否继续领用？")
                         .arg(FormatMoney(issue.amount), FormatMoney(balance))))
        return {};

    Transaction transaction(db, TransactionMode::Immediate);
    LockKeyClaims(db, kLeaves);
    QString number = issue.number;
    if (number.isEmpty()) {
        // The number is chosen again under the lock and can differ from the one the first check
        // saw.
        number = NextChequeNumber(db, issue.accountId, issue.type);
        if (number.isEmpty())
            return {QString(), Refuse(QStringLiteral("资金账号%1没有未用的%2，请先登记支票簿")
                                          .arg(issue.accountId, issue.type))};
    } else if (Status(db, issue.accountId, number) != kLeafUnused) {
        // Another workstation may have taken the leaf while the user was answering.
        return {QString(), Refuse(QStringLiteral("支票号码%1已被其他工作站使用").arg(number))};
    }
    // The `STATUS = ?` condition leaves alone any skipped leaf whose status changed since it was
    // listed.
    for (const QString &leaf : skipped)
        Database::ExecBound(db, QStringLiteral("UPDATE ORB_CHEQUE_TABLE SET STATUS = ?, VOID_REASON = ?, "
                               "EDIT_NAME = ?, EDIT_DATE = ? WHERE MONEY_ACCOUNT_ID = ? AND "
                               "CHEQUE_NUMBER = ? AND STATUS = ?"),
            {kLeafVoid, kSkippedReason, user, Stamp(), issue.accountId, leaf, kLeafUnused});
    // Without its own cheque date, the leaf is dated on the issue date.
    const QDate chequeDate = issue.chequeDate.isValid() ? issue.chequeDate : issue.issueDate;
    QSqlQuery q = Database::ExecBound(
        db,
        QStringLiteral("UPDATE ORB_CHEQUE_TABLE SET STATUS = ?, ISSUE_DATE = ?, CHEQUE_DATE = ?, "
                       "EMPLOYEE_NAME = ?, DEPT_NAME = ?, PAYEE_NAME = ?, CHEQUE_AMOUNT = ?, "
                       "LIMIT_AMOUNT = ?, PURPOSE = ?, EXPECTED_DATE = ?, NOTE = ?, EDIT_NAME = ?, "
                       "EDIT_DATE = ? WHERE MONEY_ACCOUNT_ID = ? AND CHEQUE_NUMBER = ? AND "
                       "STATUS = ? AND CHEQUE_TYPE = ?"),
        {kLeafIssued, DateValue(issue.issueDate), DateValue(chequeDate), issue.employee, issue.dept,
         issue.payee, CentsToDouble(issue.amount), CentsToDouble(issue.limit), issue.purpose,
         DateValue(issue.expectedDate), issue.note, user, Stamp(), issue.accountId, number,
         kLeafUnused, issue.type});
    // Zero rows means the leaf is not of the requested type. The function returns before commit,
    // with the skipped leaves' voiding not committed.
    if (q.numRowsAffected() != 1)
        return {QString(), Refuse(QStringLiteral("支票号码%1不是%2").arg(number, issue.type))};
    transaction.commit();
    return {number, QString()};
}

QString VoidCheque(QSqlDatabase db, const QString &accountId, const QString &number,
                   const QString &reason, const QString &user)
{
    if (reason.trimmed().isEmpty())
        return Refuse(QStringLiteral("作废原因必须输入"));
    // Unused, issued and lost leaves can be voided; the reason is stored trimmed.
    return ChangeStatus(db, accountId, number, {kLeafUnused, kLeafIssued, kLeafLost}, kLeafVoid,
                        QStringLiteral(", VOID_REASON = ?"), {reason.trimmed()}, user);
}

QString ReportChequeLost(QSqlDatabase db, const QString &accountId, const QString &number,
                         const QString &user)
{
    // Only an issued leaf can be reported lost, and nothing beyond status, editor and date is
    // written.
    return ChangeStatus(db, accountId, number, {kLeafIssued}, kLeafLost, QString(), {}, user);
}

QString ReimburseCheque(QSqlDatabase db, const QString &accountId, const QString &number,
                        const QDate &date, const QString &moneyRecordId, const QString &user)
{
    if (!date.isValid())
        return Refuse(QStringLiteral("报销日期必须输入"));
    // Records the reimbursement date and the money record, and only for an issued leaf.
    return ChangeStatus(db, accountId, number, {kLeafIssued}, kLeafReimbursed,
                        QStringLiteral(", REIMBURSE_DATE = ?, MONEY_RECORD_ID = ?"),
                        {DateValue(date), moneyRecordId}, user);
}

// Shows no message and returns only whether the leaf moved. The status test sits in the UPDATE's
// WHERE, so no separate read is needed.
bool MarkChequeCashed(QSqlDatabase db, const QString &accountId, const QString &number,
                      const QDate &date, const QString &user)
{
    Transaction transaction(db, TransactionMode::Immediate);
    LockKeyClaims(db, kLeaves);
    QSqlQuery q = Database::ExecBound(db, QStringLiteral("UPDATE ORB_CHEQUE_TABLE SET STATUS = ?, CASHED_DATE = ?, "
                                         "EDIT_NAME = ?, EDIT_DATE = ? WHERE MONEY_ACCOUNT_ID = ? "
                                         "AND CHEQUE_NUMBER = ? AND STATUS IN (?, ?)"),
                      {kLeafCashed, DateValue(date), user, Stamp(), accountId, number, kLeafIssued,
                       kLeafReimbursed});
    const bool cashed = q.numRowsAffected() == 1;
    transaction.commit();
    return cashed;
}

// Only issued or reimbursed leaves can be overdue, and a leaf without a valid cheque date never
// is. With kPresentmentDays N and a cheque dated D, today D+N is not overdue and D+N+1 is.
bool ChequeOverdue(const QString &status, const QDate &chequeDate, const QDate &today)
{
    if (status != kLeafIssued && status != kLeafReimbursed)
        return false;
    return chequeDate.isValid() && chequeDate.daysTo(today) > kPresentmentDays;
}

} // namespace Orb
