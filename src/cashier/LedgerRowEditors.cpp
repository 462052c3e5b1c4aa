/*
 * Provides the popup editors for one day-ledger or month-ledger row, built on
 * TOrbBasePopEditShowForm, which supplies DS, EditDataSet and the buttons. TLedgerRowEditor
 * creates the amount inputs. Each subclass adds its date rows through DateEdit and AddRow, then
 * calls AddAmounts. showEvent binds every input to the columns LedgerColumnsOf gives for the mode,
 * plus any field stored in a "ledgerField" property. On the first show it schedules start. Typing
 * a prior, in or out amount rewrites the closing balance. Every button handler calls the base
 * class and then refresh, so the status panel and the account label follow the current row.
 */
#include "cashier/LedgerRowEditors.h"

#include "cashier/Posting.h"
#include "cashier/SelectMoneyAccountRootForm.h"
#include "cashier/StatusColors.h"
#include "components/OrbComboEdits.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "ui/DateForm.h"
#include "forms/SelectMonthForm.h"
#include "forms/SetStatusForm.h"
#include "rights/ActionRights.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace Orb {

namespace {

// Creates a float input limited to 12 characters and parented to the panel. It is bound to its
// column later, in showEvent.
TOrbDBEdit *AmountEdit(const char *name, QWidget *parent)
{
    auto *e = new TOrbDBEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEditType(etFloat);
    e->setMaxLength(12);
    return e;
}

} // namespace

TLedgerRowEditor::TLedgerRowEditor(LedgerMode mode, QWidget *owner)
    : TOrbBasePopEditShowForm(owner), m_mode(mode)
{
    // The OK button becomes the verify button, handled by OkClick.
    button_Ok->setText(QStringLiteral("审核[F3]"));
    Button_Print->hide();
    Label24 = new QLabel(Panel1);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->setAlignment(Qt::AlignCenter);
    Panel3 = new QLabel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    OrbDBEdit3 = AmountEdit("OrbDBEdit3", Panel1);
    OrbDBEdit10 = AmountEdit("OrbDBEdit10", Panel1);
    OrbDBEdit1 = AmountEdit("OrbDBEdit1", Panel1);
    OrbDBEdit2 = AmountEdit("OrbDBEdit2", Panel1);
    OrbDBEdit15 = new TOrbDBEdit(Panel1);
    OrbDBEdit15->setObjectName(QStringLiteral("OrbDBEdit15"));
    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    // The panel stacks the account label, the grid that subclasses fill, and the status panel.
    auto *rows = new QVBoxLayout(Panel1);
    rows->addWidget(Label24);
    rows->addLayout(m_grid);
    rows->addWidget(Panel3);
    // Only the prior, in and out inputs trigger recompute. OrbDBEdit2 is left out because
    // recompute writes the closing value into it.
    for (TOrbDBEdit *e : {OrbDBEdit3, OrbDBEdit10, OrbDBEdit1})
        connect(e, &QLineEdit::textChanged, this,
                [this] { Guarded([this] { recompute(); }, this); });
    // Every state change of the data source repaints the status and the account label.
    DS->OnStateChange = [this](TOrbDataSource *) { refresh(); };
    resize(420, 300);
}

// The field name is stored as the "ledgerField" property so that showEvent can bind the input. The
// ellipsis button opens pickDate on that field.
TOrbDBComboEdit *TLedgerRowEditor::DateEdit(const char *name, const QString &field)
{
    auto *e = new TOrbDBComboEdit(Panel1);
    e->setObjectName(QLatin1String(name));
    e->setGlyphKind(gkEllipsis);
    e->setEditType(etDate);
    e->OnButtonClick = [this, e, field](QObject *) {
        Guarded([this, e, field] { pickDate(e, field); }, this);
    };
    e->setProperty("ledgerField", field);
    return e;
}

// The label is the input's buddy. Column 1 holds the input and is the stretching column.
void TLedgerRowEditor::AddRow(int row, const char *caption, QWidget *input)
{
    auto *label = new QLabel(QString::fromUtf8(caption), Panel1);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(input);
    m_grid->addWidget(label, row, 0);
    m_grid->addWidget(input, row, 1);
}

// Uses five consecutive grid rows, from firstRow through firstRow+4.
void TLedgerRowEditor::AddAmounts(int firstRow, const char *prior, const char *into,
                                  const char *out, const char *closing)
{
    AddRow(firstRow, prior, OrbDBEdit3);
    AddRow(firstRow + 1, into, OrbDBEdit10);
    AddRow(firstRow + 2, out, OrbDBEdit1);
    AddRow(firstRow + 3, closing, OrbDBEdit2);
    AddRow(firstRow + 4, "备注", OrbDBEdit15);
}

