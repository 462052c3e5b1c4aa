#pragma once
// Restoring the data directory from a backup archive. The archive is unpacked
// into a staging directory beside the data directory, checked there (every
// file against the manifest's hash, taken as it is unpacked; the tables
// the program needs; PRAGMA integrity_check of a database no manifest vouches
// for: a listed one is the very file the backup checked whole), and the
// two directories are then exchanged by one atomic rename while the live
// database is a single file under an exclusive lock. Whenever the work stops,
// killed or refused, the data directory is the old one or the whole new one.

#include <QString>

namespace Orb {

class TOrbBackupFile;
struct LinkConfig;

// False on failure with the reason in *error (empty when the archive
// component has reported it); the live data is then as it was.
bool RestoreDatabase(TOrbBackupFile &archive, const QString &archiveName,
                     const LinkConfig &link, QString *error);

// Replaces the database file of dataDir by the checked file staged in the
// same file system (the repair's way: the template files stay).
bool SwapInDatabase(const QString &stagedFile, const QString &dataDir, QString *error);

// Removes what a killed restore or repair left beside dataDir.
void RemoveStaleStaging(const QString &dataDir);
// A new staging directory beside dataDir; empty text on failure.
QString MakeStagingDir(const QString &dataDir);

} // namespace Orb
