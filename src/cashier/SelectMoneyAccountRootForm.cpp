#include "cashier/SelectMoneyAccountRootForm.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbTreeView.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"

#include <QVBoxLayout>

namespace Orb {

TSelectMoneyAccountRootForm::TSelectMoneyAccountRootForm(QWidget *parent) : TEnterDialog(parent)
{
    setObjectName(QStringLiteral("SelectMoneyAccountRootForm"));
    setWindowTitle(QStringLiteral("资金账号选择窗口"));
    OrbTreeView = new TOrbTreeView(this);
    OrbTreeView->setObjectName(QStringLiteral("OrbTreeView"));
    OrbTreeView->setRootIsDecorated(false);
    QWidget *buttons = ButtonRow();
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("确定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OrbTreeView);
    layout->addWidget(buttons);
    resize(300, 360);

    ConnectStep(Button_ok, this, &TSelectMoneyAccountRootForm::okClick);
    // A double click on a node acts as OK.
    connect(OrbTreeView, &QTreeWidget::itemDoubleClicked, Button_ok, &QPushButton::click);
    Guarded([this] { fill(); }, this);
}

// The tree reads children only below a node, so the accounts are read below
// a root that the view then hides: the list shows one node per account.
void TSelectMoneyAccountRootForm::fill()
{
    OrbTreeView->RootID = kTreeRoot;
    OrbTreeView->RootName = QStringLiteral("资金账号");
    OrbTreeView->SetTreeSQL(
        0,
        QStringLiteral("SELECT MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,ORDER_ID FROM "
                       "ORB_MONEY_ACCOUNT_TABLE WHERE PRIOR_ID = "),
        0, QString(), QStringLiteral("C"), QStringLiteral(" ORDER BY ORDER_ID"));
    // Kind "A" gives the root its expand placeholder; the accounts below it
    // are leaves and get none.
    OrbTreeView->SetTreeSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
    OrbTreeView->Hook();
    QTreeWidgetItem *root = OrbTreeView->BuildRoot();
    if (!root)
        return;
    OrbTreeView->SetTreeSQL(1, QString(), 0, QString(), QString(), QString());
    OrbTreeView->loadChildren(root);
    OrbTreeView->setRootIndex(OrbTreeView->model()->index(0, 0));
    if (root->childCount() > 0)
        OrbTreeView->setCurrentItem(root->child(0));
}

void TSelectMoneyAccountRootForm::okClick()
{
    const QList<QTreeWidgetItem *> selected = OrbTreeView->selectedItems();
    QTreeWidgetItem *node = selected.isEmpty() ? nullptr : selected.first();
    if (!node || !node->parent()) {
        OrbTreeView->setFocus();
        ShowWarningOn(this, QStringLiteral("必须选择一个资金账号节点"));
        return;
    }
    m_index = node->parent()->indexOfChild(node);
    m_code = OrbTreeView->NodeCode(node);
    m_name = OrbTreeView->NodeName(node);
    accept();
}

} // namespace Orb
