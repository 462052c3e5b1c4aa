/*
 * Pop-up editor of one money journal entry. It has twenty field slots in rows of four, plus a note
 * line. On the first show, layOut reads the configured money fields, binds each to the control
 * that matches its find type, and places it in its slot. installRules then hands the journal
 * checks, insert data and edit data to EditDataSet, and start() begins an add or edit. Saves pass
 * the entry input checks, the date rule, the closed-day rule and the numbering scope before the
 * base save. Verify saves first. Every click that changes the record refreshes the status strip
 * and the type label.
 */
#include "cashier/EditIntoOutMoneyForm.h"
#include "forms/RecordCaption.h"

#include "cashier/ClosedDays.h"
#include "cashier/SlotEdits.h"
#include "cashier/JournalSteps.h"
#include "cashier/MoneyTypes.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "cashier/SelectMoneyTypeForm.h"
#include "cashier/StatusColors.h"
#include "components/OrbComboEdits.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "ui/DateForm.h"
#include "forms/SelectEditForm.h"
#include "forms/TextFieldLookups.h"
#include "rights/ActionRights.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace Orb {

namespace {
const QString kEditorCaption = QStringLiteral("资金借贷记录录入编辑窗口");
} // namespace

namespace {

const QString kUndefined = QStringLiteral("未定义");

// The object name of the input of a column for a find type, empty when the
// combination has none.
QString ControlName(const QString &findType, const QString &field)
{
    // The same column can have several controls; the find type picks one. With findType D,
    // MONEY_DATE_FIELD1 maps to OrbDBComboEditMONEY_DATE_FIELD1, with no underscore, as
    // makeControls names it. With DT, MONEY_TEXT_FIELD3 maps to OrbDBComboEdit_MONEY_TEXT_FIELD3.
    // With T, the same field maps to OrbDBEdit_MONEY_TEXT_FIELD3.
    static const QStringList dates{"MONEY_DATE", "MONEY_DATE_FIELD1", "MONEY_DATE_FIELD2"};
    static const QStringList picks{"MONEY_ACCOUNT_NAME", "MONEY_DEPT_NAME", "MONEY_EMPLOYEE_NAME"};
    static const QStringList numbers{"MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER",
                                     "MONEY_NUMBER_FIELD1", "MONEY_NUMBER_FIELD2",
                                     "MONEY_NUMBER_FIELD3"};
    const bool text = field.startsWith(QLatin1String("MONEY_TEXT_FIELD"));
    if (findType == QLatin1String("D") && dates.contains(field))
        return field == QLatin1String("MONEY_DATE") ? QStringLiteral("OrbDBComboEdit_MONEY_DATE")
                                                    : QStringLiteral("OrbDBComboEdit") + field;
    if (findType == QLatin1String("DT") && (picks.contains(field) || text))
        return QStringLiteral("OrbDBComboEdit_") + field;
    if (findType == QLatin1String("T")
        && (text || numbers.contains(field) || field == QLatin1String("MONEY_ID")
            || field == QLatin1String("MONEY_TEXT_NOTE")))
        return QStringLiteral("OrbDBEdit_") + field;
    return {};
}

} // namespace

