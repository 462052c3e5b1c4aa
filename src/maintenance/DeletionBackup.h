#pragma once
// The backup a deletion makes before it deletes anything: the backup
// procedure's archive (written and read back by BackupDatabase) in the
// workstation's backup location, under the progress window. The deletion
// window is itself open, so the menu's "close the other windows" test does
// not apply here.

#include <QString>

namespace Orb {

// The archive's name, or empty after the failure was reported; an empty
// result stops the deletion.
QString BackupBeforeDeletion();

} // namespace Orb
