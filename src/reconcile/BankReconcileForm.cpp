/*
 * Provides the bank reconciliation window and its dialogs. For the chosen non-cash account and
 * date, the form lists the verified journal entries with book-side opening items on the left, the
 * imported statement lines with bank-side opening items on the right, and below them the
 * reconciliation statement and its agreement message. Each toolbar step checks its right, calls
 * one reconcile routine with the current account and then calls Reload, which rebuilds all three
 * grids and the label from the database. The row keys carried by the grids, record IDs on the left
 * and line IDs on the right, are what the match and unmatch steps act on.
 */
#include "reconcile/BankReconcileForm.h"

#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "cashier/LedgerValues.h"
#include "forms/FormButtons.h"
#include "reconcile/BalanceStatement.h"
#include "reconcile/BalanceStatementPrint.h"
#include "ui/TextRowsModel.h"
#include "reconcile/Matching.h"
#include "reconcile/OpeningItems.h"
#include "reconcile/Reconciliation.h"
#include "reconcile/StatementImport.h"
#include "reconcile/StatementProfile.h"
#include "rights/ActionRights.h"
#include "rights/RightsModel.h"
#include "rights/WindowRegistry.h"
#include "ui/DialogButtons.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace Orb {

namespace {

// Rights are looked up under this group with kProgram for the form's own steps and kReopenProgram
// for reopening, so reopening can be granted apart.
const QString kGroup = QStringLiteral("出纳记账管理");
const QString kProgram = QStringLiteral("银行对账");
const QString kReopenProgram = QStringLiteral("反对账");

// A read-only table with whole-row selection; multi turns on extended selection, otherwise rows
// cannot be selected at all unless the caller changes the mode afterwards.
QTableWidget *Grid(QWidget *parent, const char *name, const QStringList &columns, bool multi)
{
    auto *grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// Only the first cell carries the key, under Qt::UserRole; the row's existing items are replaced
// and an empty cells list writes nothing.
void SetRow(QTableWidget *grid, int row, const QStringList &cells, const QVariant &key = {})
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (c == 0)
            item->setData(Qt::UserRole, key);
        grid->setItem(row, c, item);
    }
}

// An invalid date gives an empty string, so blank dates show as empty cells.
QString Iso(const QDate &d) { return d.isValid() ? d.toString(kShortDateFormat) : QString(); }

} // namespace

// Sets up the shared reason dialog for reopening the named account's reconciliation at date.
TBankReopenDialog::TBankReopenDialog(const QString &accountName, const QDate &date, QWidget *parent)
    : TReasonDialog({QStringLiteral("BankReopenDialog"), QStringLiteral("反结账"),
                     QStringLiteral("LabelReconciliation"),
                     QStringLiteral("资金账号“%1”反结账%2的银行对账").arg(accountName, Iso(date)),
                     QStringLiteral("反结账原因"), QStringLiteral("必须输入反结账的原因")},
                    parent)
{
}

// Each field is stacked as a caption above its widget; the class list stores each ItemClass as its
// int, which addOpeningItem casts back.
TBankOpeningDialog::TBankOpeningDialog(const QString &accountName, const QDate &date, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BankOpeningDialog"));
    setWindowTitle(QStringLiteral("期初未达账项"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("资金账号“%1”开始对账时的未达账项").arg(accountName), this));
    const auto field = [&](const QString &caption, QWidget *w) {
        box->addWidget(new QLabel(caption, this));
        box->addWidget(w);
    };
    ComboBoxClass = new QComboBox(this);
    ComboBoxClass->setObjectName(QStringLiteral("ComboBoxClass"));
    // Book-side classes come first, so 企业已收、银行未收 is preselected.
    for (ItemClass c : {ItemClass::BookInBankNot, ItemClass::BookOutBankNot, ItemClass::BankInBookNot,
                        ItemClass::BankOutBookNot})
        ComboBoxClass->addItem(ItemClassText(c), int(c));
    field(QStringLiteral("类别"), ComboBoxClass);
    // The item date starts at the statement date passed in.
    DateEditItem = new QDateEdit(date, this);
    DateEditItem->setObjectName(QStringLiteral("DateEditItem"));
    DateEditItem->setDisplayFormat(kShortDateFormat);
    DateEditItem->setCalendarPopup(true);
    field(QStringLiteral("日期"), DateEditItem);
    EditAmount = new QLineEdit(this);
    EditAmount->setObjectName(QStringLiteral("EditAmount"));
    field(QStringLiteral("金额"), EditAmount);
    EditText = new QLineEdit(this);
    EditText->setObjectName(QStringLiteral("EditText"));
    EditText->setMaxLength(80);
    field(QStringLiteral("摘要"), EditText);
    AddAcceptCancel(this, box);
}

