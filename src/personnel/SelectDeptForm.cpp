/*
 * Department picker: showEvent builds the tree from DeptTreeTable. Both the tree's OnChange and
 * the OK button go through choose, which turns a node into a code, a name and a depth. The root
 * maps to RootCode and RootName at level 0, so accepting the root means the whole company.
 */
#include "personnel/SelectDeptForm.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbTreeView.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"
#include "personnel/DeptTree.h"

#include <QVBoxLayout>

namespace Orb {

TSelectDeptForm::TSelectDeptForm(QWidget *parent)
    : TEnterDialog(parent), RootCode(kTreeRoot), RootName(CompanyTitle)
{
    setObjectName(QStringLiteral("SelectDeptForm"));
    setWindowTitle(QStringLiteral("部门选择窗口"));
    OrbTreeView = new TOrbTreeView(this);
    OrbTreeView->setObjectName(QStringLiteral("OrbTreeView"));
    OrbTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QWidget *buttons = ButtonRow();
    Button_ok = PopButton(buttons, "Button_ok", QStringLiteral("确定"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OrbTreeView);
    layout->addWidget(buttons);
    resize(320, 420);

    ConnectStep(Button_ok, this, &TSelectDeptForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(OrbTreeView, &QTreeWidget::itemDoubleClicked, Button_ok, &QPushButton::click);
}

void TSelectDeptForm::showEvent(QShowEvent *event)
{
    // Once a node below the root is chosen, m_code differs from RootCode. A later show therefore
    // rebuilds the tree and resets the choice to the root, while a show still at the root keeps
    // the tree.
    if (m_code.isEmpty() || m_code != RootCode) {
        m_code = RootCode;
        m_name = RootName;
        m_level = 0;
        Guarded([this] {
            PrepareCodeTree(OrbTreeView, DeptTreeTable(), RootName);
            OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
                choose(node);
            };
            if (QTreeWidgetItem *root = BuildCodeTreeRoot(OrbTreeView, DeptTreeTable())) {
                OrbTreeView->loadChildren(root);
                OrbTreeView->setCurrentItem(root);
            }
        }, this);
    }
    TEnterDialog::showEvent(event);
    OrbTreeView->setFocus();
}

void TSelectDeptForm::choose(QTreeWidgetItem *node)
{
    if (!node) {
        m_code = RootCode;
        m_name = RootName;
        m_level = 0;
        return;
    }
    m_level = 0;
    // The level counts ancestors: a top-level department is 1 and its child 2. Level 0 keeps
    // RootCode and RootName rather than the node's own.
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++m_level;
    m_code = m_level ? OrbTreeView->NodeCode(node) : RootCode;
    m_name = m_level ? OrbTreeView->NodeName(node) : RootName;
}

void TSelectDeptForm::okClick()
{
    // A selected node is required, not just a current item, and the first selected one is taken.
    const QList<QTreeWidgetItem *> selected = OrbTreeView->selectedItems();
    if (selected.isEmpty()) {
        OrbTreeView->setFocus();
        ShowWarningOn(this, QStringLiteral("必须选择一个业务单位节点"));
        return;
    }
    choose(selected.first());
    accept();
}

} // namespace Orb
