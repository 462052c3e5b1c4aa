#pragma once
// A modal dialog driven from inside its own exec(), as a user drives it.

#include "ui/DialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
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

// Types into the field as a user does: ASCII key by key, anything else
// through the input method (QTest::keyClicks cannot send Chinese).
inline void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.toLatin1() == text.toUtf8()) {
        QTest::keyClicks(edit, text);
        return;
    }
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

} // namespace OrbTest
