/*
 * Makes Enter click the focused push button or else move focus to the next control, leaving other
 * keys to QDialog; ButtonRow hands back Orb::ButtonRow for this dialog.
 */
#include "cashier/EnterDialog.h"

#include "forms/FormButtons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace Orb {

void TEnterDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
        button->click();
    else
        focusNextChild();
}

QWidget *TEnterDialog::ButtonRow()
{
    return Orb::ButtonRow(this);
}

} // namespace Orb
