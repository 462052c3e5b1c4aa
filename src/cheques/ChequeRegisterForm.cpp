/*
 * Builds the cheque register window for one fund account. The constructor adds the account chooser
 * and a read-only grid, fills the chooser with the accounts not typed 现金账, wires each toolbar step
 * and reloads. Reload is the one place the grid is filled: it reads the selected account's leaves,
 * derives the 逾期 column from ChequeOverdue against the work date, and reselects the leaf that was
 * current. Each step reads the selected account and number, checks a right, runs a dialog or a
 * status change, and reloads so the grid shows the stored status.
 */
#include "cheques/ChequeRegisterForm.h"

#include "cheques/ChequeDialogs.h"
#include "cheques/ChequePrintForm.h"
#include "cheques/ChequeRegister.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"
#include "rights/ActionRights.h"
#include "rights/WindowRegistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

namespace Orb {

namespace {

// The headers follow the column order of Reload's SELECT, with 逾期 appended as the seventeenth;
// moving a header without changing the query puts cells under the wrong heading.
const QStringList kColumns{
    QStringLiteral("支票号码"), QStringLiteral("类型"),     QStringLiteral("状态"),
    QStringLiteral("领用日期"), QStringLiteral("出票日期"), QStringLiteral("领用人"),
    QStringLiteral("部门"),     QStringLiteral("收款人"),   QStringLiteral("金额"),
    QStringLiteral("限额"),     QStringLiteral("用途"),     QStringLiteral("预计报销日期"),
    QStringLiteral("报销日期"), QStringLiteral("记账记录"), QStringLiteral("作废原因"),
    QStringLiteral("备注"),     QStringLiteral("逾期")};
// Index of STATUS in both the query and kColumns; currentStatus, editLeaf's check and the overdue
// test all read this cell.
constexpr int kStatusColumn = 2;

// A NULL date gives empty text; any other date is shown as year-month-day joined by dashes.
QString DateCell(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Zero and NULL both give an empty cell, so a blank cheque's amount column stays empty while its
// limit shows.
QString MoneyCell(const QVariant &v)
{
    const Cents c = v.isNull() ? 0 : CentsOf(v.toDouble());
    return c == 0 ? QString() : FormatMoney(c);
}

// The session's WorkDate when it parses as an ISO date, otherwise today's date; overdue marks are
// judged against it, not the clock.
QDate WorkDay()
{
    const QDate work = QDate::fromString(WorkDate, Qt::ISODate);
    return work.isValid() ? work : Today();
}

} // namespace

TChequeRegisterForm::TChequeRegisterForm(QWidget *owner) : TOrbAppForm(owner)
{
    setObjectName(QStringLiteral("ChequeRegisterForm"));
    setWindowTitle(QStringLiteral("支票登记簿窗口"));
    ComposeName = QStringLiteral("出纳记账管理");
    ProgramName = QStringLiteral("支票登记簿");
    ReadRights();
    resize(1000, 600);

    // Save, cancel, find and check have no use here; add, edit and delete are reused as register
    // book, issue or reimburse, and void.
    for (QToolButton *b : {button_save, button_cancel, button_find, button_check})
        b->hide();
    button_add->setToolTip(QStringLiteral("登记支票簿"));
    button_edit->setToolTip(QStringLiteral("领用或报销所选支票"));
    button_delete->setToolTip(QStringLiteral("作废所选支票"));
    // Both extra buttons go in at the print button's index: 挂失 takes that index and pushes print
    // right, then 版式设置 goes at the next one, giving 挂失, 版式设置, print.
    auto *bar = static_cast<QHBoxLayout *>(ToolBar1->layout());
    const int at = bar->indexOf(button_print);
    auto extra = [this, bar, at](const char *name, const QString &caption, int offset) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setMinimumSize(52, 24);
        bar->insertWidget(at + offset, b);
        return b;
    };
    button_lost = extra("button_lost", QStringLiteral("挂失"), 0);
    button_layout = extra("button_layout", QStringLiteral("版式设置"), 1);
    // What the user may not do is disabled here and refused by the steps.
    for (QToolButton *b : {button_add, button_edit, button_delete, button_lost, button_layout})
        b->setEnabled(ActionAllowed(Rights, TAction::Edit));
    // Printing follows its own right, so a user without Edit may still print.
    button_print->setEnabled(ActionAllowed(Rights, TAction::Print));

