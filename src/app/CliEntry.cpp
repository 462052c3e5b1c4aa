// entry add: one journal entry through the editor's record rules, for
// scripts and imports.
#include "app/CliCommands.h"

#include "cashier/JournalRules.h"
#include "cashier/MoneyFieldLayout.h"
#include "cashier/MoneyTypes.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/Settings.h"

#include <QDate>

#include <cstdio>

namespace Orb {

namespace {

// --in and --out are alternatives; the amount must come with exactly one of them.
const char kUsage[] = "用法: orbcashier-cli entry add --type ID --account ID --date YYYY-MM-DD "
                      "(--in AMOUNT | --out AMOUNT) [--id MONEY_ID] [--dept 部门] [--person 人员] "
                      "[--text 摘要] [--name 用户] [--verify]";

// Shows the text as a warning and gives the exit code for a refused entry.
int Refuse(const QString &text)
{
    ShowWarning(text);
    return 1;
}

// Returns the caption of the first layout row named field, or fallback when the layout has no such
// row.
QString Caption(const QList<MoneyFieldRow> &rows, const QString &field, const QString &fallback)
{
    for (const MoneyFieldRow &r : rows)
        if (r.name == field)
            return r.caption;
    return fallback;
}

// True when the layout places a row with this field name.
bool Defined(const QList<MoneyFieldRow> &rows, const QString &field)
{
    for (const MoneyFieldRow &r : rows)
        if (r.name == field)
            return true;
    return false;
}

// Shown when verification is refused or the commit fails, because then nothing of the attempt is
// kept.
const QString kNotBooked = QStringLiteral("资金借贷记录没有保存，账套保持原样");

// into and out keep the raw option text, and amount holds the parsed cents of whichever one was
// given.
struct EntryArgs {
    QString type, account, date, into, out, id;
    Cents amount = 0;
    bool isIn = false;   // the amount is 借入 (--in), else 贷出 (--out)
    bool verify = false;
};

// One attempt in one transaction: the field layout's seed rows, the entry
// and its verify step are written together or not at all.
int AddOnce(const QStringList &args, const EntryArgs &a)
{
    // The transaction is opened before the first read, so the seeding, the lookups, the insert and
    // the verify all share it.
    Transaction transaction(Database::Connection(), TransactionMode::Immediate);
    // Seeds the field layout before reading it, so ReadMoneyFields has rows even in a new book.
    SeedMoneyFields();
    const QList<MoneyFieldRow> rows = ReadMoneyFields();
    const QString accountName = GetSqlText(
        QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE WHERE "
                       "MONEY_ACCOUNT_ID = ")
        + QuotedStr(a.account));
    // An account id with no row yields an empty name and is refused.
    if (accountName.isEmpty())
        return Refuse(QStringLiteral("资金账号字段必须输入"));
    // Only the tree root or a type whose full name resolves is accepted.
    if (a.type != kTreeRoot && MoneyTypeFullName(a.type).isEmpty())
        return Refuse(QStringLiteral("错误的借贷科目"));

