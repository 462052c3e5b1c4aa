#pragma once
// The money type tree as the cashier windows show it: root 'G001' with the
// caption of the window, children read on demand in ORDER_ID order.

#include <QString>

class QTreeWidgetItem;

namespace Orb {

class TOrbTreeView;

// Sets the root, the two look-ups and the expanding handler, and hooks the tree.
void PrepareMoneyTypeTree(TOrbTreeView *tree, const QString &rootName);
// Clears the tree and adds the root, with an expand button when types exist.
QTreeWidgetItem *BuildMoneyTypeRoot(TOrbTreeView *tree);

} // namespace Orb
