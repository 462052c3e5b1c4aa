/*
 * Records and reads an account's opening unreconciled items. AddOpeningItem checks the input,
 * refuses once the account has any closed reconciliation, and stores the item under the next item
 * id. ReadOpeningItems turns the stored rows back into OpeningItem values. Those values take part
 * in matching under the record id and negative line id that OpeningItem gives them.
 */
#include "reconcile/OpeningItems.h"

#include "cashier/LedgerValues.h"
#include "cashier/OpeningBalance.h"
#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "reconcile/Reconciliation.h"

#include <QSqlQuery>

namespace Orb {

namespace {

const QString kOpeningPrefix = QStringLiteral("期初");

// Prefers an exact parse of the stored field's text as cents; only when that parse fails does it
// fall back to converting the value as a double through CentsOf.
Cents StoredCents(const QVariant &value)
{
    const std::optional<Cents> cents = ParseCents(FieldText(value));
    return cents ? *cents : CentsOf(value.toDouble());
}

} // namespace

ItemClass OpeningItem::itemClass() const
{
    // A book item is one the book holds and the bank does not yet, so its direction picks between
    // the two BookIn/BookOut classes; a bank item picks between the BankIn/BankOut ones.
    if (side == OpeningSide::Book)
        return direction == BankDirection::In ? ItemClass::BookInBankNot : ItemClass::BookOutBankNot;
    return direction == BankDirection::In ? ItemClass::BankInBookNot : ItemClass::BankOutBookNot;
}

// The prefix keeps these ids apart from journal record ids, so IsOpeningRecordId can tell them
// apart by prefix alone; item 12 becomes the prefix followed by "12".
QString OpeningItem::recordId() const { return kOpeningPrefix + QString::number(id); }

bool IsOpeningRecordId(const QString &recordId) { return recordId.startsWith(kOpeningPrefix); }

QString AddOpeningItem(QSqlDatabase db, const QString &accountId, OpeningSide side,
                       BankDirection direction, const QDate &date, const QString &amountText,
                       const QString &text, const QString &user, int *id)
{
    if (!date.isValid())
        return QStringLiteral("期初未达账项的日期必须输入");
    const MoneyInput amount = ParseMoney(amountText, QStringLiteral("金额"), MoneySign::NotNegative);
    // An empty cents value means the text did not parse (or was negative), and the parser's own
    // refusal is passed on unchanged.
    if (!amount.cents)
        return amount.refusal;
    if (*amount.cents == 0)
        return QStringLiteral("期初未达账项的金额不能为0");
    const AccountOpening opening = ReadAccountOpening(db, accountId);
    if (!opening.found)
        return QStringLiteral("资金账号%1不存在").arg(accountId);
    // Every refusal from here on returns before commit, so nothing is written.
    Transaction transaction(db, TransactionMode::Immediate);
    // A close running at once either sees this item or has refused it.
    LockKeyClaims(db, QStringLiteral("ORB_BANK_RECONCILE_TABLE"));
    LockKeyClaims(db, QStringLiteral("ORB_BANK_OPENING_TABLE"));
    QSqlQuery closed = Database::ExecBound(
        db, QStringLiteral("SELECT MIN(STATEMENT_DATE) FROM ORB_BANK_RECONCILE_TABLE WHERE MONEY_ACCOUNT_ID = ? "
                           "AND STATUS = ?"),
        {accountId, kReconcileClosed});
    // MIN over closed rows is NULL when the account has never closed, so next() still succeeds and
    // the null check is what lets the add go ahead; otherwise the earliest close date is named in
    // the refusal.
    if (closed.next() && !closed.value(0).isNull())
        return QStringLiteral("资金账号“%1”已在%2结账银行对账，不能再录入期初未达账项")
            .arg(opening.name, FieldDate(closed.value(0)).toString(Qt::ISODate));
    // Each query is finished before the next is run on the same connection inside the transaction.
    closed.finish();
    QSqlQuery next = Database::ExecBound(db, QStringLiteral("SELECT COALESCE(MAX(ITEM_ID),0) FROM ORB_BANK_OPENING_TABLE"));
    next.next();
    // Ids count across the whole table, not per account: with a stored maximum of 7 the new item
    // is 8, and an empty table gives COALESCE 0, so 1.
    const int newId = next.value(0).toInt() + 1;
    next.finish();
    Database::ExecBound(db,
                        QStringLiteral("INSERT INTO ORB_BANK_OPENING_TABLE(ITEM_ID,MONEY_ACCOUNT_ID,ITEM_SIDE,"
                                       "DIRECTION,ITEM_DATE,ITEM_AMOUNT,ITEM_TEXT,ENTRY_NAME,ENTRY_TIME) "
                                       "VALUES(?,?,?,?,?,?,?,?,?)"),
                        {newId, accountId,
                         side == OpeningSide::Book ? QStringLiteral("book") : QStringLiteral("bank"),
                         direction == BankDirection::In ? QStringLiteral("in") : QStringLiteral("out"), date,
                         CentsToDouble(*amount.cents), text.trimmed(), user,
                         Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    transaction.commit();
    // The id is only written after the commit, so a caller's variable is untouched on any refusal.
    if (id)
        *id = newId;
    return QString();
}

QList<OpeningItem> ReadOpeningItems(QSqlDatabase db, const QString &accountId)
{
    QList<OpeningItem> out;
    QSqlQuery q = Database::ExecBound(
        db,
        QStringLiteral("SELECT ITEM_ID,ITEM_SIDE,DIRECTION,ITEM_DATE,ITEM_AMOUNT,ITEM_TEXT FROM "
                       "ORB_BANK_OPENING_TABLE WHERE MONEY_ACCOUNT_ID = ? ORDER BY ITEM_DATE, ITEM_ID"),
        {accountId});
    while (q.next()) {
        OpeningItem i;
        i.id = q.value(0).toInt();
        // Any stored side other than "bank" reads back as Book, and any direction other than "out"
        // as In, mirroring the two words AddOpeningItem writes.
        i.side = q.value(1).toString() == QLatin1String("bank") ? OpeningSide::Bank : OpeningSide::Book;
        i.direction = q.value(2).toString() == QLatin1String("out") ? BankDirection::Out : BankDirection::In;
        i.date = FieldDate(q.value(3));
        i.amount = StoredCents(q.value(4));
        i.text = q.value(5).toString();
        out << i;
    }
    return out;
}

} // namespace Orb
