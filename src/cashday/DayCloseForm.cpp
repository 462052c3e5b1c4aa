/*
 * Window for closing and reopening fund-account days. The top grid shows each account's latest
 * closed day and, when a snapshot exists for that day, its closing balance and who closed it. The
 * lower grid lists every reopening. 日结 closes the chosen account, or every account under 全部资金账号,
 * up to the chosen date; it reports one line per account and may open the journal at the refused
 * day's unverified entries. 反日结 reopens the latest closed day of the account selected in the top
 * grid once a reason is given. Each step ends with Reload refilling both grids.
 */
#include "cashday/DayCloseForm.h"

#include "cashday/DayClose.h"
#include "cashier/ClosedDays.h"
#include "cashier/LedgerValues.h"
#include "cashier/MoneyIntoOutForm.h"
#include "cashier/Posting.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"
#include "rights/ActionRights.h"
#include "rights/RightsModel.h"
#include "rights/WindowRegistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

namespace Orb {

namespace {

const QString kGroup = QStringLiteral("出纳记账管理");
const QString kReopenProgram = QStringLiteral("反日结");

// Read-only, whole-row, single selection: the grids only display data, and the selected row picks
// the account.
QTableWidget *Grid(QWidget *parent, const char *name, const QStringList &columns)
{
    auto *grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// The key is stored as column 0's user data, where CurrentAccount reads the account id back; the
// visible text is the account name.
void SetRow(QTableWidget *grid, int row, const QStringList &cells, const QString &key = {})
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (c == 0)
            item->setData(Qt::UserRole, key);
        grid->setItem(row, c, item);
    }
}

// An invalid date becomes empty text, so an account that was never closed shows a blank 最后日结日期.
QString Iso(const QDate &d) { return d.isValid() ? d.toString(kShortDateFormat) : QString(); }

// What a close did, one line an account.
QString CloseLine(const QString &name, const DayCloseResult &r)
{
    QStringList days;
    for (const QDate &d : r.closed)
        days << Iso(d);
    QStringList parts;
    if (!days.isEmpty())
        parts << QStringLiteral("已日结") + days.join(QStringLiteral("、"));
    if (!r.ok())
        parts << r.refusal;
    if (parts.isEmpty())
        parts << QStringLiteral("没有需要日结的日期");
    return name + QStringLiteral("：") + parts.join(QStringLiteral("；"));
}

} // namespace

TDayReopenDialog::TDayReopenDialog(const QString &accountName, const QDate &day, QWidget *parent)
    : TReasonDialog({QStringLiteral("DayReopenDialog"), QStringLiteral("反日结"),
                     QStringLiteral("LabelDay"),
                     QStringLiteral("资金账号“%1”反日结%2").arg(accountName, Iso(day)),
                     QStringLiteral("反日结原因"), QStringLiteral("必须输入反日结的原因")},
                    parent)
{
}

