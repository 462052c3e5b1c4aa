#pragma once
// Opening unreconciled items (期初未达账项): what stood between the book and
// the bank when an account starts reconciling. They are entered once, before
// the account's first close, and from then on behave as open items: a book
// item waits for its statement line, a bank item for its journal entry, and
// until they are matched they sit in their class of the 余额调节表. Neither
// side's balance changes: the book's opening balance and the bank's first
// statement already hold them.

#include "data/Money.h"
#include "reconcile/BalanceStatement.h"
#include "reconcile/StatementImport.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Orb {

enum class OpeningSide { Book, Bank };

struct OpeningItem {
    int id = 0;
    OpeningSide side = OpeningSide::Book;
    BankDirection direction = BankDirection::In;
    QDate date;
    Cents amount = 0;   // positive
    QString text;
    ItemClass itemClass() const;
    // Its name among the open items: a book item stands with the journal
    // entries under a record id no entry can have, a bank item with the
    // statement lines under a negative line id.
    QString recordId() const;
    int lineId() const { return -id; }
};

bool IsOpeningRecordId(const QString &recordId);

// Empty on success, otherwise why not; `id` receives the new item's id.
QString AddOpeningItem(QSqlDatabase db, const QString &accountId, OpeningSide side,
                       BankDirection direction, const QDate &date, const QString &amountText,
                       const QString &text, const QString &user, int *id = nullptr);

QList<OpeningItem> ReadOpeningItems(QSqlDatabase db, const QString &accountId);

} // namespace Orb
