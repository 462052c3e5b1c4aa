#pragma once
// The cashier windows the main window's commands open.

namespace Orb {

// Registers the money type and fund account windows.
void RegisterCashierWindows();

} // namespace Orb