TDayCloseForm::TDayCloseForm(QWidget *owner) : TOrbAppForm(owner)
{
    setObjectName(QStringLiteral("DayCloseForm"));
    setWindowTitle(QStringLiteral("日结窗口"));
    ComposeName = kGroup;
    ProgramName = QStringLiteral("日结");
    ReadRights();
    resize(900, 560);

    // The base form's editing and navigation buttons have no use here and are hidden; button_check
    // is reused as 日结.
    for (QToolButton *b : {button_add, button_edit, button_delete, button_save, button_cancel,
                           button_find, button_First, button_Prior, button_next, button_Last,
                           button_print})
        b->hide();
    button_check->setText(QStringLiteral("日结"));
    button_check->setToolTip(QStringLiteral("日结所选资金账号到所选日期"));
    button_reopen = AddToolButton("button_reopen", QStringLiteral("反日结"),
                                  QStringLiteral("反日结所选资金账号最后日结的日期"), button_check);
    // What the user may not do is disabled here and refused by the steps.
    button_check->setEnabled(ActionAllowed(Rights, TAction::Verify));
    // The reopen right comes from the separate 反日结 program in the same group and is read from its
    // verify flag.
    button_reopen->setEnabled(GetRights(kGroup, kReopenProgram, LogonUserID).verify);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("资金账号"), this));
    ComboBoxAccount = new QComboBox(this);
    ComboBoxAccount->setObjectName(QStringLiteral("ComboBoxAccount"));
    // Empty data marks the all-accounts entry. Reload keeps it by removing items only from index 1
    // onward.
    ComboBoxAccount->addItem(QStringLiteral("全部资金账号"), QString());
    row->addWidget(ComboBoxAccount, 1);
    row->addWidget(new QLabel(QStringLiteral("日结至"), this));
    DateEditClose = new QDateEdit(WorkingDate(), this);
    DateEditClose->setObjectName(QStringLiteral("DateEditClose"));
    DateEditClose->setDisplayFormat(kShortDateFormat);
    DateEditClose->setCalendarPopup(true);
    DateEditClose->setInputMethodHints(Qt::ImhDate | Qt::ImhNoPredictiveText);
    row->addWidget(DateEditClose);
    // This cast relies on the base form's layout being a QVBoxLayout.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->addLayout(row);
    DBGrid1 = Grid(this, "DBGrid1",
                   {QStringLiteral("资金账号"), QStringLiteral("账号类型"),
                    QStringLiteral("最后日结日期"), QStringLiteral("日结余额"),
                    QStringLiteral("日结人员"), QStringLiteral("日结时间")});
    main->addWidget(DBGrid1, 3);
    main->addWidget(new QLabel(QStringLiteral("反日结记录"), this));
    DBGrid2 = Grid(this, "DBGrid2",
                   {QStringLiteral("资金账号"), QStringLiteral("反日结日期"),
                    QStringLiteral("反日结人员"), QStringLiteral("反日结时间"),
                    QStringLiteral("原因")});
    main->addWidget(DBGrid2, 2);

    ConnectStep(button_check, this, &TDayCloseForm::closeDays);
    ConnectStep(button_reopen, this, &TDayCloseForm::reopenDay);
    Reload();
}

