#include "cashier/CashierWindows.h"

#include "cashier/MoneyAccountForm.h"
#include "cashier/MoneyIntoOutForm.h"
#include "cashier/MoneyIntoOutTypeForm.h"
#include "rights/WindowRegistry.h"

namespace Orb {

void RegisterCashierWindows()
{
    RegisterWindow({QStringLiteral("MoneyIntoOutForm"), QStringLiteral("出纳记账管理"),
                    QStringLiteral("资金借贷记录录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TMoneyIntoOutForm(main); }});
    RegisterWindow({QStringLiteral("MoneyIntoOutTypeForm"), QStringLiteral("基本数据录入编辑"),
                    QStringLiteral("资金借贷科目录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TMoneyIntoOutTypeForm(main); }});
    RegisterWindow({QStringLiteral("MoneyAccountForm"), QStringLiteral("基本数据录入编辑"),
                    QStringLiteral("资金账号录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TMoneyAccountForm(main); }});
}

} // namespace Orb
