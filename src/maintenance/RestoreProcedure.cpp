// The menu's restore: the archive chosen, the question, the restore with its
// progress window, and the logged-on user disabled until the next start.
#include "maintenance/BackupProcedures.h"

#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "ui/OrbThread.h"
#include "data/Settings.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/OrbBackupFile.h"

#include <QFileDialog>

namespace Orb {

namespace {

// The user id no user has: every rights test fails until the next start.
const QString kDisabledUser = QStringLiteral("7u906894zdcx");

QString ChooseArchive(QWidget *owner)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setWindowTitle(QStringLiteral("打开"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Archives written before they carried the extension keep their names.
    dialog.setNameFilters({QStringLiteral("备份文件 (*.orbbak *备份文件 *备份文件(*))"),
                           QStringLiteral("所有文件 (*)")});
    // Where the backups go is where the user will look for them.
    const QString location = ReadRegistryText(kBackupValueName);
    if (!location.isEmpty())
        dialog.setDirectory(location);
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool Restore(const QString &file, TOrbThread &progress)
{
    TOrbBackupFile archive;
    archive.OnProgress = [&progress](TOrbBackupFile *, const QString &, int percent, bool &go) {
        progress.SetPosition1(percent);
        go = !progress.StopRequested();
    };
    const LinkConfig link = Database::Link();
    QString error;
    // The restore replaces the file under the connection: it must be closed.
    Database::Close();
    const bool ok = RestoreDatabase(archive, file, link, &error);
    if (!ok && !error.isEmpty())
        ShowError(error);
    if (!ok)   // the live database is as it was: the program works on
        Guarded([&] { Database::Open(link); });
    return ok;
}

} // namespace

bool RunRestore(QWidget *mainWindow)
{
    if (BusinessWindowsOpen()) {
        ShowWarning(kCloseOthersText);
        return false;
    }
    TOrbThread progress;
    progress.Caption = QStringLiteral("正在恢复数据.....");
    progress.ShowBar1 = true;
    const QString file = ChooseArchive(mainWindow);
    if (file.isEmpty())
        return false;
    if (!AskYesNo(QStringLiteral("如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，")
                  + QStringLiteral("\r\n") + QStringLiteral("是否用文件：\"") + file
                  + QStringLiteral("\" 恢复数据库")))
        return false;
    progress.Start();
    const bool ok = Restore(file, progress);
    progress.Stop();
    if (!ok) {
        ShowWarning(QStringLiteral("备份的数据库文件恢复失败"));
        return false;
    }
    ShowWarning(QStringLiteral("备份的数据库文件已成功恢复,请关闭软件后再打开软件"));
    LogonUserID = kDisabledUser;
    LogonUserName = kDisabledUser;
    LogonSysUser = false;
    return true;
}

} // namespace Orb