QString TDayCloseForm::CurrentAccount() const
{
    const int row = DBGrid1->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : DBGrid1->item(row, 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TDayCloseForm::Reload()
{
    QSqlDatabase db = Database::Connection();
    // The combo choice and the grid selection are read before the refill so both can be restored
    // afterwards.
    const QString chosen = ComboBoxAccount->currentData().toString();
    const QString selected = CurrentAccount();
    QSqlQuery q = Database::Exec(QStringLiteral(
        "SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,MONEY_ACCOUNT_TYPE FROM "
        "ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID,MONEY_ACCOUNT_ID"));
    QList<QStringList> accounts;
    while (q.next())
        accounts << QStringList{FieldText(q.value(0)), FieldText(q.value(1)),
                                FieldText(q.value(2))};
    q.finish();
    QHash<QString, QString> names;
    // Signals are blocked while the combo is emptied and refilled, so these changes emit no change
    // signals.
    ComboBoxAccount->blockSignals(true);
    while (ComboBoxAccount->count() > 1)
        ComboBoxAccount->removeItem(1);
    DBGrid1->setRowCount(int(accounts.size()));
    for (int i = 0; i < accounts.size(); ++i) {
        const QString id = accounts[i][0];
        names.insert(id, accounts[i][1]);
        ComboBoxAccount->addItem(accounts[i][1], id);
        const QList<ClosedDaySnapshot> closed = ReadClosedDays(db, id);
        const QDate latest = LatestClosedDay(db, id);
        // A day closed before closes were kept has no figures of its own.
        const ClosedDaySnapshot *last =
            !closed.isEmpty() && closed.last().date == latest ? &closed.last() : nullptr;
        SetRow(DBGrid1, i,
               {accounts[i][1], accounts[i][2], Iso(latest),
                last ? FormatMoney(last->today) : QString(), last ? last->closedBy : QString(),
                last ? last->closedAt : QString()},
               id);
        if (id == selected)
            DBGrid1->setCurrentCell(i, 0);
    }
    // findData returns -1 when the chosen account is gone, and qMax turns that into 0, the
    // all-accounts entry.
    ComboBoxAccount->setCurrentIndex(qMax(0, ComboBoxAccount->findData(chosen)));
    ComboBoxAccount->blockSignals(false);
    const QList<DayReopening> audit = ReadReopenings(db);
    DBGrid2->setRowCount(int(audit.size()));
    for (int i = 0; i < audit.size(); ++i)
        SetRow(DBGrid2, i,
               {names.value(audit[i].accountId, audit[i].accountId), Iso(audit[i].date),
                audit[i].by, audit[i].at, audit[i].reason});
    DBGrid1->resizeColumnsToContents();
    DBGrid2->resizeColumnsToContents();
}

void TDayCloseForm::closeDays()
{
    // The right is checked again here, even though the button is disabled without it.
    RequireRight(this, TAction::Verify);
    QSqlDatabase db = Database::Connection();
    const QDate date = DateEditClose->date();
    const QString account = ComboBoxAccount->currentData().toString();
    QList<AccountDayClose> results;
    // Empty data means the all-accounts entry was chosen.
    if (account.isEmpty())
        results = CloseDaysOfAllAccounts(db, date);
    else
        results << AccountDayClose{account, ComboBoxAccount->currentText(),
                                   CloseDays(db, account, date)};
    QStringList lines;
    for (const AccountDayClose &a : results)
        lines << CloseLine(a.accountName, a.result);
    // Reload runs before the message is shown, so the grid is already refilled.
    Reload();
    if (lines.isEmpty())
        lines << QStringLiteral("没有需要日结的资金账号");
    ShowWarning(lines.join(QLatin1Char('\n')));
    // Only the first account refused for unverified entries is offered the journal.
    for (const AccountDayClose &a : results)
        if (a.result.unverifiedDay.isValid()) {
            offerUnverified(a.accountId, a.accountName, a.result.unverifiedDay);
            break;
        }
}

void TDayCloseForm::offerUnverified(const QString &accountId, const QString &name,
                                    const QDate &day)
{
    const QString what = QStringLiteral("资金账号“%1”%2未审核的记录").arg(name, Iso(day));
    if (!AskYesNo(QStringLiteral("是否打开资金借贷记录录入编辑窗口查看") + what
                  + QStringLiteral("？")))
        return;
    // Uses the same filter as AccountDays::count for unverified entries: this account, this day,
    // and a status that is NULL or not verified.
    const QString condition = QStringLiteral("MONEY_ACCOUNT_ID = ") + QuotedStr(accountId)
                              + QStringLiteral(" AND MONEY_DATE = ") + DateLiteral(day)
                              + QStringLiteral(" AND COALESCE(STATUS,'') <> ")
                              + QuotedStr(kStatusVerified);
    // The preset is set before the window opens. It is cleared again when the opened window is not
    // the journal.
    TMoneyIntoOutForm::PresetFind(condition, what);
    QWidget *opened = OpenMenuWindow(QStringLiteral("MoneyIntoOutForm"));
    if (auto *journal = qobject_cast<TMoneyIntoOutForm *>(opened))
        journal->ShowFound(condition, what);
    else
        TMoneyIntoOutForm::PresetFind(QString(), QString());
}

void TDayCloseForm::reopenDay()
{
    if (!GetRights(kGroup, kReopenProgram, LogonUserID).verify) {
        ShowWarning(NoRightText(kReopenProgram));
        Abort();
    }
    // The account comes from the top grid's selected row, not from the combo box.
    const QString account = CurrentAccount();
    if (account.isEmpty()) {
        ShowWarning(QStringLiteral("请先选择要反日结的资金账号"));
        Abort();
    }
    QSqlDatabase db = Database::Connection();
    // The day reopened is always the latest closed one; ReopenDay checks this again inside its
    // transaction.
    const QDate latest = LatestClosedDay(db, account);
    const QString name = DBGrid1->item(DBGrid1->currentRow(), 0)->text();
    if (!latest.isValid()) {
        ShowWarning(QStringLiteral("资金账号“%1”没有已日结的日期").arg(name));
        Abort();
    }
    TDayReopenDialog dialog(name, latest, this);
    // Cancelling the dialog leaves everything unchanged.
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    const QString refusal = ReopenDay(db, account, latest, dialog.Reason());
    // Reload runs whether or not the reopen was refused.
    Reload();
    if (!refusal.isEmpty())
        ShowWarning(refusal);
}

void RegisterDayCloseWindows()
{
    RegisterWindow({QStringLiteral("DayCloseForm"), kGroup, QStringLiteral("日结"),
                    [](QWidget *main) -> QWidget * { return new TDayCloseForm(main); }});
}

} // namespace Orb
