#pragma once
// A fund account's balance starts from its opening balance (启动期初余额) on its
// start date (启用日期): the first day and month rows bring it forward, no
// entry may be dated before the start, and changing the opening balance moves
// every ledger row of the account by the difference.

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace Orb {

struct AccountOpening {
    bool found = false;
    QString name;
    Cents balance = 0;
    QDate start;   // invalid: the account has no start date
};

AccountOpening ReadAccountOpening(QSqlDatabase db, const QString &accountId);

// Why an entry of the account may not be dated `date`; empty when it may.
QString EntryDateRefusal(const AccountOpening &account, const QDate &date);
QString EntryDateRefusal(QSqlDatabase db, const QString &accountId, const QDate &date);

// Why the account's start date may not become `start`: entries or ledger rows
// dated before it. Empty when it may.
QString StartDateRefusal(QSqlDatabase db, const QString &accountId, const QString &accountName,
                         const QDate &start);

// Moves the brought-forward and closing balance of every day and month row of
// the account by `difference`, verified rows included, as a back-dated
// posting carries its change. Runs in the caller's transaction.
void CarryOpeningChange(QSqlDatabase db, const QString &accountId, Cents difference);

} // namespace Orb
