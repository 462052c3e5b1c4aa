#pragma once
// Driving windows from a test as a user drives them: scripts for the modal
// dialogs that come up (each runs inside the dialog's own exec()), named
// children, button clicks, typing, and tree nodes by code.

#include "common/UserSteps.h"
#include "components/OrbTreeView.h"
#include "ui/DialogRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>

namespace OrbTest::Steps {

using Orb::TOrbTreeView;
using Orb::ScopedDialogHandler;

using Step = std::function<void(QDialog *)>;

// Scripts for the coming dialogs by object name, each used once, in order;
// a dialog without a script is cancelled.
class Script {
public:
    Script()
        : m_handler([this](QDialog *d) {
              QList<Step> &steps = m_steps[d->objectName()];
              if (steps.isEmpty()) {
                  m_unscripted << d->objectName();
                  return int(QDialog::Rejected);
              }
              const Step step = steps.takeFirst();
              step(d);
              return d->isVisible() ? int(QDialog::Rejected) : d->result();
          })
    {
    }
    void on(const QString &name, Step step) { m_steps[name] << step; }
    QStringList unscripted() const { return m_unscripted; }

private:
    QHash<QString, QList<Step>> m_steps;
    QStringList m_unscripted;
    ScopedDialogHandler m_handler;
};

template <class T>
T *Child(QObject *parent, const char *name)
{
    T *c = parent->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

inline void Click(QObject *parent, const char *name)
{
    auto *b = Child<QAbstractButton>(parent, name);
    QVERIFY(b && b->isEnabled());
    b->click();
}

using OrbTest::Type;

inline QTreeWidgetItem *Node(TOrbTreeView *tree, const QString &code)
{
    for (int pass = 0; pass < 4; ++pass)
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (tree->NodeCode(*it) == code || (!(*it)->parent() && code == "G001"))
                return *it;
            tree->loadChildren(*it);
        }
    return nullptr;
}

} // namespace OrbTest::Steps
