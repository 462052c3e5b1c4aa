#pragma once
// The books hold financial data and password hashes: the data directory is
// its owner's alone (0700) and every file the program makes is 0600 from the
// moment it exists, whatever the history of the directory.

#include <QString>

namespace Orb {

// Files and directories this process creates from now on are its user's
// alone: the first thing both programs do.
void UseOwnerOnlyFileMode();

// Makes the directory (and its missing parents) and gives it mode 0700;
// false when it cannot be made.
bool MakePrivateDirectory(const QString &dir);

// The data directory 0700 and every file directly in it 0600, for a book
// made or restored by an older version; best effort.
void KeepDataDirectoryPrivate(const QString &dir);

} // namespace Orb
