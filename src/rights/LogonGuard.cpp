/*
 * Keeps per-user logon state in SYS_LOGON_TABLE: a failure count with the time of the last
 * failure, and a must-change mark. Failure times are written as UTC text and read back as UTC. The
 * count turns into a wait that grows with each further failure. A row is created on demand before
 * the updates that must land, while ClearFailedLogons only updates a row that already exists.
 */
#include "rights/LogonGuard.h"

#include "data/OrbFun.h"

#include <QSqlQuery>
#include <QTimeZone>
#include <algorithm>

namespace Orb {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss");

// The row exists before it is updated; two workstations creating it at once
// both go on to the update.
void EnsureRow(const QString &userId)
{
    ExecSql(QStringLiteral("INSERT INTO SYS_LOGON_TABLE(USE_ID,FAILED_LOGONS,MUST_CHANGE) "
                           "VALUES(%1,0,'否') ON CONFLICT (USE_ID) DO NOTHING")
                .arg(QuotedStr(userId)));
}

QVariantList LogonRow(const QString &userId)
{
    return GetSqlRow(QStringLiteral("SELECT FAILED_LOGONS,LAST_FAILED_TIME FROM SYS_LOGON_TABLE "
                                    "WHERE USE_ID = %1")
                         .arg(QuotedStr(userId)))
        .toList();
}

} // namespace

int LogonDelaySeconds(int failures)
{
    if (failures < 4)
        return 0;
    // Example: 4 failures give 2 s and 6 give 8 s. From 13 on, 1 << 10 = 1024 is capped at 900,
    // and the min on doublings keeps the shift small for any count.
    const int doublings = std::min(failures - 3, 10);
    return std::min(1 << doublings, 900);
}

QStringList ActiveUserIds(const QString &idOrName)
{
    const QString t = QuotedStr(idOrName.trimmed());
    QStringList ids;
    auto q = OpenSql(QStringLiteral("SELECT USE_ID FROM SYS_USER_TABLE WHERE (USE_ID = %1 OR "
                                    "USE_NAME = %1) AND STOP_RIGHT = '有效' ORDER BY USE_ID")
                         .arg(t));
    while (q->next())
        ids << q->value(0).toString();
    return ids;
}

int FailedLogons(const QString &userId)
{
    // A user with no row reads as 0, since value() on an empty list gives an invalid variant.
    return LogonRow(userId).value(0).toInt();
}

int LogonWaitSeconds(const QString &userId, const QDateTime &now)
{
    const QVariantList row = LogonRow(userId);
    const int delay = LogonDelaySeconds(row.value(0).toInt());
    if (delay == 0)
        return 0;
    // A cleared or missing time fails to parse and means no wait.
    const QDateTime read = QDateTime::fromString(row.value(1).toString(), kTimeFormat);
    if (!read.isValid())
        return 0;
    const QDateTime last(read.date(), read.time(), QTimeZone::utc());
    // Example: delay 8, last failure at 12:00:00 and now 12:00:03 give 5.
    const qint64 left = now.secsTo(last.addSecs(delay));
    // A clock set back makes the wait no longer than one delay.
    return int(std::clamp<qint64>(left, 0, delay));
}

void RecordFailedLogon(const QString &userId)
{
    EnsureRow(userId);
    // COALESCE counts a null count as 0.
    ExecSql(QStringLiteral("UPDATE SYS_LOGON_TABLE SET FAILED_LOGONS = COALESCE(FAILED_LOGONS,0) + 1, "
                           "LAST_FAILED_TIME = %1 WHERE USE_ID = %2")
                .arg(QuotedStr(QDateTime::currentDateTimeUtc().toString(kTimeFormat)),
                     QuotedStr(userId)));
}

void ClearFailedLogons(const QString &userId)
{
    ExecSql(QStringLiteral("UPDATE SYS_LOGON_TABLE SET FAILED_LOGONS = 0, LAST_FAILED_TIME = NULL "
                           "WHERE USE_ID = %1")
                .arg(QuotedStr(userId)));
}

bool MustChangePassword(const QString &userId)
{
    // Only the exact value SetMustChangePassword stores for true counts as set.
    return GetSqlText(QStringLiteral("SELECT MUST_CHANGE FROM SYS_LOGON_TABLE WHERE USE_ID = %1")
                          .arg(QuotedStr(userId)))
           == QStringLiteral("是");
}

void SetMustChangePassword(const QString &userId, bool mustChange)
{
    EnsureRow(userId);
    ExecSql(QStringLiteral("UPDATE SYS_LOGON_TABLE SET MUST_CHANGE = %1 WHERE USE_ID = %2")
                .arg(QuotedStr(mustChange ? QStringLiteral("是") : QStringLiteral("否")),
                     QuotedStr(userId)));
}

} // namespace Orb
