#include "forms/FormButtons.h"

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

} // namespace Orb
