#pragma once
// The cashier windows the main window's commands open.

namespace Orb {

// Registers the cashier windows.
void RegisterCashierWindows();

} // namespace Orb
