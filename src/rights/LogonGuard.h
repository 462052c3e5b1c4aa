#pragma once
// What the book remembers about logons: the failed tries of each user id,
// counted across workstations and starts so that guessing a password gets
// slower the more it is tried, and the mark on a password the administrator
// gave, which its user must replace at the first logon.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Orb {

// Seconds a user id must wait after `failures` failed tries in a row: none
// for the first four, then doubling from 2 s up to 15 minutes.
int LogonDelaySeconds(int failures);

// The active users whose id or name is the trimmed text.
QStringList ActiveUserIds(const QString &idOrName);
// Failed tries in a row of the user id (0 after a good logon).
int FailedLogons(const QString &userId);
// Seconds left before the user id may try again at `now`; 0 when it may.
int LogonWaitSeconds(const QString &userId, const QDateTime &now = QDateTime::currentDateTimeUtc());
void RecordFailedLogon(const QString &userId);
void ClearFailedLogons(const QString &userId);

bool MustChangePassword(const QString &userId);
void SetMustChangePassword(const QString &userId, bool mustChange);

} // namespace Orb
