/*
 * Sets up a TOrbTreeView to read a code table as a tree. Look-up 0 reads a node's children by
 * PRIOR_ID in ORDER_ID order. Look-up 1 counts the children of each node added, and is cleared for
 * nodes on the deepest level. The expanding handler sets look-up 1 again for the level of the
 * children about to be added, so that look-up is shared state that follows the last expansion.
 */
#include "cashier/CodeTree.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbTreeView.h"

namespace Orb {

namespace {

const QString kOrderClause = QStringLiteral(" ORDER BY ORDER_ID");

int NodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// Nodes added on the deepest level cannot have children of their own, so
// they are not asked for any.
void SetCountForChildLevel(TOrbTreeView *tree, const TCodeTreeTable &t, int childLevel)
{
    // With deepestLevel 4, expanding a level-3 node gives childLevel 4, so its children are added
    // with no count look-up and are not asked for children of their own.
    if (childLevel >= t.deepestLevel)
        tree->SetTreeSQL(1, QString(), 0, QString(), QString(), QString());
    else
        tree->SetTreeSQL(1,
                         QStringLiteral("SELECT Count(") + t.idField + QStringLiteral(") FROM ")
                             + t.table + QStringLiteral(" WHERE PRIOR_ID = "),
                         0, QString(), QStringLiteral("C"), QString());
}

} // namespace

TCodeTreeTable MoneyTypeTreeTable()
{
    return {QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"), QStringLiteral("MONEY_TYPE_ID"),
            QStringLiteral("MONEY_TYPE_NAME"), 4};
}

void PrepareCodeTree(TOrbTreeView *tree, const TCodeTreeTable &t, const QString &rootName)
{
    tree->RootID = kTreeRoot;
    tree->RootName = rootName;
    tree->SetTreeSQL(0,
                     QStringLiteral("SELECT ") + t.idField + QLatin1Char(',') + t.nameField
                         + QStringLiteral(",ORDER_ID FROM ") + t.table
                         + QStringLiteral(" WHERE PRIOR_ID = "),
                     0, QString(), QStringLiteral("C"), kOrderClause);
    SetCountForChildLevel(tree, t, 0);
    // The table is captured by value, so the handler keeps its own copy after the caller's table
    // is gone.
    tree->OnExpanding = [t](TOrbTreeView *view, QTreeWidgetItem *node) {
        SetCountForChildLevel(view, t, NodeLevel(node) + 1);
    };
    tree->Hook();
}

QTreeWidgetItem *BuildCodeTreeRoot(TOrbTreeView *tree, const TCodeTreeTable &t)
{
    // The count look-up is set back to level 0 first, because the last expansion may have cleared
    // it for deep nodes and left the root with no expand button.
    SetCountForChildLevel(tree, t, 0);
    return tree->BuildRoot();
}

} // namespace Orb
