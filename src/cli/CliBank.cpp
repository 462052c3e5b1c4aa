// bank: bank statements imported into a fund account, for scripts and the
// month's routine.
#include "cli/CliCommands.h"

#include "cli/CliArguments.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "data/MoneyText.h"
#include "reconcile/BalanceStatement.h"
#include "reconcile/BalanceStatementPrint.h"
#include "reconcile/Matching.h"
#include "reconcile/OpeningItems.h"
#include "reconcile/Reconciliation.h"
#include "reconcile/StatementImport.h"

namespace Orb {

// Every bank action shares this one list: CliPositionals uses it to tell action words from option
// values, so an option that any action reads must appear here. A name ending in '=' takes the next
// argument; for "bank import --account 7 a.csv" the words are "import" and "a.csv", while "7"
// belongs to --account.
const char kBankOptions[] = "--account= --profile= --name= --days= --date= --csv --pdf= --balance= --reason= --side= --direction= --amount= --text=";

namespace {

// Usage mistakes return 2, while refusals from the database layer and failed opens return 1, so
// scripts can tell a wrong command line from a rejected operation.
int BadArgument(const QString &text)
{
    CliErr(text);
    return 2;
}

// words[0] is the action itself, so the statement file is words[1] and a third word is an
// unexpected extra. Arguments are checked before the database is opened, so a usage error never
// touches the book.
int RunBankImport(const QStringList &args, const QStringList &words)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString file = words.value(1);
    if (account.isEmpty() || file.isEmpty() || words.size() > 2)
        return BadArgument(QStringLiteral("用法: orbcashier-cli bank import --account ID FILE [--profile NAME]"));
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    // LogonUserName is process-wide; it defaults to "orbcashier-cli" and is set only after the
    // database opens, just before the call that passes it on. Later actions repeat this step.
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    const StatementImportResult r = ImportStatementFile(
        Database::Connection(), account, file, CliOption(args, QStringLiteral("--profile")), LogonUserName);
    // A refusal ends with exit 1; a warning alone is printed, but the import still counts as done
    // and exits 0.
    if (!r.ok()) {
        ShowWarning(r.refusal);
        return 1;
    }
    if (!r.warning.isEmpty())
        ShowWarning(r.warning);
    // The summary keeps plain English words around two counts so scripts can parse it, e.g.
    // "imported 12 skipped 3".
    CliOut(QStringLiteral("imported %1 skipped %2").arg(r.added).arg(r.skipped));
    return 0;
}

// Prints each match and each suggestion with the amounts of both sides.
int RunBankMatch(const QStringList &args, const QStringList &words)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString daysText = CliOption(args, QStringLiteral("--days"));
    bool ok = true;
    // Without --days the window is 4; any text toInt cannot read, such as "x", clears ok and
    // becomes a usage error.
    const int days = daysText.isEmpty() ? 4 : daysText.toInt(&ok);
    if (account.isEmpty() || words.size() > 1 || !ok)
        return BadArgument(QStringLiteral("用法: orbcashier-cli bank match --account ID [--days N]"));
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    QSqlDatabase db = Database::Connection();
    const AutoMatchRun run = RunAutoMatch(db, account, days, LogonUserName);
    if (!run.refusal.isEmpty()) {
        ShowWarning(run.refusal);
        return 1;
    }
    // Both open lists are indexed by id so that every printed pair can show the dates and amounts
    // of each side; an id missing from them yields a default-constructed item through
    // QHash::value.
    QHash<QString, BookItem> books;
    for (const BookItem &b : run.open.books)
        books.insert(b.recordId, b);
    QHash<int, BankItem> lines;
    for (const BankItem &l : run.open.lines)
        lines.insert(l.lineId, l);
    // Six columns per pair: record id, book date, signed book amount, statement line id, bank
    // date, signed bank amount, with dates in ISO form.
    const auto side = [&](const QString &record, int line) {
        const BookItem b = books.value(record);
        const BankItem l = lines.value(line);
        return QStringList{record, b.date.toString(Qt::ISODate), FormatMoney(b.signedAmount()),
                           QString::number(line), l.date.toString(Qt::ISODate),
                           FormatMoney(l.signedAmount())};
    };
    // Each line is tab-separated: "匹配", the six columns of the set's first record and first
    // statement line, then the match kind. Suggestions use "建议" and have no kind column.
    for (const MatchSet &m : run.outcome.matches)
        CliOut((QStringList{QStringLiteral("匹配")} + side(m.records.first(), m.lines.first())
                + QStringList{MatchKindText(m.kind)})
                   .join(QLatin1Char('\t')));
    for (const MatchSuggestion &s : run.outcome.suggestions)
        CliOut((QStringList{QStringLiteral("建议")} + side(s.recordId, s.lineId)).join(QLatin1Char('\t')));
    CliOut(QStringLiteral("matched %1 suggested %2")
               .arg(run.outcome.matches.size())
               .arg(run.outcome.suggestions.size()));
    return 0;
}

