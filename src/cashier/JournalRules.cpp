/*
 * Builds the journal's record rules from the numbering settings. ReadJournalNumbering reads the
 * settings. JournalInsertData and JournalChecks build the arrays that a query takes, and
 * ApplyNumberingScope then narrows their MONEY_ID entries, so it must run after both arrays are
 * set on the query. EntrySaveRefusal checks the editor's inputs and returns the first refusal's
 * text.
 */
#include "cashier/JournalRules.h"

#include "cashier/MoneyTypes.h"
#include "cashier/Posting.h"
#include "components/OrbQueryUnit.h"
#include "components/RuleEntries.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/Settings.h"

namespace Orb {

namespace {

const QString kMoneyId = QStringLiteral("MONEY_ID");
const QString kRecordId = QStringLiteral("MONEY_RECORD_ID");

TInsertData Insert(const QString &field, const char *kind, int width, const QString &value)
{
    return InsertRule(field, kind, width, value);
}

TCheckData NumberCheck(const QString &field, const char *message, QObject *control)
{
    // Checks that the field's value is unique in the journal table; the message is given as UTF-8.
    return UniqueCheck(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"), field,
                       QString::fromUtf8(message), control);
}

} // namespace

JournalNumbering ReadJournalNumbering()
{
    JournalNumbering n;
    n.automatic = IsSettingOn(QStringLiteral("借贷编号"));
    n.scope = ReadNumberingMode();
    // A scope outside 0 to 3 falls back to 1, numbering across the whole book.
    if (n.scope < 0 || n.scope > 3)
        n.scope = 1;
    return n;
}

TInsertDataArray JournalInsertData(bool automatic)
{
    QList<TInsertData> entries;
    // Without automatic numbering no MONEY_ID default is inserted, so the id comes from the input
    // or the caller.
    if (automatic)
        entries << Insert(kMoneyId, "M", 12, {});
    entries << Insert(QStringLiteral("CREATE_NAME"), "A", 0, LogonUserName)
            << Insert(QStringLiteral("CREATE_DATE"), "A", 0, WorkDate)
            << Insert(QStringLiteral("MONEY_DATE"), "A", 0, WorkDate)
            << Insert(QStringLiteral("STATUS"), "A", 0, kStatusUnverified)
            << Insert(kRecordId, "T", 12, {});
    return MakeArray(entries);
}

TEditDataArray JournalEditData()
{
    return EditStamps(LogonUserName, WorkDate);
}

TCheckDataArray JournalChecks(int scope, QObject *idControl)
{
    QList<TCheckData> checks;
    // Scope 3 drops the MONEY_ID duplicate check; MONEY_RECORD_ID is checked in every scope.
    if (scope != 3)
        checks << NumberCheck(kMoneyId, "记录编号重复", idControl);
    checks << NumberCheck(kRecordId, "内部编号重复", nullptr);
    return MakeArray(checks);
}

bool ApplyNumberingScope(TOrbQuery *query, int scope, const QString &typeId)
{
    QString condition;
    if (scope == 0) {
        const QString top = TopMoneyType(typeId);
        if (top.isEmpty()) {
            ShowWarning(QStringLiteral("错误的借贷科目"));
            return false;
        }
        // For example, a top type 01 gives SUBSTRING(MONEY_TYPE_ID FROM 1 FOR 2) = '01', so every
        // type under 01 shares one sequence.
        condition = QStringLiteral(" SUBSTRING(MONEY_TYPE_ID FROM 1  FOR ")
                    + QString::number(top.size()) + QStringLiteral(") = ") + QuotedStr(top);
    } else if (scope == 2) {
        condition = QStringLiteral(" MONEY_TYPE_ID = ") + QuotedStr(typeId);
    }
    // With scope 1 or 3 the condition is empty, which clears TailSQL and Where. The check takes
    // the condition after AND, while the insert takes it bare.
    if (TCheckDataArray checks = query->CheckData())
        for (TCheckData &c : *checks)
            if (c.FieldName == kMoneyId)
                c.TailSQL = condition.isEmpty() ? QString() : QStringLiteral(" AND") + condition;
    if (TInsertDataArray inserts = query->InsertData())
        for (TInsertData &e : *inserts)
            if (e.FieldName == kMoneyId)
                e.Where = condition;
    return true;
}

QString EntrySaveRefusal(const EntryInputs &in, const QString &recordId, const QString &typeId,
                         EntryInput *focus)
{
    auto refuse = [focus](EntryInput input, const QString &text) {
        // The focus is written on every return, including None on success.
        if (focus)
            *focus = input;
        return text;
    };
    if (in.id.trimmed().isEmpty())
        return refuse(EntryInput::Id, QStringLiteral("必须输入") + in.idCaption);
    if (in.date.trimmed().isEmpty())
        return refuse(EntryInput::Date, QStringLiteral("必须输入账款日期"));
    if (in.account.trimmed().isEmpty())
        return refuse(EntryInput::Account, QStringLiteral("资金账号字段必须输入"));
    if (recordId.trimmed().isEmpty())
        return refuse(EntryInput::None, QStringLiteral("必须输入记录编号"));
    // The tree root counts as no type chosen.
    if (typeId.trimmed().isEmpty() || typeId == kTreeRoot)
        return refuse(EntryInput::None, QStringLiteral("必须选择借贷科目"));
    // The entry is refused only when both amounts read as zero; one non-zero side is enough.
    if (LenientNumber(in.into) == 0 && LenientNumber(in.out) == 0)
        return refuse(EntryInput::Amount, kNoAmountText);
    // Success returns empty text.
    return refuse(EntryInput::None, QString());
}

} // namespace Orb
