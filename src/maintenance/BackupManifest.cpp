#include "maintenance/BackupManifest.h"

#include "data/ReplacingFile.h"
#include "maintenance/Sha256.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace Orb {

namespace {

const QByteArray kMark = "ORB-MANIFEST 1";

} // namespace

ManifestEntry HashFile(const QString &path)
{
    ManifestEntry e;
    e.name = QFileInfo(path).fileName();
    QFile file(path);
    Sha256 hash;
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        e.size = -1;
        return e;
    }
    e.size = file.size();
    e.sha256 = hash.hexResult();
    return e;
}

bool WriteManifest(const QString &dir, const QStringList &fileNames)
{
    QByteArray text = kMark + '\n';
    for (const QString &name : fileNames) {
        const ManifestEntry e = HashFile(QDir(dir).filePath(name));
        if (e.size < 0)
            return false;
        text += e.sha256 + ' ' + QByteArray::number(e.size) + ' ' + name.toUtf8() + '\n';
    }
    ReplacingFile out(QDir(dir).filePath(kManifestName));
    return out.open() && out.device().write(text) == text.size() && out.commit();
}

bool IsManifestText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kMark.size() + 1) == kMark + '\n';
}

bool ReadManifest(const QString &path, QList<ManifestEntry> *entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.value(0) != kMark || !lines.last().isEmpty())
        return false;
    entries->clear();
    for (int i = 1; i < lines.size() - 1; ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        bool ok = false;
        ManifestEntry e;
        e.sha256 = parts.value(0);
        e.size = parts.value(1).toLongLong(&ok);
        e.name = QString::fromUtf8(lines[i].mid(parts.value(0).size() + parts.value(1).size()
                                                + 2));
        if (parts.size() < 3 || !ok || e.sha256.size() != 64 || e.name.isEmpty())
            return false;
        entries->append(e);
    }
    return true;
}

QString CheckManifest(const QString &dir, const QList<ManifestEntry> &entries,
                      const QList<ManifestEntry> &unpacked)
{
    QHash<QString, ManifestEntry> hashed;
    for (const ManifestEntry &e : unpacked)
        hashed.insert(e.name, e);
    QSet<QString> listed;
    for (const ManifestEntry &want : entries) {
        listed.insert(want.name);
        const auto known = hashed.constFind(want.name);
        const ManifestEntry got = known != hashed.cend() && !known->sha256.isEmpty()
                                      ? *known
                                      : HashFile(QDir(dir).filePath(want.name));
        if (got.size != want.size || got.sha256 != want.sha256)
            return want.name;
    }
    const QStringList present = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : present)
        if (name != kManifestName && !listed.contains(name))
            return name;
    return QString();
}

} // namespace Orb
