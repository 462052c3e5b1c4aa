/*
 * Limits what this process makes to its owner: UseOwnerOnlyFileMode sets the umask for all later
 * creations, MakePrivateDirectory creates a directory and sets it to 0700, and
 * KeepDataDirectoryPrivate resets an existing directory and the files directly in it.
 */
#include "data/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace Orb {

namespace {

const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerDir = kOwnerFile | QFileDevice::ExeOwner;

} // namespace

void UseOwnerOnlyFileMode()
{
    ::umask(077);
}

bool MakePrivateDirectory(const QString &dir)
{
    // The permissions are set only after mkpath succeeds, and a directory that already existed is
    // given 0700 as well.
    return QDir().mkpath(dir) && QFile::setPermissions(dir, kOwnerDir);
}

void KeepDataDirectoryPrivate(const QString &dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    QFile::setPermissions(dir, kOwnerDir);
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    // Symbolic links are skipped, so a link cannot carry the mode change to a file outside the
    // directory; subdirectories are left as they are.
    for (const QFileInfo &f : files)
        if (!f.isSymLink())
            QFile::setPermissions(f.filePath(), kOwnerFile);
}

} // namespace Orb
