/*
 * Keeps journal entries and ledger rows from changing on days already closed for their account.
 * GuardJournalWrites and GuardLedgerWrites install write and delete hooks on a query. Each hook
 * locks the stored entry, then its accounts in sorted order, and then asks ClosedDayRefusal about
 * the old and new dates. A day is closed up to the latest verified day-ledger row of its account.
 * Checks added through AddEntryDateGuard run only once that test passes, and any refusal shows a
 * warning and aborts the write.
 */
#include "cashier/ClosedDays.h"

#include "cashier/LedgerValues.h"
#include "cashier/Posting.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/OrbFun.h"

#include <QSqlQuery>
#include <algorithm>

namespace Orb {

namespace {

QList<EntryDateGuard> &Guards()
{
    // A single list for the whole program, built on first use; guards run in the order they were
    // added.
    static QList<EntryDateGuard> guards;
    return guards;
}

QString ChangeText(EntryChange change)
{
    switch (change) {
    case EntryChange::Add: return QStringLiteral("新增资金借贷记录");
    case EntryChange::Edit: return QStringLiteral("修改资金借贷记录");
    case EntryChange::Delete: return QStringLiteral("删除资金借贷记录");
    case EntryChange::Verify: return QStringLiteral("审核该项收支记录");
    case EntryChange::Unverify: return QStringLiteral("取消审核该项收支记录");
    case EntryChange::LedgerRow: return QStringLiteral("修改台账记录");
    }
    // Reached only for a value outside the enum, which gives empty text.
    return QString();
}

QString AccountName(QSqlDatabase db, const QString &accountId)
{
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE "
                           "WHERE MONEY_ACCOUNT_ID = ")
                + QuotedStr(accountId));
    // An account with no row is named by its id in the message.
    return q.next() ? FieldText(q.value(0)) : accountId;
}

[[noreturn]] void Refuse(const QString &text)
{
    // Control never returns: the warning is shown, then Abort takes over.
    ShowWarning(text);
    Abort();
}

// The accounts in one order, so that two writers never wait on each other.
void LockAccounts(QSqlDatabase db, QStringList accounts)
{
    // Empty ids drop out, so a new entry's blank old account locks nothing. For example, B, A, B
    // and an empty id lock A and then B, once each.
    accounts.removeAll(QString());
    accounts.removeDuplicates();
    std::sort(accounts.begin(), accounts.end());
    for (const QString &account : accounts)
        LockAccountLedgers(db, account);
}

// The stored entry first, then its accounts: the order the verify step
// takes them in, so that an edit and a verification of one entry never wait
// on each other.
void LockEntry(QSqlDatabase db, const QString &recordId)
{
    // Row locking with FOR UPDATE happens only on PostgreSQL and only for a stored id; other
    // drivers take just the account locks.
    if (db.driverName() == QLatin1String("QPSQL") && !recordId.isEmpty())
        Database::Exec(db, QStringLiteral("SELECT MONEY_RECORD_ID FROM ORB_INTO_OUT_MONEY_TABLE "
                                          "WHERE MONEY_RECORD_ID = ")
                               + QuotedStr(recordId) + QStringLiteral(" FOR UPDATE"));
}

struct StoredRow {
    const TOrbQuery *query;
    // This is a reference, so a StoredRow must not outlive the list it was built from.
    const QList<QVariant> &values;
    QVariant value(const QString &field) const
    {
        const int i = query->fieldIndex(field);
        // Values are found by the query's field index; a missing field or a short list gives a
        // null value.
        return i >= 0 && i < values.size() ? values[i] : QVariant();
    }
};

void RefuseClosed(QSqlDatabase db, const QString &account, const QDate &date, EntryChange change,
                  const QString &recordId = QString())
{
    // A blank account or an invalid date skips the check entirely.
    if (account.isEmpty() || !date.isValid())
        return;
    if (const QString refusal = ClosedDayRefusal(db, account, date, change, recordId); !refusal.isEmpty())
        Refuse(refusal);
}

// A month row's own figures changed, not only its status and stamps.
bool MonthFiguresChanged(const TOrbQuery *q, const StoredRow &stored)
{
    const LedgerColumns c = LedgerColumnsOf(LedgerMode::Month);
    QStringList columns = c.amounts();
    columns << c.period << QStringLiteral("MONEY_START_DATE") << QStringLiteral("MONEY_END_DATE")
            << QStringLiteral("MONEY_ACCOUNT_ID");
    // Values are compared as text, so a change to the status or stamps alone leaves the result
    // false.
    for (const QString &column : columns)
        if (FieldText(stored.value(column)) != FieldText(q->value(column)))
            return true;
    return false;
}

