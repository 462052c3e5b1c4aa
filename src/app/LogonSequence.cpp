/*
 * Chooses and runs the first dialog a session needs: logon when users already exist, enrolment
 * when there are none. The dialog is centred on the primary screen and run modally, and the caller
 * learns only whether it was accepted.
 */
#include "app/LogonSequence.h"

#include "app/EnrolForm.h"
#include "app/LogonForm.h"
#include "ui/DialogRunner.h"

#include <QGuiApplication>
#include <QScreen>

namespace Orb {

namespace {

void Centre(QDialog *dialog)
{
    // Sizing comes first so that rect() is the dialog's real size when the centre offset is worked
    // out. With no primary screen the dialog keeps its position.
    dialog->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
}

} // namespace

bool RunLogonOrEnrolment(int systemUsers, QWidget *mainWindow)
{
    // A positive count means someone can already log on. Zero or a negative count leads to
    // enrolment instead.
    if (systemUsers > 0) {
        TLogonForm logon(mainWindow);
        Centre(&logon);
        return RunModal(&logon) == QDialog::Accepted;
    }
    TEnrolForm enrol(mainWindow);
    Centre(&enrol);
    return RunModal(&enrol) == QDialog::Accepted;
}

} // namespace Orb
