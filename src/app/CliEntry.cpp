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
#include <QThread>

#include <cstdio>

namespace Orb {

namespace {

const char kUsage[] = "用法: orbcashier-cli entry add --type ID --account ID --date YYYY-MM-DD "
                      "(--in AMOUNT | --out AMOUNT) [--id MONEY_ID] [--dept 部门] [--person 人员] "
                      "[--text 摘要] [--name 用户] [--verify]";

int Refuse(const QString &text)
{
    ShowWarning(text);
    return 1;
}

QString Caption(const QList<MoneyFieldRow> &rows, const QString &field, const QString &fallback)
{
    for (const MoneyFieldRow &r : rows)
        if (r.name == field)
            return r.caption;
    return fallback;
}

bool Defined(const QList<MoneyFieldRow> &rows, const QString &field)
{
    for (const MoneyFieldRow &r : rows)
        if (r.name == field)
            return true;
    return false;
}

// The time stamp key is one a second: a second entry within the same second
// waits for the next one instead of being refused as "内部编号重复".
void FreshRecordId(TOrbQuery &q)
{
    for (int i = 0; i < 3; ++i) {
        const QString id = q.text(QStringLiteral("MONEY_RECORD_ID"));
        if (GetSqlNumber(QStringLiteral("SELECT COUNT(MONEY_RECORD_ID) FROM "
                                        "ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = ")
                         + QuotedStr(id))
            == 0)
            return;
        QThread::msleep(1000 - QTime::currentTime().msec() + 5);
        q.RemakeKey(QStringLiteral("MONEY_RECORD_ID"));
    }
}

int AddEntry(const QStringList &args)
{
    const QString type = CliOption(args, QStringLiteral("--type"));
    const QString account = CliOption(args, QStringLiteral("--account"));
    const QString dateText = CliOption(args, QStringLiteral("--date"));
    const QString into = CliOption(args, QStringLiteral("--in"));
    const QString out = CliOption(args, QStringLiteral("--out"));
    const bool hasIn = CliHasFlag(args, QStringLiteral("--in"));
    if (type.isEmpty() || account.isEmpty() || dateText.isEmpty()
        || hasIn == CliHasFlag(args, QStringLiteral("--out"))) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return Refuse(QStringLiteral("错误的日期：") + dateText);
    // Typed money: exact or refused, the rule the editor's amount boxes keep.
    const MoneyInput amount =
        ParseMoney(hasIn ? into : out,
                   hasIn ? QStringLiteral("借入金额(--in)") : QStringLiteral("贷出金额(--out)"),
                   MoneySign::NotNegative);
    if (!amount.cents)
        return Refuse(amount.refusal);
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    RefreshWorkDate();
    SeedMoneyFields();
    const QList<MoneyFieldRow> rows = ReadMoneyFields();
    const QString accountName = GetSqlText(
        QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE WHERE "
                       "MONEY_ACCOUNT_ID = ")
        + QuotedStr(account));
    if (accountName.isEmpty())
        return Refuse(QStringLiteral("资金账号字段必须输入"));
    if (type != kTreeRoot && MoneyTypeFullName(type).isEmpty())
        return Refuse(QStringLiteral("错误的帐款类别"));

    const JournalNumbering numbering = ReadJournalNumbering();
    TOrbQuery q;
    q.setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    q.SQL = JournalStatement(BuildJournalLayout(rows, FinanceFormat).select,
                             QStringLiteral("MONEY_ID ='MONEY_ID'"), QString());
    q.MonthValue = WorkDate.left(4) + WorkDate.mid(5, 2);
    q.DayValue = WorkDate.left(4) + WorkDate.mid(5, 2) + WorkDate.mid(8, 2);
    q.UserName = LogonUserName;
    q.WorkDate = WorkDate;
    q.SqlType = AppSqlType;
    q.SetCheckData(JournalChecks(numbering.scope));
    q.SetInsertData(JournalInsertData(numbering.automatic));
    q.SetEditData(JournalEditData());
    if (!ApplyNumberingScope(&q, numbering.scope, type))
        return 1;
    q.OpenQuery();
    q.AppendRecord();
    if (q.state() != DataSetState::Insert)
        return 1;
    const QString id = CliOption(args, QStringLiteral("--id"));
    if (!id.isEmpty())
        q.setText(QStringLiteral("MONEY_ID"), id);
    q.setText(QStringLiteral("MONEY_TYPE_ID"), type);
    q.setText(QStringLiteral("MONEY_ACCOUNT_ID"), account);
    q.setText(QStringLiteral("MONEY_ACCOUNT_NAME"), accountName);
    q.setText(QStringLiteral("MONEY_DATE"), date.toString(QStringLiteral("yyyy-MM-dd")));
    q.setText(hasIn ? QStringLiteral("MONEY_INTO_NUMBER") : QStringLiteral("MONEY_OUT_NUMBER"),
              CentsText(*amount.cents));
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
    const EntryInputs inputs{Caption(rows, QStringLiteral("MONEY_ID"), QStringLiteral("记录编号")),
                             q.text(QStringLiteral("MONEY_ID")), shown("MONEY_DATE"),
                             shown("MONEY_ACCOUNT_NAME")};
    const QString refusal = EntrySaveRefusal(inputs, q.text(QStringLiteral("MONEY_RECORD_ID")),
                                             type);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    if (const QString early = EntryDateRefusal(Database::Connection(), account, date);
        !early.isEmpty())
        return Refuse(early);
    FreshRecordId(q);
    q.SaveRecord();
    if (q.state() != DataSetState::Browse)
        return 1;
    const QString recordId = q.text(QStringLiteral("MONEY_RECORD_ID"));
    if (CliHasFlag(args, QStringLiteral("--verify"))
        && VerifyEntry(recordId, kStatusVerified) == VerifyResult::Refused)
        return 1;
    std::printf("%s\n", q.text(QStringLiteral("MONEY_ID")).toUtf8().constData());
    return 0;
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
