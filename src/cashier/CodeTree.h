#pragma once
// A tree of hierarchical codes as the cashier windows show it (money types,
// fund accounts): root 'G001' with the caption of the window, children read
// on demand in ORDER_ID order, nodes on the deepest level asked for no
// children of their own.

#include <QString>

class QTreeWidgetItem;

namespace Orb {

class TOrbTreeView;

struct TCodeTreeTable {
    QString table;
    QString idField;
    QString nameField;
    int deepestLevel = 4;
};

// ORB_MONEY_INTO_OUT_TYPE_TABLE by MONEY_TYPE_ID and MONEY_TYPE_NAME.
TCodeTreeTable MoneyTypeTreeTable();

// Sets the root, the two look-ups and the expanding handler, and hooks the tree.
void PrepareCodeTree(TOrbTreeView *tree, const TCodeTreeTable &table, const QString &rootName);
// Clears the tree and adds the root, with an expand button when it has children.
QTreeWidgetItem *BuildCodeTreeRoot(TOrbTreeView *tree, const TCodeTreeTable &table);

inline void PrepareMoneyTypeTree(TOrbTreeView *tree, const QString &rootName)
{
    PrepareCodeTree(tree, MoneyTypeTreeTable(), rootName);
}
inline QTreeWidgetItem *BuildMoneyTypeRoot(TOrbTreeView *tree)
{
    return BuildCodeTreeRoot(tree, MoneyTypeTreeTable());
}

} // namespace Orb