// Only the amount is checked: it must parse as not negative and must not be zero. A parse failure
// shows its own refusal, a zero shows a fixed message, and the dialog stays open in both cases
// because QDialog::accept is not reached.
void TBankOpeningDialog::accept()
{
    const MoneyInput in = ParseMoney(EditAmount->text(), QStringLiteral("金额"), MoneySign::NotNegative);
    if (!in.cents || *in.cents == 0) {
        ShowWarning(in.cents ? QStringLiteral("期初未达账项的金额不能为0") : in.refusal);
        EditAmount->setFocus();
        return;
    }
    QDialog::accept();
}

// Lists the account's closed reconciliations in the order ReadReconciliations returns, each row
// keyed by its ID in the first cell.
TBankHistoryDialog::TBankHistoryDialog(const QString &accountId, const QString &accountName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BankHistoryDialog"));
    setWindowTitle(QStringLiteral("对账记录"));
    resize(720, 360);
    auto *box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("资金账号“%1”的银行对账").arg(accountName), this));
    GridHistory = Grid(this, "GridHistory",
                       {QStringLiteral("对账日期"), QStringLiteral("银行对账单余额"), QStringLiteral("企业日记账余额"),
                        QStringLiteral("结账人"), QStringLiteral("结账时间"), QStringLiteral("状态")},
                       false);
    // Replaces Grid's no-selection mode so one closing can be picked for reprint.
    GridHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    const QList<ClosedReconciliation> all = ReadReconciliations(Database::Connection(), accountId);
    GridHistory->setRowCount(int(all.size()));
    for (int i = 0; i < all.size(); ++i) {
        const ClosedReconciliation &c = all.at(i);
        SetRow(GridHistory, i,
               {Iso(c.date), FormatMoney(c.bankBalance), FormatMoney(c.bookBalance), c.closedBy, c.closedAt,
                c.status},
               c.id);
    }
    GridHistory->resizeColumnsToContents();
    // The first row is selected when there is one, so reprint has something to act on without a
    // click.
    if (!all.isEmpty())
        GridHistory->selectRow(0);
    box->addWidget(GridHistory, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *print = buttons->addButton(QStringLiteral("重印"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("button_print"));
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("button_close"));
    connect(print, &QPushButton::clicked, this, &TBankHistoryDialog::reprint);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
}

// Only the first selected key is used; with nothing selected a warning is shown and nothing
// prints.
void TBankHistoryDialog::reprint()
{
    const QList<QVariant> keys = SelectedRowKeys(GridHistory);
    if (keys.isEmpty()) {
        ShowWarning(QStringLiteral("请先选择要重印的银行对账"));
        return;
    }
    // Printed from what was kept at the close, whatever was booked since.
    PrintBalanceStatement(ClosedStatement(Database::Connection(), keys.first().toInt()), this);
}

// m_rows holds the file's raw rows. The add lambda places caption and widget pairs four to a grid
// row, e.g. slot 5 lands on row 1, columns 2 and 3.
TBankProfileDialog::TBankProfileDialog(const QList<QStringList> &rows, QWidget *parent)
    : QDialog(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("BankProfileDialog"));
    setWindowTitle(QStringLiteral("对账单格式"));
    resize(860, 560);
    auto *box = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    const auto add = [&](int at, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), at / 4, (at % 4) * 2);
        form->addWidget(w, at / 4, (at % 4) * 2 + 1);
    };
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(40);
    add(0, QStringLiteral("格式名称"), EditName);
    SpinBoxHeader = new QSpinBox(this);
    SpinBoxHeader->setObjectName(QStringLiteral("SpinBoxHeader"));
    // The header row may be any row of the file; with no rows the range still starts at 1.
    SpinBoxHeader->setRange(1, std::max<int>(1, int(rows.size())));
    add(1, QStringLiteral("标题行"), SpinBoxHeader);
    ComboBoxSign = new QComboBox(this);
    ComboBoxSign->setObjectName(QStringLiteral("ComboBoxSign"));
    ComboBoxSign->addItems({QStringLiteral("借方/贷方两列"), QStringLiteral("金额加借贷标志"),
                            QStringLiteral("带正负号的金额")});
    add(2, QStringLiteral("金额方向"), ComboBoxSign);
    EditDateFormat = new QLineEdit(this);
    EditDateFormat->setObjectName(QStringLiteral("EditDateFormat"));
    EditDateFormat->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
    add(3, QStringLiteral("日期格式"), EditDateFormat);
    int at = 4;
    // Twelve column pickers, each named ComboBox plus its field text, kept in m_columns so Column
    // can find them again by that text.
    for (const char *field : {"日期", "时间", "流水号", "借方金额", "贷方金额", "金额", "借贷标志", "余额",
                              "对方户名", "对方账号", "摘要", "用途"}) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("ComboBox") + QString::fromUtf8(field));
        m_columns << qMakePair(QString::fromUtf8(field), combo);
        add(at++, QString::fromUtf8(field), combo);
    }
    box->addLayout(form);
    box->addWidget(new QLabel(QStringLiteral("前几行预览"), this));
    GridPreview = Grid(this, "GridPreview", {}, false);
    box->addWidget(GridPreview, 1);
    AddAcceptCancel(this, box, QStringLiteral("保存"));
    // Changing the header row refills every picker and the preview from the new caption row.
    connect(SpinBoxHeader, &QSpinBox::valueChanged, this, [this] { fillColumns(); });
    fillColumns();
}

