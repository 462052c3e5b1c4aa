/*
 * Closes and reopens the bank reconciliation of an account at a statement date, and reads past
 * closes back. A close computes the balance statement, checks that the entered bank balance and
 * both adjusted balances agree, then writes a header row, a snapshot of every outstanding item,
 * and links the cleared matches to the new row. A reopen only undoes the latest close: it marks it
 * reopened, unlinks its matches and logs why. The guard installed here refuses edits, deletes and
 * unverifies of any journal entry whose match is linked to a closed reconciliation, so a close and
 * the entry date guard depend on the same link column.
 */
#include "reconcile/Reconciliation.h"

#include "cashier/ClosedDays.h"
#include "cashier/LedgerValues.h"
#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

#include <QSqlQuery>

namespace Orb {

namespace {

// The same second-resolution text format is used for close and reopen times, so both stamps sort
// as text.
QString Stamp() { return Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

Cents StoredCents(const QVariant &value)
{
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    return cents ? *cents : CentsOf(value.toDouble());
}

// Only the three changes that alter a verified entry get a word; for any other change the empty
// word tells KeptEntryRefusal there is nothing to guard.
QString ChangeWord(EntryChange change)
{
    switch (change) {
    case EntryChange::Edit: return QStringLiteral("修改");
    case EntryChange::Delete: return QStringLiteral("删除");
    case EntryChange::Unverify: return QStringLiteral("取消审核");
    default: break;
    }
    return QString();
}

QString AccountName(QSqlDatabase db, const QString &accountId)
{
    QSqlQuery q = Database::ExecBound(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE WHERE MONEY_ACCOUNT_ID = ?"),
        {accountId});
    // Empty when the account id is unknown, which leaves the name blank in the messages built from
    // it.
    return q.next() ? q.value(0).toString() : QString();
}

// The latest closed reconciliation of the account: id and date; id 0 when none.
QPair<int, QDate> LatestClosed(QSqlDatabase db, const QString &accountId)
{
    // Newest statement date first, so the first row is the latest close; reopened rows are skipped
    // by the status filter.
    QSqlQuery q = Database::ExecBound(
        db, QStringLiteral("SELECT RECONCILE_ID, STATEMENT_DATE FROM ORB_BANK_RECONCILE_TABLE WHERE "
                           "MONEY_ACCOUNT_ID = ? AND STATUS = ? ORDER BY STATEMENT_DATE DESC"),
        {accountId, kReconcileClosed});
    if (!q.next())
        return {0, QDate()};
    return {q.value(0).toInt(), FieldDate(q.value(1))};
}

// The date argument is not consulted: the refusal depends only on whether the record sits in a
// match whose reconciliation is still closed. Reopening unlinks the matches, which lifts the
// refusal again.
QString KeptEntryRefusal(QSqlDatabase db, const QString &accountId, const QDate &, EntryChange change,
                         const QString &recordId)
{
    const QString word = ChangeWord(change);
    if (recordId.isEmpty() || word.isEmpty())
        return QString();
    QSqlQuery q = Database::ExecBound(
        db,
        QStringLiteral("SELECT r.STATEMENT_DATE, r.MONEY_ACCOUNT_ID FROM ORB_BANK_MATCH_TABLE m, "
                       "ORB_BANK_RECONCILE_TABLE r WHERE m.RECONCILE_ID = r.RECONCILE_ID AND "
                       "m.MONEY_RECORD_ID = ? AND r.STATUS = ?"),
        {recordId, kReconcileClosed});
    if (!q.next())
        return QString();
    // The account named is the reconciliation's own, falling back to the account the caller passed
    // when that column is empty.
    const QString account = q.value(1).toString().isEmpty() ? accountId : q.value(1).toString();
    return QStringLiteral("资金借贷记录%1已在资金账号“%2”%3的银行对账中结账，不能%4（请先反对账）")
        .arg(recordId, AccountName(db, account), FieldDate(q.value(0)).toString(Qt::ISODate), word);
}

} // namespace

void InstallReconciliationGuard()
{
    // The flag makes repeated calls register the guard once, so a change is not checked twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddEntryDateGuard(KeptEntryRefusal);
}

QString CloseReconciliation(QSqlDatabase db, const QString &accountId, const QDate &date,
                            Cents bankBalance, const QString &user)
{
    if (!date.isValid())
        return QStringLiteral("对账日期必须输入");
    // The claims are taken before anything is read, so the latest close, the computed statement
    // and the matches it clears are read and written in one transaction; each refusal below
    // returns before commit.
    Transaction transaction(db, TransactionMode::Immediate);
    // The statement is read and kept under the same claim as the matches it clears.
    LockKeyClaims(db, QStringLiteral("ORB_BANK_MATCH_TABLE"));
    LockKeyClaims(db, QStringLiteral("ORB_BANK_RECONCILE_TABLE"));
    const auto latest = LatestClosed(db, accountId);
    const BalanceStatementResult r = ComputeBalanceStatement(db, accountId, date);
    if (!r.ok())
        return r.refusal;
    const BalanceStatement &s = r.statement;
    // A close must move forward: a date equal to or earlier than the latest close is refused,
    // while any later date is accepted.
    if (latest.first && date <= latest.second)
        return QStringLiteral("资金账号“%1”已对账至%2，不能再对账%3")
            .arg(s.accountName, latest.second.toString(Qt::ISODate), date.toString(Qt::ISODate));
    // The entered balance is compared with the one computed from the imported statement at the
    // date, so a typed balance cannot stand in for the imported one.
    if (bankBalance != s.bankBalance)
        return QStringLiteral("对账单余额%1与导入的对账单%2的余额%3不符")
            .arg(FormatMoney(bankBalance), date.toString(Qt::ISODate), FormatMoney(s.bankBalance));
    // Only when the book's and the bank's adjusted balances are equal is anything written.
    if (!s.agrees())
        return QStringLiteral("调节后的存款余额不相等（企业%1，银行%2），不能结账")
            .arg(FormatMoney(s.bookAdjusted()), FormatMoney(s.bankAdjusted()));

    QSqlQuery next = Database::ExecBound(db, QStringLiteral("SELECT COALESCE(MAX(RECONCILE_ID),0) FROM "
                                                            "ORB_BANK_RECONCILE_TABLE"));
    next.next();
    // Reconcile ids count across all accounts: the next after the table's largest, or 1 when
    // empty.
    const int id = next.value(0).toInt() + 1;
    next.finish();
    Database::ExecBound(db,
                        QStringLiteral("INSERT INTO ORB_BANK_RECONCILE_TABLE(RECONCILE_ID,MONEY_ACCOUNT_ID,"
                                       "STATEMENT_DATE,BANK_BALANCE,BOOK_BALANCE,ADJUSTED_BALANCE,STATUS,"
                                       "CLOSE_NAME,CLOSE_TIME) VALUES(?,?,?,?,?,?,?,?,?)"),
                        {id, accountId, date, CentsToDouble(s.bankBalance), CentsToDouble(s.bookBalance),
                         CentsToDouble(s.bookAdjusted()), kReconcileClosed, user, Stamp()});
    // The four item classes are indexed 0 to 3 and stored by their text, which ClosedStatement
    // later maps back to the class. An empty record id or a line id of 0 is stored as NULL;
    // opening bank items keep their negative line id.
    for (int c = 0; c < 4; ++c)
        for (const OutstandingItem &i : s.items[c])
            Database::ExecBound(
                db,
                QStringLiteral("INSERT INTO ORB_BANK_RECONCILE_ITEM_TABLE(RECONCILE_ID,ITEM_CLASS,"
                               "MONEY_RECORD_ID,LINE_ID,ITEM_DATE,ITEM_AMOUNT,ITEM_TEXT) VALUES(?,?,?,?,?,?,?)"),
                {id, ItemClassText(ItemClass(c)), i.recordId.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(i.recordId),
                 i.lineId ? QVariant(i.lineId) : QVariant(QMetaType::fromType<int>()), i.date,
                 CentsToDouble(i.amount), i.text});
    // The IS NULL condition links only matches not yet tied to a close, so a match already kept by
    // an earlier close keeps its own reconcile id.
    for (int match : s.clearedMatches)
        Database::ExecBound(db, QStringLiteral("UPDATE ORB_BANK_MATCH_TABLE SET RECONCILE_ID = ? WHERE "
                                               "MATCH_ID = ? AND RECONCILE_ID IS NULL"),
                            {id, match});
    transaction.commit();
    return QString();
}

// Only the latest closed reconciliation can be reopened, and only when the caller names its exact
// date; a blank reason is refused before any claim is taken.
QString ReopenReconciliation(QSqlDatabase db, const QString &accountId, const QDate &date,
                             const QString &reason, const QString &user)
{
    if (reason.trimmed().isEmpty())
        return QStringLiteral("反对账原因必须输入");
    Transaction transaction(db, TransactionMode::Immediate);
    LockKeyClaims(db, QStringLiteral("ORB_BANK_MATCH_TABLE"));
    LockKeyClaims(db, QStringLiteral("ORB_BANK_RECONCILE_TABLE"));
    const auto latest = LatestClosed(db, accountId);
    if (!latest.first)
        return QStringLiteral("资金账号“%1”没有已结账的银行对账").arg(AccountName(db, accountId));
    if (latest.second != date)
        return QStringLiteral("只能反对账最近一次银行对账（%1）").arg(latest.second.toString(Qt::ISODate));
    Database::ExecBound(db, QStringLiteral("UPDATE ORB_BANK_RECONCILE_TABLE SET STATUS = ? WHERE RECONCILE_ID = ?"),
                        {kReconcileReopened, latest.first});
    // Unlinking returns those matches to the open set and lifts the entry guard for their records;
    // the item snapshot stays stored under the reopened row.
    Database::ExecBound(db, QStringLiteral("UPDATE ORB_BANK_MATCH_TABLE SET RECONCILE_ID = NULL WHERE RECONCILE_ID = ?"),
                        {latest.first});
    // The reopen log keeps who, when and the trimmed reason, while the header row itself only
    // changes status.
    Database::ExecBound(db,
                        QStringLiteral("INSERT INTO ORB_BANK_REOPEN_TABLE(RECONCILE_ID,MONEY_ACCOUNT_ID,"
                                       "STATEMENT_DATE,REOPEN_NAME,REOPEN_TIME,REASON) VALUES(?,?,?,?,?,?)"),
                        {latest.first, accountId, date, user, Stamp(), reason.trimmed()});
    transaction.commit();
    return QString();
}

// All statuses are returned, newest statement date first, and for the same date the higher id
// first.
QList<ClosedReconciliation> ReadReconciliations(QSqlDatabase db, const QString &accountId)
{
    QList<ClosedReconciliation> out;
    QSqlQuery q = Database::ExecBound(
        db,
        QStringLiteral("SELECT RECONCILE_ID,STATEMENT_DATE,BANK_BALANCE,BOOK_BALANCE,ADJUSTED_BALANCE,STATUS,"
                       "CLOSE_NAME,CLOSE_TIME FROM ORB_BANK_RECONCILE_TABLE WHERE MONEY_ACCOUNT_ID = ? "
                       "ORDER BY STATEMENT_DATE DESC, RECONCILE_ID DESC"),
        {accountId});
    while (q.next())
        out << ClosedReconciliation{q.value(0).toInt(), accountId, FieldDate(q.value(1)),
                                    StoredCents(q.value(2)), StoredCents(q.value(3)), StoredCents(q.value(4)),
                                    q.value(5).toString(), q.value(6).toString(), q.value(7).toString()};
    return out;
}

// Because the list is ordered by descending id within a date, the newest closed row at that date
// wins; 0 means none.
int ClosedReconciliationAt(QSqlDatabase db, const QString &accountId, const QDate &date)
{
    for (const ClosedReconciliation &c : ReadReconciliations(db, accountId))
        if (c.date == date && c.status == kReconcileClosed)
            return c.id;
    return 0;
}

// Rebuilds a statement from what the close stored rather than recomputing it. An unknown id
// returns a default statement with no account id.
BalanceStatement ClosedStatement(QSqlDatabase db, int reconcileId)
{
    BalanceStatement s;
    QSqlQuery q = Database::ExecBound(
        db,
        QStringLiteral("SELECT MONEY_ACCOUNT_ID,STATEMENT_DATE,BANK_BALANCE,BOOK_BALANCE FROM "
                       "ORB_BANK_RECONCILE_TABLE WHERE RECONCILE_ID = ?"),
        {reconcileId});
    if (!q.next())
        return s;
    s.accountId = q.value(0).toString();
    s.accountName = AccountName(db, s.accountId);
    // Called once the account id is set, since it works from the statement's account.
    ReadBankOfAccount(db, &s);
    s.date = FieldDate(q.value(1));
    s.bankBalance = StoredCents(q.value(2));
    s.bookBalance = StoredCents(q.value(3));
    QSqlQuery items = Database::ExecBound(
        db,
        QStringLiteral("SELECT ITEM_CLASS,MONEY_RECORD_ID,LINE_ID,ITEM_DATE,ITEM_AMOUNT,ITEM_TEXT FROM "
                       "ORB_BANK_RECONCILE_ITEM_TABLE WHERE RECONCILE_ID = ? ORDER BY ITEM_DATE, LINE_ID, MONEY_RECORD_ID"),
        {reconcileId});
    // Each row is compared with the text of each of the four classes; a row whose class text
    // matches none is left out. A NULL record id reads back as an empty string and a NULL line id
    // as 0, the same empty forms the close wrote.
    while (items.next()) {
        for (int c = 0; c < 4; ++c)
            if (ItemClassText(ItemClass(c)) == items.value(0).toString())
                s.items[c] << OutstandingItem{items.value(1).toString(), items.value(2).toInt(),
                                              FieldDate(items.value(3)), StoredCents(items.value(4)),
                                              items.value(5).toString()};
    }
    return s;
}

} // namespace Orb
