/*
 * Finds shipped files relative to the running binary, read from /proc/self/exe so no application
 * object is needed.
 */
#include "app/InstalledFiles.h"

#include <QDir>
#include <QFileInfo>

namespace Orb {

namespace {

// Where this binary lies, without the application object.
QString ExecutableDir()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

} // namespace

QString SharedFile(const QString &installed, const QString &inSource)
{
    const QString share = QDir::cleanPath(ExecutableDir() + QStringLiteral("/../share/orbcashier"));
    // For a binary in /usr/bin the share path is /usr/share/orbcashier. If that directory exists
    // it is used, otherwise the source-tree path; either way the result is empty when the file is
    // missing.
    const QString path = QFileInfo(share).isDir()
                             ? share + QLatin1Char('/') + installed
                             : QStringLiteral(ORB_SOURCE_DIR "/") + inSource;
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace Orb