void GuardLedgerRow(TOrbQuery *q, const QList<QVariant> &storedValues, LedgerMode mode)
{
    QSqlDatabase db = Database::Connection();
    const StoredRow stored{q, storedValues};
    // An empty stored list marks a row being inserted.
    const bool isNew = storedValues.isEmpty();
    const QString account = FieldText(q->value(QStringLiteral("MONEY_ACCOUNT_ID")));
    const QString oldAccount =
        isNew ? QString() : FieldText(stored.value(QStringLiteral("MONEY_ACCOUNT_ID")));
    // Both the new and the old account are locked before either date is checked.
    LockAccounts(db, {account, oldAccount});
    if (mode == LedgerMode::Day) {
        const QString date = QStringLiteral("MONEY_DAY_DATE");
        if (!isNew) {
            // The old date is checked as well, so moving a row out of a closed day is refused just
            // like moving one into it.
            RefuseClosed(db, oldAccount, FieldDate(stored.value(date)), EntryChange::LedgerRow);
            // A change of a day row's status is refused even when the day is open; the message
            // points to the day-closing window instead.
            if (FieldText(stored.value(QStringLiteral("STATUS")))
                != FieldText(q->value(QStringLiteral("STATUS"))))
                Refuse(QStringLiteral("日台账记录审核就是日结，请在日结窗口日结或反日结"));
        }
        RefuseClosed(db, account, FieldDate(q->value(date)), EntryChange::LedgerRow);
        return;
    }
    if (!isNew && !MonthFiguresChanged(q, stored))
        return;   // verifying a month row changes none of a closed day's figures
    const QString start = QStringLiteral("MONEY_START_DATE");
    if (!isNew)
        RefuseClosed(db, oldAccount, FieldDate(stored.value(start)), EntryChange::LedgerRow);
    RefuseClosed(db, account, FieldDate(q->value(start)), EntryChange::LedgerRow);
}

} // namespace

QDate LatestClosedDay(QSqlDatabase db, const QString &accountId)
{
    QSqlQuery q = Database::Exec(
        db, QStringLiteral("SELECT MAX(MONEY_DAY_DATE) FROM ORB_MONEY_DAY_TABLE "
                           "WHERE MONEY_ACCOUNT_ID = ")
                + QuotedStr(accountId) + QStringLiteral(" AND STATUS = ")
                + QuotedStr(kStatusVerified));
    return q.next() ? FieldDate(q.value(0)) : QDate();
}

QString ClosedDayRefusal(QSqlDatabase db, const QString &accountId, const QDate &date,
                         EntryChange change, const QString &recordId)
{
    const QDate closed = LatestClosedDay(db, accountId);
    // An account never closed, or a date that is not valid, passes this test and goes on to the
    // added guards.
    if (closed.isValid() && date.isValid() && date <= closed) {
        const QString which = change == EntryChange::LedgerRow ? QStringLiteral("台账日期")
                                                               : QStringLiteral("账款日期");
        return which + date.toString(Qt::ISODate) + QStringLiteral("该日已日结，不能") + ChangeText(change)
               + QStringLiteral("（资金账号“") + AccountName(db, accountId)
               + QStringLiteral("”已日结至") + closed.toString(Qt::ISODate) + QStringLiteral("）");
    }
    // The first non-empty refusal from an added guard wins, and the rest are not asked.
    for (const EntryDateGuard &guard : Guards())
        if (QString refusal = guard(db, accountId, date, change, recordId); !refusal.isEmpty())
            return refusal;
    return QString();
}

void AddEntryDateGuard(EntryDateGuard guard)
{
    Guards() << std::move(guard);
}

void GuardJournalWrites(TOrbQuery *query)
{
    query->WithinWrite = [](TOrbQuery *q, const QList<QVariant> &storedValues) {
        QSqlDatabase db = Database::Connection();
        const StoredRow stored{q, storedValues};
        const bool isNew = storedValues.isEmpty();
        const QString account = FieldText(q->value(QStringLiteral("MONEY_ACCOUNT_ID")));
        const QString oldAccount =
            isNew ? QString() : FieldText(stored.value(QStringLiteral("MONEY_ACCOUNT_ID")));
        // Edits lock the stored entry before the accounts, the order LockEntry's comment requires.
        if (!isNew)
            LockEntry(db, FieldText(stored.value(QStringLiteral("MONEY_RECORD_ID"))));
        LockAccounts(db, {account, oldAccount});
        const QString record =
            isNew ? QString() : FieldText(stored.value(QStringLiteral("MONEY_RECORD_ID")));
        // An edit is checked against both its stored account and date and its new ones, so an
        // entry can neither leave nor enter a closed day.
        if (!isNew)
            RefuseClosed(db, oldAccount, FieldDate(stored.value(QStringLiteral("MONEY_DATE"))),
                         EntryChange::Edit, record);
        RefuseClosed(db, account, FieldDate(q->value(QStringLiteral("MONEY_DATE"))),
                     isNew ? EntryChange::Add : EntryChange::Edit, record);
    };
    query->WithinDelete = [](TOrbQuery *q) {
        QSqlDatabase db = Database::Connection();
        const QString account = q->text(QStringLiteral("MONEY_ACCOUNT_ID"));
        // A delete locks and checks only the values the query currently holds.
        LockEntry(db, q->text(QStringLiteral("MONEY_RECORD_ID")));
        LockAccounts(db, {account});
        RefuseClosed(db, account, FieldDate(q->value(QStringLiteral("MONEY_DATE"))),
                     EntryChange::Delete, q->text(QStringLiteral("MONEY_RECORD_ID")));
    };
}

void GuardLedgerWrites(TOrbQuery *query, LedgerMode mode)
{
    query->WithinWrite = [mode](TOrbQuery *q, const QList<QVariant> &stored) {
        GuardLedgerRow(q, stored, mode);
    };
    query->WithinDelete = [mode](TOrbQuery *q) {
        QSqlDatabase db = Database::Connection();
        const QString account = q->text(QStringLiteral("MONEY_ACCOUNT_ID"));
        LockAccounts(db, {account});
        // Day rows are dated by MONEY_DAY_DATE and month rows by their start date, as in
        // GuardLedgerRow.
        const QString column = mode == LedgerMode::Day ? QStringLiteral("MONEY_DAY_DATE")
                                                       : QStringLiteral("MONEY_START_DATE");
        RefuseClosed(db, account, FieldDate(q->value(column)), EntryChange::LedgerRow);
    };
}

} // namespace Orb
