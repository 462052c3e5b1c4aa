#pragma once
// The archive of the live database: a consistent snapshot (SQLite's
// VACUUM INTO on a connection of its own, or pg_dump of the server) and its
// manifest are packed with TOrbBackupFile and read back before the backup
// counts as done. No window: the menu procedures and the command line share it.

#include <QDateTime>
#include <QString>

namespace Orb {

class TOrbBackupFile;
struct LinkConfig;

// The end of an archive's name after the name the program has always given
// it ("…备份文件", "…备份文件(2)"), so that the desktop knows the file;
// archives named before it have none and still restore.
inline const QString kBackupExtension = QStringLiteral(".orbbak");

// "出纳记账单机版" or, on a database server, "出纳记账网络版".
QString EditionWord(const LinkConfig &link);
// location + company + edition + "yyyy-mm-dd hh.mm" + suffix.
QString BackupFileName(const QString &location, const LinkConfig &link, const QDateTime &time,
                       const QString &suffix);
// The archive's file: BackupFileName + kBackupExtension.
QString BackupArchiveName(const QString &location, const LinkConfig &link, const QDateTime &time,
                          const QString &suffix);

// Writes the archive of the connected database under archiveName, or
// "archiveName(2)"… when that is taken (*finalName tells which); the number
// goes before the extension: "…备份文件(2).orbbak". Nothing
// takes the name before the archive was read back against the manifest.
// False on failure with the reason in *error (empty when the archive
// component has reported it); nothing is left behind.
bool BackupDatabase(TOrbBackupFile &archive, const QString &archiveName, QString *error,
                    QString *finalName = nullptr);

// The database's own files (the SQLite file and its -wal, -shm, -journal,
// a server dump, the manifest); every other file of the data directory is a
// template body.
bool IsDatabaseFile(const QString &name);

// Takes the snapshot of the linked database and copies the template bodies
// into dir; the file names it wrote in *files.
bool SnapshotDatabase(const LinkConfig &link, const QString &dir, QStringList *files,
                      QString *error);

} // namespace Orb
