/*
 * Error texts, the regular-file test, volume names and DOS date-time packing for the backup
 * archive.
 */
#include "maintenance/ArchiveFormat.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace Orb {

QString BackupErrorText(int error)
{
    // beNone and any unknown code give an empty string.
    switch (error) {
    case beCannotReadFile: return QStringLiteral("不能读文件");
    case beCannotOverwrite: return QStringLiteral("覆盖文件失败");
    case beCannotReadArchive: return QStringLiteral("不能读备份的文件");
    case beCannotWriteArchive: return QStringLiteral("不能写备份的文件");
    case beInvalidArchive: return QStringLiteral("无效的备份文件");
    case beCompression: return QStringLiteral("压缩错误");
    case beCannotCreateTemp: return QStringLiteral("不能建立临时文件去保存文件标示");
    case beNotRegularFile: return QStringLiteral("备份文件不是普通文件");
    case beCannotWriteFile: return QStringLiteral("不能写文件");
    case beDiskFull: return QStringLiteral("磁盘空间不足，不能写文件");
    default: return QString();
    }
}

bool IsRegularFile(const QString &path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes, and a missing path fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString VolumeDigits(int volume)
{
    // 5 gives 005 and 1234 gives 234.
    return QStringLiteral("%1").arg(volume % 1000, 3, 10, QLatin1Char('0'));
}

QString VolumeName(const QString &archiveName, int volume)
{
    if (volume == 0)
        return archiveName;
    // The extension starts at the last dot after the last directory separator.
    const int slash = archiveName.lastIndexOf(QLatin1Char('/'));
    const int dot = archiveName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a directory: /dir.v1/data with volume 2 gives
    // /dir.v1/data.002, and /backup/data.bak gives /backup/data.002. Only '/' counts as a
    // separator.
    const QString stem = dot > slash ? archiveName.left(dot) : archiveName;
    return stem + QLatin1Char('.') + VolumeDigits(volume);
}

qint32 PackDosDateTime(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Seven bits of year counted from 1980 reach 2107.
    if (!d.isValid() || d.year() < 1980 || d.year() > 2107)
        return 0;
    const quint32 date = (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5)
                         | quint32(d.day());
    const quint32 time = (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5)
                         | quint32(t.second() / 2);
    // 15 March 2024 10:30:45 packs to date 22639 and time 21462. Seconds lose their odd bit, so 45
    // comes back as 44. Years from 2044 on set the top bit and give a negative qint32.
    return static_cast<qint32>((date << 16) | time);
}

QDateTime UnpackDosDateTime(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    const quint32 date = v >> 16;
    const quint32 time = v & 0xFFFF;
    const QDate d(int(date >> 9) + 1980, int((date >> 5) & 0x0F), int(date & 0x1F));
    const QTime t(int(time >> 11), int((time >> 5) & 0x3F), int(time & 0x1F) * 2);
    // Month or day 0 makes the date invalid, so a packed 0 unpacks to an invalid QDateTime. Hours
    // above 23 or seconds above 59 do the same.
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

} // namespace Orb
