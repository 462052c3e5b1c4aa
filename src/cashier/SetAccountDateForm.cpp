/*
 * Lets the user pick the ledger closing day from a combo of 1号 to 31号 followed by two empty items,
 * and stores the choice as a number in the settings. On every showing the stored day is read back
 * and selected, so the combo shows the setting rather than the last pick. OK parses the day out of
 * the item text and writes it, and closes the window only when the write succeeds.
 */
#include "cashier/SetAccountDateForm.h"

#include "cashier/AccountPeriod.h"
#include "components/OrbComboBoxes.h"
#include "data/ErrorTranslation.h"
#include "data/Settings.h"
#include "forms/FormButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Orb {

namespace {

const QChar kDaySuffix(u'号');

QLabel *NamedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TSetAccountDateForm::TSetAccountDateForm(QWidget *parent) : TEnterDialog(parent)
{
    setObjectName(QStringLiteral("SetAccountDateForm"));
    setWindowTitle(QStringLiteral("台账年月日期设置窗口"));
    OrbComboBox1 = new TOrbComboBox(this);
    OrbComboBox1->setObjectName(QStringLiteral("OrbComboBox1"));
    for (int day = 1; day <= 31; ++day)
        OrbComboBox1->addItem(QString::number(day) + kDaySuffix);
    // The two trailing empty items give the user a way to choose no day, which okClick stores as
    // 0.
    OrbComboBox1->addItems({QString(), QString()});
    // Nothing is preselected here; showEvent selects the stored day.
    OrbComboBox1->setCurrentIndex(-1);
    QWidget *buttons = ButtonRow();
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("确定"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭"));

    auto *choice = new QHBoxLayout;
    auto *caption = NamedLabel(QStringLiteral("Label1"), QStringLiteral("日期选择"), this);
    caption->setBuddy(OrbComboBox1);
    choice->addWidget(caption);
    choice->addWidget(OrbComboBox1, 1);
    auto *notes = new QVBoxLayout;
    const QStringList lines{QStringLiteral("不选择或选择31号就是以帐款日期所在月为"),
                            QStringLiteral("台账年月。选择28号，比如台账年月是：2008年9月"),
                            QStringLiteral("的收入和支出的帐款日期范围：大于2008年8月28日"),
                            QStringLiteral("并且小于等于2008年9月28日。")};
    for (int i = 0; i < lines.size(); ++i)
        notes->addWidget(NamedLabel(QStringLiteral("Label%1").arg(i + 2), lines[i], this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addSpacing(8);
    layout->addLayout(notes);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    ConnectStep(Button_ok, this, &TSetAccountDateForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetAccountDateForm::showEvent(QShowEvent *event)
{
    Guarded([this] {
        // Day d selects index d-1: 28 selects 28号 at index 27, and 31 selects the last numbered
        // item at index 30.
        const int day = ClosingDayFromText(ReadSetting(kClosingDaySetting));
        OrbComboBox1->setCurrentIndex(day - 1);   // 0 (calendar months): no item
    }, this);
    TEnterDialog::showEvent(event);
    // Focus is set after the base show so the combo takes the keys once the window is up.
    OrbComboBox1->setFocus();
}

void TSetAccountDateForm::okClick()
{
    // "28号" stores 28; nothing chosen or an empty item stores 0.
    const QString text = OrbComboBox1->currentText();
    // Field 0 keeps everything before the first 号, and toInt returns 0 for text that is not a
    // number, which is how the empty items become 0.
    const int day = text.section(kDaySuffix, 0, 0).toInt();
    // A failed write has been reported; the window stays open so that the
    // user does not take the old closing day for the new one.
    if (!WriteSetting(kClosingDaySetting, QString::number(day)))
        return;
    accept();
}

} // namespace Orb
