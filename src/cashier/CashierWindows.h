#pragma once
// The cashier windows the main window's commands open.

class QWidget;

namespace Orb {

// Fixes a cashier working window to the main window's client area less 10
// pixels wide and 35 high (1000 × 640 without a main window).
void FitToMainWindow(QWidget *window, QWidget *main);

class TOrb3DLabel;
class TOrbTreeView;

// The code tree on the left of a working window, read-only, `width` wide.
TOrbTreeView *MakeCodeTreeView(QWidget *parent, int width);
// The label above the grid that shows the find condition, centred.
TOrb3DLabel *MakeFindLabel(QWidget *parent);

// Registers the cashier windows.
void RegisterCashierWindows();

} // namespace Orb
