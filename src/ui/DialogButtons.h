#pragma once
// The accept and cancel buttons at the foot of a small dialog of the
// system's own windows: named button_ok and button_cancel, so tests and
// scripts find them by name, wired to the dialog's accept and reject.

#include <QString>

class QBoxLayout;
class QDialog;

namespace Orb {

void AddAcceptCancel(QDialog *dialog, QBoxLayout *layout, const QString &acceptText = QStringLiteral("确定"));

} // namespace Orb
