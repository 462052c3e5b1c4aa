// File and directory utilities of the helper library.
#include "data/Database.h"
#include "data/OrbFun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Orb {

QString ExportFileName(const QString &chosen, const QString &extension)
{
    // The extension check ignores case, so "report.CSV" chosen for "csv" comes back unchanged; an
    // empty choice passes straight through.
    const QString ending = QLatin1Char('.') + extension;
    if (chosen.isEmpty() || chosen.endsWith(ending, Qt::CaseInsensitive))
        return chosen;
    const QString file = chosen + ending;
    // Only the lengthened name is checked here. A refusal returns empty text, which the caller
    // cannot tell apart from a cancelled dialog.
    if (QFileInfo::exists(file)
        && !AskYesNo(QStringLiteral("文件") + QDir::toNativeSeparators(file)
                     + QStringLiteral("已经存在，是否替换")))
        return QString();
    return file;
}

bool CopyDirectory(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    if (!QDir().mkpath(to))
        return false;
    // Hidden entries are included and subdirectories walked, each mapped to the same relative path
    // under `to`; the first directory, removal or copy that fails returns false and leaves what
    // was copied so far.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite an existing file, so an older target is removed first.
        if (QFile::exists(target) && !QFile::remove(target))
            return false;
        if (!QFile::copy(path, target))
            return false;
    }
    return true;
}

int CleanTableFiles(const QString &dir)
{
    QDir d(dir);
    // -1 separates a directory that cannot be listed from one with nothing to delete, which gives
    // 0.
    if (dir.isEmpty() || !d.exists() || !d.isReadable())
        return -1;
    int deleted = 0;
    for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString upper = f.fileName().toUpper();
        if (upper == QLatin1String("SYS_BACK_TABLE.DB"))
            continue;
        if (upper.endsWith(QLatin1String(".DB")) || upper.endsWith(QLatin1String(".MB")))
            deleted += QFile::remove(f.absoluteFilePath()) ? 1 : 0;
    }
    return deleted;
}

QString DataBasePhysicalPath(const QString &aliasName)
{
    if (aliasName != kLinkName)
        return QString();
    LinkConfig c;
    if (!ReadLink(&c))
        return QString();
    return QDir(c.dataDir).absolutePath();
}

} // namespace Orb