int RunBankStatement(const QStringList &args, const QStringList &words)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (account.isEmpty() || dateText.isEmpty() || words.size() > 1
        || (CliHasFlag(args, QStringLiteral("--csv")) && !CliOption(args, QStringLiteral("--pdf")).isEmpty()))
        return BadArgument(QStringLiteral("用法: orbcashier-cli bank statement --account ID --date YYYY-MM-DD [--pdf OUT | --csv]"));
    if (!date.isValid())
        return BadArgument(QStringLiteral("错误的日期：") + dateText);
    if (!CliOpenDatabase())
        return 1;
    // A closed reconciliation is shown as it was closed; any other date live.
    QSqlDatabase db = Database::Connection();
    // A nonzero id selects the stored statement; zero means none was closed there, and the
    // statement is computed instead.
    const int closed = ClosedReconciliationAt(db, account, date);
    BalanceStatementResult r;
    if (closed)
        r.statement = ClosedStatement(db, closed);
    else
        r = ComputeBalanceStatement(db, account, date);
    if (!r.ok()) {
        ShowWarning(r.refusal);
        return 1;
    }
    const BalanceStatement &s = r.statement;
    const QString pdf = CliOption(args, QStringLiteral("--pdf"));
    // With --pdf the confirmation goes to standard error, leaving standard output empty. The exit
    // code still reports whether the adjusted balances agree: it is 1 when they differ, even
    // though the file was written.
    if (!pdf.isEmpty()) {
        if (!WriteBalanceStatementPdf(s, pdf))
            return 1;
        CliErr(QStringLiteral("余额调节表已输出到：") + pdf);
        return s.agrees() ? 0 : 1;
    }
    // CSV output exits 0 whether or not the two sides agree.
    if (CliHasFlag(args, QStringLiteral("--csv"))) {
        for (const QString &line : s.csvLines())
            CliOut(line);
        return 0;
    }
    // The text form follows the statement's two halves: the book balance, the bank-recorded items
    // the book lacks and the book's adjusted balance; then the bank balance, the book-recorded
    // items the bank lacks and the bank's adjusted balance.
    CliOut(QStringLiteral("余额调节表 %1 %2 %3 单位：元")
               .arg(s.accountName, s.bankAccountNumber, s.date.toString(Qt::ISODate)));
    // Prints one class's total, then each item indented with its date, its book record id (or its
    // statement line id when that is empty), its amount and its text.
    const auto items = [&](ItemClass c) {
        CliOut(QStringLiteral("%1\t%2").arg(ItemClassText(c), FormatMoney(s.sum(c))));
        for (const OutstandingItem &i : s.items[int(c)])
            CliOut(QStringLiteral("\t%1\t%2\t%3\t%4")
                       .arg(i.date.toString(Qt::ISODate),
                            i.recordId.isEmpty() ? QString::number(i.lineId) : i.recordId,
                            FormatMoney(i.amount), i.text));
    };
    CliOut(QStringLiteral("企业银行存款日记账余额\t%1").arg(FormatMoney(s.bookBalance)));
    items(ItemClass::BankInBookNot);
    items(ItemClass::BankOutBookNot);
    CliOut(QStringLiteral("调节后的存款余额\t%1").arg(FormatMoney(s.bookAdjusted())));
    CliOut(QStringLiteral("银行对账单余额\t%1").arg(FormatMoney(s.bankBalance)));
    items(ItemClass::BookInBankNot);
    items(ItemClass::BookOutBankNot);
    CliOut(QStringLiteral("调节后的存款余额\t%1").arg(FormatMoney(s.bankAdjusted())));
    // Unequal adjusted balances are reported as a warning and end with exit 1, as on the PDF path.
    if (!s.agrees()) {
        ShowWarning(QStringLiteral("调节后的存款余额不相等：企业%1，银行%2")
                        .arg(FormatMoney(s.bookAdjusted()), FormatMoney(s.bankAdjusted())));
        return 1;
    }
    return 0;
}

