#include "maintenance/DatabaseRestore.h"

#include "data/Database.h"
#include "maintenance/BackupManifest.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/OrbBackupFile.h"
#include "maintenance/PgDump.h"
#include "data/ReplacingFile.h"
#include "maintenance/SqliteFile.h"
#include "maintenance/WorkDirs.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Orb {

namespace {

// Tables without which the program cannot log on or keep the books.
const char *const kRequiredTables[] = {"SYS_ID_TABLE", "SYS_USER_TABLE",
                                       "ORB_MONEY_ACCOUNT_TABLE", "ORB_INTO_OUT_MONEY_TABLE",
                                       "ORB_MONEY_DAY_TABLE", "ORB_MONEY_MONTH_TABLE"};

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString StagingPrefix(const QString &dataDir)
{
    return QLatin1Char('.') + QFileInfo(QDir::cleanPath(dataDir)).fileName()
           + QStringLiteral(".orb-staging-");
}

QString ParentDir(const QString &dataDir)
{
    return QFileInfo(QDir::cleanPath(QDir(dataDir).absolutePath())).absolutePath();
}

// vouched: the file is byte for byte the one the backup checked whole
// before it listed its hash in the manifest, so that check is not repeated.
bool CheckStagedDatabase(const QString &file, bool vouched, QString *error)
{
    SqliteFile db(file);
    if (!db.open()) {
        *error = QStringLiteral("备份的数据库文件不能打开：") + db.lastError();
        return false;
    }
    const QString check = vouched ? QStringLiteral("ok") : db.integrityCheck();
    if (check != QLatin1String("ok")) {
        *error = QStringLiteral("备份的数据库文件损坏：") + check;
        return false;
    }
    for (const char *table : kRequiredTables) {
        const QString sql = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' "
                                           "AND upper(name)='%1'").arg(QLatin1String(table));
        if (db.value(sql) != QLatin1String("1")) {
            *error = QStringLiteral("备份的数据库文件缺少数据表：") + QLatin1String(table);
            return false;
        }
    }
    if (!db.useRollbackJournal()) {
        *error = QStringLiteral("备份的数据库文件不能打开：") + db.lastError();
        return false;
    }
    return true;
}

// The manifest of an archive of this program: the file of that name or,
// should its stored name be damaged, any file that begins with the
// manifest's mark. Empty for an archive of an older version, which has none.
QString FindManifest(const QString &dir)
{
    if (QFileInfo::exists(QDir(dir).filePath(kManifestName)))
        return QDir(dir).filePath(kManifestName);
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        if (IsManifestText(QDir(dir).filePath(name)))
            return QDir(dir).filePath(name);
    return QString();
}

// The hashes taken while the files were unpacked, by file name.
QList<ManifestEntry> UnpackedHashes(const QList<TArchiveEntry> &restored)
{
    QList<ManifestEntry> out;
    for (const TArchiveEntry &e : restored)
        out.append({QFileInfo(e.Name).fileName(), e.Size, e.Hash});
    return out;
}

// *databaseVouched: the manifest lists the database file, and it matched.
bool CheckStagedFiles(const QString &dir, const QList<TArchiveEntry> &restored,
                      bool *databaseVouched, QString *error)
{
    const QString manifest = FindManifest(dir);
    if (manifest.isEmpty())
        return true;   // an archive of an older backup: the blocks are all there is
    QList<ManifestEntry> entries;
    HashKind kind;
    if (!ReadManifest(manifest, &entries, &kind)) {
        *error = QStringLiteral("备份文件的清单损坏，不能恢复");
        return false;
    }
    if (!QFile::remove(manifest)) {
        *error = QStringLiteral("不能删除文件：") + manifest;
        return false;
    }
    const QString bad = CheckManifest(dir, entries, kind, UnpackedHashes(restored));
    if (bad.isEmpty()) {
        *databaseVouched = std::any_of(entries.cbegin(), entries.cend(), [](const ManifestEntry &e) {
            return e.name == kSqliteFileName;
        });
        return true;
    }
    *error = QStringLiteral("备份文件中的文件与清单不符：") + bad;
    return false;
}

// Files of the live directory the archive does not hold stay, as they would
// have when the archive was unpacked over it; linked, not copied.
bool KeepOtherFiles(const QString &dataDir, const QString &staging, QString *error)
{
    // The old directory is deleted after the exchange: a directory kept in
    // it by hand would go with it.
    const QStringList dirs = QDir(dataDir).entryList(QDir::Dirs | QDir::Hidden
                                                     | QDir::NoDotAndDotDot);
    if (!dirs.isEmpty()) {
        *error = QStringLiteral("数据目录中有子目录，不能恢复：") + dirs.first();
        return false;
    }
    const QStringList names = QDir(dataDir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString target = QDir(staging).filePath(name);
        if (IsDatabaseFile(name) || QFileInfo::exists(target))
            continue;
        const QString source = QDir(dataDir).filePath(name);
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData())
            != 0) {
            *error = QStringLiteral("不能保留文件：") + source + QLatin1Char(' ') + SystemError();
            return false;
        }
    }
    return true;
}

