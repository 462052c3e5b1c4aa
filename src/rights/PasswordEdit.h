#pragma once
// The edit a password is typed into: at most ten characters, not echoed, and
// highlighted as the entry controls are.

#include "rights/WidgetTag.h"

#include <QLineEdit>

namespace Orb {

inline QLineEdit *NewPasswordEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(10);
    e->setEchoMode(QLineEdit::Password);
    SetWidgetTag(e, 100);
    return e;
}

} // namespace Orb
