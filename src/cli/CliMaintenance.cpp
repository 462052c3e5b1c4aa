// orbcashier-cli backup|restore|check: the menu's backup and restore and a
// check of the database, for scripts and cron.
#include "cli/CliCommands.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "maintenance/BackupProcedures.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/OrbBackupFile.h"
#include "maintenance/OrbPackTable.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace Orb {

namespace {

// Writes the text as UTF-8, plus a newline, to the given stream.
void Print(FILE *to, const QString &text)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
}

TOrbBackupFile QuietArchive()
{
    TOrbBackupFile archive;
    // Archive errors are printed to stderr as they happen instead of being shown in a window.
    archive.OnError = [](TOrbBackupFile *, int, const QString &text) { Print(stderr, text); };
    return archive;
}

// --to, else the workstation's backup location; never the data directory.
QString BackupLocation(const QStringList &args)
{
    // --to wins over the stored backup location; when neither is set the result is empty, which
    // RunBackupCommand refuses.
    QString location = CliOption(args, QStringLiteral("--to"));
    if (location.isEmpty())
        location = ReadRegistryText(kBackupValueName);
    if (location.isEmpty())
        return QString();
    location = QDir(location).absolutePath() + QLatin1Char('/');
    // Compared as absolute path text with a trailing slash on both sides; a location equal to the
    // data directory is replaced by the program directory.
    return location == QDir(DataBaseDir).absolutePath() + QLatin1Char('/')
               ? QDir(ProgramDir).absolutePath() + QLatin1Char('/')
               : location;
}

} // namespace

int RunBackupCommand(const QStringList &args)
{
    // The database is opened first, because the archive name below is built from its link.
    if (!CliOpenDatabase())
        return 1;
    const QString location = BackupLocation(args);
    if (location.isEmpty()) {
        // Exit 2 sends the usage line after this message.
        Print(stderr, QStringLiteral("没有指定保存备份文件的位置,不能备份数据"));
        return 2;
    }
    if (!QFileInfo(location).isDir()) {
        Print(stderr, QStringLiteral("指定保存数据备份文件的路径是:") + location
                          + QStringLiteral("\n此路径不存在,不能保存数据备份文件"));
        return 1;
    }
    TOrbBackupFile archive = QuietArchive();
    // The path BackupDatabase fills into written, not this name, is the one reported on success.
    const QString name = BackupArchiveName(location, Database::Link(), Now(),
                                           QStringLiteral("备份文件"));
    QString error;
    QString written;
    if (!BackupDatabase(archive, name, &error, &written)) {
        if (!error.isEmpty())
            Print(stderr, error);
        Print(stderr, QStringLiteral("数据备份失败"));
        return 1;
    }
    Print(stdout, QStringLiteral("数据库成功备份到：") + written);
    return 0;
}

int RunRestoreCommand(const QStringList &args)
{
    if (args.size() != 1) {
        Print(stderr, QStringLiteral("用法: orbcashier-cli restore ARCHIVE"));
        return 2;
    }
    // The database is not opened here: only the link is read and handed to RestoreDatabase.
    LinkConfig link;
    if (!ReadLink(&link)) {
        Print(stderr, QStringLiteral("没有找到数据库连接参数文件 ") + AliasFilePath());
        return 1;
    }
    TOrbBackupFile archive = QuietArchive();
    // Made absolute before CliVolumesBeside and RestoreDatabase see it.
    const QString name = QFileInfo(args[0]).absoluteFilePath();
    CliVolumesBeside(archive, name);
    QString error;
    if (!RestoreDatabase(archive, name, link, &error)) {
        if (!error.isEmpty())
            Print(stderr, error);
        Print(stderr, QStringLiteral("备份的数据库文件恢复失败"));
        return 1;
    }
    Print(stdout, QStringLiteral("备份的数据库文件已成功恢复"));
    return 0;
}

int RunCheckCommand(const QStringList &args)
{
    if (!args.isEmpty()) {
        Print(stderr, QStringLiteral("用法: orbcashier-cli check"));
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    int code = 0;
    // The file-level damage check runs only for a book that is not on PostgreSQL, and it reads the
    // book's data directory.
    if (!Database::Link().isPostgres()) {
        QString error;
        const QStringList damaged = DamagedTables(Database::Link().dataDir, &error);
        // An empty table name is reported under the free-page label instead of a table name.
        for (const QString &table : damaged)
            Print(stdout, (table.isEmpty() ? QStringLiteral("空闲页") : table)
                              + QStringLiteral(" 数据文件损坏"));
        if (!error.isEmpty())
            Print(stderr, error);
        code = damaged.isEmpty() && error.isEmpty() ? 0 : 1;
        if (code == 0)
            Print(stdout, QStringLiteral("数据库文件完好"));
    }
    // The ledger check runs even when damage was found, and the two codes are ORed, so 0 from the
    // ledgers and 1 from here give 1.
    return RunCheckLedgersCommand({}) | code;
}

} // namespace Orb
