#pragma once
// The buttons of the base windows and how their steps are wired.

#include "data/ErrorTranslation.h"

#include <QAbstractButton>
#include <QPushButton>

namespace Orb {

// A bit button in the row of a pop-up window; Enter does not press it by
// default, the window guard moves the focus instead.
QPushButton *PopButton(QWidget *row, const char *name, const QString &caption);
// The row for PopButton: the buttons at its right end.
QWidget *ButtonRow(QWidget *parent);

// Runs the step inside the abort guard when the button is pressed.
template <class W>
void ConnectStep(QAbstractButton *button, W *window, void (W::*step)())
{
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, step] { Guarded([window, step] { (window->*step)(); }); });
}

} // namespace Orb
