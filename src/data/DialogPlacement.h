#pragma once
// Where a modal window opens: centred on the window it came from (its parent's
// window, else the window active when it was asked for), in the size the user
// last gave a window of the same name, inside the screen.

class QDialog;

namespace Orb {

// Before exec(): sizes and places the dialog and watches for the user's resize.
void PlaceDialog(QDialog *dialog);

// After exec(): lets the next opening centre afresh, and keeps the size the user gave it (the program's own windows,
// by objectName, in the workstation settings) for the next time.
void RememberDialogSize(QDialog *dialog);

} // namespace Orb
