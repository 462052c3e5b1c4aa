// The cashier's commands: post (the journal's verify step) and check-ledgers.
#include "cli/CliCommands.h"

#include "cashier/LedgerCheck.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "data/OrbFun.h"

#include <cstdio>

namespace Orb {

namespace {

// Writes the text as UTF-8, followed by a newline, to the given stream.
void Print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

} // namespace

int RunPostCommand(const QStringList &args)
{
    // Only the first two arguments are read as the record id and the action, so both must come
    // before --name, e.g. an id, then verify, then --name.
    const QStringList words = args.mid(0, 2);
    if (words.size() != 2
        || (words[1] != QLatin1String("verify") && words[1] != QLatin1String("unverify"))) {
        Print(stderr, QStringLiteral("用法: orbcashier-cli post <MONEY_RECORD_ID> verify|unverify "
                                     "[--name 审核人员]"));
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    const QString name = CliOption(args, QStringLiteral("--name"));
    LogonUserName = name.isEmpty() ? QStringLiteral("orbcashier-cli") : name;
    const QString status = words[1] == QLatin1String("verify") ? kStatusVerified
                                                                : kStatusUnverified;
    // Unchanged still exits 0, so repeating a verify does not fail a script; Refused exits 1
    // without printing anything here.
    switch (VerifyEntry(words[0], status)) {
    case VerifyResult::Changed:
        Print(stdout, status);
        return 0;
    case VerifyResult::Unchanged:
        Print(stdout, status + QStringLiteral("（状态未改变）"));
        return 0;
    case VerifyResult::Refused:
        break;
    }
    return 1;
}

int RunCheckLedgersCommand(const QStringList &args)
{
    // Any argument at all is a usage error.
    if (!args.isEmpty()) {
        Print(stderr, QStringLiteral("用法: orbcashier-cli check-ledgers"));
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    // Each difference goes to standard output and their count to standard error; any difference
    // makes the exit code 1.
    const QList<LedgerDifference> differences = CheckLedgers();
    for (const LedgerDifference &d : differences)
        Print(stdout, d.text());
    if (differences.isEmpty()) {
        Print(stdout, QStringLiteral("台账与已审核的资金借贷记录一致"));
        return 0;
    }
    Print(stderr, QStringLiteral("台账与已审核的资金借贷记录有 %1 处不一致").arg(differences.size()));
    return 1;
}

} // namespace Orb