void TLedgerRowEditor::showEvent(QShowEvent *event)
{
    TOrbBasePopEditShowForm::showEvent(event);
    // Bindings and the verify right are applied again on every show.
    button_Ok->setEnabled(Rights.verify);
    const LedgerColumns c = LedgerColumnsOf(m_mode);
    OrbDBEdit3->setDataSource(DS, c.prior);
    OrbDBEdit10->setDataSource(DS, c.into);
    OrbDBEdit1->setDataSource(DS, c.out);
    OrbDBEdit2->setDataSource(DS, c.closing);
    OrbDBEdit15->setDataSource(DS, QStringLiteral("NOTE"));
    for (auto *e : Panel1->findChildren<TOrbDBComboEdit *>())
        if (e->property("ledgerField").isValid())
            e->setDataSource(DS, e->property("ledgerField").toString());
    refresh();
    // After the first show, later shows only rebind and refresh.
    if (m_started)
        return;
    m_started = true;
    // The add starts once the editor is on the screen: the account picker
    // it may show opens over the editor.
    QTimer::singleShot(0, this, [this] { Guarded([this] { start(); }, this); });
}

// Any StartMode other than Add or Edit opens the editor without starting an action.
void TLedgerRowEditor::start()
{
    if (StartMode == Add)
        AddClick();
    else if (StartMode == Edit)
        EditClick();
}

void TLedgerRowEditor::refresh()
{
    // With no row, the status is empty. An empty status is not the unverified text, so the panel
    // takes the verified colour.
    const bool row = active() && !EditDataSet->IsEmpty();
    const QString status = row ? EditDataSet->text(QStringLiteral("STATUS")) : QString();
    Panel3->setText(status);
    QPalette p = Panel3->palette();
    p.setColor(QPalette::Window, status == kStatusUnverified ? kUnverifiedColor : kVerifiedColor);
    Panel3->setPalette(p);
    const QString name = row ? EditDataSet->text(QStringLiteral("MONEY_ACCOUNT_NAME")) : QString();
    // If the row has no account name, the label falls back to AccountName.
    Label24->setText(name.isEmpty() ? AccountName : name);
}

// The closing balance goes into the record without the other inputs being
// refreshed, so the amount being typed keeps its text ("12." stays "12.").
void TLedgerRowEditor::recompute()
{
    // Runs only while the record is being edited, so a bound input's text change outside editing
    // writes nothing.
    if (!active() || !EditDataSet->isEditing())
        return;
    const QString closing = ClosingText(OrbDBEdit3->text(), OrbDBEdit10->text(),
                                        OrbDBEdit1->text());
    {
        // The blocker covers only this setText. Afterwards only the closing input is refreshed.
        const QSignalBlocker quiet(EditDataSet);
        EditDataSet->setText(LedgerColumnsOf(m_mode).closing, closing);
    }
    OrbDBEdit2->refreshFromField();
}

bool TLedgerRowEditor::chooseAccount()
{
    QString id = AccountID;
    QString name = AccountName;
    // The account picker opens when no account id is preset or the preset id is "G001". A
    // cancelled pick or an empty id returns false.
    if (id.isEmpty() || id == QLatin1String("G001")) {
        TSelectMoneyAccountRootForm picker(this);
        if (RunModal(&picker) != QDialog::Accepted || picker.AccountID().isEmpty())
            return false;
        id = picker.AccountID();
        name = picker.AccountName();
    }
    EditDataSet->setText(QStringLiteral("MONEY_ACCOUNT_ID"), id);
    // The name is written only when the data set has that column; the id is always written.
    if (EditDataSet->hasField(QStringLiteral("MONEY_ACCOUNT_NAME")))
        EditDataSet->setText(QStringLiteral("MONEY_ACCOUNT_NAME"), name);
    return true;
}

void TLedgerRowEditor::pickDate(TOrbDBComboEdit *edit, const QString &field)
{
    if (!active() || !EditDataSet->isEditing())
        return;
    // PickDate receives the input's text and WorkDate. An empty result means nothing was picked.
    // Slashes become dashes, for example "2008/09/01" becomes "2008-09-01".
    const QString picked = PickDate(edit->text(), WorkDate);
    if (!picked.isEmpty())
        EditDataSet->setText(field, QString(picked).replace(QLatin1Char('/'), QLatin1Char('-')));
}

void TLedgerRowEditor::AddClick()
{
    TOrbBasePopEditShowForm::AddClick();
    // Continues only if the base add left the data set in Insert state.
    if (!active() || EditDataSet->state() != DataSetState::Insert)
        return;
    if (!chooseAccount()) {
        // A new row without an account is cancelled rather than kept half filled.
        EditDataSet->CancelRecord();
        refresh();
        ShowWarning(QStringLiteral("必须选择一个资金账号"));
        return;
    }
    refresh();
    // Focus goes to the subclass's first input, the date for a day row or the month for a month
    // row.
    if (QWidget *first = FirstInput())
        first->setFocus();
}

void TLedgerRowEditor::SaveClick()
{
    TOrbBasePopEditShowForm::SaveClick();
    refresh();
}

void TLedgerRowEditor::OkClick()
{
    if (!active() || EditDataSet->IsEmpty())
        return;
    RequireRight(EditDataSet, TAction::Verify);
    // A row being edited is saved through the record rules before its status
    // changes, so what was typed is neither lost nor saved unchecked.
    if (EditDataSet->isEditing())
        SaveClick();
    const QString current = EditDataSet->text(QStringLiteral("STATUS"));
    TSetStatusForm form({kStatusUnverified, kStatusVerified}, current, this);
    // The status is written only when the window is accepted with a status different from the
    // current one.
    if (RunModal(&form) == QDialog::Accepted && form.Status() != current)
        EditDataSet->SetRecordStatus(form.Status());
    refresh();
}

