#pragma once
// The stored contents of the employees' documents and pictures, each named
// by its record id (FILE_RECORD_ID, PICTURE_RECORD_ID) and never by the
// name the user chose, which lives only in the entry's title. On the local
// edition a content is a file of that name in ProgramDir/DataFile (the
// backup copies the folder); on the PostgreSQL edition it is a row of
// ORB_EMPLOYEE_FILE_DATA_TABLE, so that every workstation sees the same
// contents. An entry's title and its content change together or not at all.

#include <QString>

namespace Orb {

// Where an entry lives: its table and the id and title columns.
struct StoredFileTable {
    QString table;
    QString idColumn;
    QString titleColumn;
};
StoredFileTable DocumentTable();   // ORB_EMPLOYEE_MASTER_FILE_TABLE
StoredFileTable PictureTable();    // ORB_EMPLOYEE_MASTER_PICTURE_TABLE

QString DataFileFolder();
// Creates the folder on the local edition; false when it cannot be made.
bool EnsureDataFileFolder();

// The last component of a chosen path, with whatever a separator or ".."
// could make of it dropped: the name a title and an export may carry.
QString SafeTitle(const QString &path);

enum class AttachResult { Attached, Unreadable, NotStored };
// Stores the file's content under the entry's record id and sets its title
// in one transaction; on failure the entry and its old content stay as they were.
AttachResult AttachStoredFile(const StoredFileTable &t, const QString &recordId,
                              const QString &title, const QString &sourcePath);

bool HasStoredFile(const QString &recordId);
// Removes the content; on PostgreSQL inside the caller's transaction.
bool RemoveStoredFile(const QString &recordId);

enum class CopyResult { Copied, Missing, Failed };
// Writes the content to the path (a whole new file or none).
CopyResult CopyStoredFile(const QString &recordId, const QString &targetPath);

} // namespace Orb
