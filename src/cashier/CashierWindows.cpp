/*
 * Holds the sizing and widget helpers the cashier windows share. It also registers five cashier
 * forms so they can be opened by name, each built by a factory on the main window.
 */
#include "cashier/CashierWindows.h"

#include "cashier/IntoOutMoneyAccountForm.h"
#include "cashier/MoneyAccountForm.h"
#include "cashier/MoneyIntoOutForm.h"
#include "cashier/MoneyIntoOutQueryForm.h"
#include "cashier/MoneyIntoOutTypeForm.h"
#include "components/OrbTreeView.h"
#include "forms/Orb3DLabel.h"
#include "rights/WindowRegistry.h"

#include <QWidget>

namespace Orb {

void FitToMainWindow(QWidget *window, QWidget *main)
{
    // An 1100×800 main window fixes the window at 1090×765.
    const QSize size = main ? QSize(main->width() - 10, main->height() - 35) : QSize(1000, 640);
    // Equal minimum and maximum sizes stop the user from resizing the window.
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    window->resize(size);
}

TOrbTreeView *MakeCodeTreeView(QWidget *parent, int width)
{
    auto *tree = new TOrbTreeView(parent);
    tree->setObjectName(QStringLiteral("OrbTreeView"));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFixedWidth(width);
    return tree;
}

TOrb3DLabel *MakeFindLabel(QWidget *parent)
{
    auto *label = new TOrb3DLabel(parent);
    label->setObjectName(QStringLiteral("Orb3DLabel1"));
    label->AutoSize = false;
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void RegisterCashierWindows()
{
    // Each entry gives the form's class name without its T, a group caption, a window caption, and
    // a factory that creates the form with the main window as parent. Three forms fall under
    // 出纳记账管理 and two under 基本数据录入编辑.
    RegisterWindow({QStringLiteral("MoneyIntoOutForm"), QStringLiteral("出纳记账管理"),
                    QStringLiteral("资金借贷记录录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TMoneyIntoOutForm(main); }});
    RegisterWindow({QStringLiteral("IntoOutMoneyAccountForm"), QStringLiteral("出纳记账管理"),
                    QStringLiteral("资金账号台账录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TIntoOutMoneyAccountForm(main); }});
    RegisterWindow({QStringLiteral("MoneyIntoOutQueryForm"), QStringLiteral("出纳记账管理"),
                    QStringLiteral("资金借贷数据统计报表"),
                    [](QWidget *main) -> QWidget * { return new TMoneyIntoOutQueryForm(main); }});
    RegisterWindow({QStringLiteral("MoneyIntoOutTypeForm"), QStringLiteral("基本数据录入编辑"),
                    QStringLiteral("资金借贷科目录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TMoneyIntoOutTypeForm(main); }});
    RegisterWindow({QStringLiteral("MoneyAccountForm"), QStringLiteral("基本数据录入编辑"),
                    QStringLiteral("资金账号录入编辑"),
                    [](QWidget *main) -> QWidget * { return new TMoneyAccountForm(main); }});
}

} // namespace Orb