// bank close / bank reopen: a reconciliation closed at a statement date, or
// the latest one reopened with a reason.
int RunBankClose(const QStringList &args, const QStringList &words, bool close)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    const QString balanceText = CliOption(args, QStringLiteral("--balance"));
    const QString reason = CliOption(args, QStringLiteral("--reason"));
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    // The close flag decides which extra option is required: --balance to close, --reason to
    // reopen. The other one is ignored.
    if (account.isEmpty() || dateText.isEmpty() || words.size() > 1
        || (close ? balanceText.isEmpty() : reason.isEmpty()))
        return BadArgument(close ? QStringLiteral("用法: orbcashier-cli bank close --account ID --date YYYY-MM-DD --balance AMOUNT")
                                 : QStringLiteral("用法: orbcashier-cli bank reopen --account ID --date YYYY-MM-DD --reason 原因"));
    if (!date.isValid())
        return BadArgument(QStringLiteral("错误的日期：") + dateText);
    // The balance is parsed only when closing, and before the database opens, so an unreadable
    // amount exits 2. MayBeNegative admits an overdrawn statement balance such as -250.00. balance
    // is dereferenced below only on the close path, where it is set.
    std::optional<Cents> balance;
    if (close) {
        const MoneyInput in = ParseMoney(balanceText, QStringLiteral("对账单余额"), MoneySign::MayBeNegative);
        if (!in.cents)
            return BadArgument(in.refusal);
        balance = in.cents;
    }
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    QSqlDatabase db = Database::Connection();
    const QString refusal = close ? CloseReconciliation(db, account, date, *balance, LogonUserName)
                                  : ReopenReconciliation(db, account, date, reason, LogonUserName);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return 1;
    }
    CliOut((close ? QStringLiteral("已结账：%1 %2") : QStringLiteral("已反对账：%1 %2"))
               .arg(account, date.toString(Qt::ISODate)));
    return 0;
}

