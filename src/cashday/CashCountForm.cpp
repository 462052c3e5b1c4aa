/*
 * Counts the cash of one cash account on one date and confirms the count, and lets the
 * denomination list be edited. The form's account box holds only accounts whose type text starts
 * with 现金. Reload reads that account's book balance and stored counts for the chosen date. Each
 * edit to a quantity runs recompute, which refreshes the amounts and the difference against the
 * verified book. confirm works out the difference again from a fresh balance, gets a parent money
 * type and a yes/no answer when needed, stores the count, then reloads. The m_filling flag keeps
 * cell changes made by code from starting recompute.
 */
#include "cashday/CashCountForm.h"

#include "cashday/CashCountPrint.h"
#include "cashier/LedgerValues.h"
#include "cashier/MoneyTypes.h"
#include "cashier/SelectMoneyTypeForm.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"
#include "rights/ActionRights.h"
#include "rights/WindowRegistry.h"
#include "ui/DialogButtons.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

namespace Orb {

namespace {

// The same group and program pair names the form's rights before ReadRights and registers the
// window in RegisterCashCountWindows.
const QString kGroup = QStringLiteral("出纳记账管理");
const QString kProgram = QStringLiteral("现金盘点");
// Column indexes of the count grid DBGrid1, in the same order as the headers set in the form
// constructor.
enum Column { Name, Face, Quantity, Amount };

// Builds a table that selects one whole row at a time, has no row numbers and stretches its last
// column to the width.
QTableWidget *Grid(QWidget *parent, const char *name, const QStringList &columns)
{
    auto *grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(columns);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Cells are read-only unless asked otherwise, because the editable flag is cleared from the item's
// default flags.
QTableWidgetItem *Cell(const QString &text, bool editable = false,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// A right-aligned total label, at least 140 pixels wide, for the figures beside the count grid.
QLabel *Figure(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(kRight);
    label->setMinimumWidth(140);
    return label;
}

QString Iso(const QDate &d) { return d.toString(kShortDateFormat); }

} // namespace

// Both columns of every row can be edited; nothing is saved until accept.
TDenominationDialog::TDenominationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DenominationDialog"));
    setWindowTitle(QStringLiteral("面额设置"));
    auto *box = new QVBoxLayout(this);
    DBGrid1 = Grid(this, "DBGrid1", {QStringLiteral("面额名称"), QStringLiteral("面值")});
    const QList<Denomination> list = ReadDenominations(Database::Connection());
    DBGrid1->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        DBGrid1->setItem(i, 0, Cell(list[i].name, true));
        DBGrid1->setItem(i, 1, Cell(CentsText(list[i].face), true, kRight));
    }
    box->addWidget(DBGrid1);
    auto *rows = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("增加"), this);
    add->setObjectName(QStringLiteral("button_add"));
    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("button_delete"));
    rows->addWidget(add);
    rows->addWidget(remove);
    rows->addStretch();
    box->addLayout(rows);
    // A new row goes at the end with empty name and face, and the cursor moves to its name so it
    // can be typed at once.
    connect(add, &QPushButton::clicked, this, [this] {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        DBGrid1->setItem(row, 0, Cell(QString(), true));
        DBGrid1->setItem(row, 1, Cell(QString(), true, kRight));
        DBGrid1->setCurrentCell(row, 0);
    });
    // With no current row (-1), nothing is removed.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (DBGrid1->currentRow() >= 0)
            DBGrid1->removeRow(DBGrid1->currentRow());
    });
    AddAcceptCancel(this, box);
    resize(360, 420);
}

