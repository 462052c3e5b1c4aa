/*
 * Implements ReplacingFile with POSIX calls. open() takes an O_TMPFILE descriptor in the final
 * directory or, failing that, an exclusively created hidden file. park() syncs the data and names
 * an unnamed file through linkat of its /proc entry. commit() renames the hidden name over the
 * final one and can fsync the directory. discard(), which open() and the destructor also call,
 * unlinks any hidden name still left.
 */
#include "data/ReplacingFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Orb {

namespace {

QByteArray Native(const QString &name)
{
    return QFile::encodeName(name);
}

// A hidden name beside the final one that no file has yet (probably).
QString HiddenName(const QString &finalName)
{
    const QFileInfo info(finalName);
    // A random 64-bit number in base 36 makes a clash unlikely; both callers still retry on
    // EEXIST, up to 100 times.
    const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 36);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(".orb-")
                                       + suffix);
}

} // namespace

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::open()
{
    // Reopening drops any earlier uncommitted data and clears the sync flag first, so a sync of
    // the old file is never taken for the new one.
    discard();
    m_synced = false;
    const QByteArray dir = Native(QFileInfo(m_finalName).absolutePath());
    // An unnamed file gets its name through /proc when it is complete.
    int fd = ::access("/proc/self/fd", X_OK) == 0
                 ? ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)
                 : -1;
    // m_unnamed records which path was taken, because park() must link only an unnamed file.
    m_unnamed = fd >= 0;
    // ENOENT is a missing directory; the named file below fails the same way.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        m_tempName = HiddenName(m_finalName);
        // O_EXCL makes creation fail rather than reuse an existing file; only EEXIST leads to
        // another name, and any other error ends the loop.
        fd = ::open(Native(m_tempName).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_tempName.clear();
        return false;
    }
    // AutoCloseHandle gives the descriptor to QFile, so closing m_file closes it too.
    return m_file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

bool ReplacingFile::linkUnnamed()
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(m_file.handle());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = HiddenName(m_finalName);
        // AT_SYMLINK_FOLLOW makes linkat follow the /proc entry to the open file itself, so the
        // unnamed data gets a real name in the directory.
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, Native(name).constData(),
                     AT_SYMLINK_FOLLOW)
            == 0) {
            m_tempName = name;
            m_unnamed = false;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void ReplacingFile::startWriteback()
{
    // Only a hint: where the call is not supported the sync does it all.
    if (m_file.isOpen() && m_file.flush())
        ::sync_file_range(m_file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool ReplacingFile::sync()
{
    // flush moves QFile's buffer into the kernel before fsync; without it the last writes would
    // miss the sync.
    m_synced = m_file.isOpen() && m_file.flush() && ::fsync(m_file.handle()) == 0;
    return m_synced;
}

bool ReplacingFile::park()
{
    // A sync() already done is not repeated; data written after it would not be synced.
    if (!m_file.isOpen() || (!m_synced && !sync()))
        return false;
    if (m_unnamed && !linkUnnamed())
        return false;
    m_file.close();
    return true;
}

bool ReplacingFile::commit(bool syncDirectory)
{
    if (m_file.isOpen() && !park())
        return false;
    if (m_tempName.isEmpty()
        || ::rename(Native(m_tempName).constData(), Native(m_finalName).constData()) != 0)
        return false;
    // Cleared so that the discard() in the destructor does not unlink what is now the final file.
    m_tempName.clear();
    return !syncDirectory || SyncDirectory(QFileInfo(m_finalName).absolutePath());
}

void ReplacingFile::discard()
{
    m_file.close();
    if (!m_tempName.isEmpty())
        ::unlink(Native(m_tempName).constData());
    m_tempName.clear();
    m_unnamed = false;
}

namespace {

bool SyncPath(const QString &path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of any child process started while it is open.
    const int fd = ::open(Native(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool SyncDirectory(const QString &dir)
{
    return SyncPath(dir, O_RDONLY | O_DIRECTORY);
}

bool SyncFile(const QString &path)
{
    return SyncPath(path, O_RDONLY);
}

} // namespace Orb