// Every staged file on the disk before the directory becomes the live one.
bool SyncStaging(const QString &staging)
{
    const QStringList names = QDir(staging).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (!SyncFile(QDir(staging).filePath(name)))
            return false;
    return SyncDirectory(staging);
}

// The live database as a single file (its -wal folded in and gone), held
// under an exclusive lock, so nobody writes while it is replaced.
class LiveDatabaseLock {
public:
    explicit LiveDatabaseLock(const QString &dataDir)
        : m_file(QDir(dataDir).filePath(kSqliteFileName)), m_db(m_file)
    {
    }

    bool acquire(QString *error)
    {
        if (QFileInfo::exists(m_file)
            && (!m_db.open() || !m_db.useRollbackJournal()
                || !m_db.exec(QStringLiteral("BEGIN EXCLUSIVE")))) {
            *error = QStringLiteral("数据库正在使用，不能恢复：") + m_db.lastError();
            return false;
        }
        for (const char *suffix : {"-wal", "-shm"}) {
            const QString path = m_file + QLatin1String(suffix);
            if (QFileInfo::exists(path) && !QFile::remove(path)) {
                *error = QStringLiteral("不能删除文件：") + path;
                return false;
            }
        }
        return true;
    }

private:
    QString m_file;
    SqliteFile m_db;
};

bool ExchangeDirectories(const QString &staging, const QString &dataDir, QString *error)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(staging).constData(), AT_FDCWD,
                    QFile::encodeName(dataDir).constData(), RENAME_EXCHANGE)
        != 0) {
        *error = QStringLiteral("不能替换数据目录：") + SystemError();
        return false;
    }
    SyncDirectory(ParentDir(dataDir));
    return true;
}

bool RestoreStaged(const QString &staging, const LinkConfig &link, bool databaseVouched,
                   QString *error)
{
    if (link.isPostgres()) {
        const QString dump = QDir(staging).filePath(kPgDumpName);
        if (!QFileInfo::exists(dump)) {
            *error = QStringLiteral("备份文件中没有数据库文件");
            return false;
        }
        if (!PgRestore(link, dump, error))
            return false;
        QFile::remove(dump);
    } else {
        const QString staged = QDir(staging).filePath(kSqliteFileName);
        if (!QFileInfo::exists(staged)) {
            *error = QStringLiteral("备份文件中没有数据库文件");
            return false;
        }
        if (!CheckStagedDatabase(staged, databaseVouched, error))
            return false;
    }
    if (!KeepOtherFiles(link.dataDir, staging, error) || !SyncStaging(staging)) {
        if (error->isEmpty())
            *error = QStringLiteral("不能写数据目录：") + staging;
        return false;
    }
    LiveDatabaseLock lock(link.dataDir);
    return lock.acquire(error) && ExchangeDirectories(staging, link.dataDir, error);
}

} // namespace

void RemoveStaleStaging(const QString &dataDir)
{
    RemoveStaleWorkDirs(ParentDir(dataDir), StagingPrefix(dataDir));
}

QString MakeStagingDir(const QString &dataDir)
{
    return MakeWorkDir(ParentDir(dataDir), StagingPrefix(dataDir));
}

bool SwapInDatabase(const QString &stagedFile, const QString &dataDir, QString *error)
{
    const QString live = QDir(dataDir).filePath(kSqliteFileName);
    if (!SyncFile(stagedFile)) {
        *error = QStringLiteral("不能写数据库文件：") + stagedFile;
        return false;
    }
    LiveDatabaseLock lock(dataDir);
    if (!lock.acquire(error))
        return false;
    if (std::rename(QFile::encodeName(stagedFile).constData(),
                    QFile::encodeName(live).constData()) != 0) {
        *error = QStringLiteral("不能替换数据库文件：") + SystemError();
        return false;
    }
    SyncDirectory(dataDir);
    return true;
}

bool RestoreDatabase(TOrbBackupFile &archive, const QString &archiveName,
                     const LinkConfig &link, QString *error)
{
    error->clear();
    // A server's link names a directory for the templates that may not exist yet.
    QDir().mkpath(link.dataDir);
    RemoveStaleStaging(link.dataDir);
    const QString staging = MakeStagingDir(link.dataDir);
    if (staging.isEmpty()) {
        *error = QStringLiteral("不能建立临时目录：") + ParentDir(link.dataDir);
        return false;
    }
    // After the exchange the staging name holds the old directory.
    const auto cleanUp = qScopeGuard([&] { QDir(staging).removeRecursively(); });
    // The files are hashed as they are unpacked, not read back afterwards.
    archive.HashEntries = true;
    QList<TArchiveEntry> restored;
    bool databaseVouched = false;
    return archive.Restore(archiveName, staging, &restored)
           && CheckStagedFiles(staging, restored, &databaseVouched, error)
           && RestoreStaged(staging, link, databaseVouched, error);
}

} // namespace Orb
