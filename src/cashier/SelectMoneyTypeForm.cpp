/*
 * Shows a modal picker over the money-type tree that PrepareMoneyTypeTree sets up under the root
 * 借贷科目. The view's OnChange callback records each new current node's code and name through choose.
 * OK records the first selected node again before accepting, so after OK the getters hold the node
 * highlighted at that moment. The tree is read only when it is shown while holding at most one
 * node, so a kept instance shown again keeps its expansion and selection.
 */
#include "cashier/SelectMoneyTypeForm.h"

#include "cashier/CodeTree.h"
#include "cashier/MoneyTypes.h"
#include "components/OrbTreeView.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"

#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace Orb {

namespace {

const QString kRootName = QStringLiteral("借贷科目");

// Counts every item the iterator visits at any depth, collapsed or not: an empty tree gives 0, a
// tree holding only the root gives 1.
int NodeCount(QTreeWidget *tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

} // namespace

TSelectMoneyTypeForm::TSelectMoneyTypeForm(QWidget *parent)
    : TEnterDialog(parent), m_code(kTreeRoot), m_name(kRootName)
{
    setObjectName(QStringLiteral("SelectMoneyTypeForm"));
    setWindowTitle(QStringLiteral("资金借贷科目选择窗口"));
    OrbTreeView = new TOrbTreeView(this);
    OrbTreeView->setObjectName(QStringLiteral("OrbTreeView"));
    PrepareMoneyTypeTree(OrbTreeView, kRootName);
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) { choose(node); };
    QWidget *buttons = ButtonRow();
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("确定"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OrbTreeView);
    layout->addWidget(buttons);
    resize(320, 420);

    ConnectStep(Button_ok, this, &TSelectMoneyTypeForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a node acts as OK.
    connect(OrbTreeView, &QTreeWidget::itemDoubleClicked, Button_ok, &QPushButton::click);
}

void TSelectMoneyTypeForm::showEvent(QShowEvent *event)
{
    // Nothing read yet (or no type at all): read the root again.
    if (NodeCount(OrbTreeView) <= 1) {
        Guarded([this] {
            // When no root comes back, nothing is made current; the count check repeats the read
            // on the next showing if the tree still holds at most one node.
            if (QTreeWidgetItem *root = BuildMoneyTypeRoot(OrbTreeView))
                OrbTreeView->setCurrentItem(root);
        }, this);
    }
    TEnterDialog::showEvent(event);
    // Set after the base class has handled the show, so the tree takes keyboard focus once the
    // window opens.
    OrbTreeView->setFocus();
}

void TSelectMoneyTypeForm::choose(QTreeWidgetItem *node)
{
    // A null node, as when the current item is cleared, leaves the last chosen code and name in
    // place.
    if (!node)
        return;
    m_code = OrbTreeView->NodeCode(node);
    m_name = OrbTreeView->NodeName(node);
}

void TSelectMoneyTypeForm::okClick()
{
    const QList<QTreeWidgetItem *> selected = OrbTreeView->selectedItems();
    // An empty selection keeps the window open and hands focus back to the tree for another try.
    if (selected.isEmpty()) {
        OrbTreeView->setFocus();
        ShowWarningOn(this, QStringLiteral("必须选择一个借贷科目节点"));
        return;
    }
    // The highlighted node is the answer, even when it became current
    // without a change being reported.
    choose(selected.first());
    accept();
}

} // namespace Orb
