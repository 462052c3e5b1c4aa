/*
 * Sets up the shared field-slot settings window for the money journal: its slot table, names, red
 * hint and an 815 by 200 size, with preview names built by Short. While HasAccountField reports
 * the account field missing, any attempt to finish the dialog gets a warning and the window stays
 * open.
 */
#include "cashier/SetIntoOutMoneyFieldForm.h"

#include "cashier/MoneyFieldLayout.h"
#include "cashier/MoneyFieldSlots.h"
#include "data/Messages.h"

#include <QStringList>

namespace Orb {

namespace {

// "MONEY_TEXT_FIELD3" → "TEXT_FIELD3": the previews are named without the prefix.
QString Short(const QString &column)
{
    static const QStringList kept{"MONEY_ID", "MONEY_DATE", "MONEY_ACCOUNT_NAME",
                                  "MONEY_DEPT_NAME", "MONEY_EMPLOYEE_NAME", "MONEY_INTO_NUMBER",
                                  "MONEY_OUT_NUMBER"};
    // Example: MONEY_TEXT_FIELD3 is not in the kept list, so every MONEY_ in it is removed, giving
    // TEXT_FIELD3, while MONEY_DATE stays whole.
    return kept.contains(column) ? column : QString(column).remove(QStringLiteral("MONEY_"));
}

FieldSlotsWindow MoneyWindow()
{
    return {QStringLiteral("SetIntoOutMoneyFieldForm"), QStringLiteral("资金借贷记录字段设置窗口"),
            QStringLiteral("SelectIntoMoneyFieldForm"),
            QStringLiteral("备注字段、字符字段6 和字符字段7 可以输入160英文字符,"
                           "其他字符字段可以输入50个英文字符"),
            QSize(815, 200), Short};
}

} // namespace

TSetIntoOutMoneyFieldForm::TSetIntoOutMoneyFieldForm(QWidget *parent)
    : TSetFieldSlotsForm(MoneyFieldSlotTable(), MoneyWindow(), parent)
{
}

void TSetIntoOutMoneyFieldForm::done(int result)
{
    // Accept, reject and the close button's close() all end in done, so the window stays open
    // until the account field is defined.
    if (HasAccountField()) {
        QDialog::done(result);
        return;
    }
    ShowWarningOn(this, kAccountFieldMissing);
}

} // namespace Orb