    const JournalNumbering numbering = ReadJournalNumbering();
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    const JournalLayout layout = BuildJournalLayout(rows, FinanceFormat);
    q.SQL = JournalStatement(layout.select, QStringLiteral("MONEY_ID ='MONEY_ID'"), QString());
    // Assumes WorkDate is yyyy-MM-dd text, so these slices give yyyyMM and yyyyMMdd.
    q.MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    q.DayValue = WorkDate.left(4) + WorkDate.mid(5, 2) + WorkDate.mid(8, 2);
    q.UserName = LogonUserName;
    q.WorkDate = WorkDate;
    q.SqlType = AppSqlType;
    q.SetCheckData(JournalChecks(numbering.scope));
    q.SetInsertData(JournalInsertData(numbering.automatic));
    q.SetEditData(JournalEditData());
    // ApplyNumberingScope returns false to stop the attempt, and the code here returns 1 without a
    // message of its own.
    if (!ApplyNumberingScope(&q, numbering.scope, a.type))
        return 1;
    q.OpenQuery();
    // The record must be in insert state after AppendRecord, or nothing is filled and the attempt
    // ends with 1.
    q.AppendRecord();
    if (q.state() != DataSetState::Insert)
        return 1;
    // An explicit --id is used as given. Otherwise MONEY_ID is left to automatic numbering, which
    // AddEntry required before the attempt.
    if (!a.id.isEmpty())
        q.setText(QStringLiteral("MONEY_ID"), a.id);
    q.setText(QStringLiteral("MONEY_TYPE_ID"), a.type);
    q.setText(QStringLiteral("MONEY_ACCOUNT_ID"), a.account);
    q.setText(QStringLiteral("MONEY_ACCOUNT_NAME"), accountName);
    q.setText(QStringLiteral("MONEY_DATE"), a.date);
    // Only the column of the chosen side gets the amount.
    q.setText(a.isIn ? QStringLiteral("MONEY_INTO_NUMBER") : QStringLiteral("MONEY_OUT_NUMBER"),
              CentsText(a.amount));
    // Options that are missing or empty leave their columns untouched.
    const std::pair<const char *, const char *> extras[] = {
        {"--dept", "MONEY_DEPT_NAME"}, {"--person", "MONEY_EMPLOYEE_NAME"},
        {"--text", "MONEY_TEXT_FIELD1"}};
    for (const auto &[option, field] : extras)
        if (const QString v = CliOption(args, QLatin1String(option)); !v.isEmpty())
            q.setText(QLatin1String(field), v);
    // The editor reads its inputs; an input the layout does not place stays empty.
    auto shown = [&](const char *field) {
        return Defined(rows, QLatin1String(field)) ? q.text(QLatin1String(field)) : QString();
    };
    // The save rules see the same inputs the editor would, including the layout's caption for the
    // record number.
    const EntryInputs inputs{Caption(rows, QStringLiteral("MONEY_ID"), QStringLiteral("记录编号")),
                             q.text(QStringLiteral("MONEY_ID")), shown("MONEY_DATE"),
                             shown("MONEY_ACCOUNT_NAME"),
                             q.text(QStringLiteral("MONEY_INTO_NUMBER")),
                             q.text(QStringLiteral("MONEY_OUT_NUMBER"))};
    const QString refusal = EntrySaveRefusal(inputs, q.text(QStringLiteral("MONEY_RECORD_ID")),
                                             a.type);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    // The date is checked against the account's records after the save rules pass, and before
    // anything is written.
    if (const QString early = EntryDateRefusal(Database::Connection(), a.account,
                                               QDate::fromString(a.date, Qt::ISODate));
        !early.isEmpty())
        return Refuse(early);
    // The captions of the layout name the fields in the save's refusals.
    q.SetFieldsData(layout.fields);
    // A successful save leaves the query in browse state; any other state ends the attempt with 1.
    q.SaveRecord();
    if (q.state() != DataSetState::Browse)
        return 1;
    const QString recordId = q.text(QStringLiteral("MONEY_RECORD_ID"));
    // A refused verification returns before commit, so the entry is not kept either.
    if (a.verify && VerifyEntry(recordId, kStatusVerified) == VerifyResult::Refused) {
        ShowWarning(kNotBooked);
        return 1;
    }
    // Transient errors are rethrown silently so RetryTransaction can rerun AddOnce. Any other
    // failure shows kNotBooked before propagating.
    try {
        transaction.commit();
    } catch (const EDBEngineError &e) {
        if (e.isTransient())
            throw;   // the attempt runs again
        ShowError(kNotBooked);
        throw;
    } catch (const std::exception &) {
        ShowError(kNotBooked);
        throw;
    }
    // The new record's MONEY_ID goes to stdout alone, for scripts to read.
    std::printf("%s\n", q.text(QStringLiteral("MONEY_ID")).toUtf8().constData());
    return 0;
}

// Argument errors return 2, refusals return 1. The database is opened only after the arguments
// pass their local checks.
int AddEntry(const QStringList &args)
{
    EntryArgs a;
    a.type = CliOption(args, QStringLiteral("--type"));
    a.account = CliOption(args, QStringLiteral("--account"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    a.into = CliOption(args, QStringLiteral("--in"));
    a.out = CliOption(args, QStringLiteral("--out"));
    // Presence is tested separately from the value, so an option given without a value still
    // counts as chosen.
    a.isIn = CliHasFlag(args, QStringLiteral("--in"));
    const bool hasOut = CliHasFlag(args, QStringLiteral("--out"));
    if (a.type.isEmpty() || a.account.isEmpty() || dateText.isEmpty() || (a.isIn && hasOut)) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (!a.isIn && !hasOut)
        return Refuse(kNoAmountText);
    // Only the exact yyyy-MM-dd form is accepted.
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return Refuse(QStringLiteral("错误的日期：") + dateText);
    // The date is rewritten from the parsed value, so the stored text is always in canonical form.
    a.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Typed money: exact or refused, the rule the editor's amount boxes keep.
    const MoneyInput amount =
        ParseMoney(a.isIn ? a.into : a.out,
                   a.isIn ? QStringLiteral("借入金额(--in)") : QStringLiteral("贷出金额(--out)"),
                   MoneySign::NotNegative);
    // An empty cents value means ParseMoney refused the text, and its refusal explains why.
    if (!amount.cents)
        return Refuse(amount.refusal);
    a.amount = *amount.cents;
    a.id = CliOption(args, QStringLiteral("--id"));
    a.verify = CliHasFlag(args, QStringLiteral("--verify"));
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    RefreshWorkDate();
    // Without automatic numbering nothing would fill MONEY_ID, so --id becomes required.
    if (a.id.isEmpty() && !ReadJournalNumbering().automatic)
        return Refuse(QStringLiteral("没有设置系统自动填写资金借贷编号，请用 --id 给出记录编号"));
    // Another workstation's deadlock or serialization failure runs the whole attempt again.
    return RetryTransaction(Database::Connection(), [&] { return AddOnce(args, a); });
}

} // namespace

int RunEntryCommand(const QStringList &args)
{
    if (args.value(0) != QLatin1String("add")) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    return AddEntry(args.mid(1));
}

} // namespace Orb
