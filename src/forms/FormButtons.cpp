/*
 * Makes the buttons of the pop-up windows: ButtonRow gives a margin-free row whose leading stretch
 * pushes them right, and PopButton adds a named button to its parent's layout when there is one.
 */
#include "forms/FormButtons.h"

#include <QHBoxLayout>
#include <QLayout>

namespace Orb {

QPushButton *PopButton(QWidget *row, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, row);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (row->layout())
        row->layout()->addWidget(b);
    return b;
}

QWidget *ButtonRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    return row;
}

} // namespace Orb
