#pragma once
// The base of the cashier's small modal dialogs: Enter on a button presses
// that button, elsewhere it moves to the next control instead of pressing a
// default button. Also builds their named buttons and the button row.

#include <QDialog>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace Orb {

class TEnterDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    // A button whose objectName is its component name.
    QPushButton *NamedButton(const QString &name, const QString &caption);
    // The buttons right-aligned in one row, in the given order.
    static QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);
};

} // namespace Orb
