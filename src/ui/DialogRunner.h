#pragma once
// Every modal exec() of the system goes through RunModal, so tests can script
// dialogs. A script runs inside the dialog's own exec(): once the dialog is
// shown and its event loop runs, the script acts on the dialog's controls as
// a user would (types into its fields, clicks its buttons, closes it), so
// accept, reject, close and the window's guard run exactly as for a user.

#include <functional>

class QDialog;

namespace Orb {

// A script for a modal dialog. It returns the result it expects; when the
// dialog is still open after the script, the runner ends it: a Rejected
// result as the user's cancel (reject()), any other result is a script that
// did not finish its dialog, which is reported and rejected.
using DialogHandler = std::function<int(QDialog *dialog)>;

int RunModal(QDialog *dialog);

// Installs the script for the coming modal dialogs (tests); every dialog,
// nested ones included, is handed to it. An empty handler restores plain exec().
void SetDialogHandler(DialogHandler handler);

// RAII form for tests.
class ScopedDialogHandler {
public:
    explicit ScopedDialogHandler(DialogHandler handler);
    ~ScopedDialogHandler();
};

} // namespace Orb
