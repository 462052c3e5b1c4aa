/*
 * Holds the settings and callbacks of TOrbBackupFile that the archive writer and reader consult.
 * They turn the compression level and thread count into numbers and call back for progress, disks
 * and errors. Progress keeps the event loop running and lets OnProgress stop the work, and
 * ReportError records the last error before it is shown. CollectFiles builds the list of files a
 * backup packs.
 */
#include "maintenance/OrbBackupFile.h"

#include "data/Messages.h"
#include "maintenance/ArchiveAttribute.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/DiskPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <thread>

namespace Orb {

namespace {

// Milliseconds between two rounds of the event loop during a long run.
constexpr qint64 kEventInterval = 20;

} // namespace

TOrbBackupFile::TOrbBackupFile() = default;

void TOrbBackupFile::SetBackupMode(TBackupMode mode)
{
    m_backupMode = mode;
    // Switching back to bmAll leaves SetArchiveFlag as it is.
    if (mode == bmIncremental)
        SetArchiveFlag = true;
}

int TOrbBackupFile::BlockLevel() const
{
    switch (CompressionLevel) {
    case clNone: return 0;
    case clDefault: return 6;   // zlib's default level
    case clMax: return 9;
    case clFastest: break;
    }
    // clFastest, and any value outside the enum, give level 1.
    return 1;
}

int TOrbBackupFile::WorkerThreads() const
{
    if (Threads == 1)
        return 0;
    if (Threads > 1)
        return Threads;
    // A Threads of zero or less means one worker per core, but at least two, since
    // hardware_concurrency may report 0.
    return std::max(2, int(std::thread::hardware_concurrency()));
}

bool TOrbBackupFile::Progress(const QString &fileName, qint64 done, qint64 total)
{
    // Keeps the progress window painting between blocks: a few dozen times
    // a second is smooth, and once per block cost as much as the block.
    if (QCoreApplication::instance()
        && (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(kEventInterval))) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    if (!OnProgress)
        return true;
    // Example: 50 of 200 bytes gives 25, more done than total is capped at 100, and a zero total
    // counts as finished.
    const int percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 100;
    bool doContinue = true;
    OnProgress(this, fileName, percent, doContinue);
    return doContinue;
}

bool TOrbBackupFile::NeedDisk(int diskId)
{
    if (OnNeedDisk) {
        bool doContinue = true;
        OnNeedDisk(this, diskId, doContinue);
        return doContinue;
    }
    // Without OnNeedDisk the user is asked through a message box, or told on stderr when there is
    // no GUI application.
    return AskForDisk(diskId);
}

void TOrbBackupFile::ReportError(int error, const QString &file)
{
    m_lastError = error;
    // The error's text, then a full-width colon and the file name; with no file known there is no
    // colon.
    const QString text = BackupErrorText(error) + (file.isEmpty() ? QString() : QStringLiteral("：") + file);
    if (OnError)
        OnError(this, error, text);
    else
        ShowError(text);
}

namespace {

// Files matching a pattern such as "dir/*.DB" or "dir/*.* /s".
QStringList MatchPattern(QString pattern)
{
    bool recursive = false;
    if (pattern.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive)) {
        recursive = true;
        pattern.chop(3);
    }
    const QFileInfo info(pattern);
    QString names = info.fileName();
    if (names == QLatin1String("*.*"))
        names = QStringLiteral("*");
    QDirIterator it(info.absolutePath(), QStringList{names},
                    QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // Sorted, so the packing order does not depend on the order the directory lists its files.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

QStringList TOrbBackupFile::CollectFiles(const QString &source, const QString &archiveName,
                                         bool wholeDirectory) const
{
    QStringList found;
    if (wholeDirectory) {
        const QFileInfoList infos = QDir(source).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &info : infos)
            found << info.filePath();
    } else {
        found = MatchPattern(source);
    }
    const QString archive = QFileInfo(archiveName).absoluteFilePath();
    QSet<QString> seen;
    QStringList files;
    for (const QString &name : std::as_const(found)) {
        // Names keep their case: this file system tells BX.DB from bx.db.
        const QString path = QFileInfo(name).absoluteFilePath();
        // The archive being written is skipped when it lies among the sources, and each path is
        // packed only once.
        if (path == archive || seen.contains(path))
            continue;
        if (m_backupMode == bmIncremental && !HasArchiveAttribute(path))
            continue;
        seen.insert(path);
        files << path;
    }
    // The named first files keep their order in front of the others.
    auto first = files.begin();
    for (const QString &name : FirstFiles) {
        const auto found = std::find_if(first, files.end(), [&](const QString &path) {
            return QFileInfo(path).fileName() == name;
        });
        if (found != files.end())
            first = std::rotate(first, found, found + 1);
    }
    return files;
}

} // namespace Orb