TEditIntoOutMoneyForm::TEditIntoOutMoneyForm(QWidget *owner) : TOrbBasePopEditShowForm(owner)
{
    setObjectName(QStringLiteral("EditIntoOutMoneyForm"));
    setWindowTitle(kEditorCaption);
    button_Ok->setText(QStringLiteral("审核[F3]"));

    auto *top = new QHBoxLayout;
    Label24 = new QLabel(Panel1);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->setAlignment(Qt::AlignCenter);
    Label24->setFixedWidth(640);
    Button_Type = new QPushButton(QStringLiteral("资金借贷科目选择"), Panel1);
    Button_Type->setObjectName(QStringLiteral("Button_Type"));
    Button_Type->setAutoDefault(false);
    // The type button stays disabled until the record is being added or edited; each state change
    // of DS sets it again.
    Button_Type->setEnabled(false);
    top->addWidget(Label24, 1);
    top->addWidget(Button_Type);

    FieldPanel = new QWidget(Panel1);
    FieldPanel->setObjectName(QStringLiteral("FieldPanel"));
    FieldPanel->setFixedSize(810, 134);
    Panel3 = new QLabel(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->addLayout(top);
    rows->addWidget(FieldPanel);
    rows->addWidget(Panel3);
    makeControls();

    connect(Button_Type, &QPushButton::clicked, this,
            [this] { Guarded([this] { chooseType(); }, this); });
    DS->OnStateChange = [this](TOrbDataSource *) {
        Button_Type->setEnabled(writable());
        refreshStrip();
    };
}

void TEditIntoOutMoneyForm::makeControls()
{
    // There are 21 labels: 1 to 20 belong to the slots, and label 21 belongs to the note, which is
    // drawn in slot 1's column on the lower line. Unplaced labels keep the 未定义 text that layOut
    // uses to hide them.
    for (int n = 1; n <= 21; ++n) {
        auto *l = new QLabel(n == 1 ? QStringLiteral("记录编号")
                                    : n == 21 ? QStringLiteral("备注") : kUndefined,
                             FieldPanel);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int slot = n == 21 ? 1 : n;
        l->setGeometry(SlotLeft(slot) - 62, n == 21 ? 110 : SlotTop(slot), 60, 19);
        Labels << l;
    }
    makeEdit(QStringLiteral("OrbDBEdit_MONEY_ID"), SlotEditKind::Plain);
    makeEdit(QStringLiteral("OrbDBComboEdit_MONEY_DATE"), SlotEditKind::Date);
    makeEdit(QStringLiteral("OrbDBComboEditMONEY_DATE_FIELD1"), SlotEditKind::Date);
    makeEdit(QStringLiteral("OrbDBComboEditMONEY_DATE_FIELD2"), SlotEditKind::Date);
    for (const char *f : {"MONEY_ACCOUNT_NAME", "MONEY_DEPT_NAME", "MONEY_EMPLOYEE_NAME"})
        makeEdit(QStringLiteral("OrbDBComboEdit_") + QLatin1String(f), SlotEditKind::Pick);
    // Each text field gets both a picking combo and a plain edit; ControlName binds only the one
    // that matches its find type.
    for (int i = 1; i <= 7; ++i) {
        makeEdit(QStringLiteral("OrbDBComboEdit_MONEY_TEXT_FIELD%1").arg(i), SlotEditKind::Pick);
        makeEdit(QStringLiteral("OrbDBEdit_MONEY_TEXT_FIELD%1").arg(i), SlotEditKind::Plain);
    }
    for (const char *f : {"MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER", "MONEY_NUMBER_FIELD1",
                          "MONEY_NUMBER_FIELD2", "MONEY_NUMBER_FIELD3"})
        makeEdit(QStringLiteral("OrbDBEdit_") + QLatin1String(f), SlotEditKind::Number);
    makeEdit(QStringLiteral("OrbDBEdit_MONEY_TEXT_NOTE"), SlotEditKind::Plain);
}

QLineEdit *TEditIntoOutMoneyForm::makeEdit(const QString &name, SlotEditKind kind)
{
    TOrbEdit *edit = MakeSlotEdit(FieldPanel, name, kind);
    m_controls.insert(name, edit);
    return edit;
}

QLineEdit *TEditIntoOutMoneyForm::BoundControl(const QString &field) const
{
    return m_bound.value(field);
}

void TEditIntoOutMoneyForm::showEvent(QShowEvent *event)
{
    TOrbBasePopEditShowForm::showEvent(event);
    // The verify button follows the verify right each time the editor is shown, while layout and
    // rules are set up only on the first show.
    button_Ok->setEnabled(Rights.verify);
    if (m_laidOut)
        return;
    m_laidOut = true;
    Guarded(
        [this] {
            layOut();
            installRules();
            refreshTypeLabel();
            refreshStrip();
        },
        this);
    // The add or edit starts once the editor is on the screen: the money type
    // picker it may show opens over the editor.
    QTimer::singleShot(0, this, [this] { Guarded([this] { start(); }, this); });
}

void TEditIntoOutMoneyForm::start()
{
    if (StartMode == Add)
        AddClick();
    else if (StartMode == Edit)
        EditClick();
    refreshTypeLabel();
    refreshStrip();
    // Focus goes to the record number only when an add or edit actually began.
    if (EditDataSet && EditDataSet->isEditing())
        Control(QStringLiteral("OrbDBEdit_MONEY_ID"))->setFocus();
}

void TEditIntoOutMoneyForm::layOut()
{
    for (const MoneyFieldRow &r : ReadMoneyFields()) {
        if (r.name == QLatin1String("MONEY_TEXT_NOTE")) {
            place(Control(QStringLiteral("OrbDBEdit_MONEY_TEXT_NOTE")), r.name, 21, r.caption);
            continue;
        }
        // The record number always takes slot 1, whatever its order. Other fields use their order,
        // and an order outside 1 to 20 leaves the field unplaced.
        const int slot = r.name == QLatin1String("MONEY_ID") ? 1 : r.order;
        if (slot < 1 || slot > 20)
            continue;
        if (QLineEdit *c = Control(ControlName(r.findType, r.name)))
            place(c, r.name, slot, r.caption);
    }
    // A label still reading 未定义 marks a slot with no field and is hidden.
    for (QLabel *l : Labels)
        l->setVisible(l->text() != kUndefined);
    widen();
}

void TEditIntoOutMoneyForm::place(QLineEdit *control, const QString &field, int slot,
                                  const QString &caption)
{
    // The first binding wins: a field already bound, or a slot already taken, is left as it is,
    // and a null control is skipped.
    if (!control || m_bound.contains(field) || (slot <= 20 && m_slots.contains(slot)))
        return;
    BindSlotEdit(control, DS, field);
    m_bound.insert(field, control);
    Captions.insert(field, caption);
    control->setFocusPolicy(Qt::StrongFocus);
    if (slot == 21) {
        control->setGeometry(63, 110, 738, 19);
    } else {
        control->setGeometry(SlotLeft(slot), SlotTop(slot), 135, 19);
        m_slots.insert(slot, control);
    }
    control->show();
    control->raise();
    // Labels[slot - 1] is label 21 for the note, since the note uses slot 21.
    Labels[slot - 1]->setText(caption);
    if (auto *combo = qobject_cast<TOrbDBComboEdit *>(control)) {
        combo->OnButtonClick = [this, field](QObject *) {
            Guarded([this, field] { pick(field); }, this);
        };
        // Choosing from an empty combo opens the picker, and the result tells whether a value was
        // picked.
        combo->OnSelect = [this, field, combo](QObject *) {
            return combo->text().isEmpty() && pick(field);
        };
        // The account can only be picked, not typed, because pick writes MONEY_ACCOUNT_ID together
        // with the name.
        if (field == QLatin1String("MONEY_ACCOUNT_NAME"))
            combo->DirectInput = false;
    }
    // Tab order follows the slots.
    QList<QWidget *> chain;
    // The tab chain is rebuilt after every placement, in slot order, with the note last.
    for (int n = 1; n <= 20; ++n)
        if (QLineEdit *c = m_slots.value(n))
            chain << c;
    if (QLineEdit *note = m_bound.value(QStringLiteral("MONEY_TEXT_NOTE")))
        chain << note;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// A control takes the width of the empty slots that follow it in its row.
void TEditIntoOutMoneyForm::widen()
{
    for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
        const int slot = it.key();
        if (slot == 1)
            continue;
        int free = 0;
        // The loop counts the slots that follow in the same row of four and have no field,
        // stopping at the first labelled slot. A control in slot 6 with slots 7 and 8 empty widens
        // to 135 + 2×201 = 537. Slot 8 is last in its row, because next=9 gives (9−1)%4 = 0, so it
        // keeps 135.
        for (int next = slot + 1; (next - 1) % 4 != 0 && next <= 20; ++next) {
            if (Labels[next - 1]->text() != kUndefined)
                break;
            ++free;
        }
        it.value()->resize(135 + 201 * free, it.value()->height());
    }
}

void TEditIntoOutMoneyForm::installRules()
{
    if (!EditDataSet)
        return;
    // The number check is tied to the record number edit, and numbering uses the window's scope
    // and automatic setting.
    EditDataSet->SetCheckData(JournalChecks(Numbering.scope,
                                            Control(QStringLiteral("OrbDBEdit_MONEY_ID"))));
    EditDataSet->SetInsertData(JournalInsertData(Numbering.automatic));
    EditDataSet->SetEditData(JournalEditData());
}

bool TEditIntoOutMoneyForm::applyScope(const QString &typeId)
{
    return ApplyNumberingScope(EditDataSet, Numbering.scope, typeId);
}

bool TEditIntoOutMoneyForm::writable() const
{
    return EditDataSet && EditDataSet->isEditing();
}

void TEditIntoOutMoneyForm::refreshStrip()
{
    // With no record or no active data set, the strip and the window title show nothing.
    const bool shown = active() && !EditDataSet->IsEmpty();
    const QString status = shown ? EditDataSet->text(QStringLiteral("STATUS")) : QString();
    // The caption names the entry: its record number, or 新增 while adding.
    const QString entry = !shown ? QString()
                          : EditDataSet->state() == DataSetState::Insert
                              ? QStringLiteral("新增")
                              : EditDataSet->text(QStringLiteral("MONEY_ID"));
    setWindowTitle(RecordCaption(kEditorCaption, entry));
    Panel3->setText(status);
    QPalette p = Panel3->palette();
    // Only the unverified status gets the unverified colour; any other text, including empty, gets
    // the verified colour.
    p.setColor(QPalette::Window, status == kStatusUnverified ? kUnverifiedColor : kVerifiedColor);
    Panel3->setPalette(p);
}

void TEditIntoOutMoneyForm::refreshTypeLabel()
{
    QString code = MoneyTypeID;
    // The type chosen in the list window comes first; if there is none, or it is the root, the
    // current record's type is used.
    if (code.isEmpty() || code == kTreeRoot)
        code = active() && !EditDataSet->IsEmpty() ? EditDataSet->text(QStringLiteral("MONEY_TYPE_ID"))
                                                   : QString();
    Label24->setText(code.isEmpty() ? QString() : MoneyTypeFullName(code));
}

void TEditIntoOutMoneyForm::chooseType()
{
    if (!writable())
        return;
    if (!TypePicker)
        TypePicker = new TSelectMoneyTypeForm(this);
    if (RunModal(TypePicker) != QDialog::Accepted)
        return;
    const QString code = TypePicker->MoneyTypeID();
    EditDataSet->setText(QStringLiteral("MONEY_TYPE_ID"), code);
    EditDataSet->setText(QStringLiteral("MONEY_TYPE_NAME"), TypePicker->MoneyTypeName());
    Label24->setText(MoneyTypeFullName(code));
    // When the new type's numbering scope cannot be applied, the type stays in the record but no
    // number is made.
    if (!applyScope(code))
        return;
    // With automatic numbering, the first insert value is made again under the new scope.
    if (Numbering.automatic)
        EditDataSet->MakeInsertValue(0, false);
}

bool TEditIntoOutMoneyForm::pick(const QString &field)
{
    if (!writable())
        return false;
    QLineEdit *control = m_bound.value(field);
    if (field.startsWith(QLatin1String("MONEY_DATE"))) {
        const QString picked = PickDate(control ? control->text() : QString(), WorkDate);
        if (picked.isEmpty())
            return false;
        // Slashes become dashes, so SaveClick can read the stored date as an ISO date.
        EditDataSet->setText(field, QString(picked).replace(QLatin1Char('/'), QLatin1Char('-')));
        return true;
    }
    if (field == QLatin1String("MONEY_ACCOUNT_NAME")) {
        QString name, id;
        if (!PickEntryAccount(name, id, this))
            return false;
        EditDataSet->setText(QStringLiteral("MONEY_ACCOUNT_ID"), id);
        EditDataSet->setText(field, name);
        return true;
    }
    if (field == QLatin1String("MONEY_DEPT_NAME")) {
        QString name;
        if (!PickEntryDepartment(name, this))
            return false;
        EditDataSet->setText(field, name);
        return true;
    }
    if (field == QLatin1String("MONEY_EMPLOYEE_NAME")) {
        QString name, department;
        if (!PickEntryEmployee(name, department, this))
            return false;
        // The department is always replaced by the picked employee's department, but the name only
        // when one came back.
        if (!name.isEmpty())
            EditDataSet->setText(field, name);
        EditDataSet->setText(QStringLiteral("MONEY_DEPT_NAME"), department);
        return true;
    }
    // The last digit of the field picks the look-up table, so MONEY_TEXT_FIELD7 uses text field 7;
    // a field with no table opens no picker.
    const int n = field.right(1).toInt();
    const TextFieldTable table = TextFieldLookupTable(TextFieldOwner::Money, n);
    if (table.table.isEmpty())
        return false;
    QString value = control ? control->text() : QString();
    if (!SelectEditValue(table.column, Captions.value(field), table.table, value, this))
        return false;
    EditDataSet->setText(field, value);
    return true;
}

void TEditIntoOutMoneyForm::AddClick()
{
    if (!active())
        return;
    QString type = MoneyTypeID;
    QString name = MoneyTypeName;
    // With no type from the list window, a new entry copies the type of the record shown.
    if ((type.isEmpty() || type == kTreeRoot) && !EditDataSet->IsEmpty()) {
        type = EditDataSet->text(QStringLiteral("MONEY_TYPE_ID"));
        name = EditDataSet->text(QStringLiteral("MONEY_TYPE_NAME"));
    }
    // If the picker is cancelled, the type stays empty or root, and applyScope decides whether the
    // add may go on.
    if (type.isEmpty() || type == kTreeRoot) {
        if (!TypePicker)
            TypePicker = new TSelectMoneyTypeForm(this);
        if (RunModal(TypePicker) == QDialog::Accepted) {
            type = TypePicker->MoneyTypeID();
            name = TypePicker->MoneyTypeName();
            Label24->setText(MoneyTypeFullName(type));
        }
    }
    if (!applyScope(type))
        Abort();
    TOrbBasePopEditShowForm::AddClick();
    // The type is written only if the base click really entered insert state.
    if (EditDataSet->state() != DataSetState::Insert)
        return;
    EditDataSet->setText(QStringLiteral("MONEY_TYPE_ID"), type);
    EditDataSet->setText(QStringLiteral("MONEY_TYPE_NAME"), name);
    refreshStrip();
    Control(QStringLiteral("OrbDBEdit_MONEY_ID"))->setFocus();
}

void TEditIntoOutMoneyForm::EditClick()
{
    TOrbBasePopEditShowForm::EditClick();
    if (!writable())
        return;
    // A type whose scope cannot be applied cancels the edit just begun before aborting, so no open
    // edit is left behind.
    if (!applyScope(EditDataSet->text(QStringLiteral("MONEY_TYPE_ID")))) {
        EditDataSet->CancelRecord();
        Abort();
    }
    Control(QStringLiteral("OrbDBEdit_MONEY_ID"))->setFocus();
}

void TEditIntoOutMoneyForm::SaveClick()
{
    if (!writable())
        return;
    // Focus leaves the edits and UpdateRecord runs, so that typed text reaches the record before
    // it is read.
    Panel2->setFocus();
    DS->UpdateRecord();
    auto shown = [this](const char *name) { return Control(QLatin1String(name))->text(); };
    // The record number, date and account are taken as shown in their controls, and the amounts
    // from the record, along with the caption of label 1.
    const EntryInputs inputs{Labels[0]->text(), shown("OrbDBEdit_MONEY_ID"),
                             shown("OrbDBComboEdit_MONEY_DATE"),
                             shown("OrbDBComboEdit_MONEY_ACCOUNT_NAME"),
                             EditDataSet->text(QStringLiteral("MONEY_INTO_NUMBER")),
                             EditDataSet->text(QStringLiteral("MONEY_OUT_NUMBER"))};
    EntryInput focus = EntryInput::None;
    const QString refusal = EntrySaveRefusal(
        inputs, EditDataSet->text(QStringLiteral("MONEY_RECORD_ID")),
        EditDataSet->text(QStringLiteral("MONEY_TYPE_ID")), &focus);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        // The table is indexed by the int value of focus; a nullptr entry, or a hidden control,
        // leaves the focus where it is.
        const char *names[] = {nullptr, "OrbDBEdit_MONEY_ID", "OrbDBComboEdit_MONEY_DATE",
                               nullptr, "OrbDBEdit_MONEY_INTO_NUMBER"};
        const char *name = names[int(focus)];
        if (QLineEdit *edit = name ? Control(QLatin1String(name)) : nullptr;
            edit && edit->isVisible())
            edit->setFocus();
        Abort();
    }
    // The checks run in order: input, entry date rule, closed day, numbering scope. The first
    // refusal shows its warning and aborts, so later checks never run on a refused entry.
    const QString early = EntryDateRefusal(
        Database::Connection(), EditDataSet->text(QStringLiteral("MONEY_ACCOUNT_ID")),
        QDate::fromString(EditDataSet->text(QStringLiteral("MONEY_DATE")), Qt::ISODate));
    if (!early.isEmpty()) {
        ShowWarning(early);
        Control(QStringLiteral("OrbDBComboEdit_MONEY_DATE"))->setFocus();
        Abort();
    }
    // Asked again under the account's lock as the entry is written; asked
    // here so that the box holds no lock while it is read.
    const QString closed = ClosedDayRefusal(
        Database::Connection(), EditDataSet->text(QStringLiteral("MONEY_ACCOUNT_ID")),
        QDate::fromString(EditDataSet->text(QStringLiteral("MONEY_DATE")), Qt::ISODate),
        EditDataSet->state() == DataSetState::Insert ? EntryChange::Add : EntryChange::Edit,
        EditDataSet->state() == DataSetState::Insert ? QString()
                                                     : EditDataSet->text(QStringLiteral("MONEY_RECORD_ID")));
    if (!closed.isEmpty()) {
        ShowWarning(closed);
        Control(QStringLiteral("OrbDBComboEdit_MONEY_DATE"))->setFocus();
        Abort();
    }
    if (!applyScope(EditDataSet->text(QStringLiteral("MONEY_TYPE_ID"))))
        Abort();
    TOrbBasePopEditShowForm::SaveClick();
    refreshTypeLabel();
    refreshStrip();
}