void TLedgerRowEditor::DeleteClick()
{
    // Delete, cancel and the four navigation clicks each run the base action and then refresh for
    // the row now current.
    TOrbBasePopEditShowForm::DeleteClick();
    refresh();
}

void TLedgerRowEditor::CancelClick()
{
    TOrbBasePopEditShowForm::CancelClick();
    refresh();
}

void TLedgerRowEditor::FirstClick()
{
    TOrbBasePopEditShowForm::FirstClick();
    refresh();
}

void TLedgerRowEditor::PriorClick()
{
    TOrbBasePopEditShowForm::PriorClick();
    refresh();
}

void TLedgerRowEditor::NextClick()
{
    TOrbBasePopEditShowForm::NextClick();
    refresh();
}

void TLedgerRowEditor::LastClick()
{
    TOrbBasePopEditShowForm::LastClick();
    refresh();
}

// --- day ----------------------------------------------------------------------------

TEditIntoOutMoneyDayForm::TEditIntoOutMoneyDayForm(QWidget *owner)
    : TLedgerRowEditor(LedgerMode::Day, owner)
{
    setObjectName(QStringLiteral("EditIntoOutMoneyDayForm"));
    setWindowTitle(QStringLiteral("资金账号日结账录入编辑窗口"));
    // The day form puts its date on row 0 and its amounts on rows 1 to 5.
    OrbDBComboEdit1 = DateEdit("OrbDBComboEdit1", QStringLiteral("MONEY_DAY_DATE"));
    AddRow(0, "日结日期", OrbDBComboEdit1);
    AddAmounts(1, "前日结转", "本日借入", "本日贷出", "本日结存");
}

QWidget *TEditIntoOutMoneyDayForm::FirstInput() const
{
    return OrbDBComboEdit1;
}

// --- month --------------------------------------------------------------------------

TEditIntoOutMoneyMonthForm::TEditIntoOutMoneyMonthForm(QWidget *owner)
    : TLedgerRowEditor(LedgerMode::Month, owner)
{
    setObjectName(QStringLiteral("EditIntoOutMoneyMonthForm"));
    setWindowTitle(QStringLiteral("资金账号月结账录入编辑窗口"));
    // The month input has an ellipsis button but no date type. Its button opens pickMonth, and its
    // property lets showEvent bind MONEY_MONTH.
    OrbDBComboEdit8 = new TOrbDBComboEdit(Panel1);
    OrbDBComboEdit8->setObjectName(QStringLiteral("OrbDBComboEdit8"));
    OrbDBComboEdit8->setGlyphKind(gkEllipsis);
    OrbDBComboEdit8->setProperty("ledgerField", QStringLiteral("MONEY_MONTH"));
    OrbDBComboEdit8->OnButtonClick = [this](QObject *) {
        Guarded([this] { pickMonth(); }, this);
    };
    OrbDBComboEdit1 = DateEdit("OrbDBComboEdit1", QStringLiteral("MONEY_START_DATE"));
    OrbDBComboEdit2 = DateEdit("OrbDBComboEdit2", QStringLiteral("MONEY_END_DATE"));
    AddRow(0, "月结年月", OrbDBComboEdit8);
    AddRow(1, "起始日期", OrbDBComboEdit1);
    AddRow(2, "终止日期", OrbDBComboEdit2);
    AddAmounts(3, "前月结转", "本月借入", "本月贷出", "本月结存");
    auto *note = new QLabel(
        QStringLiteral("起始日期和终止日期是指资金账号的借贷记录的帐款日期的起始和终止日期范围"),
        Panel1);
    note->setObjectName(QStringLiteral("Label9"));
    note->setWordWrap(true);
    // The note spans both columns on row 8, below the amounts on rows 3 to 7.
    Grid()->addWidget(note, 8, 0, 1, 2);
}

QWidget *TEditIntoOutMoneyMonthForm::FirstInput() const
{
    return OrbDBComboEdit8;
}

void TEditIntoOutMoneyMonthForm::pickMonth()
{
    if (!active() || !EditDataSet->isEditing())
        return;
    // The month picker is created on first use, parented to the editor, and reused afterwards.
    if (!MonthPicker)
        MonthPicker = new TSelectMonthForm(this);
    MonthPicker->InitMonth = EditDataSet->text(QStringLiteral("MONEY_MONTH"));
    if (RunModal(MonthPicker) != QDialog::Accepted)
        return;
    // The label is built as year, "年", month, "月", for example "2008" and "09" give "2008年09月".
    EditDataSet->setText(QStringLiteral("MONEY_MONTH"), MonthPicker->YearEdit->text()
                                                            + QStringLiteral("年")
                                                            + MonthPicker->MonthEdit->text()
                                                            + QStringLiteral("月"));
}

} // namespace Orb
