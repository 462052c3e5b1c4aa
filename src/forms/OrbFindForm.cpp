/*
 * Provides a find window that collects several conditions joined by "and" or "or", and a dialog
 * component that remembers them between searches. The base class supplies the field, operator and
 * value inputs and builds each condition through buildCondition; this window keeps three parallel
 * lists, the SQL pieces, the readable descriptions and the list box rows, and adds or removes at
 * the same index in each. TFindFormDialog builds a fresh window for each Execute, lists the
 * remembered conditions in it, and takes them back only when it closes with OK.
 */
#include "forms/OrbFindForm.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/ErrorTranslation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Orb {

TOrbFindForm::TOrbFindForm(const TFindSettings &settings, const QList<TFieldsData> &fields,
                           const TFindConnectNamearray &connections, QWidget *parent)
    : TOrbFindBase(settings, fields, connections, false, parent)
{
    setObjectName(QStringLiteral("OrbFindForm"));
    RadioButton_And = new QRadioButton(QStringLiteral("并且"), this);
    RadioButton_And->setObjectName(QStringLiteral("RadioButton_And"));
    RadioButton_Or = new QRadioButton(QStringLiteral("或者"), this);
    RadioButton_Or->setObjectName(QStringLiteral("RadioButton_Or"));
    ListBox_Conditions = new QListWidget(this);
    ListBox_Conditions->setObjectName(QStringLiteral("ListBox_Conditions"));
    button_add = new QPushButton(QStringLiteral("增加"), this);
    button_add->setObjectName(QStringLiteral("button_add"));
    button_clear = new QPushButton(QStringLiteral("清除"), this);
    button_clear->setObjectName(QStringLiteral("button_clear"));
    // Not auto-default, so Enter in an input does not press 增加 or 清除.
    for (QPushButton *b : {button_add, button_clear})
        b->setAutoDefault(false);

    auto *logic = new QHBoxLayout;
    logic->addWidget(RadioButton_And);
    logic->addWidget(RadioButton_Or);
    logic->addStretch();
    logic->addWidget(button_add);
    logic->addWidget(button_clear);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button_all);
    buttons->addStretch();
    buttons->addWidget(button_ok);
    buttons->addWidget(button_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(inputsPanel());
    layout->addLayout(logic);
    layout->addWidget(ListBox_Conditions);
    layout->addLayout(buttons);
    resize(460, 360);

    // Adding runs inside Guarded; 清除 does not.
    connect(button_add, &QPushButton::clicked, this, [this] { Guarded([this] { addClick(); }); });
    connect(button_clear, &QPushButton::clicked, this, [this] { clearClick(); });
    // Empties the lists but not the list box, so an all-data choice hands back no conditions.
    connect(button_all, &QPushButton::clicked, this, [this] {
        m_conditions.clear();
        m_descriptions.clear();
    });
}

void TOrbFindForm::addClick()
{
    // The first condition needs no joining choice; each later one needs And or Or checked.
    const bool first = m_conditions.isEmpty();
    if (!first && !RadioButton_And->isChecked() && !RadioButton_Or->isChecked()) {
        RadioButton_And->setFocus();
        ShowWarningOn(this, QStringLiteral("必须有一个查找逻辑"));
        return;
    }
    const FindCondition c = buildCondition();
    if (!c.ok())
        return;
    const QString caption = ComboBox_Field->currentText();
    // Example: field 姓名, operator 包含, value 张 gives " 姓名 包含 张"; with a fixed operator the word is
    // 等于.
    QString shown = operatorFixed()
                        ? QStringLiteral(" ") + caption + QStringLiteral(" 等于 ") + c.shown
                        : QStringLiteral(" ") + caption + QStringLiteral(" ")
                              + currentOperatorCaption() + QStringLiteral(" ") + c.shown;
    QString sql = c.sql;
    // A later condition is stored with its joining word in front: " and " or " or " before the
    // SQL, " 并且 " or " 或着 " before the description.
    if (!first) {
        const bool isAnd = RadioButton_And->isChecked();
        sql = (isAnd ? QStringLiteral(" and ") : QStringLiteral(" or ")) + sql;
        shown = (isAnd ? QStringLiteral(" 并且 ") : QStringLiteral(" 或着 ")) + shown;
    }
    m_conditions.append(sql);
    m_descriptions.append(shown);
    ListBox_Conditions->addItem(shown);
}

void TOrbFindForm::setConditions(const QStringList &conditions,
                                 const QStringList &descriptions)
{
    m_conditions = conditions;
    m_descriptions = descriptions;
    ListBox_Conditions->clear();
    ListBox_Conditions->addItems(descriptions);
}

void TOrbFindForm::clearClick()
{
    const int row = ListBox_Conditions->currentRow();
    // Nothing happens without a selected row; takeItem hands the item over, so it is deleted here.
    if (row < 0 || row >= m_conditions.size())
        return;
    delete ListBox_Conditions->takeItem(row);
    m_conditions.removeAt(row);
    m_descriptions.removeAt(row);
}

void TOrbFindForm::okClick()
{
    if (m_conditions.isEmpty()) {
        ShowWarningOn(this, QStringLiteral("没有查找表达式"));
        return;
    }
    // The first condition stands without a joining word (also after 清除
    // removed the one that was first).
    for (const char *word : {" and ", " or "}) {
        // E.g. after removing the first of "a", " and b", the list starts with " and b", which
        // becomes "b".
        if (m_conditions.first().startsWith(QLatin1String(word)))
            m_conditions.first().remove(0, int(qstrlen(word)));
    }
    for (const char *word : {" 并且 ", " 或着 "}) {
        const QString w = QString::fromUtf8(word);
        if (m_descriptions.first().startsWith(w))
            m_descriptions.first().remove(0, w.size());
    }
    accept();
}

TFindFormDialog::TFindFormDialog(QObject *parent)
    : QObject(parent), m_connections(DefaultConnections())
{
}

void TFindFormDialog::SetFieldsData(const QList<TFieldsData> &fields)
{
    m_fields = fields;
    m_conditions.clear();
    m_descriptions.clear();
}

void TFindFormDialog::Clear()
{
    m_fields.clear();
    m_conditions.clear();
    m_descriptions.clear();
    // Unlike SetFieldsData, Clear also resets the all-data result.
    m_allData = false;
}

bool TFindFormDialog::Execute(QWidget *parent)
{
    TOrbFindForm form(Settings, m_fields, m_connections, parent);
    form.setConditions(m_conditions, m_descriptions);
    const bool ok = RunModal(&form) == QDialog::Accepted;
    // AllData is false after a cancel, whatever the window held.
    m_allData = ok && form.AllData();
    if (ok) {
        m_conditions = m_allData ? QStringList() : form.conditions();
        m_descriptions = m_allData ? QStringList() : form.descriptions();
    }
    return ok;
}

} // namespace Orb
