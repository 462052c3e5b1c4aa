#include "cashier/SetIntoOutMoneyFieldForm.h"

#include "cashier/MoneyFieldLayout.h"
#include "cashier/SelectIntoMoneyFieldForm.h"
#include "data/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Orb {

namespace {

const int kButtonLefts[] = {0, 196, 398, 600};
const int kControlLefts[] = {63, 264, 466, 668};

int RowTop(int slot) { return 10 + 20 * ((slot - 1) / 4); }

// "MONEY_TEXT_FIELD3" → "TEXT_FIELD3": the previews are named without the prefix.
QString Short(const QString &column)
{
    static const QStringList kept{"MONEY_DATE", "MONEY_ACCOUNT_NAME", "MONEY_DEPT_NAME",
                                  "MONEY_EMPLOYEE_NAME", "MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER"};
    return kept.contains(column) ? column : QString(column).remove(QStringLiteral("MONEY_"));
}

// The preview of a column for a find type, and its twin moved out of sight.
QString PreviewName(const QString &findType, const QString &column, QString *twin)
{
    const QString s = Short(column);
    const bool text = column.startsWith(QLatin1String("MONEY_TEXT_FIELD"));
    if (findType == QLatin1String("D")
        && (column == QLatin1String("MONEY_DATE") || column.startsWith(QLatin1String("MONEY_DATE_FIELD"))))
        return QStringLiteral("OrbDBComboEdit_") + s;
    if (findType == QLatin1String("DT")
        && (text || column == QLatin1String("MONEY_ACCOUNT_NAME")
            || column == QLatin1String("MONEY_DEPT_NAME")
            || column == QLatin1String("MONEY_EMPLOYEE_NAME"))) {
        if (text)
            *twin = QStringLiteral("OrbDBEdit_") + s;
        return QStringLiteral("OrbDBComboEdit_") + s;
    }
    if (findType == QLatin1String("T") && text) {
        *twin = QStringLiteral("OrbDBComboEdit_") + s;
        return QStringLiteral("OrbDBEdit_") + s;
    }
    if (findType == QLatin1String("T")
        && (column.startsWith(QLatin1String("MONEY_NUMBER_FIELD"))
            || column == QLatin1String("MONEY_INTO_NUMBER")
            || column == QLatin1String("MONEY_OUT_NUMBER")))
        return QStringLiteral("OrbDBEdit_") + s;
    return {};
}

} // namespace

TSetIntoOutMoneyFieldForm::TSetIntoOutMoneyFieldForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetIntoOutMoneyFieldForm"));
    setWindowTitle(QStringLiteral("资金借贷记录字段设置窗口"));
    setFixedSize(815, 200);
    for (int n = 1; n <= 21; ++n) {
        auto *b = new QPushButton(QStringLiteral("未定义"), this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        b->setAutoDefault(false);
        b->setFlat(true);
        if (n == 21)
            b->setGeometry(0, 110, 65, 20);
        else
            b->setGeometry(kButtonLefts[(n - 1) % 4], RowTop(n), (n - 1) % 4 == 0 ? 65 : 70, 20);
        connect(b, &QPushButton::clicked, this,
                [this, n] { Guarded([this, n] { slotClicked(n); }, this); });
        SpeedButtons << b;
    }
    makePreviews();
    Label10 = new QLabel(QStringLiteral("备注字段、字符字段6 和字符字段7 可以输入160英文字符,"
                                        "其他字符字段可以输入50个英文字符"),
                         this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(8, 140, 700, 20);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setAutoDefault(false);
    Button_Close->setGeometry(720, 166, 80, 26);
    connect(Button_Close, &QPushButton::clicked, this, [this] { close(); });

    for (const MoneyFieldRow &r : ReadMoneyFields()) {
        if (r.name == QLatin1String("MONEY_ID"))
            SpeedButtons[0]->setText(r.caption);
        else if (r.name == QLatin1String("MONEY_TEXT_NOTE"))
            SpeedButtons[20]->setText(r.caption);
        place(r.name, r.findType, r.order, r.caption);
    }
}

void TSetIntoOutMoneyFieldForm::makePreviews()
{
    QStringList names{"OrbDBEdit_MONEY_ID", "OrbDBEdit_TEXT_NOTE", "OrbDBComboEdit_DATE_FIELD1",
                      "OrbDBComboEdit_DATE_FIELD2", "OrbDBComboEdit_MONEY_DATE",
                      "OrbDBComboEdit_MONEY_ACCOUNT_NAME", "OrbDBComboEdit_MONEY_DEPT_NAME",
                      "OrbDBComboEdit_MONEY_EMPLOYEE_NAME", "OrbDBEdit_MONEY_INTO_NUMBER",
                      "OrbDBEdit_MONEY_OUT_NUMBER"};
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("OrbDBComboEdit_TEXT_FIELD%1").arg(i)
              << QStringLiteral("OrbDBEdit_TEXT_FIELD%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        names << QStringLiteral("OrbDBEdit_NUMBER_FIELD%1").arg(i);
    for (const QString &name : names) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setGeometry(63, 1000, 135, 19);
        if (name.startsWith(QLatin1String("OrbDBComboEdit")))
            e->setPlaceholderText(QStringLiteral("…"));
        m_previews.insert(name, e);
    }
    Preview(QStringLiteral("OrbDBEdit_MONEY_ID"))->move(63, 10);
    Preview(QStringLiteral("OrbDBEdit_TEXT_NOTE"))->setGeometry(63, 109, 740, 19);
}

void TSetIntoOutMoneyFieldForm::place(const QString &column, const QString &findType, int slot,
                                      const QString &caption)
{
    if (slot < 2 || slot > 20)
        return;
    QString twin;
    QLineEdit *control = Preview(PreviewName(findType, column, &twin));
    if (!control)
        return;
    if (QLineEdit *other = Preview(twin))
        other->move(other->x(), 1000);
    if (QLineEdit *old = m_slots.value(slot); old && old != control)
        old->move(old->x(), 1000);
    control->setGeometry(kControlLefts[(slot - 1) % 4], RowTop(slot), 135, 19);
    control->raise();
    m_slots.insert(slot, control);
    SpeedButtons[slot - 1]->setText(caption);
}

void TSetIntoOutMoneyFieldForm::slotClicked(int slot)
{
    Changed = true;
    TSelectIntoMoneyFieldForm dialog(slot, ReadFieldSlot(slot), this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    const FieldSlot result = dialog.Result();
    SpeedButtons[slot - 1]->setText(result.caption);
    if (slot < 2 || slot > 20)
        return;
    if (result.column.isEmpty()) {
        if (QLineEdit *old = m_slots.take(slot))
            old->move(old->x(), 1000);
        return;
    }
    place(result.column, result.findType, slot, result.caption);
}

bool TSetIntoOutMoneyFieldForm::mayClose()
{
    if (HasAccountField())
        return true;
    ShowWarningOn(this, kAccountFieldMissing);
    return false;
}

void TSetIntoOutMoneyFieldForm::done(int result)
{
    if (mayClose())
        QDialog::done(result);
}

} // namespace Orb
