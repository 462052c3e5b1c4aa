#pragma once
// What a user does to a window in a test: shows and activates the window,
// picks a node of a code tree (typing is Type of UserSteps.h).

#include "common/UserSteps.h"
#include "components/OrbTreeView.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace OrbTest {

inline bool ShowActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// The node of the code, expanding on the way; null when there is none.
inline QTreeWidgetItem *TreeNode(Orb::TOrbTreeView *tree, const QString &code)
{
    for (bool expanded = true; expanded;) {
        expanded = false;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QString nodeCode = tree->NodeCode(*it);
            if (nodeCode == code)
                return *it;
            if (!nodeCode.isEmpty() && code.startsWith(nodeCode) && tree->hasPlaceholder(*it)) {
                tree->loadChildren(*it);   // the iterator is stale now: walk again
                expanded = true;
                break;
            }
        }
    }
    return nullptr;
}

inline bool SelectNode(Orb::TOrbTreeView *tree, const QString &code)
{
    QTreeWidgetItem *node = TreeNode(tree, code);
    if (node)
        tree->setCurrentItem(node);
    return node != nullptr;
}

} // namespace OrbTest