// Linear search over m_columns; an unknown field returns nullptr, so callers must pass one of the
// twelve names.
QComboBox *TBankProfileDialog::Column(const QString &field) const
{
    for (const auto &[name, combo] : m_columns)
        if (name == field)
            return combo;
    return nullptr;
}

// The captions of the header row in every field's list, and the rows below it.
void TBankProfileDialog::fillColumns()
{
    // header is zero-based; m_rows.value gives an empty caption list when it lies past the end.
    // Blank captions are skipped in the pickers, and index 0 of each picker is （无）, meaning no
    // column.
    const int header = SpinBoxHeader->value() - 1;
    const QStringList captions = m_rows.value(header);
    for (const auto &[name, combo] : m_columns) {
        combo->clear();
        combo->addItem(QStringLiteral("（无）"));
        for (const QString &c : captions)
            if (!c.trimmed().isEmpty())
                combo->addItem(c.trimmed());
    }
    GridPreview->clear();
    GridPreview->setColumnCount(int(captions.size()));
    GridPreview->setHorizontalHeaderLabels(captions);
    // At most ten rows below the header are previewed: e.g. 25 rows with header 3 (index 2) give
    // min(10, 22) = 10, and 4 rows with header 4 give 0.
    const int shown = std::min<int>(10, std::max<int>(0, int(m_rows.size()) - header - 1));
    GridPreview->setRowCount(shown);
    for (int r = 0; r < shown; ++r)
        SetRow(GridPreview, r, m_rows.at(header + 1 + r));
}

// The caption lambda turns a picker left at （无） into an empty list and any other choice into a
// one-element list with its caption.
void TBankProfileDialog::accept()
{
    const auto caption = [this](const char *field) {
        QComboBox *c = Column(QString::fromUtf8(field));
        return c->currentIndex() > 0 ? QStringList{c->currentText()} : QStringList();
    };
    StatementProfile p;
    p.name = EditName->text().trimmed();
    p.date = caption("日期");
    p.time = caption("时间");
    p.serial = caption("流水号");
    p.balance = caption("余额");
    p.counterName = caption("对方户名");
    p.counterAccount = caption("对方账号");
    p.summary = caption("摘要");
    p.purpose = caption("用途");
    p.dateFormat = EditDateFormat->text().trimmed();
    // The name and the date column are checked where every profile is saved.
    QString refusal;
    {
        // The direction mode decides which amount columns are required: mode 0 both the debit and
        // credit columns, mode 1 the amount and flag columns, any other mode a signed amount
        // alone; the unused amount fields stay empty.
        switch (ComboBoxSign->currentIndex()) {
        case 0:
            p.outAmount = caption("借方金额");
            p.inAmount = caption("贷方金额");
            if (p.outAmount.isEmpty() || p.inAmount.isEmpty())
                refusal = QStringLiteral("借方/贷方两列时必须选择借方金额和贷方金额所在的列");
            break;
        case 1:
            p.amount = caption("金额");
            p.flag = caption("借贷标志");
            if (p.amount.isEmpty() || p.flag.isEmpty())
                refusal = QStringLiteral("必须选择金额和借贷标志所在的列");
            break;
        default:
            p.amount = caption("金额");
            if (p.amount.isEmpty())
                refusal = QStringLiteral("必须选择金额所在的列");
            break;
        }
    }
    // SaveProfile runs only when the local checks pass; its refusal is shown the same way and also
    // keeps the dialog open.
    if (refusal.isEmpty())
        refusal = SaveProfile(Database::Connection(), p);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    QDialog::accept();
}

