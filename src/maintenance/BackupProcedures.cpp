/*
 * Runs the interactive backup from the menu and at start-up. The target directory comes from the
 * stored setting or a directory picker and must exist. BackupRun then writes the database archive
 * with a progress window and offers to copy the electronic documents directory to the same
 * location. The progress thread is stopped and restarted around the dialogs, and BackupRun's
 * destructor stops it on every path. Whether business windows are open is asked through a callback
 * that SetBusinessWindowsOpen installs.
 */
#include "maintenance/BackupProcedures.h"

#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "ui/OrbThread.h"
#include "data/Settings.h"
#include "forms/DirOpenForm.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/OrbBackupFile.h"

#include <QDir>
#include <QFileInfo>

namespace Orb {

namespace {

const QString kNoLocationText = QStringLiteral("没有指定保存备份文件的位置,不能备份数据");
const QString kBackedUpText = QStringLiteral("数据库成功备份到：");
const QString kPathText = QStringLiteral("指定保存数据备份文件的路径是:");

// Empty until SetBusinessWindowsOpen is called; until then BusinessWindowsOpen answers false.
std::function<bool()> g_othersOpen;

// Returns empty when the picker is cancelled; only an accepted directory is stored under
// valueName, so the next backup offers it.
QString PickDirectory(const QString &valueName)
{
    TOpenDirDialog picker;
    if (!picker.Execute())
        return QString();
    WriteRegistryText(valueName, picker.DirName());
    return picker.DirName();
}

QString NoNewPath()
{
    ShowWarning(QStringLiteral("没有指定新的保存数据备份文件的路径") + QStringLiteral("\n\r")
                + QStringLiteral("不能备份数据"));
    return QString();
}

// A location equal to the database directory plus a slash is replaced by the program directory
// plus a slash.
QString WithoutDataDir(const QString &location)
{
    return location == DataBaseDir + QLatin1Char('/') ? ProgramDir + QLatin1Char('/') : location;
}

QString DocumentDir()
{
    return QDir(ProgramDir).filePath(QStringLiteral("DataFile"));
}

// The steps after the location is known, shared by the menu and the start.
class BackupRun {
public:
    explicit BackupRun(bool atStart) : m_atStart(atStart)
    {
        m_progress.Caption = QStringLiteral("正在备份数据.....");
        m_progress.ShowBar1 = true;
    }
    ~BackupRun() { m_progress.Stop(); }

    // Each failure of writeArchive stops the progress window before the warning; copyDocuments is
    // reached only after the archive is written.
    bool run(const QString &location)
    {
        m_progress.Start();
        m_name = BackupArchiveName(location, Database::Link(), Now(), QStringLiteral("备份文件"));
        if (!writeArchive()) {
            m_progress.Stop();
            ShowWarning(QStringLiteral("数据备份失败"));
            return false;
        }
        copyDocuments(location);
        return true;
    }

private:
    bool writeArchive()
    {
        TOrbBackupFile archive;
        // A stop request in the progress window sets go to false, which ends the archive writing;
        // the percent moves the first bar.
        archive.OnProgress = [this](TOrbBackupFile *, const QString &, int percent, bool &go) {
            m_progress.SetPosition1(percent);
            go = !m_progress.StopRequested();
        };
        QString error;
        // m_name is passed as the output too, so the messages show the name BackupDatabase
        // reports.
        if (BackupDatabase(archive, m_name, &error, &m_name))
            return true;
        // An empty error text gets only the general failure warning from run.
        if (!error.isEmpty())
            ShowError(error);
        return false;
    }

    void copyDocuments(const QString &location)
    {
        if (!QFileInfo(DocumentDir()).isDir()) {
            m_progress.Stop();
            ShowWarning(kBackedUpText + m_name);
            return;
        }
        // At start the progress window stays up over the question, while from the menu it is
        // stopped first; on every path it is stopped before the result message.
        if (!m_atStart)
            m_progress.Stop();
        if (!AskYesNo(QStringLiteral("是否备份电子文件"))) {
            m_progress.Stop();
            ShowWarning(kBackedUpText + m_name);
            return;
        }
        m_progress.Start();
        // The document copy gets its own name from the same location and the current time, apart
        // from the archive name.
        const QString copy = BackupFileName(location, Database::Link(), Now(),
                                            QStringLiteral("电子文档备份文件"));
        const bool copied = CopyDirectory(DocumentDir(), copy);
        m_progress.Stop();
        if (copied) {
            ShowWarning(kBackedUpText + m_name);
            return;
        }
        const QString who = m_atStart ? QStringLiteral("出纳记账单机版") : QStringLiteral("出纳记账");
        ShowWarning(kBackedUpText + m_name + QStringLiteral("\r\n") + who
                    + QStringLiteral("电子文档需要手工备份,如果要备份电子文档请将")
                    + QDir::toNativeSeparators(DocumentDir())
                    + QStringLiteral("目录下的文件复制到其他地方保存起来"));
    }