// Rows are turned into denominations in grid order, and each id is its row number plus one, so the
// order on screen becomes the stored order. The first face that does not parse stops the save,
// shows why, puts the cursor on that cell and leaves the dialog open. ParseMoney is told the row's
// name, or 面值 when the name is blank, to word its refusal. Zero gets through here and is left to
// SaveDenominations.
void TDenominationDialog::accept()
{
    QList<Denomination> list;
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        const QString name = DBGrid1->item(r, 0) ? DBGrid1->item(r, 0)->text().trimmed() : QString();
        const QString face = DBGrid1->item(r, 1) ? DBGrid1->item(r, 1)->text() : QString();
        const MoneyInput value =
            ParseMoney(face, name.isEmpty() ? QStringLiteral("面值") : name, MoneySign::NotNegative);
        if (!value.cents) {
            ShowWarning(value.refusal);
            DBGrid1->setCurrentCell(r, 1);
            return;
        }
        list << Denomination{r + 1, name, *value.cents};
    }
    // A refusal from SaveDenominations, such as a blank or repeated name, also keeps the dialog
    // open with the rows as typed.
    if (const QString refusal = SaveDenominations(Database::Connection(), list);
        !refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    QDialog::accept();
}

TCashCountForm::TCashCountForm(QWidget *owner) : TOrbAppForm(owner)
{
    setObjectName(QStringLiteral("CashCountForm"));
    setWindowTitle(QStringLiteral("现金盘点窗口"));
    ComposeName = kGroup;
    ProgramName = kProgram;
    ReadRights();
    resize(900, 600);

    // The toolbar keeps only save, print and the new denomination button; save is renamed to 确认盘点.
    for (QToolButton *b : {button_add, button_edit, button_delete, button_cancel, button_find,
                           button_check, button_First, button_Prior, button_next, button_Last})
        b->hide();
    button_save->setText(QStringLiteral("确认盘点"));
    button_save->setToolTip(QStringLiteral("保存盘点结果，差额记入现金长款或现金短款"));
    button_print->setToolTip(QStringLiteral("打印所选盘点记录的现金盘点表"));
    button_denominations = AddToolButton("button_denominations", QStringLiteral("面额"),
                                         QStringLiteral("设置盘点用的面额"), button_print);
    // Confirming a count and changing denominations both need the Add right; printing needs the
    // Print right.
    button_save->setEnabled(ActionAllowed(Rights, TAction::Add));
    button_denominations->setEnabled(ActionAllowed(Rights, TAction::Add));
    button_print->setEnabled(ActionAllowed(Rights, TAction::Print));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("现金账"), this));
    ComboBoxAccount = new QComboBox(this);
    ComboBoxAccount->setObjectName(QStringLiteral("ComboBoxAccount"));
    row->addWidget(ComboBoxAccount, 1);
    row->addWidget(new QLabel(QStringLiteral("盘点日期"), this));
    // The date starts at the working date and the counter at the logged-on user, so a routine
    // count needs only quantities.
    DateEditCount = new QDateEdit(WorkingDate(), this);
    DateEditCount->setObjectName(QStringLiteral("DateEditCount"));
    DateEditCount->setDisplayFormat(kShortDateFormat);
    DateEditCount->setCalendarPopup(true);
    DateEditCount->setInputMethodHints(Qt::ImhDate | Qt::ImhNoPredictiveText);
    row->addWidget(DateEditCount);
    row->addWidget(new QLabel(QStringLiteral("盘点人"), this));
    EditCounter = new QLineEdit(LogonUserName, this);
    EditCounter->setObjectName(QStringLiteral("EditCounter"));
    EditCounter->setMaxLength(10);
    row->addWidget(EditCounter);
    row->addWidget(new QLabel(QStringLiteral("监盘人"), this));
    EditSupervisor = new QLineEdit(this);
    EditSupervisor->setObjectName(QStringLiteral("EditSupervisor"));
    EditSupervisor->setMaxLength(10);
    row->addWidget(EditSupervisor);
    // The base form's layout is treated as a vertical box, and the rows below are added to it.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->addLayout(row);

    auto *middle = new QHBoxLayout;
    DBGrid1 = Grid(this, "DBGrid1",
                   {QStringLiteral("面额"), QStringLiteral("面值"), QStringLiteral("数量"),
                    QStringLiteral("金额")});
    middle->addWidget(DBGrid1, 3);
    auto *figures = new QGridLayout;
    LabelCounted = Figure(this, "LabelCounted");
    LabelBook = Figure(this, "LabelBook");
    LabelBookAll = Figure(this, "LabelBookAll");
    LabelDifference = Figure(this, "LabelDifference");
    // Each caption is paired with its total label, one per grid row; the note takes the row after
    // them and a stretch row follows.
    const std::pair<const char *, QLabel *> lines[] = {{"实点金额", LabelCounted},
                                                       {"账面余额（已审核）", LabelBook},
                                                       {"含未审核余额", LabelBookAll},
                                                       {"差额（实点－账面）", LabelDifference}};
    int r = 0;
    for (const auto &[caption, label] : lines) {
        figures->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        figures->addWidget(label, r++, 1);
    }
    figures->addWidget(new QLabel(QStringLiteral("备注"), this), r, 0);
    EditNote = new QLineEdit(this);
    EditNote->setObjectName(QStringLiteral("EditNote"));
    EditNote->setMaxLength(80);
    figures->addWidget(EditNote, r++, 1);
    figures->setRowStretch(r, 1);
    middle->addLayout(figures, 2);
    main->addLayout(middle, 3);
    main->addWidget(new QLabel(QStringLiteral("当日盘点记录"), this));
    DBGrid2 = Grid(this, "DBGrid2",
                   {QStringLiteral("盘点时间"), QStringLiteral("实点金额"),
                    QStringLiteral("账面余额"), QStringLiteral("差额"),
                    QStringLiteral("差额记录编号"), QStringLiteral("盘点人"),
                    QStringLiteral("监盘人")});
    // The list of stored counts can only be viewed; its selected row picks the count to print.
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(DBGrid2, 2);

    // Every account is read in ORDER_ID order, but only those whose type starts with 现金 are
    // listed; each item's data is the account ID that Reload, confirm and SelectAccount use. With
    // no such account the box is empty and the current ID is empty.
    QSqlQuery q = Database::Exec(QStringLiteral(
        "SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,MONEY_ACCOUNT_TYPE FROM "
        "ORB_MONEY_ACCOUNT_TABLE ORDER BY ORDER_ID,MONEY_ACCOUNT_ID"));
    while (q.next())
        if (FieldText(q.value(2)).startsWith(QStringLiteral("现金")))
            ComboBoxAccount->addItem(FieldText(q.value(1)), FieldText(q.value(0)));
    q.finish();

    // The grid is filled and the signals are connected only after the account box is filled, so
    // adding accounts runs no Reload; the single Reload at the end shows the first state.
    loadDenominations();
    // Only quantity cells typed by the user recompute; cells written while m_filling is set are
    // skipped.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == Quantity)
            recompute();
    });
    connect(ComboBoxAccount, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(DateEditCount, &QDateEdit::dateChanged, this, [this] { Reload(); });
    ConnectStep(button_save, this, &TCashCountForm::confirm);
    ConnectStep(button_print, this, &TCashCountForm::printCount);
    ConnectStep(button_denominations, this, &TCashCountForm::editDenominations);
    Reload();
}

