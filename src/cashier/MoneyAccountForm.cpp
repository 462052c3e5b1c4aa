/*
 * Edits the fund accounts as a one-level code tree and guards their opening figures. The
 * constructor binds each input to a column, lays out the rows, installs the field rules and the
 * before-post and within-write hooks, adds the duplicate checks and opens the tree. Blank opening
 * figures are saved as 0, and a new account defaults to the first day of the working month. An
 * edited start date is checked against the account's entries, and a changed opening balance is
 * carried into the ledgers within the same write.
 */
#include "cashier/MoneyAccountForm.h"

#include "cashier/ClosedDays.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"

#include "components/OrbComboBoxes.h"
#include "components/OrbComboEdits.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "ui/DateForm.h"

namespace Orb {

namespace {

TCodeTreeSettings AccountSettings()
{
    // Accounts sit one level below the root, and a deeper level is refused with levelRefusal.
    TCodeTreeSettings s;
    s.table = QStringLiteral("ORB_MONEY_ACCOUNT_TABLE");
    s.idField = QStringLiteral("MONEY_ACCOUNT_ID");
    s.nameField = QStringLiteral("MONEY_ACCOUNT_NAME");
    s.rootCaption = QStringLiteral("资金账号");
    s.maxLevel = 1;
    s.levelRefusal = QStringLiteral("资金账号只能有一级");
    s.childrenRefusal = QStringLiteral("请先删除该资金账号的下级资金账号");
    const QString ledgerRows = QStringLiteral("有该资金账号的收支台账记录，该资金账号不能删除");
    // Each usage counts the account's rows in a table that refers to it: the in/out entries, then
    // the day and month ledgers, which share one message.
    s.usages = {{QStringLiteral("SELECT COUNT(MONEY_ACCOUNT_ID) FROM ORB_INTO_OUT_MONEY_TABLE "
                                "WHERE MONEY_ACCOUNT_ID ='"),
                 QStringLiteral("有该资金账号的借贷记录，该资金账号不能删除")},
                {QStringLiteral("SELECT COUNT(MONEY_ACCOUNT_ID) FROM ORB_MONEY_DAY_TABLE "
                                "WHERE MONEY_ACCOUNT_ID ='"),
                 ledgerRows},
                {QStringLiteral("SELECT COUNT(MONEY_ACCOUNT_ID) FROM ORB_MONEY_MONTH_TABLE "
                                "WHERE MONEY_ACCOUNT_ID ='"),
                 ledgerRows}};
    return s;
}

} // namespace

TMoneyAccountForm::TMoneyAccountForm(QWidget *owner) : TCodeTreeForm(AccountSettings(), owner)
{
    setObjectName(QStringLiteral("MoneyAccountForm"));
    setWindowTitle(QStringLiteral("资金账号录入编辑窗口"));
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QStringLiteral("资金账号录入编辑");

    OrbDBEdit5 = BoundEdit("OrbDBEdit5", "MONEY_ACCOUNT_NAME");
    OrbDBComboBox1 = new TOrbDBComboBox(RecordPanel);
    OrbDBComboBox1->setObjectName(QStringLiteral("OrbDBComboBox1"));
    OrbDBComboBox1->addItems({QStringLiteral("现金账"), QStringLiteral("银行账")});
    OrbDBComboBox1->setDataSource(DS, QStringLiteral("MONEY_ACCOUNT_TYPE"));
    OrbDBEdit1 = BoundEdit("OrbDBEdit1", "START_MONEY_ACCOUNT", etFloat);
    OrbDBEdit2 = BoundEdit("OrbDBEdit2", "START_MONEY_ACCOUNT_INTO", etFloat);
    OrbDBEdit4 = BoundEdit("OrbDBEdit4", "START_MONEY_ACCOUNT_OUT", etFloat);
    // The three opening figures, and the cash limit below, take at most 16 characters.
    for (TOrbDBEdit *e : {OrbDBEdit1, OrbDBEdit2, OrbDBEdit4})
        e->setMaxLength(16);
    OrbDBComboEdit1 = new TOrbDBComboEdit(RecordPanel);
    OrbDBComboEdit1->setObjectName(QStringLiteral("OrbDBComboEdit1"));
    OrbDBComboEdit1->setEditType(etDate);
    OrbDBComboEdit1->setGlyphKind(gkEllipsis);
    OrbDBComboEdit1->setDataSource(DS, QStringLiteral("START_MONEY_ACCOUNT_DATE"));
    OrbDBComboEdit1->OnButtonClick = [this](QObject *) {
        Guarded([this] { pickStartDate(); }, this);
    };
    OrbDBEdit3 = BoundEdit("OrbDBEdit3", "ORDER_ID", etInteger);
    OrbDBEdit6 = BoundEdit("OrbDBEdit6", "NOTE");
    // Optional: the daily fund report marks a cash account holding more.
    OrbDBEdit7 = BoundEdit("OrbDBEdit7", "CASH_HOLD_LIMIT", etFloat);
    OrbDBEdit7->setMaxLength(16);

    AddRow(QStringLiteral("账号名称"), OrbDBEdit5);
    AddRow(QStringLiteral("账号类别"), OrbDBComboBox1);
    AddRow(QStringLiteral("启动期初余额"), OrbDBEdit1);
    AddRow(QStringLiteral("期初借方累计"), OrbDBEdit2);
    AddRow(QStringLiteral("期初贷方累计"), OrbDBEdit4);
    AddRow(QStringLiteral("启用日期"), OrbDBComboEdit1);
    AddRow(QStringLiteral("库存限额"), OrbDBEdit7);
    AddRow(QStringLiteral("序号"), OrbDBEdit3);
    AddRow(QStringLiteral("备注"), OrbDBEdit6);
    AddStampStrip();
    NameEdit = OrbDBEdit5;
    Query->ActiveControl = QStringLiteral("OrbDBEdit1");

    // The field rules and hooks are installed before the duplicate checks are added and the tree
    // is opened.
    installOpeningRules();
    // TreeChecks supplies the code checks for the account table, tied to the order edit. The check
    // built below refuses a name that another account already has.
    QList<TCheckData> checks = TreeChecks(
        QStringLiteral("SELECT MONEY_ACCOUNT_ID FROM ORB_MONEY_ACCOUNT_TABLE WHERE "),
        QStringLiteral("MONEY_ACCOUNT_ID"), OrbDBEdit3);
    TCheckData name;
    name.Conditions[0] = {QStringLiteral("MONEY_ACCOUNT_NAME"),
                          QStringLiteral("MONEY_ACCOUNT_NAME"),
                          {}, {}, QStringLiteral("C")};
    name.Message = QStringLiteral("资金账号名称重复");
    name.FieldName = QStringLiteral("MONEY_ACCOUNT_NAME");
    name.Control = OrbDBEdit5;
    name.BaseSQL = QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE WHERE ");
    checks << name;
    Query->SetCheckData(MakeArray(checks));
    OpenTree();
}

namespace {

const QString kOpening = QStringLiteral("START_MONEY_ACCOUNT");
// The opening balance and its debit and credit totals, the three figures BeforePost sets to 0 when
// they are blank.
const QString kOpeningFigures[] = {kOpening, QStringLiteral("START_MONEY_ACCOUNT_INTO"),
                                   QStringLiteral("START_MONEY_ACCOUNT_OUT")};
const QString kStartDate = QStringLiteral("START_MONEY_ACCOUNT_DATE");

// A field rule with its caption, data kind, required flag and the control it is tied to.
TFieldsData Described(const char *field, const QString &caption, const char *kind, bool required,
                      QObject *control)
{
    TFieldsData f;
    f.FieldName = QLatin1String(field);
    f.Caption = caption;
    f.DataKind = QLatin1String(kind);
    f.Required = required;
    f.Control = control;
    return f;
}

// The first day of the working month: where a new account starts by default.
QString FirstOfWorkingMonth()
{
    // An unset or malformed WorkDate falls back to the system date; in either case day 1 of that
    // month is returned as ISO text.
    QDate work = QDate::fromString(WorkDate, Qt::ISODate);
    if (!work.isValid())
        work = QDate::currentDate();
    return QDate(work.year(), work.month(), 1).toString(Qt::ISODate);
}

} // namespace

// An account needs its name, its kind and its start date; blank opening
// figures are 0. Moving the start date past entries of the account is
// refused, and a changed opening balance moves every ledger row of the
// account by the difference, in the transaction that saves the account.
void TMoneyAccountForm::installOpeningRules()
{
    // Starts from the tree's id and name rules, then makes the account kind and the start date
    // required and leaves the cash limit optional.
    TFieldsDataArray fields = TreeFieldsData(QStringLiteral("MONEY_ACCOUNT_ID"),
                                             QStringLiteral("MONEY_ACCOUNT_NAME"),
                                             QStringLiteral("资金账号"));
    fields->append(Described("MONEY_ACCOUNT_TYPE", QStringLiteral("账号类别"), "C", true,
                             OrbDBComboBox1));
    fields->append(Described("START_MONEY_ACCOUNT_DATE", QStringLiteral("启用日期"), "D", true,
                             OrbDBComboEdit1));
    fields->append(Described("CASH_HOLD_LIMIT", QStringLiteral("库存限额"), "N", false,
                             OrbDBEdit7));
    Query->SetFieldsData(fields);
    Query->BeforePost = [](TOrbQuery *q) {
        for (const QString &figure : kOpeningFigures)
            if (q->text(figure).trimmed().isEmpty())
                q->setText(figure, QStringLiteral("0"));
        // Only an edited account is checked; an inserted account skips the start date check.
        if (q->state() != DataSetState::Edit)
            return;
        const QString refusal = StartDateRefusal(
            Database::Connection(), q->text(QStringLiteral("MONEY_ACCOUNT_ID")),
            q->text(QStringLiteral("MONEY_ACCOUNT_NAME")),
            QDate::fromString(q->text(kStartDate), Qt::ISODate));
        if (!refusal.isEmpty()) {
            ShowWarning(refusal);
            Abort();
        }
    };
    Query->WithinWrite = [](TOrbQuery *q, const QList<QVariant> &stored) {
        // An empty stored list, or a query without the opening column, leaves the ledgers as they
        // are.
        const int opening = q->fieldIndex(kOpening);
        if (stored.isEmpty() || opening < 0)
            return;
        const QVariant before = stored.value(opening);
        // The difference is in cents, new minus stored, and a stored null counts as 0: stored 1000
        // and typed 1200.50 give 20050.
        const Cents difference = ParseCents(q->text(kOpening)).value_or(0)
                                 - (before.isNull() ? 0 : CentsOf(before.toDouble()));
        const QString account = q->text(QStringLiteral("MONEY_ACCOUNT_ID"));
        // The opening balance runs through every day row, closed days' too.
        LockAccountLedgers(Database::Connection(), account);
        // With the ledgers locked, the latest closed day decides: any change of the balance while
        // the account has a closed day is refused, and the warning names the day.
        const QDate closed = LatestClosedDay(Database::Connection(), account);
        if (difference != 0 && closed.isValid()) {
            ShowWarning(QStringLiteral("资金账号“%1”已日结至%2，不能修改启动期初余额")
                            .arg(q->text(QStringLiteral("MONEY_ACCOUNT_NAME")),
                                 closed.toString(Qt::ISODate)));
            Abort();
        }
        // The difference is passed on even when it is 0.
        CarryOpeningChange(Database::Connection(), account, difference);
    };
}

void TMoneyAccountForm::AddClick()
{
    // The base class may not start an insert, so the default date is set only when the query is in
    // insert state.
    TCodeTreeForm::AddClick();
    if (Query->state() != DataSetState::Insert)
        return;
    // The opening figures stay blank to be typed over; saved blank they are 0.
    Query->setText(kStartDate, FirstOfWorkingMonth());
}

void TMoneyAccountForm::pickStartDate()
{
    // Nothing happens unless the query is editing.
    if (!Query->isEditing())
        return;
    // The picker starts from the field's current text, with WorkDate also passed; an empty result
    // leaves the field unchanged.
    const QString picked = PickDate(OrbDBComboEdit1->text(), WorkDate);
    // Slashes become hyphens so the field holds the ISO form that BeforePost parses.
    if (!picked.isEmpty())
        Query->setText(QStringLiteral("START_MONEY_ACCOUNT_DATE"),
                       QString(picked).replace(QLatin1Char('/'), QLatin1Char('-')));
}

} // namespace Orb
