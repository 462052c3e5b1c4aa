/*
 * Finds or makes a per-user directory under the session's runtime directory or the cache location
 * and limits it to its owner. Each level is checked before use, and any failure yields an empty
 * path.
 */
#include "forms/ExportDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace Orb {

namespace {

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
    | QFile::WriteUser | QFile::ExeUser;

QString ExportRoot()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(runtime);
        // The runtime directory is used only when it is a directory owned by the current user.
        if (info.isDir() && info.ownerId() == ::getuid())
            return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

// A directory of ours, not a link placed there by someone else, closed to others.
bool MakeOwnerOnly(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    // mkpath also succeeds on an existing path, so what stands there is checked: a link, a
    // non-directory or another user's directory is refused.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return false;
    return QFile::setPermissions(path, kOwnerOnly);
}

} // namespace

QString PrivateUserDir(const QString &name)
{
    const QString root = ExportRoot();
    const QString app = QDir(root).filePath(QStringLiteral("OrbCashier"));
    const QString dir = QDir(app).filePath(name);
    // An empty root would make both paths relative, so it is refused first.
    if (!root.isEmpty() && MakeOwnerOnly(app) && MakeOwnerOnly(dir))
        return dir;
    return {};
}

QString PrivateExportDir(QString *refusal)
{
    const QString dir = PrivateUserDir(QStringLiteral("exports"));
    if (dir.isEmpty() && refusal)
        *refusal = QStringLiteral("无法使用导出目录“%1”，数据未导出")
                       .arg(QDir::toNativeSeparators(
                           QDir(ExportRoot()).filePath(QStringLiteral("OrbCashier/exports"))));
    return dir;
}

} // namespace Orb
