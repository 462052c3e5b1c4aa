/*
 * Adds a named accept and cancel button pair to a dialog's layout.
 */
#include "ui/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace Orb {

void AddAcceptCancel(QDialog *dialog, QBoxLayout *layout, const QString &acceptText)
{
    // The box is parented to the dialog, which owns it; the box decides the buttons' order on
    // screen.
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(acceptText, QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("button_ok"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("button_cancel"));
    // The box's own accepted and rejected signals are used, so any button added with those roles
    // ends the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace Orb
