#pragma once
// The base of the cashier's small modal dialogs: Enter on a button presses
// that button, elsewhere it moves to the next control instead of pressing a
// default button.

#include <QDialog>

namespace Orb {

class TEnterDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    // A right-aligned row for the dialog's buttons (PopButton adds them).
    QWidget *ButtonRow();
};

} // namespace Orb
