#include "ui/DialogRunner.h"

#include "ui/DialogPlacement.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace Orb {

namespace {

DialogHandler g_handler;

void RunScript(QDialog *dialog, const DialogHandler &script)
{
    QPointer<QDialog> guard(dialog);
    int expected = QDialog::Rejected;
    try {
        expected = script(dialog);
    } catch (const std::exception &e) {
        qCritical("Dialog script of %s threw: %s", qPrintable(dialog->objectName()), e.what());
    } catch (...) {
        qCritical("Dialog script of %s threw", qPrintable(dialog->objectName()));
    }
    if (!guard || !dialog->isVisible())
        return;
    if (expected != QDialog::Rejected)
        qCritical("Dialog script of %s expected result %d but left the dialog open",
                  qPrintable(dialog->objectName()), expected);
    dialog->reject();
    // A window that refuses even a rejection must not hang the caller.
    if (guard && dialog->isVisible())
        dialog->done(QDialog::Rejected);
}

} // namespace

int RunModal(QDialog *dialog)
{
    PlaceDialog(dialog);
    if (g_handler) {
        // The script runs from the dialog's own event loop, after exec() has
        // shown it; a copy, since the script may replace the handler.
        QTimer::singleShot(0, dialog, [dialog, script = g_handler] { RunScript(dialog, script); });
    }
    QPointer<QDialog> alive(dialog);
    const int result = dialog->exec();
    if (alive)
        RememberDialogSize(dialog);
    return result;
}

void SetDialogHandler(DialogHandler handler)
{
    g_handler = std::move(handler);
}

ScopedDialogHandler::ScopedDialogHandler(DialogHandler handler)
{
    SetDialogHandler(std::move(handler));
}

ScopedDialogHandler::~ScopedDialogHandler()
{
    SetDialogHandler({});
}

} // namespace Orb