// bank opening: one opening unreconciled item (期初未达账项) of an account
// that has not closed a reconciliation yet.
int RunBankOpening(const QStringList &args, const QStringList &words)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString side = CliOption(args, QStringLiteral("--side"));
    const QString direction = CliOption(args, QStringLiteral("--direction"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    const QString amount = CliOption(args, QStringLiteral("--amount"));
    // side and direction must be exactly the lowercase words shown; anything else, including a
    // missing option, is a usage error.
    if (account.isEmpty() || dateText.isEmpty() || amount.isEmpty() || words.size() > 1
        || (side != QLatin1String("book") && side != QLatin1String("bank"))
        || (direction != QLatin1String("in") && direction != QLatin1String("out")))
        return BadArgument(QStringLiteral("用法: orbcashier-cli bank opening --account ID --side book|bank "
                                          "--direction in|out --date YYYY-MM-DD --amount AMOUNT [--text 摘要]"));
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return BadArgument(QStringLiteral("错误的日期：") + dateText);
    // The amount is never negative; direction carries the sign. The parsed cents serve only the
    // printed line, while AddOpeningItem receives the amount text as typed.
    const MoneyInput in = ParseMoney(amount, QStringLiteral("金额"), MoneySign::NotNegative);
    if (!in.cents)
        return BadArgument(in.refusal);
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    int id = 0;
    const QString refusal = AddOpeningItem(
        Database::Connection(), account, side == QLatin1String("book") ? OpeningSide::Book : OpeningSide::Bank,
        direction == QLatin1String("in") ? BankDirection::In : BankDirection::Out, date, amount,
        CliOption(args, QStringLiteral("--text")), LogonUserName, &id);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return 1;
    }
    // This OpeningItem is filled with just the new id, side and direction so that its recordId(),
    // lineId() and itemClass() supply the identifier and class shown: a record id for the book
    // side, a line id for the bank side.
    OpeningItem item;
    item.id = id;
    item.side = side == QLatin1String("book") ? OpeningSide::Book : OpeningSide::Bank;
    item.direction = direction == QLatin1String("in") ? BankDirection::In : BankDirection::Out;
    CliOut(QStringLiteral("已录入期初未达账项%1：%2 %3")
               .arg(item.side == OpeningSide::Book ? item.recordId() : QString::number(item.lineId()),
                    ItemClassText(item.itemClass()), FormatMoney(*in.cents)));
    return 0;
}

// bank clear: the open entries that bring the book to the statement's
// balance, matched when exactly one set does. The date defaults to the last
// statement line's.
int RunBankClear(const QStringList &args, const QStringList &words)
{
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    if (account.isEmpty() || words.size() > 1)
        return BadArgument(QStringLiteral("用法: orbcashier-cli bank clear --account ID [--date YYYY-MM-DD]"));
    // An empty --date parses to an invalid QDate, which is allowed and means the latest date; a
    // date that is given but not real is a usage error.
    QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!dateText.isEmpty() && !date.isValid())
        return BadArgument(QStringLiteral("错误的日期：") + dateText);
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    QSqlDatabase db = Database::Connection();
    // The latest date among the account's stored statement lines is taken. With no lines at all,
    // the date stays invalid and the command stops with exit 1.
    if (!date.isValid()) {
        for (const StoredLine &l : ReadStatementLines(db, account))
            if (!date.isValid() || l.line.date > date)
                date = l.line.date;
        if (!date.isValid()) {
            ShowWarning(QStringLiteral("资金账号%1还没有导入银行对账单").arg(account));
            return 1;
        }
    }
    const AutoClearRun run = AutoClearToBalance(db, account, date, LogonUserName);
    // Cleared record ids are listed only when there was no refusal. They are printed even when the
    // balance was not reached, and that case still ends with exit 1 and the run's message as a
    // warning.
    for (const QString &record : run.refusal.isEmpty() ? run.records : QStringList())
        CliOut(QStringLiteral("清账\t") + record);
    if (!run.refusal.isEmpty() || run.state != ClearState::Reached) {
        ShowWarning(run.message());
        return 1;
    }
    CliOut(run.message());
    return 0;
}

} // namespace

// The first positional word picks the action. QStringList::value gives an empty word when there is
// none, which falls through to the unknown-action error with exit 2. close and reopen share one
// runner, told apart by the flag.
int RunBankCommand(const QStringList &args)
{
    const QStringList words = CliPositionals(args, kBankOptions);
    if (words.value(0) == QLatin1String("import"))
        return RunBankImport(args, words);
    if (words.value(0) == QLatin1String("match"))
        return RunBankMatch(args, words);
    if (words.value(0) == QLatin1String("statement"))
        return RunBankStatement(args, words);
    if (words.value(0) == QLatin1String("close") || words.value(0) == QLatin1String("reopen"))
        return RunBankClose(args, words, words.value(0) == QLatin1String("close"));
    if (words.value(0) == QLatin1String("opening"))
        return RunBankOpening(args, words);
    if (words.value(0) == QLatin1String("clear"))
        return RunBankClear(args, words);
    return BadArgument(QStringLiteral("不认识的银行对账操作：") + words.value(0));
}

} // namespace Orb