// An ID not in the list is ignored; a valid one changes the index, which runs Reload through the
// index signal.
void TCashCountForm::SelectAccount(const QString &accountId)
{
    const int index = ComboBoxAccount->findData(accountId);
    if (index >= 0)
        ComboBoxAccount->setCurrentIndex(index);
}

// Rebuilds the grid from the stored denominations, with every quantity set back to 0. m_filling
// stays set while the cells are written so itemChanged does not recompute once per cell; a single
// recompute runs at the end.
void TCashCountForm::loadDenominations()
{
    m_denominations = ReadDenominations(Database::Connection());
    m_filling = true;
    DBGrid1->setRowCount(int(m_denominations.size()));
    for (int i = 0; i < m_denominations.size(); ++i) {
        DBGrid1->setItem(i, Name, Cell(m_denominations[i].name));
        DBGrid1->setItem(i, Face, Cell(FormatMoney(m_denominations[i].face), false, kRight));
        DBGrid1->setItem(i, Quantity, Cell(QStringLiteral("0"), true, kRight));
        DBGrid1->setItem(i, Amount, Cell(FormatMoney(0), false, kRight));
    }
    m_filling = false;
    DBGrid1->resizeColumnsToContents();
    recompute();
}

// One line per denomination in row order. Text that does not parse, or a missing cell, counts as
// 0; for example "abc" gives quantity 0.
QList<CountLine> TCashCountForm::Lines() const
{
    QList<CountLine> lines;
    for (int i = 0; i < m_denominations.size(); ++i) {
        const QTableWidgetItem *item = DBGrid1->item(i, Quantity);
        lines << CountLine{m_denominations[i], item ? item->text().trimmed().toLongLong() : 0};
    }
    return lines;
}

