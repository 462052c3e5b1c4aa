/*
 * Writes the archive a deletion needs before it may go on. It finds the workstation's backup
 * location and writes the backup there under a progress window that can stop it. The result is the
 * written archive's name, or empty after the user is told nothing was deleted.
 */
#include "maintenance/DeletionBackup.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "ui/OrbThread.h"
#include "data/RunTime.h"
#include "maintenance/BackupProcedures.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/OrbBackupFile.h"

namespace Orb {

namespace {

const QString kNoBackupText = QStringLiteral("删除前的数据备份没有成功，没有删除任何数据");

QString Location()
{
    QString location = GetBackupLocation(kBackupValueName, true);
    if (location.isEmpty())
        return {};
    // Never the data directory itself, as for every backup.
    if (location == DataBaseDir + QLatin1Char('/'))
        location = ProgramDir + QLatin1Char('/');
    // A location equal to the data directory, written with its trailing slash, becomes the program
    // directory before the usual check.
    return CheckBackupLocation(kBackupValueName, location, false);
}

} // namespace

QString BackupBeforeDeletion()
{
    const QString location = Location();
    if (location.isEmpty()) {
        ShowWarning(kNoBackupText);
        return {};
    }
    TOrbThread progress;
    progress.Caption = QStringLiteral("正在备份数据.....");
    progress.ShowBar1 = true;
    progress.Start();
    TOrbBackupFile archive;
    archive.OnProgress = [&progress](TOrbBackupFile *, const QString &, int percent, bool &go) {
        progress.SetPosition1(percent);
        // A stop asked in the progress window ends the backup, which then fails and so stops the
        // deletion.
        go = !progress.StopRequested();
    };
    const QString name =
        BackupArchiveName(location, Database::Link(), Now(), QStringLiteral("删除前备份文件"));
    QString error, written;
    // A backup of the same minute keeps its name; this one takes "(2)"….
    const bool ok = BackupDatabase(archive, name, &error, &written);
    progress.Stop();
    if (ok)
        return written;
    if (!error.isEmpty())
        ShowError(error);
    ShowWarning(kNoBackupText);
    return {};
}

} // namespace Orb
