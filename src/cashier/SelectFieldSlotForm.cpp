/*
 * A dialog that edits one slot of a FieldSlotTable: the constructor builds the caption edit, the
 * item list from the table's choices, the typed or picked input list and the sort-key box, fills
 * them from the current slot, and locks controls according to the table's fixed slots and the
 * choice's input kind. okClick checks the entries, then either clears the slot's column with
 * ClearFieldSlot or writes it with WriteFieldSlot, keeps the result and accepts. Every refusal
 * warns and leaves the dialog open.
 */
#include "cashier/SelectFieldSlotForm.h"

#include "components/OneLineText.h"
#include "components/OrbEdits.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace Orb {

// The table is held by reference, so it must outlive the dialog.
TSelectFieldSlotForm::TSelectFieldSlotForm(const FieldSlotTable &table, int slot,
                                           const FieldSlot &current, QWidget *parent)
    : TEnterDialog(parent), m_table(table), m_slot(slot), m_current(current)
{
    setObjectName(QStringLiteral("SelectFieldSlotForm"));
    setWindowTitle(QStringLiteral("字段选择窗口"));
    OrbEdit1 = new TOrbEdit(this);
    OrbEdit1->setObjectName(QStringLiteral("OrbEdit1"));
    // Captions are limited to 12 characters.
    OrbEdit1->setMaxLength(12);
    OrbComboBox1 = new QComboBox(this);
    OrbComboBox1->setObjectName(QStringLiteral("OrbComboBox1"));
    OrbComboBox1->setEditable(true);
    KeepOneLine(OrbComboBox1, 40);
    for (const FieldChoice &c : table.choices)
        OrbComboBox1->addItem(c.item);
    OrbComboBox2 = new QComboBox(this);
    OrbComboBox2->setObjectName(QStringLiteral("OrbComboBox2"));
    OrbComboBox2->addItems({kTypedInput, kPickedInput});
    CheckBox1 = new QCheckBox(QStringLiteral("是排序字段"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("字段名称"), OrbEdit1);
    form->addRow(QStringLiteral("字段选择"), OrbComboBox1);
    form->addRow(QStringLiteral("输入方式选择"), OrbComboBox2);
    form->addRow(QString(), CheckBox1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    QWidget *buttons = ButtonRow();
    layout->addWidget(buttons);
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("确定"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭"));
    connect(Button_ok, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // The item list is editable, so typing fires this too and itemChanged sets the input lock
    // again.
    connect(OrbComboBox1, &QComboBox::currentTextChanged, this, [this] { itemChanged(); });

    // A slot captioned kUndefinedField opens with an empty caption.
    OrbEdit1->setText(current.caption == kUndefinedField ? QString() : current.caption);
    const FieldChoice *choice = table.choiceOfColumn(current.column);
    // A column not among the table's choices leaves no item selected and empty edit text.
    OrbComboBox1->setCurrentIndex(choice ? OrbComboBox1->findText(choice->item) : -1);
    if (!choice)
        OrbComboBox1->setEditText(QString());
    // findType "DT" or "D" means picked input; any other value, empty included, means typed.
    const bool picked = current.findType == QLatin1String("DT")
                        || current.findType == QLatin1String("D");
    OrbComboBox2->setCurrentText(picked ? kPickedInput : kTypedInput);
    CheckBox1->setChecked(current.sortKey);
    // The fixed slots keep their column; a column with one way of input keeps it.
    const bool key = table.fixedOfColumn(current.column) != nullptr;
    // okClick reads this disabled state as "fixed slot" and then demands a caption.
    OrbComboBox1->setEnabled(!key);
    // The input list is locked for a choice that is always picked, or always typed on a fixed
    // slot; a typed choice on another slot stays editable here, while itemChanged locks it once
    // the item is changed.
    if (choice && (choice->input == FieldChoice::Picked
                   || (choice->input == FieldChoice::Typed && key))) {
        OrbComboBox2->setCurrentText(choice->input == FieldChoice::Picked ? kPickedInput
                                                                          : kTypedInput);
        OrbComboBox2->setEnabled(false);
    }
}

// Focus goes to the caption each time the dialog is shown.
void TSelectFieldSlotForm::showEvent(QShowEvent *event)
{
    TEnterDialog::showEvent(event);
    OrbEdit1->setFocus();
}

void TSelectFieldSlotForm::itemChanged()
{
    // A choice with Picked or Typed input sets and locks the input list; an unknown item or a
    // choice with another input kind unlocks it.
    const FieldChoice *choice = m_table.choiceOfItem(OrbComboBox1->currentText());
    QString locked;
    if (choice && choice->input == FieldChoice::Picked)
        locked = kPickedInput;
    else if (choice && choice->input == FieldChoice::Typed)
        locked = kTypedInput;
    if (!locked.isEmpty())
        OrbComboBox2->setCurrentText(locked);
    OrbComboBox2->setEnabled(locked.isEmpty());
}

// Focus moves only to a given, enabled control.
void TSelectFieldSlotForm::refuse(const QString &text, QWidget *focus)
{
    ShowWarning(text);
    if (focus && focus->isEnabled())
        focus->setFocus();
}

void TSelectFieldSlotForm::okClick()
{
    // An empty caption means the slot is to be cleared.
    const QString caption = OrbEdit1->text().trimmed();
    if (caption.isEmpty()) {
        // Only a fixed slot has its item list disabled, so a fixed slot can never be cleared.
        if (!OrbComboBox1->isEnabled())
            return refuse(QStringLiteral("该字段是关键字段,必须输入字段名称"), OrbEdit1);
        if (!ClearFieldSlot(m_table, m_current.column))
            return refuse(QStringLiteral("设置保存错误"), nullptr);
        // A cleared slot is reported as a default FieldSlot.
        m_result = FieldSlot{};
        accept();
        return;
    }
    const QString item = OrbComboBox1->currentText().trimmed();
    if (item.isEmpty())
        return refuse(QStringLiteral("必须选择一个字段"), OrbComboBox1);
    if (OrbComboBox2->currentText().isEmpty())
        return refuse(QStringLiteral("必须选择输入方式"), OrbComboBox2);
    // A choice whose column belongs to a fixed slot other than this one is refused with that
    // slot's own misplaced text.
    const FieldChoice *choice = m_table.choiceOfItem(item);
    if (choice)
        if (const FixedFieldSlot *fixed = m_table.fixedOfColumn(choice->column);
            fixed && fixed->slot != m_slot)
            return refuse(fixed->misplaced, OrbComboBox1);
    if (!choice)
        return refuse(QStringLiteral("字段类别错误"), OrbComboBox1);
    QString refusal;
    bool captionRefused = false;
    // WriteFieldSlot returns empty text on success, else the refusal; captionRefused decides
    // whether focus goes back to the caption.
    try {
        refusal = WriteFieldSlot(m_table, m_slot, m_current.column, *choice, caption,
                                 OrbComboBox2->currentText(), CheckBox1->isChecked(), &m_result,
                                 &captionRefused);
    } catch (const EAbort &) {
        // EAbort passes through; any other standard exception is reported as a save error.
        throw;
    } catch (const std::exception &) {
        return refuse(QStringLiteral("设置保存错误"), nullptr);
    }
    if (!refusal.isEmpty())
        return refuse(refusal, captionRefused ? OrbEdit1 : nullptr);
    accept();
}

} // namespace Orb
