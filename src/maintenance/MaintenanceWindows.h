#pragma once
// The maintenance commands the main window's menu runs.

#include <functional>

namespace Orb {

// Registers "Backup", "AutoBackupOffer", "Restore", "DataRebuild" and the
// window "DeleteDataForm"; othersOpen tells whether a business window is open.
void RegisterMaintenanceWindows(std::function<bool()> othersOpen);

} // namespace Orb
