#include "maintenance/DatabaseBackup.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/OrbBackupFile.h"
#include "maintenance/PgDump.h"
#include "maintenance/SqliteFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace Orb {

namespace {

bool SnapshotSqlite(const LinkConfig &link, const QString &target, QString *error)
{
    SqliteFile live(QDir(link.dataDir).filePath(kSqliteFileName));
    // One statement in one read transaction: writers of other connections
    // go on, the copy sees the database as of its start.
    if (!live.open() || !live.exec(QStringLiteral("VACUUM INTO ") + QuotedStr(target))) {
        *error = QStringLiteral("不能读取数据库：") + live.lastError();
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

// The archive as written holds the manifest and every file it lists, each
// inflating to its listed size.
bool ReadBack(const TOrbBackupFile &writer, const QString &archiveName, const QString &dir,
              QString *error)
{
    TOrbBackupFile reader;
    reader.Threads = writer.Threads;
    reader.OnError = [](TOrbBackupFile *, int, const QString &) {};
    QList<TArchiveEntry> stored;
    QList<ManifestEntry> listed;
    ReadManifest(QDir(dir).filePath(kManifestName), &listed);
    bool ok = reader.List(archiveName, &stored);
    QHash<QString, qint64> sizes;
    for (const TArchiveEntry &e : std::as_const(stored))
        sizes.insert(QFileInfo(e.Name).fileName(), e.Size);
    ok = ok && sizes.contains(kManifestName) && sizes.size() == listed.size() + 1;
    for (const ManifestEntry &e : std::as_const(listed))
        ok = ok && sizes.value(e.name, -1) == e.size;
    if (!ok)
        *error = QStringLiteral("备份文件校验失败：") + archiveName;
    return ok;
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

bool BackupDatabase(TOrbBackupFile &archive, const QString &archiveName, QString *error)
{
    error->clear();
    // Beside the archive: the snapshot may be as large as the database, and
    // the archive's own directory is known to have room for a copy of it.
    QTemporaryDir dir(QFileInfo(archiveName).absolutePath()
                      + QStringLiteral("/.orb-backup-XXXXXX"));
    if (!dir.isValid()) {
        *error = QStringLiteral("不能建立临时目录：") + dir.errorString();
        return false;
    }
    QStringList files;
    if (!SnapshotDatabase(Database::Link(), dir.path(), &files, error))
        return false;
    if (!WriteManifest(dir.path(), files)) {
        *error = QStringLiteral("不能写备份文件清单");
        return false;
    }
    if (!archive.Backup(dir.path(), archiveName, true))
        return false;
    return ReadBack(archive, archiveName, dir.path(), error);
}

} // namespace Orb
