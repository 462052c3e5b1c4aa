#include "maintenance/DatabaseBackup.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/OrbBackupFile.h"
#include "maintenance/PgDump.h"
#include "maintenance/SqliteFile.h"
#include "maintenance/WorkDirs.h"
#include "data/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace Orb {

namespace {

const QString kBackupWorkPrefix = QStringLiteral(".orb-backup-");

bool SnapshotSqlite(const LinkConfig &link, const QString &target, QString *error)
{
    SqliteFile live(QDir(link.dataDir).filePath(kSqliteFileName));
    // One statement in one read transaction: writers of other connections
    // go on, the copy sees the database as of its start.
    if (!live.open()) {
        *error = QStringLiteral("不能读取数据库：") + live.lastError();
        return false;
    }
    if (!live.exec(QStringLiteral("VACUUM INTO ") + QuotedStr(target))) {
        // The copy is what fails for want of room: the live book is fine.
        *error = live.lastError().contains(QLatin1String("full"))
                     ? QStringLiteral("备份位置的磁盘空间不足，不能写入：")
                           + QFileInfo(target).absolutePath()
                     : QStringLiteral("不能建立数据库的备份副本：") + live.lastError();
        return false;
    }
    live.close();
    SqliteFile copy(target);
    if (!copy.open() || !copy.useRollbackJournal()) {
        *error = QStringLiteral("不能读取数据库：") + copy.lastError();
        return false;
    }
    const QString check = copy.integrityCheck();
    if (check != QLatin1String("ok")) {
        *error = QStringLiteral("数据库文件损坏：") + check;
        return false;
    }
    copy.close();
    return true;
}

// The archive as written holds the manifest first and every file it lists,
// each unpacking to the listed size and hash, and nothing else.
bool ReadBack(const TOrbBackupFile &writer, const QString &archiveName, const QString &dir,
              QString *error)
{
    TOrbBackupFile reader;
    reader.Threads = writer.Threads;
    reader.HashEntries = true;
    reader.OnError = [](TOrbBackupFile *, int, const QString &) {};
    QList<TArchiveEntry> stored;
    QList<ManifestEntry> listed;
    HashKind kind;
    const ManifestEntry manifest = HashFile(QDir(dir).filePath(kManifestName));
    bool ok = ReadManifest(QDir(dir).filePath(kManifestName), &listed, &kind)
              && kind == kManifestHash
              && reader.List(archiveName, &stored) && stored.size() == listed.size() + 1
              && QFileInfo(stored.first().Name).fileName() == kManifestName
              && stored.first().Hash == manifest.hash;
    QHash<QString, TArchiveEntry> byName;
    for (const TArchiveEntry &e : std::as_const(stored))
        byName.insert(QFileInfo(e.Name).fileName(), e);
    for (const ManifestEntry &e : std::as_const(listed)) {
        const TArchiveEntry found = byName.value(e.name);
        ok = ok && found.Size == e.size && found.Hash == e.hash;
    }
    if (!ok)
        *error = QStringLiteral("备份文件校验失败：") + archiveName;
    return ok;
}

// The checked archive takes the wanted name, or "name(2)", "name(3)"… when
// another backup of the same minute has it: an archive is never replaced.
bool TakeFreeName(const QString &archive, const QString &wanted, QString *taken, QString *error)
{
    const QByteArray from = QFile::encodeName(archive);
    const bool extended = wanted.endsWith(kBackupExtension);
    const QString stem = extended ? wanted.chopped(kBackupExtension.size()) : wanted;
    const QString extension = extended ? kBackupExtension : QString();
    for (int n = 1; n < 1000; ++n) {
        const QString name =
            n == 1 ? wanted : stem + QStringLiteral("(%1)").arg(n) + extension;
        const QByteArray to = QFile::encodeName(name);
        int done = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                               RENAME_NOREPLACE);
        if (done != 0 && errno == EINVAL) {
            // A file system without the flag (FAT on a removable disk).
            if (QFileInfo::exists(name))
                continue;
            done = std::rename(from.constData(), to.constData());
        }
        if (done == 0) {
            SyncDirectory(QFileInfo(name).absolutePath());
            *taken = name;
            return true;
        }
        if (errno != EEXIST) {
            *error = QStringLiteral("不能写备份文件：") + name + QLatin1Char(' ')
                     + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    *error = QStringLiteral("同名的备份文件太多：") + wanted;
    return false;
}

} // namespace

QString EditionWord(const LinkConfig &link)
{
    return link.isPostgres() ? QStringLiteral("出纳记账网络版") : QStringLiteral("出纳记账单机版");
}

QString BackupFileName(const QString &location, const LinkConfig &link, const QDateTime &time,
                       const QString &suffix)
{
    return location + CompanyTitle + EditionWord(link)
           + time.toString(QStringLiteral("yyyy-MM-dd hh.mm")) + suffix;
}

QString BackupArchiveName(const QString &location, const LinkConfig &link, const QDateTime &time,
                          const QString &suffix)
{
    return BackupFileName(location, link, time, suffix) + kBackupExtension;
}

bool IsDatabaseFile(const QString &name)
{
    return name.startsWith(kSqliteFileName) || name == kPgDumpName || name == kManifestName;
}

bool SnapshotDatabase(const LinkConfig &link, const QString &dir, QStringList *files,
                      QString *error)
{
    const bool ok = link.isPostgres()
                        ? PgDump(link, QDir(dir).filePath(kPgDumpName), error)
                        : SnapshotSqlite(link, QDir(dir).filePath(kSqliteFileName), error);
    if (!ok)
        return false;
    *files = {link.isPostgres() ? kPgDumpName : kSqliteFileName};
    // The template bodies live beside the database as files of their own.
    const QStringList others = QDir(link.dataDir).entryList(QDir::Files, QDir::Name);
    for (const QString &name : others) {
        if (IsDatabaseFile(name))
            continue;
        if (!QFile::copy(QDir(link.dataDir).filePath(name), QDir(dir).filePath(name))) {
            *error = QStringLiteral("不能读文件：") + QDir(link.dataDir).filePath(name);
            return false;
        }
        *files << name;
    }
    return true;
}

bool BackupDatabase(TOrbBackupFile &archive, const QString &archiveName, QString *error,
                    QString *finalName)
{
    error->clear();
    // Beside the archive: the snapshot may be as large as the database, and
    // the archive's own directory is known to have room for a copy of it.
    const QString location = QFileInfo(archiveName).absolutePath();
    RemoveStaleWorkDirs(location, kBackupWorkPrefix);
    const QString work = MakeWorkDir(location, kBackupWorkPrefix);
    if (work.isEmpty()) {
        *error = QStringLiteral("不能在备份位置建立临时目录：") + location;
        return false;
    }
    const auto cleanUp = qScopeGuard([&] { QDir(work).removeRecursively(); });
    const QString files = QDir(work).filePath(QStringLiteral("files"));
    QStringList names;
    if (!QDir().mkdir(files) || !SnapshotDatabase(Database::Link(), files, &names, error))
        return false;
    if (!WriteManifest(files, names)) {
        *error = QStringLiteral("不能写备份文件清单：") + files;
        return false;
    }
    // Written and checked under a name of the work directory; the final name
    // only ever holds a checked archive.
    const QString partial = QDir(work).filePath(QStringLiteral("archive"));
    archive.MaxSize = 0;
    archive.FirstFiles = {kManifestName};
    if (!archive.Backup(files, partial, true))
        return false;
    QString taken;
    if (!ReadBack(archive, partial, files, error) || !TakeFreeName(partial, archiveName, &taken, error))
        return false;
    if (finalName)
        *finalName = taken;
    return true;
}

} // namespace Orb
