#pragma once
// Closing the day (日结) and reopening it (反日结) for one fund account. A day
// is closed by verifying its day row (created with nothing in or out when the
// day had no verified movement), which the posting and every editor of the
// cashier library then refuse to touch; the day's figures are kept as they
// were at the close, and each reopening leaves an audit row.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Orb {

struct DayCloseResult {
    QList<QDate> closed;   // the days closed now, in order
    QString refusal;       // why the next day was not closed; empty when all were
    QDate unverifiedDay;   // the day refused for its unverified entries
    bool ok() const { return refusal.isEmpty(); }
};

// Closes the account's open days up to `date` in order: the days with entries
// or unverified day rows since its latest closed day, then `date` itself.
// Each day is refused while it has unverified entries; the days before it
// stay closed. Runs under the account's posting lock.
DayCloseResult CloseDays(QSqlDatabase db, const QString &accountId, const QDate &date);

struct AccountDayClose {
    QString accountId;
    QString accountName;
    DayCloseResult result;
};
// Every account whose start date is not after `date`, in account order.
QList<AccountDayClose> CloseDaysOfAllAccounts(QSqlDatabase db, const QDate &date);

// Reopens the account's latest closed day, which must be `date`; the reason
// is required. Empty on success, otherwise why not.
QString ReopenDay(QSqlDatabase db, const QString &accountId, const QDate &date,
                  const QString &reason);

// The figures of a closed day as they were at its close.
struct ClosedDaySnapshot {
    QString accountId;
    QDate date;
    qint64 prior = 0;   // cents: 昨日余额, 收入, 支出, 余额
    qint64 into = 0;
    qint64 out = 0;
    qint64 today = 0;
    int entries = 0;    // 笔数
    QString closedBy;
    QString closedAt;
};
QList<ClosedDaySnapshot> ReadClosedDays(QSqlDatabase db, const QString &accountId);

struct DayReopening {
    QString accountId;
    QDate date;
    QString by;
    QString at;
    QString reason;
};
// Every reopening, the latest first (days reopened within one second: the
// earlier day, reopened after the later one, first).
QList<DayReopening> ReadReopenings(QSqlDatabase db);

} // namespace Orb