void TEditIntoOutMoneyForm::OkClick()
{
    if (!active() || EditDataSet->IsEmpty())
        return;
    // The verify right is checked before anything is saved.
    RequireRight(EditDataSet, TAction::Verify);
    // What was typed is what gets verified: it is saved through the record
    // rules first; a refused save aborts here with the edit still as typed.
    if (writable())
        SaveClick();
    VerifyCurrentEntry(EditDataSet, this);
    // The strip is refreshed so it shows the status after verifying.
    refreshStrip();
}

void TEditIntoOutMoneyForm::PrintClick()
{
    // Printing needs a current record.
    if (active() && !EditDataSet->IsEmpty())
        PrintJournal(EditDataSet, PrintFields, JournalPrint::Entry, this);
}

void TEditIntoOutMoneyForm::DeleteClick()
{
    TOrbBasePopEditShowForm::DeleteClick();
    // Deleting, cancelling and moving change the current record, so each click refreshes the strip
    // and type label afterwards.
    refreshStrip();
    refreshTypeLabel();
}

void TEditIntoOutMoneyForm::CancelClick()
{
    TOrbBasePopEditShowForm::CancelClick();
    refreshStrip();
    refreshTypeLabel();
}

void TEditIntoOutMoneyForm::FirstClick()
{
    TOrbBasePopEditShowForm::FirstClick();
    refreshStrip();
    refreshTypeLabel();
}

void TEditIntoOutMoneyForm::PriorClick()
{
    TOrbBasePopEditShowForm::PriorClick();
    refreshStrip();
    refreshTypeLabel();
}

void TEditIntoOutMoneyForm::NextClick()
{
    TOrbBasePopEditShowForm::NextClick();
    refreshStrip();
    refreshTypeLabel();
}

void TEditIntoOutMoneyForm::LastClick()
{
    TOrbBasePopEditShowForm::LastClick();
    refreshStrip();
    refreshTypeLabel();
}

} // namespace Orb
