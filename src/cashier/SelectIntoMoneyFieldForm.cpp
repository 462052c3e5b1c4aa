/*
 * A dialog that edits one slot of the fund-entry field layout, using FieldChoices, ChoiceOfColumn
 * and ChoiceOfItem instead of a layout table, with the column rules written into the code. The
 * constructor fills the caption, item, input and sort-key controls from the current slot and locks
 * them for the key and fixed-input columns; itemChanged locks the input list by the item's text.
 * okClick clears the slot when the caption is empty, otherwise checks the item's slot rules and
 * writes it with WriteFieldSlot, keeping the result in m_result.
 */
#include "cashier/SelectIntoMoneyFieldForm.h"

#include "components/OrbEdits.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace Orb {

namespace {

// A column whose input choice is fixed: the choice, else empty text.
QString LockedInput(const QString &column)
{
    // For example MONEY_DEPT_NAME gives picked input and MONEY_DATE gives empty text, leaving its
    // input choice free here.
    if (column == QLatin1String("MONEY_ID") || column == QLatin1String("MONEY_TEXT_NOTE"))
        return kTypedInput;
    if (column == QLatin1String("MONEY_DEPT_NAME") || column == QLatin1String("MONEY_EMPLOYEE_NAME"))
        return kPickedInput;
    return {};
}

} // namespace

TSelectIntoMoneyFieldForm::TSelectIntoMoneyFieldForm(int slot, const FieldSlot &current,
                                                     QWidget *parent)
    : TEnterDialog(parent), m_slot(slot), m_current(current)
{
    setObjectName(QStringLiteral("SelectIntoMoneyFieldForm"));
    setWindowTitle(QStringLiteral("字段选择窗口"));
    OrbEdit1 = new TOrbEdit(this);
    OrbEdit1->setObjectName(QStringLiteral("OrbEdit1"));
    // Captions are limited to 12 characters.
    OrbEdit1->setMaxLength(12);
    OrbComboBox1 = new QComboBox(this);
    OrbComboBox1->setObjectName(QStringLiteral("OrbComboBox1"));
    OrbComboBox1->setEditable(true);
    for (const FieldChoice &c : FieldChoices())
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

    // A slot captioned "未定义" opens with an empty caption.
    OrbEdit1->setText(current.caption == QStringLiteral("未定义") ? QString() : current.caption);
    const FieldChoice *choice = ChoiceOfColumn(current.column);
    // A column not among the choices leaves no item selected and empty edit text.
    OrbComboBox1->setCurrentIndex(choice ? OrbComboBox1->findText(choice->item) : -1);
    if (!choice)
        OrbComboBox1->setEditText(QString());
    // findType "DT" or "D" means picked input; any other value, empty included, means typed.
    const bool picked = current.findType == QLatin1String("DT")
                        || current.findType == QLatin1String("D");
    OrbComboBox2->setCurrentText(picked ? kPickedInput : kTypedInput);
    CheckBox1->setChecked(current.sortKey);
    // The MONEY_ID and MONEY_TEXT_NOTE slots keep their column; okClick reads the disabled item
    // list as "key slot" and then demands a caption.
    const bool key = current.column == QLatin1String("MONEY_ID")
                     || current.column == QLatin1String("MONEY_TEXT_NOTE");
    OrbComboBox1->setEnabled(!key);
    static const QStringList fixedChoice{"MONEY_DATE_FIELD1", "MONEY_DATE_FIELD2", "MONEY_DATE",
                                         "MONEY_ACCOUNT_NAME"};
    // These columns lock the input list but keep whatever findType selected above.
    if (fixedChoice.contains(current.column))
        OrbComboBox2->setEnabled(false);
    // Runs last, so for the columns LockedInput names, its choice is both set and locked.
    if (const QString locked = LockedInput(current.column); !locked.isEmpty()) {
        OrbComboBox2->setCurrentText(locked);
        OrbComboBox2->setEnabled(false);
    }
}

void TSelectIntoMoneyFieldForm::showEvent(QShowEvent *event)
{
    TEnterDialog::showEvent(event);
    OrbEdit1->setFocus();
}

void TSelectIntoMoneyFieldForm::itemChanged()
{
    // Tests run in order: any item text containing "日期字段" is locked to picked before the later
    // tests are reached. Items matching none of them unlock the input list.
    const QString item = OrbComboBox1->currentText();
    QString locked;
    if (item.contains(QStringLiteral("日期字段")))
        locked = kPickedInput;
    else if (item.contains(QStringLiteral("数据字段")))
        locked = kTypedInput;
    else if (item == QStringLiteral("编号字段") || item == QStringLiteral("备注字段"))
        locked = kTypedInput;
    else if (item == QStringLiteral("人员字段") || item == QStringLiteral("部门字段")
             || item == QStringLiteral("借贷日期字段") || item == QStringLiteral("资金账号字段"))
        locked = kPickedInput;
    if (!locked.isEmpty())
        OrbComboBox2->setCurrentText(locked);
    OrbComboBox2->setEnabled(locked.isEmpty());
}

void TSelectIntoMoneyFieldForm::refuse(const QString &text, QWidget *focus)
{
    // Focus moves only to a given, enabled control.
    ShowWarning(text);
    if (focus && focus->isEnabled())
        focus->setFocus();
}

void TSelectIntoMoneyFieldForm::okClick()
{
    // An empty caption means the slot is to be cleared.
    const QString caption = OrbEdit1->text().trimmed();
    if (caption.isEmpty()) {
        // Only the MONEY_ID and MONEY_TEXT_NOTE slots have their item list disabled, so those
        // slots can never be cleared.
        if (!OrbComboBox1->isEnabled())
            return refuse(QStringLiteral("该字段是关键字段,必须输入字段名称"), OrbEdit1);
        if (!ClearFieldSlot(m_current.column))
            return refuse(QStringLiteral("设置保存错误"), nullptr);
        m_result = FieldSlot{};
        accept();
        return;
    }
    const QString item = OrbComboBox1->currentText().trimmed();
    if (item.isEmpty())
        return refuse(QStringLiteral("必须选择一个字段"), OrbComboBox1);
    if (OrbComboBox2->currentText().isEmpty())
        return refuse(QStringLiteral("必须选择输入方式"), OrbComboBox2);
    // The "编号字段" item may sit only in slot 1 and "备注字段" only in slot 21, the slots the messages
    // call first and last.
    if (item == QStringLiteral("编号字段") && m_slot != 1)
        return refuse(QStringLiteral("第一个字段才能是\"编号字段\""), OrbComboBox1);
    if (item == QStringLiteral("备注字段") && m_slot != 21)
        return refuse(QStringLiteral("最后一个字段才能是\"备注字段\""), OrbComboBox1);
    // An item typed by hand that matches no choice is refused here.
    const FieldChoice *choice = ChoiceOfItem(item);
    if (!choice)
        return refuse(QStringLiteral("字段类别错误"), OrbComboBox1);
    QString refusal;
    bool captionRefused = false;
    try {
        // Empty text means the slot was written; captionRefused decides whether focus goes back to
        // the caption.
        refusal = WriteFieldSlot(m_slot, m_current.column, *choice, caption,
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