// Rights are read before any button is enabled or disabled, since the checks below depend on
// Rights.
TBankReconcileForm::TBankReconcileForm(QWidget *owner) : TOrbAppForm(owner)
{
    setObjectName(QStringLiteral("BankReconcileForm"));
    setWindowTitle(QStringLiteral("银行对账窗口"));
    ComposeName = kGroup;
    ProgramName = kProgram;
    ReadRights();
    resize(1000, 640);

    for (QToolButton *b : {button_save, button_cancel, button_find, button_First, button_Prior, button_next,
                           button_Last})
        b->hide();
    // The inherited add, edit, delete and check buttons are relabelled for import, manual
    // matching, unmatching and closing.
    button_add->setText(QStringLiteral("导入"));
    button_add->setToolTip(QStringLiteral("导入银行对账单文件"));
    button_edit->setText(QStringLiteral("手工对账"));
    button_edit->setToolTip(QStringLiteral("把两边所选金额合计相等的记录对账"));
    button_delete->setText(QStringLiteral("取消对账"));
    button_delete->setToolTip(QStringLiteral("取消所选记录的对账"));
    button_check->setText(QStringLiteral("结账"));
    button_check->setToolTip(QStringLiteral("两边调节后的存款余额相等时结账"));
    const auto extra = [this](const char *name, const QString &text, const QString &tip,
                              QToolButton *after) { return AddToolButton(name, text, tip, after); };
    button_auto = extra("button_auto", QStringLiteral("自动对账"), QStringLiteral("按金额、票号和日期自动对账"),
                        button_add);
    button_opening = extra("button_opening", QStringLiteral("期初未达账项"),
                           QStringLiteral("录入开始对账时两边的未达账项"), button_add);
    button_clear = extra("button_clear", QStringLiteral("自动清账"),
                         QStringLiteral("找出合计正好达到对账单余额的未达账项并对账"), button_auto);
    button_history = extra("button_history", QStringLiteral("对账记录"),
                           QStringLiteral("查看和重印以前的银行对账"), button_check);
    button_profile = extra("button_profile", QStringLiteral("对账单格式"),
                           QStringLiteral("为不认识的对账单文件设定各列和日期格式"), button_add);
    button_reopen = extra("button_reopen", QStringLiteral("反结账"), QStringLiteral("反结账最近一次银行对账"),
                          button_check);
    // What the user may not do is disabled here and refused by the steps.
    const bool add = ActionAllowed(Rights, TAction::Add);
    // Every step that changes statement lines, matches, opening items or profiles needs the Add
    // right.
    for (QToolButton *b : {button_add, button_profile, button_opening, button_auto, button_clear, button_edit, button_delete})
        b->setEnabled(add);
    button_print->setEnabled(ActionAllowed(Rights, TAction::Print));
    button_history->setEnabled(ActionAllowed(Rights, TAction::Print));
    button_check->setEnabled(ActionAllowed(Rights, TAction::Verify));
    // Reopening is enabled by the verify right of its own program, not by this form's rights.
    button_reopen->setEnabled(GetRights(kGroup, kReopenProgram, LogonUserID).verify);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("资金账号"), this));
    ComboBoxAccount = new QComboBox(this);
    ComboBoxAccount->setObjectName(QStringLiteral("ComboBoxAccount"));
    row->addWidget(ComboBoxAccount, 1);
    row->addWidget(new QLabel(QStringLiteral("对账日期"), this));
    // The statement date starts at the working date.
    DateEditStatement = new QDateEdit(WorkingDate(), this);
    DateEditStatement->setObjectName(QStringLiteral("DateEditStatement"));
    DateEditStatement->setDisplayFormat(kShortDateFormat);
    DateEditStatement->setCalendarPopup(true);
    row->addWidget(DateEditStatement);
    row->addWidget(new QLabel(QStringLiteral("日期范围±"), this));
    SpinBoxDays = new QSpinBox(this);
    SpinBoxDays->setObjectName(QStringLiteral("SpinBoxDays"));
    // The day tolerance handed to automatic matching, from 0 to 366 days.
    SpinBoxDays->setRange(0, 366);
    SpinBoxDays->setValue(4);
    SpinBoxDays->setSuffix(QStringLiteral("天"));
    row->addWidget(SpinBoxDays);
    CheckBoxOpenOnly = new QCheckBox(QStringLiteral("只显示未达账项"), this);
    CheckBoxOpenOnly->setObjectName(QStringLiteral("CheckBoxOpenOnly"));
    CheckBoxOpenOnly->setChecked(true);
    row->addWidget(CheckBoxOpenOnly);
    // Assumes the base form's layout is a QVBoxLayout; the static_cast does not check it.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->addLayout(row);
    auto *grids = new QHBoxLayout;
    DBGrid1 = TextRowsView(this, QStringLiteral("DBGrid1"),
                   {QStringLiteral("记录"), QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("支出"),
                    QStringLiteral("摘要"), QStringLiteral("对账")},
                   true);
    DBGrid2 = TextRowsView(this, QStringLiteral("DBGrid2"),
                   {QStringLiteral("明细"), QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("支出"),
                    QStringLiteral("余额"), QStringLiteral("摘要"), QStringLiteral("对账")},
                   true);
    // Amount columns by zero-based index: in and out on the left, in, out and balance on the
    // right.
    TextRows(DBGrid1)->SetAmountColumns({2, 3});
    TextRows(DBGrid2)->SetAmountColumns({2, 3, 4});
    grids->addWidget(DBGrid1, 1);
    grids->addWidget(DBGrid2, 1);
    main->addLayout(grids, 3);
    main->addWidget(new QLabel(QStringLiteral("余额调节表"), this));
    DBGrid3 = TextRowsView(this, QStringLiteral("DBGrid3"),
                   {QStringLiteral("项目"), QStringLiteral("金额"), QStringLiteral("项目"), QStringLiteral("金额")},
                   false);
    TextRows(DBGrid3)->SetAmountColumns({1, 3});
    main->addWidget(DBGrid3, 1);
    LabelBalance = new QLabel(this);
    LabelBalance->setObjectName(QStringLiteral("LabelBalance"));
    main->addWidget(LabelBalance);

    // A cash box has no bank statement: only the other accounts reconcile.
    QSqlQuery q = Database::Exec(QStringLiteral(
        "SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,MONEY_ACCOUNT_TYPE FROM "
        "ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID,MONEY_ACCOUNT_ID"));
    // An account whose type text starts with 现金 is left out; each item's data is the account ID
    // that CurrentAccount returns.
    while (q.next())
        if (!FieldText(q.value(2)).startsWith(QStringLiteral("现金")))
            ComboBoxAccount->addItem(FieldText(q.value(1)), FieldText(q.value(0)));
    // Any change of account, date or filter rebuilds the whole view through Reload.
    connect(ComboBoxAccount, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(DateEditStatement, &QDateEdit::dateChanged, this, [this] { Reload(); });
    connect(CheckBoxOpenOnly, &QCheckBox::toggled, this, [this] { Reload(); });
    ConnectStep(button_add, this, &TBankReconcileForm::importStatement);
    ConnectStep(button_auto, this, &TBankReconcileForm::autoMatch);
    ConnectStep(button_opening, this, &TBankReconcileForm::addOpeningItem);
    ConnectStep(button_clear, this, &TBankReconcileForm::autoClear);
    ConnectStep(button_history, this, &TBankReconcileForm::showHistory);
    ConnectStep(button_profile, this, &TBankReconcileForm::layOutProfile);
    ConnectStep(button_edit, this, &TBankReconcileForm::matchByHand);
    ConnectStep(button_delete, this, &TBankReconcileForm::unmatch);
    ConnectStep(button_print, this, &TBankReconcileForm::printStatement);
    ConnectStep(button_check, this, &TBankReconcileForm::closeReconciliation);
    ConnectStep(button_reopen, this, &TBankReconcileForm::reopenReconciliation);
    // The accounts were added before the signals were connected, so nothing has reloaded yet; this
    // call fills the view for the first account.
    Reload();
}