// Every quantity is checked on each call. A non-integer, a negative number or anything above
// kMaxCountQuantity is reset to "0" and warned about; empty text is left as it is and counts 0.
// Each amount is face times quantity: face 10000 cents (100.00) times 12 shows 1200.00. The
// difference is the counted total minus the verified book: counted 1205.00 against 1200.00 shows
// 5.00, a surplus. Without a book balance the three book labels stay blank.
void TCashCountForm::recompute()
{
    m_filling = true;
    for (int i = 0; i < m_denominations.size(); ++i) {
        QTableWidgetItem *item = DBGrid1->item(i, Quantity);
        const QString text = item->text().trimmed();
        bool ok = false;
        const qint64 quantity = text.isEmpty() ? 0 : text.toLongLong(&ok);
        if (!text.isEmpty() && (!ok || quantity < 0 || quantity > kMaxCountQuantity)) {
            // The reset is written while m_filling is still set, so it does not start another
            // recompute.
            item->setText(QStringLiteral("0"));
            m_filling = false;
            ShowWarning(QStringLiteral("%1的数量必须是0到%2之间的整数")
                            .arg(m_denominations[i].name)
                            .arg(kMaxCountQuantity));
            m_filling = true;
        }
        DBGrid1->item(i, Amount)->setText(FormatMoney(Lines()[i].amount()));
    }
    m_filling = false;
    const Cents counted = CountedTotal(Lines());
    LabelCounted->setText(FormatMoney(counted));
    LabelBook->setText(m_book ? FormatMoney(m_book->verified) : QString());
    LabelBookAll->setText(m_book ? FormatMoney(m_book->all) : QString());
    LabelDifference->setText(m_book ? FormatMoney(counted - m_book->verified) : QString());
}

// The refusal from ReadCashBookBalance is not shown here; a non-cash or not yet started account
// just leaves m_book empty and the book labels blank.
void TCashCountForm::Reload()
{
    QSqlDatabase db = Database::Connection();
    const QString account = ComboBoxAccount->currentData().toString();
    QString refusal;
    m_book = account.isEmpty()
                 ? std::nullopt
                 : ReadCashBookBalance(db, account, DateEditCount->date(), &refusal);
    m_counts = account.isEmpty() ? QList<StoredCashCount>()
                                 : ReadCashCounts(db, account, DateEditCount->date());
    DBGrid2->setRowCount(int(m_counts.size()));
    for (int i = 0; i < m_counts.size(); ++i) {
        const StoredCashCount &c = m_counts[i];
        // The fifth column shows moneyId, the money record the difference was booked as.
        const QStringList cells{c.time,         FormatMoney(c.counted), FormatMoney(c.book),
                                FormatMoney(c.difference), c.moneyId, c.counter,
                                c.supervisor};
        for (int col = 0; col < cells.size(); ++col)
            DBGrid2->setItem(i, col,
                             Cell(cells[col], false,
                                  col >= 1 && col <= 3 ? kRight : Qt::AlignLeft | Qt::AlignVCenter));
    }
    // The latest count is listed last, so selecting the last row makes it the one printed by
    // default.
    if (!m_counts.isEmpty())
        DBGrid2->setCurrentCell(int(m_counts.size()) - 1, 0);
    DBGrid2->resizeColumnsToContents();
    recompute();
}

