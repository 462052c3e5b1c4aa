#include "cashier/MoneyTypeTree.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbTreeView.h"

namespace Orb {

namespace {

const QString kOrderClause = QStringLiteral(" ORDER BY ORDER_ID");
const QString kChildrenSql = QStringLiteral(
    "SELECT MONEY_TYPE_ID,MONEY_TYPE_NAME,ORDER_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
    "WHERE PRIOR_ID = ");
const QString kCountSql = QStringLiteral(
    "SELECT Count(MONEY_TYPE_ID) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE PRIOR_ID = ");

// Money types have at most four levels below the root.
constexpr int kDeepestLevel = 4;

int NodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// Nodes added on the deepest level cannot have children of their own, so
// they are not asked for any.
void SetCountForChildLevel(TOrbTreeView *tree, int childLevel)
{
    if (childLevel >= kDeepestLevel)
        tree->SetTreeSQL(1, QString(), 0, QString(), QString(), QString());
    else
        tree->SetTreeSQL(1, kCountSql, 0, QString(), QStringLiteral("C"), QString());
}

} // namespace

void PrepareMoneyTypeTree(TOrbTreeView *tree, const QString &rootName)
{
    tree->RootID = kTreeRoot;
    tree->RootName = rootName;
    tree->SetTreeSQL(0, kChildrenSql, 0, QString(), QStringLiteral("C"), kOrderClause);
    SetCountForChildLevel(tree, 0);
    tree->OnExpanding = [](TOrbTreeView *t, QTreeWidgetItem *node) {
        SetCountForChildLevel(t, NodeLevel(node) + 1);
    };
    tree->Hook();
}

QTreeWidgetItem *BuildMoneyTypeRoot(TOrbTreeView *tree)
{
    SetCountForChildLevel(tree, 0);
    return tree->BuildRoot();
}

} // namespace Orb
