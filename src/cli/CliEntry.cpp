// entry add: one journal entry through the editor's record rules, for
// scripts and imports.
#include "cli/CliCommands.h"

#include "cashier/JournalEntryAdd.h"
#include "cashier/JournalRules.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"
#include "data/Settings.h"

#include <QDate>

#include <cstdio>

namespace Orb {

namespace {

// The usage line printed, with exit code 2, whenever the request cannot be read as an entry add.
const char kUsage[] = "用法: orbcashier-cli entry add --type ID --account ID --date YYYY-MM-DD "
                      "(--in AMOUNT | --out AMOUNT) [--id MONEY_ID] [--dept 部门] [--person 人员] "
                      "[--text 摘要] [--name 用户] [--verify]";

// Exit code 1 marks a refused entry rather than a malformed request, so RunCommand adds no usage
// line after the warning.
int Refuse(const QString &text)
{
    ShowWarning(text);
    return 1;
}

int AddEntry(const QStringList &args)
{
    NewJournalEntry e;
    e.typeId = CliOption(args, QStringLiteral("--type"));
    e.accountId = CliOption(args, QStringLiteral("--account"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    e.isIn = CliHasFlag(args, QStringLiteral("--in"));
    const bool hasOut = CliHasFlag(args, QStringLiteral("--out"));
    // Type, account and date are required, and --in together with --out is malformed; both cases
    // exit 2 before anything else is checked.
    if (e.typeId.isEmpty() || e.accountId.isEmpty() || dateText.isEmpty() || (e.isIn && hasOut)) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    // Giving neither side is a refusal with exit 1, not a usage error.
    if (!e.isIn && !hasOut)
        return Refuse(kNoAmountText);
    e.date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!e.date.isValid())
        return Refuse(QStringLiteral("错误的日期：") + dateText);
    // Typed money: exact or refused, the rule the editor's amount boxes keep.
    const MoneyInput amount = ParseMoney(
        CliOption(args, e.isIn ? QStringLiteral("--in") : QStringLiteral("--out")),
        e.isIn ? QStringLiteral("借入金额(--in)") : QStringLiteral("贷出金额(--out)"),
        MoneySign::NotNegative);
    // The amount is the word after whichever of --in or --out was given; a flag with no word after
    // it reaches ParseMoney as empty text. A refusal leaves cents empty and carries the reason
    // shown.
    if (!amount.cents)
        return Refuse(amount.refusal);
    e.amount = *amount.cents;
    e.moneyId = CliOption(args, QStringLiteral("--id"));
    e.dept = CliOption(args, QStringLiteral("--dept"));
    e.person = CliOption(args, QStringLiteral("--person"));
    e.text = CliOption(args, QStringLiteral("--text"));
    e.verify = CliHasFlag(args, QStringLiteral("--verify"));
    // The database is opened only after every argument check, so a refused request touches no
    // books.
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    // An absent or empty --name falls back to the program's own name.
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    RefreshWorkDate();
    // Without --id the number must come from automatic journal numbering; when that is off the
    // entry is refused rather than added without a number.
    if (e.moneyId.isEmpty() && !ReadJournalNumbering().automatic)
        return Refuse(QStringLiteral("没有设置系统自动填写资金借贷编号，请用 --id 给出记录编号"));
    const std::optional<AddedJournalEntry> added = AddJournalEntry(e);
    if (!added)
        return 1;
    // On success only the new entry's money id goes to stdout, on one line, so a script can
    // capture it.
    std::printf("%s\n", added->moneyId.toUtf8().constData());
    return 0;
}

} // namespace

int RunEntryCommand(const QStringList &args)
{
    // value(0) is empty when no word follows entry, so a missing subcommand also gets the usage
    // line; mid(1) then drops the word add.
    if (args.value(0) != QLatin1String("add")) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    return AddEntry(args.mid(1));
}

} // namespace Orb
