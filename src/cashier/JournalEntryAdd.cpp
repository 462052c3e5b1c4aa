/*
 * Adds one journal entry by opening the journal's query, appending a record, filling it from the
 * NewJournalEntry and running the refusals the editor runs before it saves. AddOnce does all of
 * this inside one immediate transaction. AddJournalEntry hands AddOnce to RetryTransaction, so a
 * transient engine error rethrown from the commit runs the whole attempt again in a fresh
 * transaction. Each refusal shows its text and returns nothing, leaving the transaction
 * uncommitted.
 */
#include "cashier/JournalEntryAdd.h"

#include "cashier/ClosedDays.h"
#include "cashier/JournalRules.h"
#include "cashier/MoneyFieldLayout.h"
#include "cashier/MoneyTypes.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"

namespace Orb {

namespace {

// The caption of the first layout row named field, or fallback when the layout has no such row.
QString Caption(const QList<MoneyFieldRow> &rows, const QString &field, const QString &fallback)
{
    for (const MoneyFieldRow &r : rows)
        if (r.name == field)
            return r.caption;
    return fallback;
}

// True when any layout row is named field; shown uses it to blank inputs the layout does not
// place.
bool Defined(const QList<MoneyFieldRow> &rows, const QString &field)
{
    for (const MoneyFieldRow &r : rows)
        if (r.name == field)
            return true;
    return false;
}

// Shown when the verify step is refused or the commit fails.
const QString kNotBooked = QStringLiteral("资金借贷记录没有保存，账套保持原样");

// Shows the warning and yields nullopt, so each check can refuse in one return statement.
std::optional<AddedJournalEntry> Refuse(const QString &text)
{
    ShowWarning(text);
    return std::nullopt;
}

// One attempt in one transaction: the field layout's seed rows, the entry
// and its verify step are written together or not at all.
std::optional<AddedJournalEntry> AddOnce(const NewJournalEntry &a)
{
    Transaction transaction(Database::Connection(), TransactionMode::Immediate);
    // Seeding comes before the read, so ReadMoneyFields sees the seeded rows.
    SeedMoneyFields();
    const QList<MoneyFieldRow> rows = ReadMoneyFields();
    const QString accountName = GetSqlText(
        QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE WHERE "
                       "MONEY_ACCOUNT_ID = ")
        + QuotedStr(a.accountId));
    // An unknown account id gives an empty name and is refused like a missing account.
    if (accountName.isEmpty())
        return Refuse(QStringLiteral("资金账号字段必须输入"));
    // The root type passes here; EntrySaveRefusal refuses it further down.
    if (a.typeId != kTreeRoot && MoneyTypeFullName(a.typeId).isEmpty())
        return Refuse(QStringLiteral("错误的借贷科目"));