    auto *accountRow = new QHBoxLayout;
    accountRow->setContentsMargins(6, 4, 6, 4);
    accountRow->addWidget(new QLabel(QStringLiteral("资金账号"), this));
    ComboBoxAccount = new QComboBox(this);
    ComboBoxAccount->setObjectName(QStringLiteral("ComboBoxAccount"));
    accountRow->addWidget(ComboBoxAccount, 1);
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->addLayout(accountRow);
    DBGrid1 = new QTableWidget(0, int(kColumns.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(kColumns);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    main->addWidget(DBGrid1, 1);

    // A cash account has no cheques: only the other accounts are offered.
    QSqlQuery q = Database::Exec(QStringLiteral("SELECT MONEY_ACCOUNT_ID, MONEY_ACCOUNT_NAME FROM "
                                                "ORB_MONEY_ACCOUNT_TABLE WHERE "
                                                "COALESCE(MONEY_ACCOUNT_TYPE,'') <> '现金账' "
                                                "ORDER BY ORDER_ID, MONEY_ACCOUNT_ID"));
    // Each item shows the account name and carries the account id as user data, which
    // CurrentAccount returns; COALESCE keeps accounts with a NULL type in the list.
    while (q.next())
        ComboBoxAccount->addItem(q.value(1).toString(), q.value(0).toString());

    ConnectStep(button_add, this, &TChequeRegisterForm::registerBook);
    ConnectStep(button_edit, this, &TChequeRegisterForm::editLeaf);
    ConnectStep(button_delete, this, &TChequeRegisterForm::voidLeaf);
    ConnectStep(button_lost, this, &TChequeRegisterForm::reportLost);
    ConnectStep(button_print, this, &TChequeRegisterForm::printLeaf);
    ConnectStep(button_layout, this, &TChequeRegisterForm::editLayout);
    // Every change of account refills the grid; double-clicking a row runs the same step as the
    // edit button.
    connect(ComboBoxAccount, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { Reload(); }); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { Guarded([this] { editLeaf(); }); });
    // The signals are connected only after the chooser is filled, so this call is what first fills
    // the grid; with no account the grid stays empty.
    Reload();
}

QString TChequeRegisterForm::CurrentAccount() const
{
    return ComboBoxAccount->currentData().toString();
}

// Empty text when no row is current or the row has no number cell.
QString TChequeRegisterForm::CurrentNumber() const
{
    const int row = DBGrid1->currentRow();
    return row < 0 || !DBGrid1->item(row, 0) ? QString() : DBGrid1->item(row, 0)->text();
}

// Empty text when no row is current; otherwise the text of the status cell that Reload sets for
// every row.
QString TChequeRegisterForm::currentStatus() const
{
    const int row = DBGrid1->currentRow();
    return row < 0 ? QString() : DBGrid1->item(row, kStatusColumn)->text();
}

// The leaves of the account in number order; a cheque outstanding past the
// presentment period is marked 逾期 and shown in red.
void TChequeRegisterForm::Reload()
{
    // The selected number is taken before the rows are cleared, so the same leaf can be reselected
    // after the refill.
    const QString keep = CurrentNumber();
    DBGrid1->setRowCount(0);
    QSqlQuery q(Database::Connection());
    q.prepare(QStringLiteral(
        "SELECT CHEQUE_NUMBER, CHEQUE_TYPE, STATUS, ISSUE_DATE, CHEQUE_DATE, EMPLOYEE_NAME, "
        "DEPT_NAME, PAYEE_NAME, CHEQUE_AMOUNT, LIMIT_AMOUNT, PURPOSE, EXPECTED_DATE, "
        "REIMBURSE_DATE, MONEY_RECORD_ID, VOID_REASON, NOTE FROM ORB_CHEQUE_TABLE WHERE "
        "MONEY_ACCOUNT_ID = ? ORDER BY CHEQUE_NUMBER"));
    q.addBindValue(CurrentAccount());
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
    const QDate today = WorkDay();
    while (q.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        QStringList cells;
        // Only the sixteen queried columns are read: 3, 4, 11 and 12 are dates, 8 and 9 are money,
        // the rest are shown as text.
        for (int c = 0; c < 16; ++c) {
            if (c == 3 || c == 4 || c == 11 || c == 12)
                cells << DateCell(q.value(c));
            else if (c == 8 || c == 9)
                cells << MoneyCell(q.value(c));
            else
                cells << q.value(c).toString();
        }
        // The overdue test uses the raw cheque date from the query, not the formatted cell,
        // against the work date.
        const bool overdue = ChequeOverdue(cells[kStatusColumn], q.value(4).toDate(), today);
        cells << (overdue ? QStringLiteral("逾期") : QString());
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (overdue)
                item->setForeground(Qt::red);
            DBGrid1->setItem(row, c, item);
        }
        // A number is unique per account, so at most one row matches the kept number.
        if (cells[0] == keep)
            DBGrid1->setCurrentCell(row, 0);
    }
    // When the kept leaf is gone or nothing was selected, the first row becomes current, so the
    // steps have a row whenever the grid is not empty.
    if (DBGrid1->currentRow() < 0 && DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
}

void TChequeRegisterForm::registerBook()
{
    // The button is enabled by the Edit right, but this step also demands Add.
    RequireRight(this, TAction::Add);
    if (CurrentAccount().isEmpty()) {
        ShowWarning(QStringLiteral("请先选择资金账号"));
        return;
    }
    TChequeBookForm form(CurrentAccount(), this);
    if (RunModal(&form) == QDialog::Accepted)
        Reload();
}

void TChequeRegisterForm::editLeaf()
{
    RequireRight(this, TAction::Edit);
    // Only 未用 and 领用 leaves open the row editor; an empty status means no row is selected, which
    // picks the selection warning.
    const QString status = currentStatus();
    if (status != kLeafUnused && status != kLeafIssued) {
        ShowWarning(CurrentNumber().isEmpty()
                        ? QStringLiteral("必须选择一个记录")
                        : QStringLiteral("只有未用的支票可以领用，已领用的支票可以报销"));
        return;
    }
    // The status is passed on to the dialog; the grid reloads after the dialog closes, whatever
    // its result.
    TChequeLeafForm form(CurrentAccount(), CurrentNumber(), status, this);
    RunModal(&form);
    Reload();
}

void TChequeRegisterForm::voidLeaf()
{
    RequireRight(this, TAction::Delete);
    if (CurrentNumber().isEmpty()) {
        ShowWarning(QStringLiteral("必须选择一个记录"));
        return;
    }
    TChequeVoidForm form(CurrentAccount(), CurrentNumber(), this);
    RunModal(&form);
    Reload();
}

void TChequeRegisterForm::reportLost()
{
    RequireRight(this, TAction::Edit);
    if (CurrentNumber().isEmpty()) {
        ShowWarning(QStringLiteral("必须选择一个记录"));
        return;
    }
    // The refusal that ReportChequeLost returns is not used here because that function shows it
    // already.
    if (!AskYesNo(QStringLiteral("确定支票%1挂失吗？").arg(CurrentNumber())))
        return;
    ReportChequeLost(Database::Connection(), CurrentAccount(), CurrentNumber(), LogonUserName);
    Reload();
}

void TChequeRegisterForm::printLeaf()
{
    RequireRight(this, TAction::Print);
    ChequeLayout layout;
    QString refusal;
    // ReadChequeFace fills the layout and the refusal; any refusal stops printing, and with no row
    // selected the selection warning is shown instead of it.
    const ChequeFace face = ReadChequeFace(Database::Connection(), CurrentAccount(),
                                           CurrentNumber(), &layout, &refusal);
    if (!refusal.isEmpty()) {
        ShowWarning(CurrentNumber().isEmpty() ? QStringLiteral("必须选择一个记录") : refusal);
        return;
    }
    TChequePrintForm form(layout, face, this);
    RunModal(&form);
}

// The layout of the selected leaf's bank and type, shown with every item's
// name in its place.
void TChequeRegisterForm::editLayout()
{
    // Editing print layouts demands the Add right.
    RequireRight(this, TAction::Add);
    QSqlQuery q(Database::Connection());
    q.prepare(QStringLiteral("SELECT b.BANK_NAME, c.CHEQUE_TYPE FROM ORB_CHEQUE_TABLE c JOIN "
                             "ORB_CHEQUE_BOOK_TABLE b ON b.BOOK_ID = c.BOOK_ID WHERE "
                             "c.MONEY_ACCOUNT_ID = ? AND c.CHEQUE_NUMBER = ?"));
    q.addBindValue(CurrentAccount());
    q.addBindValue(CurrentNumber());
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
    // With no selected row or no match, bank is empty and type falls back to 转账支票; isValid is true
    // only when next found a row.
    const QString bank = q.next() ? q.value(0).toString() : QString();
    const QString type = q.isValid() ? q.value(1).toString() : kTransferCheque;
    TChequePrintForm form(ReadChequeLayout(Database::Connection(), bank, type), SampleChequeFace(),
                          this);
    RunModal(&form);
}

// Registers the window under the same module and program names that the constructor sets, with a
// factory that parents it to the main window.
void RegisterChequeWindows()
{
    RegisterWindow({QStringLiteral("ChequeRegisterForm"), QStringLiteral("出纳记账管理"),
                    QStringLiteral("支票登记簿"),
                    [](QWidget *main) -> QWidget * { return new TChequeRegisterForm(main); }});
}

} // namespace Orb
