// day close / day reopen: closing the cashier's day and reopening it, for
// scripts and the evening's routine.
#include "cli/CliCommands.h"

#include "cashday/DayClose.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "data/Settings.h"

#include <QDate>

namespace Orb {

namespace {

// Reopen needs --account and --reason; close without --account closes every account.
const QString kUsage = QStringLiteral(
    "用法: orbcashier-cli day close --date YYYY-MM-DD [--account ID] [--name 用户] | "
    "day reopen --date YYYY-MM-DD --account ID --reason 原因 [--name 用户]");

// Any dates listed as closed are printed before a refusal is shown; the "nothing to close" line
// appears only when closing succeeded and closed no day.
void ReportClosed(const QString &name, const DayCloseResult &r)
{
    for (const QDate &day : r.closed)
        CliOut(QStringLiteral("已日结：%1 %2").arg(name, day.toString(kShortDateFormat)));
    if (r.closed.isEmpty() && r.ok())
        CliOut(QStringLiteral("%1没有需要日结的日期").arg(name));
    if (!r.ok())
        ShowWarning(r.refusal);
}

// Without --account every account is closed and reported, even after one is refused; the exit code
// is 1 if any account's result was not ok.
int Close(const QStringList &args, const QDate &date)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    if (!account.isEmpty()) {
        const DayCloseResult r = CloseDays(Database::Connection(), account, date);
        ReportClosed(account, r);
        return r.ok() ? 0 : 1;
    }
    bool ok = true;
    for (const AccountDayClose &a : CloseDaysOfAllAccounts(Database::Connection(), date)) {
        ReportClosed(a.accountName, a.result);
        ok = ok && a.result.ok();
    }
    return ok ? 0 : 1;
}

int Reopen(const QStringList &args, const QDate &date)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    if (account.isEmpty()) {
        CliErr(kUsage);
        return 2;
    }
    const QString reason = CliOption(args, QStringLiteral("--reason"));
    // A non-empty return is the refusal text; the reason is passed on as given, even when empty.
    const QString refusal = ReopenDay(Database::Connection(), account, date, reason);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return 1;
    }
    CliOut(QStringLiteral("已反日结：%1 %2").arg(account, date.toString(kShortDateFormat)));
    return 0;
}

} // namespace

int RunDayCloseCommand(const QStringList &args)
{
    const QString what = args.value(0);
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    // The verb must be the very first argument and --date must be present, otherwise the usage
    // text is printed with exit code 2.
    if ((what != QLatin1String("close") && what != QLatin1String("reopen")) || dateText.isEmpty()) {
        CliErr(kUsage);
        return 2;
    }
    // A date that fails this format exits with 1, not 2.
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        ShowWarning(QStringLiteral("错误的日期：") + dateText);
        return 1;
    }
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    // The user name is set before RefreshWorkDate and the close or reopen run, so those calls see
    // it; without --name it is "orbcashier-cli".
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    RefreshWorkDate();
    return what == QLatin1String("close") ? Close(args, date) : Reopen(args, date);
}

} // namespace Orb
