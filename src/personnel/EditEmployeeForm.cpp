/*
 * Edits one employee record in a modal window whose inputs are placed from the stored field
 * layout. The constructor creates every possible input hidden and keys it by object name. The
 * first show binds one input per layout row to DS at its slot, then, on the next event-loop turn,
 * starts adding or editing according to StartMode. Combo buttons open a date picker or a lookup
 * list through pick. Navigation, save and cancel each end with refreshTitle, so the department
 * label and the caption follow the current record.
 */
#include "personnel/EditEmployeeForm.h"
#include "forms/RecordCaption.h"

#include "cashier/SlotEdits.h"
#include "components/OrbComboEdits.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "ui/DateForm.h"
#include "data/RunTime.h"
#include "forms/SelectEditForm.h"
#include "forms/TextFieldLookups.h"
#include "personnel/DeptTree.h"
#include "personnel/EmployeeFields.h"
#include "personnel/EmployeeLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

namespace Orb {

namespace {
// Its own caption: the list window is 员工资料录入编辑窗口.
const QString kEditorCaption = QStringLiteral("员工资料编辑窗口");
} // namespace

namespace {

const QString kTextField = QStringLiteral("EMPLOYEE_TEXT_FIELD");

// The input of a general column for its find type; empty when it has none.
QString ControlName(const QString &findType, const QString &field)
{
    // Example: find type "DT" on EMPLOYEE_TEXT_FIELD3 gives OrbDBComboEdit_EMPLOYEE_TEXT_FIELD3,
    // and "T" gives OrbDBEdit_EMPLOYEE_TEXT_FIELD3. "D" on a text field gives nothing, so that row
    // gets no input.
    const bool text = field.startsWith(kTextField);
    if (findType == QLatin1String("D") && field.startsWith(QLatin1String("EMPLOYEE_DATE_FIELD")))
        return QStringLiteral("OrbDBComboEdit_") + field;
    if (findType == QLatin1String("DT") && text)
        return QStringLiteral("OrbDBComboEdit_") + field;
    if (findType == QLatin1String("T")
        && (text || field.startsWith(QLatin1String("EMPLOYEE_NUMBER_FIELD"))))
        return QStringLiteral("OrbDBEdit_") + field;
    return {};
}

} // namespace

TEditEmployeeForm::TEditEmployeeForm(QWidget *owner) : TOrbBasePopEditShowForm(owner)
{
    setObjectName(QStringLiteral("EditEmployeeForm"));
    setWindowTitle(kEditorCaption);
    Label24 = new QLabel(Panel1);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->setAlignment(Qt::AlignCenter);
    FieldPanel = new QWidget(Panel1);
    FieldPanel->setObjectName(QStringLiteral("FieldPanel"));
    FieldPanel->setFixedSize(810, 156);
    auto *rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->addWidget(Label24);
    rows->addWidget(FieldPanel);
    makeControls();
}

void TEditEmployeeForm::makeControls()
{
    // Label n belongs to slot n, and label 21 sits in slot 1's column at the remark line's height.
    // All labels stay hidden under the undefined caption until place gives them a field.
    for (int n = 1; n <= 21; ++n) {
        auto *l = new QLabel(kUndefinedField, FieldPanel);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int slot = n == 21 ? 1 : n;
        l->setGeometry(SlotLeft(slot) - 62, n == 21 ? 110 : SlotTop(slot), 60, 19);
        l->hide();
        Labels << l;
    }
    makeEdit(QStringLiteral("OrbDBEdit41"), SlotEditKind::Plain)->setMaxLength(13);
    makeEdit(QStringLiteral("OrbDBEdit5"), SlotEditKind::Plain)->setMaxLength(20);
    makeEdit(QStringLiteral("OrbDBEdit_EMPLOYEE_TEXT_NOTE"), SlotEditKind::Plain)
        ->setMaxLength(160);
    // Each text field gets both a combo and a plain edit because the layout's find type decides
    // which one is bound; the other stays hidden and unbound.
    for (int i = 1; i <= 12; ++i) {
        makeEdit(QStringLiteral("OrbDBComboEdit_EMPLOYEE_TEXT_FIELD%1").arg(i), SlotEditKind::Pick);
        makeEdit(QStringLiteral("OrbDBEdit_EMPLOYEE_TEXT_FIELD%1").arg(i), SlotEditKind::Plain)
            ->setMaxLength(i <= 10 ? 50 : 160);
    }
    for (int i = 1; i <= 4; ++i)
        makeEdit(QStringLiteral("OrbDBComboEdit_EMPLOYEE_DATE_FIELD%1").arg(i), SlotEditKind::Date);
    for (int i = 1; i <= 6; ++i)
        makeEdit(QStringLiteral("OrbDBEdit_EMPLOYEE_NUMBER_FIELD%1").arg(i), SlotEditKind::Number);
    // The ordering number, read-only, beside the name.
    auto *order = new TOrbDBEdit(FieldPanel);
    // The order edit is bound here once and is kept out of m_controls, so layOut never places or
    // rebinds it.
    order->setObjectName(QStringLiteral("OrbDBEdit1"));
    order->setReadOnly(true);
    order->setMaxLength(8);
    order->setFocusPolicy(Qt::NoFocus);
    order->setDataSource(DS, QStringLiteral("EMPLOYEE_ORDER_ID"));
    order->setGeometry(SlotLeft(1), 132, 135, 19);
    auto *orderLabel = new QLabel(QStringLiteral("排列序号"), FieldPanel);
    orderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    orderLabel->setGeometry(SlotLeft(1) - 62, 132, 60, 19);
}

QLineEdit *TEditEmployeeForm::makeEdit(const QString &name, SlotEditKind kind)
{
    TOrbEdit *edit = MakeSlotEdit(FieldPanel, name, kind);
    // Registering by object name is what lets Control, and through it layOut, find the input
    // later.
    m_controls.insert(name, edit);
    return edit;
}

void TEditEmployeeForm::showEvent(QShowEvent *event)
{
    TOrbBasePopEditShowForm::showEvent(event);
    // The layout is built only on the first show; later shows keep the bindings and tab order as
    // they are.
    if (m_laidOut)
        return;
    m_laidOut = true;
    Guarded([this] { layOut(); refreshTitle(); }, this);
    // The start action is queued on a zero timer, so it runs after this show event has returned.
    QTimer::singleShot(0, this, [this] {
        Guarded([this] {
            if (StartMode == Add)
                AddClick();
            else if (StartMode == Edit)
                EditClick();
        }, this);
    });
}

void TEditEmployeeForm::layOut()
{
    // Rows arrive sorted by order, and place refuses a slot that is taken, so the earlier of two
    // rows with the same slot wins. Any other row outside 3 to 20, such as COMPANY_DEPT_NAME at
    // order 2, gets no input.
    for (const FieldLayoutRow &r : ReadEmployeeFields()) {
        if (r.name == QLatin1String("EMPLOYEE_ID"))
            place(Control(QStringLiteral("OrbDBEdit41")), r.name, 1, r.caption);
        else if (r.name == QLatin1String("EMPLOYEE_NAME"))
            place(Control(QStringLiteral("OrbDBEdit5")), r.name, 2, r.caption);
        else if (r.name == QLatin1String("EMPLOYEE_TEXT_NOTE"))
            place(Control(QStringLiteral("OrbDBEdit_EMPLOYEE_TEXT_NOTE")), r.name, 21, r.caption);
        else if (r.order >= 3 && r.order <= 20)
            place(Control(ControlName(r.findType, r.name)), r.name, r.order, r.caption);
    }
    // Tab order follows the placed, the remark last.
    QList<QWidget *> chain;
    for (const char *f : {"EMPLOYEE_ID", "EMPLOYEE_NAME"})
        if (QLineEdit *c = m_bound.value(QLatin1String(f)))
            chain << c;
    QList<QPair<int, QLineEdit *>> placed;
    // m_bound is a hash with no order, so the slot stored on each control is what sorts this part
    // of the chain.
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        if (it.value()->property("slot").toInt() >= 3)
            placed.append({it.value()->property("slot").toInt(), it.value()});
    std::sort(placed.begin(), placed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &s : placed)
        chain << s.second;
    if (QLineEdit *note = m_bound.value(QStringLiteral("EMPLOYEE_TEXT_NOTE")))
        chain << note;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TEditEmployeeForm::place(QLineEdit *control, const QString &field, int slot,
                              const QString &caption)
{
    // A null control (the find type has no input), a field already bound or a slot already taken
    // leaves the row unplaced.
    if (!control || m_bound.contains(field))
        return;
    for (QLineEdit *other : std::as_const(m_bound))
        if (other->property("slot").toInt() == slot)
            return;   // one field a slot
    BindSlotEdit(control, DS, field);
    m_bound.insert(field, control);
    m_captions.insert(field, caption);
    control->setProperty("slot", slot);
    control->setFocusPolicy(Qt::StrongFocus);
    if (slot == 21) {
        control->setGeometry(63, 110, 738, 19);
    } else {
        // Slots run four to a row. Example: slot 7 is column 2 and shifts one pixel right, and
        // slot 8 is column 3 and shifts two.
        const int column = (slot - 1) % 4;
        control->setGeometry(SlotLeft(slot) + (column == 2 ? 1 : column == 3 ? 2 : 0),
                             SlotTop(slot), 135, 19);
    }
    control->show();
    control->raise();
    // Slot must lie in 1 to 21 to index Labels; layOut passes only such slots.
    Labels[slot - 1]->setText(caption);
    Labels[slot - 1]->show();
    // Only combo inputs have a button, and its click runs pick for this field.
    if (auto *combo = qobject_cast<TOrbDBComboEdit *>(control)) {
        combo->OnButtonClick = [this, field](QObject *) {
            Guarded([this, field] { pick(field); }, this);
        };
    }
}

void TEditEmployeeForm::refreshTitle()
{
    QString code;
    QString who;
    // Without an active, non-empty dataset, code and who stay empty and the label falls back to
    // DeptName.
    if (active() && !EditDataSet->IsEmpty()) {
        code = EditDataSet->text(QStringLiteral("COMPANY_ID"));
        who = EditDataSet->state() == DataSetState::Insert
                  ? QStringLiteral("新增")
                  : EditDataSet->text(QStringLiteral("EMPLOYEE_NAME"));
    }
    // DeptFullName returns empty for an unknown code, and that case also falls back to DeptName.
    const QString name = code.isEmpty() ? QString() : DeptFullName(code);
    Label24->setText(name.isEmpty() ? DeptName : name);
    setWindowTitle(RecordCaption(kEditorCaption, who));
}

bool TEditEmployeeForm::pick(const QString &field)
{
    if (!active() || !EditDataSet->isEditing())
        return false;
    QLineEdit *control = m_bound.value(field);
    // A date field opens the picker seeded with its current text and WorkDate; an empty result
    // means it was cancelled.
    if (field.startsWith(QLatin1String("EMPLOYEE_DATE_FIELD"))) {
        const QString picked = PickDate(control ? control->text() : QString(), WorkDate);
        if (picked.isEmpty())
            return false;
        // Slashes in the picked date are stored as dashes.
        EditDataSet->setText(field, QString(picked).replace(QLatin1Char('/'), QLatin1Char('-')));
        return true;
    }
    // The number after the prefix selects the lookup, e.g. EMPLOYEE_TEXT_FIELD7 gives 7. A text
    // field without a lookup table opens nothing.
    const TextFieldTable table =
        TextFieldLookupTable(TextFieldOwner::Employee, field.mid(kTextField.size()).toInt());
    if (table.table.isEmpty())
        return false;
    QString value = control ? control->text() : QString();
    // If the selection is not accepted, the record is left untouched and pick returns false.
    if (!SelectEditValue(table.column, m_captions.value(field), table.table, value, this))
        return false;
    EditDataSet->setText(field, value);
    return true;
}

void TEditEmployeeForm::AddClick()
{
    if (!active())
        return;
    // Insert defaults and checks are installed before the base AddClick starts the insert.
    EditDataSet->SetInsertData(EmployeeInsertData(AutoNumber));
    EditDataSet->SetCheckData(EmployeeChecks(Control(QStringLiteral("OrbDBEdit41"))));
    TOrbBasePopEditShowForm::AddClick();
    // If the base did not reach the insert state, the department fields and focus are left alone.
    if (EditDataSet->state() != DataSetState::Insert)
        return;
    // The new employee joins the department handed over by the list.
    EditDataSet->setText(QStringLiteral("COMPANY_ID"), DeptID);
    EditDataSet->setText(QStringLiteral("COMPANY_DEPT_NAME"), DeptName);
    refreshTitle();
    Label24->setText(DeptName);
    Control(QStringLiteral("OrbDBEdit41"))->setFocus();
}

void TEditEmployeeForm::EditClick()
{
    TOrbBasePopEditShowForm::EditClick();
    if (active() && EditDataSet->isEditing())
        Control(QStringLiteral("OrbDBEdit41"))->setFocus();
}

void TEditEmployeeForm::refuseBlank(const char *field, const QString &caption)
{
    QLineEdit *edit = m_bound.value(QLatin1String(field));
    // A value of only whitespace counts as blank. The test reads the dataset, not the input.
    if (!EditDataSet->text(QLatin1String(field)).trimmed().isEmpty())
        return;
    ShowWarning(QStringLiteral("必须输入") + caption);
    if (edit)
        edit->setFocus();
    Abort();
}

void TEditEmployeeForm::SaveClick()
{
    if (!active() || !EditDataSet->isEditing())
        return;
    // Focus moves off the inputs, and DS->UpdateRecord runs before the blank checks, which read
    // EditDataSet.
    Panel2->setFocus();
    DS->UpdateRecord();
    // The number is checked before the name, so its warning comes first.
    refuseBlank("EMPLOYEE_ID", EmployeeIDCaption);
    refuseBlank("EMPLOYEE_NAME", EmployeeNameCaption);
    TOrbBasePopEditShowForm::SaveClick();
    refreshTitle();
}

void TEditEmployeeForm::CancelClick()
{
    TOrbBasePopEditShowForm::CancelClick();
    refreshTitle();
}

// Each move ends with refreshTitle, so the department label and caption follow the record just
// reached.
void TEditEmployeeForm::FirstClick()
{
    TOrbBasePopEditShowForm::FirstClick();
    refreshTitle();
}

void TEditEmployeeForm::PriorClick()
{
    TOrbBasePopEditShowForm::PriorClick();
    refreshTitle();
}

void TEditEmployeeForm::NextClick()
{
    TOrbBasePopEditShowForm::NextClick();
    refreshTitle();
}

void TEditEmployeeForm::LastClick()
{
    TOrbBasePopEditShowForm::LastClick();
    refreshTitle();
}

} // namespace Orb