// The ID stored as the current item's data; empty when the list holds no account, which most steps
// treat as nothing to do.
QString TBankReconcileForm::CurrentAccount() const
{
    return ComboBoxAccount->currentData().toString();
}

// Everything is cleared first, so with no account, or with a refused statement, the grids stay
// empty apart from what was rebuilt before the refusal.
void TBankReconcileForm::Reload()
{
    QSqlDatabase db = Database::Connection();
    const QString account = CurrentAccount();
    for (QTableView *grid : {DBGrid1, DBGrid2, DBGrid3})
        TextRows(grid)->SetRows({});
    LabelBalance->clear();
    if (account.isEmpty())
        return;
    const QDate date = DateEditStatement->date();
    const bool openOnly = CheckBoxOpenOnly->isChecked();
    const QList<StoredLine> statementLines = ReadStatementLines(db, account);
    // Entries before the month of the first statement line are in that
    // statement's opening balance: neither side of a reconciliation.
    const QDate start = ReconcileStartDate(statementLines);
    // Which match each entry and line belongs to.
    QHash<QString, QString> recordMatch;
    QHash<int, QString> lineMatch;
    // Each member of a match is labelled with its match ID and kind; a member found in several
    // matches keeps the last label read.
    for (const StoredMatch &m : ReadMatches(db, account)) {
        const QString text = QStringLiteral("%1 %2").arg(m.matchId).arg(m.kind);
        for (const QString &r : m.records)
            recordMatch.insert(r, text);
        for (int l : m.lines)
            lineMatch.insert(l, text);
    }
    // Verified entries only, in date then record ID order.
    QSqlQuery q = Database::ReadBound(
        db,
        QStringLiteral("SELECT MONEY_RECORD_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_TEXT_FIELD1 "
                       "FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ACCOUNT_ID = ? AND STATUS = ? "
                       "ORDER BY MONEY_DATE, MONEY_RECORD_ID"),
        {account, QStringLiteral("已审核")});
    QList<QStringList> books;
    while (q.next()) {
        const QString id = FieldText(q.value(0));
        const QDate d = FieldDate(q.value(1));
        // Entries after the date, entries before the start month when there is one and, with the
        // filter on, matched entries are skipped. An amount that does not parse counts as zero and
        // shows as a blank cell.
        if (d > date || (start.isValid() && d < start) || (openOnly && recordMatch.contains(id)))
            continue;
        const Cents in = ParseCents(FieldText(q.value(2))).value_or(0);
        const Cents out = ParseCents(FieldText(q.value(3))).value_or(0);
        books << QStringList{id, Iso(d), in ? FormatMoney(in) : QString(), out ? FormatMoney(out) : QString(),
                             FieldText(q.value(4)), recordMatch.value(id)};
    }
    // The opening items stand with the side that booked them.
    QList<OpeningItem> openingLines;
    // Book-side opening items join the left rows keyed by their record ID; bank-side ones are held
    // back so they follow all stored lines on the right.
    for (const OpeningItem &o : ReadOpeningItems(db, account)) {
        const bool matched = o.side == OpeningSide::Book ? recordMatch.contains(o.recordId())
                                                          : lineMatch.contains(o.lineId());
        if (o.date > date || (openOnly && matched))
            continue;
        if (o.side == OpeningSide::Bank) {
            openingLines << o;
            continue;
        }
        const bool in = o.direction == BankDirection::In;
        books << QStringList{o.recordId(), Iso(o.date), in ? FormatMoney(o.amount) : QString(),
                             in ? QString() : FormatMoney(o.amount), QStringLiteral("期初未达账项 ") + o.text,
                             recordMatch.value(o.recordId())};
    }
    // The first cell of each left row is its key, so manual matching and unmatching receive record
    // IDs.
    QList<QVariant> bookKeys;
    for (const QStringList &b : books)
        bookKeys << b.first();
    TextRows(DBGrid1)->SetRows(std::move(books), std::move(bookKeys));
    QList<QStringList> lineRows;
    QList<QVariant> lineKeys;
    // Lines after the date, and matched lines when the filter is on, are skipped; each row is
    // keyed by the stored line ID.
    for (const StoredLine &stored : statementLines) {
        const StatementLine &l = stored.line;
        if (l.date > date || (openOnly && lineMatch.contains(stored.id)))
            continue;
        const bool in = l.direction == BankDirection::In;
        lineRows << QStringList{QString::number(stored.id), Iso(l.date), in ? FormatMoney(l.amount) : QString(),
                                in ? QString() : FormatMoney(l.amount), l.balance ? FormatMoney(*l.balance) : QString(),
                                QStringList{l.serial, l.summary, l.counterName}.join(QLatin1Char(' ')).trimmed(),
                                lineMatch.value(stored.id)};
        lineKeys << stored.id;
    }
    // Opening bank items follow the stored lines with a blank balance cell, keyed by their line
    // ID.
    for (const OpeningItem &o : openingLines) {
        const bool in = o.direction == BankDirection::In;
        lineRows << QStringList{QString::number(o.lineId()), Iso(o.date), in ? FormatMoney(o.amount) : QString(),
                                in ? QString() : FormatMoney(o.amount), QString(),
                                QStringLiteral("期初未达账项 ") + o.text, lineMatch.value(o.lineId())};
        lineKeys << o.lineId();
    }
    TextRows(DBGrid2)->SetRows(std::move(lineRows), std::move(lineKeys));
    DBGrid1->resizeColumnsToContents();
    DBGrid2->resizeColumnsToContents();

    // The statement is computed on its own and ignores the filter: the grids may hide matched
    // rows, while the statement counts only what is outstanding at the date.
    const BalanceStatementResult r = ComputeBalanceStatement(db, account, date);
    if (!r.ok()) {
        LabelBalance->setText(r.refusal);
        return;
    }
    const BalanceStatement &s = r.statement;
    // Four rows, book side on the left and bank side on the right, with the same figures the
    // printed statement shows.
    const QList<QStringList> rows{
        {QStringLiteral("企业银行存款日记账余额"), FormatMoney(s.bookBalance), QStringLiteral("银行对账单余额"),
         FormatMoney(s.bankBalance)},
        {QStringLiteral("加：") + ItemClassText(ItemClass::BankInBookNot), FormatMoney(s.sum(ItemClass::BankInBookNot)),
         QStringLiteral("加：") + ItemClassText(ItemClass::BookInBankNot), FormatMoney(s.sum(ItemClass::BookInBankNot))},
        {QStringLiteral("减：") + ItemClassText(ItemClass::BankOutBookNot), FormatMoney(s.sum(ItemClass::BankOutBookNot)),
         QStringLiteral("减：") + ItemClassText(ItemClass::BookOutBankNot), FormatMoney(s.sum(ItemClass::BookOutBankNot))},
        {QStringLiteral("调节后的存款余额"), FormatMoney(s.bookAdjusted()), QStringLiteral("调节后的存款余额"),
         FormatMoney(s.bankAdjusted())}};
    TextRows(DBGrid3)->SetRows(rows);
    DBGrid3->resizeColumnsToContents();
    LabelBalance->setText(s.agrees() ? QStringLiteral("两边调节后的存款余额相等")
                                     : QStringLiteral("两边调节后的存款余额不相等"));
}