    const JournalNumbering numbering = ReadJournalNumbering();
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    const JournalLayout layout = BuildJournalLayout(rows, FinanceFormat);
    // The condition is met only by a record whose MONEY_ID is the literal text MONEY_ID.
    q.SQL = JournalStatement(layout.select, QStringLiteral("MONEY_ID ='MONEY_ID'"), QString());
    // The offsets assume WorkDate is yyyy-MM-dd, which gives yyyyMM for the month and yyyyMMdd for
    // the day.
    q.MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    q.DayValue = WorkDate.left(4) + WorkDate.mid(5, 2) + WorkDate.mid(8, 2);
    q.UserName = LogonUserName;
    q.WorkDate = WorkDate;
    q.SqlType = AppSqlType;
    q.SetCheckData(JournalChecks(numbering.scope));
    q.SetInsertData(JournalInsertData(numbering.automatic));
    q.SetEditData(JournalEditData());
    GuardJournalWrites(&q);
    // This must follow SetCheckData and SetInsertData, because it rewrites their MONEY_ID entries.
    if (!ApplyNumberingScope(&q, numbering.scope, a.typeId))
        return std::nullopt;
    q.OpenQuery();
    q.AppendRecord();
    // A failed append returns nothing without a warning of its own.
    if (q.state() != DataSetState::Insert)
        return std::nullopt;
    // An empty moneyId keeps what the insert defaults gave MONEY_ID, which is the automatic number
    // when numbering is on.
    if (!a.moneyId.isEmpty())
        q.setText(QStringLiteral("MONEY_ID"), a.moneyId);
    q.setText(QStringLiteral("MONEY_TYPE_ID"), a.typeId);
    q.setText(QStringLiteral("MONEY_ACCOUNT_ID"), a.accountId);
    q.setText(QStringLiteral("MONEY_ACCOUNT_NAME"), accountName);
    q.setText(QStringLiteral("MONEY_DATE"), a.date.toString(QStringLiteral("yyyy-MM-dd")));
    // The amount goes to one side only; the other side keeps its appended value.
    q.setText(a.isIn ? QStringLiteral("MONEY_INTO_NUMBER") : QStringLiteral("MONEY_OUT_NUMBER"),
              CentsText(a.amount));
    const std::pair<const QString *, const char *> extras[] = {
        {&a.dept, "MONEY_DEPT_NAME"}, {&a.person, "MONEY_EMPLOYEE_NAME"},
        {&a.text, "MONEY_TEXT_FIELD1"}};
    // Empty extras are skipped and do not overwrite the appended values.
    for (const auto &[value, field] : extras)
        if (!value->isEmpty())
            q.setText(QLatin1String(field), *value);
    // The editor reads its inputs; an input the layout does not place stays empty.
    auto shown = [&](const char *field) {
        return Defined(rows, QLatin1String(field)) ? q.text(QLatin1String(field)) : QString();
    };
    // The id and both amounts are read whatever the layout holds; only the date and the account
    // depend on it.
    const EntryInputs inputs{Caption(rows, QStringLiteral("MONEY_ID"), QStringLiteral("记录编号")),
                             q.text(QStringLiteral("MONEY_ID")), shown("MONEY_DATE"),
                             shown("MONEY_ACCOUNT_NAME"),
                             q.text(QStringLiteral("MONEY_INTO_NUMBER")),
                             q.text(QStringLiteral("MONEY_OUT_NUMBER"))};
    // MONEY_RECORD_ID here is the value the insert defaults gave the appended record.
    const QString refusal = EntrySaveRefusal(inputs, q.text(QStringLiteral("MONEY_RECORD_ID")),
                                             a.typeId);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    if (const QString early = EntryDateRefusal(Database::Connection(), a.accountId, a.date);
        !early.isEmpty())
        return Refuse(early);
    // The lock comes before the closed-day check, so that check and the save both run under it.
    LockAccountLedgers(Database::Connection(), a.accountId);
    if (const QString closed =
            ClosedDayRefusal(Database::Connection(), a.accountId, a.date, EntryChange::Add);
        !closed.isEmpty())
        return Refuse(closed);
    // The captions of the layout name the fields in the save's refusals.
    q.SetFieldsData(layout.fields);
    q.SaveRecord();
    // A save that its checks refuse leaves the query outside Browse.
    if (q.state() != DataSetState::Browse)
        return std::nullopt;
    const QString recordId = q.text(QStringLiteral("MONEY_RECORD_ID"));
    // Verification needs the record id, so it follows the save; a refusal leaves the saved record
    // uncommitted.
    if (a.verify && VerifyEntry(recordId, kStatusVerified) == VerifyResult::Refused) {
        ShowWarning(kNotBooked);
        return std::nullopt;
    }
    try {
        transaction.commit();
    } catch (const EDBEngineError &e) {
        // Other errors show kNotBooked once and still propagate to the caller.
        if (e.isTransient())
            throw;   // the attempt runs again
        ShowError(kNotBooked);
        throw;
    } catch (const std::exception &) {
        ShowError(kNotBooked);
        throw;
    }
    // MONEY_ID is read after the save, so it is the number actually written.
    return AddedJournalEntry{recordId, q.text(QStringLiteral("MONEY_ID"))};
}

} // namespace

std::optional<AddedJournalEntry> AddJournalEntry(const NewJournalEntry &entry)
{
    return RetryTransaction(Database::Connection(), [&] { return AddOnce(entry); });
}

} // namespace Orb
