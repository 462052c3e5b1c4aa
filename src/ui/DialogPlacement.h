#pragma once
// Where a modal window opens: centred on the window it came from (its parent's
// window, else the window active when it was asked for), or where the user last
// put a window of the same name relative to that window, in the size the user
// last gave it, inside the screen.

class QDialog;

namespace Orb {

// Before exec(): sizes and places the dialog and watches for the user's resize.
void PlaceDialog(QDialog *dialog);

// After exec(): keeps the place and size the user gave it (the program's own
// windows, by objectName, in the workstation settings) for the next time; a
// place the program set is not kept.
void RememberDialogSize(QDialog *dialog);

} // namespace Orb