// Reload runs before the outcome is shown, so the grids already reflect whatever the import wrote.
// The summary counts added lines and lines skipped as already imported, and appends any warning on
// a new line.
void TBankReconcileForm::importStatement()
{
    RequireRight(this, TAction::Add);
    if (CurrentAccount().isEmpty())
        return;
    QFileDialog dialog(this, QStringLiteral("导入银行对账单"));
    dialog.setObjectName(QStringLiteral("OpenStatementDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("银行对账单 (*.csv *.txt *.xlsx *.xls *.sta *.mt940 *.xml);;所有文件 (*)"));
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const StatementImportResult r = ImportStatementFile(Database::Connection(), CurrentAccount(),
                                                        dialog.selectedFiles().first(), QString(), LogonUserName);
    Reload();
    if (!r.ok()) {
        ShowWarning(r.refusal);
        return;
    }
    QString text = QStringLiteral("导入%1笔，跳过已导入的%2笔").arg(r.added).arg(r.skipped);
    if (!r.warning.isEmpty())
        text += QLatin1Char('\n') + r.warning;
    ShowWarning(text);
}

// Matches within plus or minus SpinBoxDays days. Suggestions are not matched; each is listed as a
// record ID and line ID pair for the user to match by hand.
void TBankReconcileForm::autoMatch()
{
    RequireRight(this, TAction::Add);
    if (CurrentAccount().isEmpty())
        return;
    const AutoMatchRun run = RunAutoMatch(Database::Connection(), CurrentAccount(), SpinBoxDays->value(), LogonUserName);
    Reload();
    if (!run.refusal.isEmpty()) {
        ShowWarning(run.refusal);
        return;
    }
    QStringList text{QStringLiteral("自动对账%1笔，有%2对需要手工确认")
                         .arg(run.outcome.matches.size())
                         .arg(run.outcome.suggestions.size())};
    for (const MatchSuggestion &s : run.outcome.suggestions)
        text << QStringLiteral("记录%1可能对应明细%2").arg(s.recordId).arg(s.lineId);
    ShowWarning(text.join(QLatin1Char('\n')));
}

// The chosen class decides side and direction: e.g. 银行已付、企业未付 (BankOutBookNot) gives side Bank and
// direction Out. The amount is passed as the raw text the dialog checked, for AddOpeningItem to
// parse.
void TBankReconcileForm::addOpeningItem()
{
    RequireRight(this, TAction::Add);
    if (CurrentAccount().isEmpty())
        return;
    TBankOpeningDialog dialog(ComboBoxAccount->currentText(), DateEditStatement->date(), this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    const ItemClass c = ItemClass(dialog.ComboBoxClass->currentData().toInt());
    const bool book = c == ItemClass::BookInBankNot || c == ItemClass::BookOutBankNot;
    const bool in = c == ItemClass::BookInBankNot || c == ItemClass::BankInBookNot;
    const QString refusal = AddOpeningItem(Database::Connection(), CurrentAccount(),
                                           book ? OpeningSide::Book : OpeningSide::Bank,
                                           in ? BankDirection::In : BankDirection::Out, dialog.DateEditItem->date(),
                                           dialog.EditAmount->text(), dialog.EditText->text(), LogonUserName);
    Reload();
    if (!refusal.isEmpty())
        ShowWarning(refusal);
}

// The run's message is shown whatever it cleared, after the view has been reloaded.
void TBankReconcileForm::autoClear()
{
    RequireRight(this, TAction::Add);
    if (CurrentAccount().isEmpty())
        return;
    const AutoClearRun run =
        AutoClearToBalance(Database::Connection(), CurrentAccount(), DateEditStatement->date(), LogonUserName);
    Reload();
    ShowWarning(run.message());
}

// Needs no current account, since SaveProfile takes none. The file's rows are read once and handed
// to the dialog; an empty read shows the reader's error, or a fixed message when it gave none.
void TBankReconcileForm::layOutProfile()
{
    RequireRight(this, TAction::Add);
    QFileDialog files(this, QStringLiteral("选择对账单文件"));
    files.setObjectName(QStringLiteral("OpenStatementDialog"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setNameFilter(QStringLiteral("银行对账单 (*.csv *.txt *.xlsx *.xls);;所有文件 (*)"));
    if (RunModal(&files) != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    QString error;
    const QList<QStringList> rows = ReadStatementRows(files.selectedFiles().first(), &error);
    if (rows.isEmpty()) {
        ShowWarning(error.isEmpty() ? QStringLiteral("对账单文件是空的") : error);
        return;
    }
    TBankProfileDialog dialog(rows, this);
    if (RunModal(&dialog) == QDialog::Accepted)
        ShowWarning(QStringLiteral("对账单格式“%1”已保存").arg(dialog.EditName->text().trimmed()));
}

void TBankReconcileForm::showHistory()
{
    RequireRight(this, TAction::Print);
    if (CurrentAccount().isEmpty())
        return;
    TBankHistoryDialog dialog(CurrentAccount(), ComboBoxAccount->currentText(), this);
    RunModal(&dialog);
}

// The selected keys of both grids go to MatchByHand, which judges them, empty selections included;
// the view is reloaded only when the match succeeds.
void TBankReconcileForm::matchByHand()
{
    RequireRight(this, TAction::Add);
    QStringList records;
    for (const QVariant &k : SelectedRowKeys(DBGrid1))
        records << k.toString();
    QList<int> lines;
    for (const QVariant &k : SelectedRowKeys(DBGrid2))
        lines << k.toInt();
    const QString refusal = MatchByHand(Database::Connection(), CurrentAccount(), records, lines, LogonUserName);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    Reload();
}

// Stops at the first refusal: later keys are not tried, but what was already unmatched stays
// unmatched. Reload runs in either case before the refusal is shown.
void TBankReconcileForm::unmatch()
{
    RequireRight(this, TAction::Add);
    QSqlDatabase db = Database::Connection();
    const QList<QVariant> records = SelectedRowKeys(DBGrid1);
    const QList<QVariant> lines = SelectedRowKeys(DBGrid2);
    if (records.isEmpty() && lines.isEmpty()) {
        ShowWarning(QStringLiteral("请先选择要取消对账的记录"));
        return;
    }
    QString refusal;
    for (const QVariant &r : records)
        if (refusal.isEmpty())
            refusal = UnmatchRecord(db, CurrentAccount(), r.toString());
    for (const QVariant &l : lines)
        if (refusal.isEmpty())
            refusal = UnmatchLine(db, CurrentAccount(), l.toInt());
    Reload();
    if (!refusal.isEmpty())
        ShowWarning(refusal);
}

// Recomputed from the database at the form's account and date, independent of the grid filter.
void TBankReconcileForm::printStatement()
{
    RequireRight(this, TAction::Print);
    const BalanceStatementResult r =
        ComputeBalanceStatement(Database::Connection(), CurrentAccount(), DateEditStatement->date());
    if (!r.ok()) {
        ShowWarning(r.refusal);
        return;
    }
    PrintBalanceStatement(r.statement, this);
}

// When the statement cannot be computed, its refusal is shown instead of closing; otherwise
// CloseReconciliation receives the bank balance computed at this moment. Either outcome is shown
// after Reload.
void TBankReconcileForm::closeReconciliation()
{
    RequireRight(this, TAction::Verify);
    QSqlDatabase db = Database::Connection();
    const BalanceStatementResult r = ComputeBalanceStatement(db, CurrentAccount(), DateEditStatement->date());
    const QString refusal =
        r.ok() ? CloseReconciliation(db, CurrentAccount(), DateEditStatement->date(), r.statement.bankBalance,
                                     LogonUserName)
               : r.refusal;
    Reload();
    ShowWarning(refusal.isEmpty() ? QStringLiteral("资金账号“%1”%2的银行对账已结账")
                                        .arg(ComboBoxAccount->currentText(), Iso(DateEditStatement->date()))
                                  : refusal);
}

void TBankReconcileForm::reopenReconciliation()
{
    // Checks the reopen program's own right here, since RequireRight checks only this form's
    // rights.
    if (!GetRights(kGroup, kReopenProgram, LogonUserID).verify) {
        ShowWarning(NoRightText(kReopenProgram));
        Abort();
    }
    QSqlDatabase db = Database::Connection();
    const QList<ClosedReconciliation> all = ReadReconciliations(db, CurrentAccount());
    // find_if takes the first entry with the closed status in the order ReadReconciliations
    // returns, and that one is treated as the latest.
    const auto latest = std::find_if(all.begin(), all.end(),
                                     [](const ClosedReconciliation &c) { return c.status == kReconcileClosed; });
    if (latest == all.end()) {
        ShowWarning(QStringLiteral("资金账号“%1”没有已结账的银行对账").arg(ComboBoxAccount->currentText()));
        return;
    }
    TBankReopenDialog dialog(ComboBoxAccount->currentText(), latest->date, this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    // Reopens at the chosen closing's date with the reason from the dialog; Reload runs before any
    // refusal is shown.
    const QString refusal = ReopenReconciliation(db, CurrentAccount(), latest->date, dialog.Reason(), LogonUserName);
    Reload();
    if (!refusal.isEmpty())
        ShowWarning(refusal);
}

// Registers the form under the same group and program its rights use, created with the main window
// as its owner.
void RegisterBankReconcileWindows()
{
    RegisterWindow({QStringLiteral("BankReconcileForm"), kGroup, kProgram,
                    [](QWidget *main) -> QWidget * { return new TBankReconcileForm(main); }});
}

} // namespace Orb