// The balance is read again here instead of using m_book, so the difference is taken against the
// verified book as it stands when the count is confirmed.
void TCashCountForm::confirm()
{
    RequireRight(this, TAction::Add);
    const QString account = ComboBoxAccount->currentData().toString();
    if (account.isEmpty()) {
        ShowWarning(QStringLiteral("没有现金账可以盘点"));
        Abort();
    }
    QString refusal;
    QSqlDatabase db = Database::Connection();
    const std::optional<CashBookBalance> book =
        ReadCashBookBalance(db, account, DateEditCount->date(), &refusal);
    if (!book) {
        ShowWarning(refusal);
        Abort();
    }
    CashCount count{account, DateEditCount->date(), Lines(), EditCounter->text(),
                    EditSupervisor->text(), EditNote->text()};
    const Cents difference = CountedTotal(count.lines) - book->verified;
    QString parent;
    // parent stays empty when there is no difference or when both difference money types already
    // exist.
    if (difference != 0) {
        if (!CashDifferenceTypesExist(db)) {
            ShowWarning(QStringLiteral("盘点有差额，请选择现金长款、现金短款所属的借贷科目"));
            TSelectMoneyTypeForm picker(this);
            // Closing the picker without accepting leaves without storing anything.
            if (RunModal(&picker) != QDialog::Accepted)
                return;
            parent = picker.MoneyTypeID();
        }
        // The sign chooses the kind and the message shows the size: counted 1195.00 against
        // 1200.00 gives -500 cents, 短款, shown as 5.00.
        const QString kind = difference > 0 ? QStringLiteral("长款") : QStringLiteral("短款");
        if (!AskYesNo(QStringLiteral("实点金额%1，账面余额%2，%3%4，将记入现金%3并审核，是否继续？")
                          .arg(FormatMoney(CountedTotal(count.lines)), FormatMoney(book->verified),
                               kind, FormatMoney(difference > 0 ? difference : -difference))))
            return;
    }
    const std::optional<StoredCashCount> stored = ConfirmCashCount(count, parent);
    // Reload runs even when the count is refused, so the figures show the book as it now stands;
    // the quantities are cleared only after a successful save.
    Reload();
    if (!stored)
        return;
    loadDenominations();
    ShowWarning(stored->difference == 0
                    ? QStringLiteral("盘点已保存，账实相符")
                    : QStringLiteral("盘点已保存，差额%1已记入资金借贷记录%2")
                          .arg(FormatMoney(stored->difference), stored->moneyId));
}

// Prints the selected stored count with its stored lines, not the quantities now in the grid.
void TCashCountForm::printCount()
{
    RequireRight(this, TAction::Print);
    const int row = DBGrid2->currentRow();
    if (row < 0 || row >= m_counts.size()) {
        ShowWarning(QStringLiteral("请先确认盘点或选择一条盘点记录再打印"));
        Abort();
    }
    PrintCashCount(m_counts[row], this);
}

// Accepting the dialog rebuilds the grid, which clears any quantities already entered.
void TCashCountForm::editDenominations()
{
    RequireRight(this, TAction::Add);
    TDenominationDialog dialog(this);
    if (RunModal(&dialog) == QDialog::Accepted)
        loadDenominations();
}

// The factory builds the form with the given main window as its owner.
void RegisterCashCountWindows()
{
    RegisterWindow({QStringLiteral("CashCountForm"), kGroup, kProgram,
                    [](QWidget *main) -> QWidget * { return new TCashCountForm(main); }});
}

} // namespace Orb