    bool m_atStart;
    TOrbThread m_progress;
    QString m_name;
};

} // namespace

// With ask, a stored location is offered for confirmation, and a refusal or no stored value opens
// the picker. Without ask, a stored location is used as it is, and a missing one brings a warning
// and then the picker. Empty means no location.
QString GetBackupLocation(const QString &valueName, bool ask)
{
    const QString stored = ReadRegistryText(valueName);
    if (ask) {
        if (!stored.isEmpty()
            && AskYesNo(QStringLiteral("是否备份文件保存到:") + QLatin1Char('\r') + stored))
            return stored;
        return PickDirectory(valueName);
    }
    if (!stored.isEmpty())
        return stored;
    ShowWarning(QStringLiteral("必须选择数据备份保存位置"));
    return PickDirectory(valueName);
}

QString CheckBackupLocation(const QString &valueName, const QString &location, bool offerNew)
{
    // Keeps the text up to the last slash, at least one character: "/home/x/bak/" gives
    // "/home/x/bak"; a path with no slash, or with one only at the start, gives its first
    // character.
    const QString dir = location.left(std::max(qsizetype(1), location.lastIndexOf(u'/')));
    if (QFileInfo(dir).isDir())
        return QDir(dir).path() + QLatin1Char('/');
    const QString prefix = kPathText + dir + QStringLiteral("\n\r");
    // From the menu a missing directory only warns; at start the user may pick a new one.
    if (!offerNew) {
        ShowWarning(prefix + QStringLiteral("此路径不存在,不能保存数据备份文件"));
        return QString();
    }
    if (!AskYesNo(prefix + QStringLiteral("此路径不存在,是否选择新的保存数据备份文件的路径")))
        return NoNewPath();
    const QString chosen = PickDirectory(valueName);
    if (chosen.isEmpty())
        return NoNewPath();
    if (QFileInfo(chosen).isDir())
        return chosen;
    ShowWarning(QStringLiteral("选择的保存数据备份文件的路径是:") + chosen
                + QStringLiteral("\n\r") + QStringLiteral("此路径不存在,不能保存数据备份文件"));
    return QString();
}

// Refuses while BusinessWindowsOpen reports another window open, before any location is asked.
bool RunBackup(QWidget *)
{
    if (BusinessWindowsOpen()) {
        ShowWarning(kCloseOthersText);
        return false;
    }
    QString location = GetBackupLocation(kBackupValueName, true);
    if (location.isEmpty()) {
        ShowWarning(kNoLocationText);
        return false;
    }
    location = CheckBackupLocation(kBackupValueName, WithoutDataDir(location), false);
    // BackupRun is a temporary, so its destructor stops the progress window as soon as run
    // returns.
    return !location.isEmpty() && BackupRun(false).run(location);
}

void OfferBackupAtStart(QWidget *)
{
    // The setting turns the start-up offer off; otherwise a "no" to the question skips the backup
    // without a message.
    if (IsSettingOn(QStringLiteral("不自动数据备份")) || !AskYesNo(QStringLiteral("是否备份数据")))
        return;
    QString location = GetBackupLocation(kBackupValueName, false);
    if (location.isEmpty()) {
        ShowWarning(kNoLocationText);
        return;
    }
    location = CheckBackupLocation(kBackupValueName, WithoutDataDir(location), true);
    if (!location.isEmpty())
        BackupRun(true).run(location);
}

void SetBusinessWindowsOpen(std::function<bool()> test)
{
    g_othersOpen = std::move(test);
}

bool BusinessWindowsOpen()
{
    return g_othersOpen && g_othersOpen();
}

} // namespace Orb
