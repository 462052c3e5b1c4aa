#pragma once
// A modal dialog driven from inside its own exec(), as a user drives it.

#include "data/DialogRunner.h"

#include <QDialog>
#include <functional>

namespace OrbTest {

// The steps run in the dialog's event loop and may use QVERIFY and QCOMPARE.
// The result is the one the steps ended the dialog with; a dialog the steps
// left open is cancelled by the runner.
inline Orb::DialogHandler UserSteps(std::function<void(QDialog *)> steps)
{
    return [steps](QDialog *d) {
        steps(d);
        return d->isVisible() ? int(QDialog::Rejected) : d->result();
    };
}

} // namespace OrbTest
