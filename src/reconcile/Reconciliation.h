#pragma once
// Closing a bank reconciliation: at a statement date, when the adjusted
// balances of the 余额调节表 agree, the figures and every outstanding item are
// kept as they were, and the entries the close cleared may no longer be
// edited, deleted or un-verified (a guard of the cashier library) until the
// reconciliation is reopened. Only the latest may be reopened, with a reason
// kept in an audit row; outstanding items simply stay open for the next one.

#include "data/Money.h"
#include "reconcile/BalanceStatement.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Orb {

inline const QString kReconcileClosed = QStringLiteral("已结账");
inline const QString kReconcileReopened = QStringLiteral("已反对账");

// Registers the guard that keeps the entries of closed reconciliations; once
// per process, by whatever opens the books.
void InstallReconciliationGuard();

// Empty on success, otherwise why not. `bankBalance` is the balance on the
// bank's statement, which must be the imported one.
QString CloseReconciliation(QSqlDatabase db, const QString &accountId, const QDate &date,
                            Cents bankBalance, const QString &user);
QString ReopenReconciliation(QSqlDatabase db, const QString &accountId, const QDate &date,
                             const QString &reason, const QString &user);

struct ClosedReconciliation {
    int id = 0;
    QString accountId;
    QDate date;
    Cents bankBalance = 0, bookBalance = 0, adjusted = 0;
    QString status, closedBy, closedAt;
};
// Every reconciliation of the account, the latest first.
QList<ClosedReconciliation> ReadReconciliations(QSqlDatabase db, const QString &accountId);
// The statement as it was closed: balances and the outstanding items kept.
BalanceStatement ClosedStatement(QSqlDatabase db, int reconcileId);
// The id of the account's closed reconciliation at the date; 0 when none is.
int ClosedReconciliationAt(QSqlDatabase db, const QString &accountId, const QDate &date);

} // namespace Orb
