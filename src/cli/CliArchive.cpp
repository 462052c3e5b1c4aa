// orbcashier-cli archive create|extract|list: the backup archive from a shell.
#include "cli/CliCommands.h"

#include "maintenance/ArchiveFormat.h"
#include "maintenance/OrbBackupFile.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace Orb {

namespace {

void Err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Prints the three forms of the command and returns exit code 2, the same code used for a bad
// volume size.
int Usage()
{
    Err(QStringLiteral("用法: orbcashier-cli archive create ARCHIVE DIR [--volume-size BYTES] "
                       "[--level fastest|none|default|max] [--threads N]\n"
                       "      orbcashier-cli archive extract ARCHIVE DIR "
                       "[--mode all|nooverwrite|newer|existing|existingnewer]\n"
                       "      orbcashier-cli archive list ARCHIVE"));
    return 2;
}

// Percent steps on a terminal; nothing when the output goes to a file.
void ShowProgress(TOrbBackupFile &archive)
{
    if (!isatty(fileno(stderr)))
        return;
    // The last percent is kept in the closure, so a repeated percent prints nothing; the carriage
    // return redraws one line, and 100 ends it with a newline.
    archive.OnProgress = [last = -1](TOrbBackupFile *, const QString &, int percent,
                                     bool &) mutable {
        if (percent == last)
            return;
        last = percent;
        std::fprintf(stderr, "\r%3d%%%s", percent, percent == 100 ? "\n" : "");
    };
}

// The names' order must match TCompressionLevel, since the index is cast to the enum; a missing
// option means fastest.
bool ParseLevel(const QString &text, TCompressionLevel *level)
{
    static const QStringList names{"fastest", "none", "default", "max"};
    const int i = names.indexOf(text.isEmpty() ? QStringLiteral("fastest") : text);
    if (i < 0)
        return false;
    *level = TCompressionLevel(i);
    return true;
}

// The names' order must match TRestoreMode; a missing option means all.
bool ParseMode(const QString &text, TRestoreMode *mode)
{
    static const QStringList names{"all", "nooverwrite", "newer", "existing", "existingnewer"};
    const int i = names.indexOf(text.isEmpty() ? QStringLiteral("all") : text);
    if (i < 0)
        return false;
    *mode = TRestoreMode(i);
    return true;
}

int Create(const QStringList &args)
{
    TOrbBackupFile archive;
    const QString size = CliOption(args, QStringLiteral("--volume-size"));
    const QString threads = CliOption(args, QStringLiteral("--threads"));
    bool ok = true;
    archive.MaxSize = size.isEmpty() ? 0 : size.toLongLong(&ok);
    // A size of 0 or no option means a single volume; a positive size must exceed kVolumeMargin,
    // and non-numeric text gets the same message.
    if (!ok || archive.MaxSize < 0 || (archive.MaxSize > 0 && archive.MaxSize <= kVolumeMargin)) {
        Err(QStringLiteral("卷的大小必须大于%1字节").arg(kVolumeMargin));
        return 2;
    }
    // A missing or non-numeric thread count gives 0.
    archive.Threads = threads.isEmpty() ? 0 : threads.toInt();
    if (!ParseLevel(CliOption(args, QStringLiteral("--level")), &archive.CompressionLevel))
        return Usage();
    // args[1] is the archive and args[2] the source directory; RunArchiveCommand sends at least
    // three arguments.
    if (!QFileInfo(args[2]).isDir()) {
        Err(QStringLiteral("目录不存在：") + args[2]);
        return 1;
    }
    // Volumes are written beside the first one.
    archive.OnNeedDisk = [](TOrbBackupFile *, int, bool &) {};
    ShowProgress(archive);
    return archive.Backup(args[2], args[1], true) ? 0 : 1;
}

int Extract(const QStringList &args)
{
    TOrbBackupFile archive;
    if (!ParseMode(CliOption(args, QStringLiteral("--mode")), &archive.RestoreMode))
        return Usage();
    archive.Threads = 0;
    const QString name = args[1];
    CliVolumesBeside(archive, name);
    // The target directory is created with its parents before restoring, and Restore gets its
    // absolute path.
    if (!QDir().mkpath(args[2])) {
        Err(QStringLiteral("不能建立目录：") + args[2]);
        return 1;
    }
    ShowProgress(archive);
    return archive.Restore(name, QDir(args[2]).absolutePath()) ? 0 : 1;
}

int List(const QStringList &args)
{
    TOrbBackupFile archive;
    const QString name = args[1];
    CliVolumesBeside(archive, name);
    QList<TArchiveEntry> entries;
    if (!archive.List(name, &entries))
        return 1;
    for (const TArchiveEntry &e : entries) {
        // FileDate is a packed DOS date-time; each line on stdout holds date, size and name
        // separated by tabs, while messages go to stderr.
        const QDateTime date = UnpackDosDateTime(e.FileDate);
        const QString line = QStringLiteral("%1\t%2\t%3")
                                 .arg(date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                                 .arg(e.Size)
                                 .arg(e.Name);
        std::printf("%s\n", line.toUtf8().constData());
    }
    return 0;
}

} // namespace

void CliVolumesBeside(TOrbBackupFile &archive, const QString &archiveName)
{
    // For each volume asked for, the file is looked up beside the archive under VolumeName; when
    // it is absent the run stops and the missing path is reported.
    archive.OnNeedDisk = [archiveName](TOrbBackupFile *, int disk, bool &doContinue) {
        doContinue = QFileInfo::exists(VolumeName(archiveName, disk));
        if (!doContinue)
            CliErr(QStringLiteral("找不到备份文件的第%1卷：").arg(disk)
                   + VolumeName(archiveName, disk));
    };
}

// Create and extract accept words beyond the minimum because those carry their options, while list
// takes exactly the archive name.
int RunArchiveCommand(const QStringList &args)
{
    const QString verb = args.value(0);
    if (verb == QLatin1String("create") && args.size() >= 3)
        return Create(args);
    if (verb == QLatin1String("extract") && args.size() >= 3)
        return Extract(args);
    if (verb == QLatin1String("list") && args.size() == 2)
        return List(args);
    return Usage();
}

} // namespace Orb
