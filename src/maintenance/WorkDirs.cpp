/*
 * Creates per-run work directories whose names carry the process id, and deletes those whose
 * process no longer exists.
 */
#include "maintenance/WorkDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

namespace Orb {

namespace {

bool ProcessGone(qint64 pid)
{
    // Signal 0 only probes: ESRCH means no such process, while EPERM means it exists under another
    // user, so it counts as alive.
    return pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

} // namespace

QString MakeWorkDir(const QString &parent, const QString &prefix)
{
    QTemporaryDir dir(QDir(parent).filePath(
        prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
    if (!dir.isValid())
        return QString();
    // The directory outlives this QTemporaryDir; removing it is up to the caller or a later
    // cleanup.
    dir.setAutoRemove(false);
    return dir.path();
}

void RemoveStaleWorkDirs(const QString &parent, const QString &prefix)
{
    const QDir dir(parent);
    const QStringList names =
        dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        bool numeric = false;
        // The digits between the prefix and the first dash: with prefix pre, pre4321-a1B2c3 yields
        // 4321; a name without them is not numeric and is removed.
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&numeric);
        if (!numeric || ProcessGone(pid))
            QDir(dir.filePath(name)).removeRecursively();
    }
}

} // namespace Orb
