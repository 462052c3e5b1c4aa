/*
 * Builds, reads and checks the text manifest that lists each archived file's hash and size.
 * HashFile makes one entry per file and serves both writing and checking. WriteManifest puts the
 * entries under the mark of kManifestHash and commits the file only after all of them are written.
 * ReadManifest turns the text back into entries plus the hash kind taken from its mark.
 * CheckManifest compares those entries with the directory, reusing hashes taken while unpacking
 * when the kinds match.
 */
#include "maintenance/BackupManifest.h"

#include "data/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace Orb {

namespace {

// The number in the mark picks the hash; both marks have the same length, which IsManifestText
// relies on when it reads one mark's worth of bytes.
const QByteArray kSha256Mark = "ORB-MANIFEST 1";
const QByteArray kXxh128Mark = "ORB-MANIFEST 2";

QByteArray MarkOf(HashKind kind)
{
    return kind == HashKind::Sha256 ? kSha256Mark : kXxh128Mark;
}

} // namespace

ManifestEntry HashFile(const QString &path, HashKind kind)
{
    ManifestEntry e;
    e.name = QFileInfo(path).fileName();
    QFile file(path);
    FileHash hash(kind);
    // A file that cannot be opened or read gives size -1 and an empty hash; WriteManifest treats
    // that as failure and CheckManifest as a difference.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        e.size = -1;
        return e;
    }
    e.size = file.size();
    e.hash = hash.hexResult();
    return e;
}

bool WriteManifest(const QString &dir, const QStringList &fileNames)
{
    QByteArray text = MarkOf(kManifestHash) + '\n';
    for (const QString &name : fileNames) {
        const ManifestEntry e = HashFile(QDir(dir).filePath(name));
        // One unreadable file fails the whole manifest before anything is written.
        if (e.size < 0)
            return false;
        // One line per file, for example "<hex> 12 my file.txt"; the name goes last, so blanks
        // inside it survive.
        text += e.hash + ' ' + QByteArray::number(e.size) + ' ' + name.toUtf8() + '\n';
    }
    // The text goes through a ReplacingFile and counts as written only when commit succeeds.
    ReplacingFile out(QDir(dir).filePath(kManifestName));
    return out.open() && out.device().write(text) == text.size() && out.commit();
}

bool IsManifestText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reads the mark plus its newline; a shorter file gives a shorter head and fails both
    // comparisons.
    const QByteArray head = file.read(kXxh128Mark.size() + 1);
    return head == kXxh128Mark + '\n' || head == kSha256Mark + '\n';
}

bool ReadManifest(const QString &path, QList<ManifestEntry> *entries, HashKind *kind)
{
    QFile file(path);
    // Files over 1 MiB are refused before readAll, so the read stays bounded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.value(0) == kXxh128Mark)
        *kind = HashKind::Xxh128;
    else if (lines.value(0) == kSha256Mark)
        *kind = HashKind::Sha256;
    else
        return false;
    // The text must end in a newline, so split leaves an empty last element that the loop skips; a
    // file cut off mid-line is refused.
    if (!lines.last().isEmpty())
        return false;
    entries->clear();
    for (int i = 1; i < lines.size() - 1; ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        bool ok = false;
        ManifestEntry e;
        e.hash = parts.value(0);
        e.size = parts.value(1).toLongLong(&ok);
        // The name is the rest of the line after the hash, the size and their two blanks: "h 12 my
        // file.txt" gives "my file.txt". Splitting on blanks only finds where the name starts.
        e.name = QString::fromUtf8(lines[i].mid(parts.value(0).size() + parts.value(1).size()
                                                + 2));
        // Any line without three parts, a numeric size, a hash of exactly the kind's hex length
        // and a name rejects the whole manifest.
        if (parts.size() < 3 || !ok || e.hash.size() != FileHash::hexLength(*kind)
            || e.name.isEmpty())
            return false;
        entries->append(e);
    }
    return true;
}

QString CheckManifest(const QString &dir, const QList<ManifestEntry> &entries, HashKind kind,
                      const QList<ManifestEntry> &unpacked)
{
    QHash<QString, ManifestEntry> hashed;
    // Hashes taken while unpacking are of kManifestHash, so they are reused only for a manifest of
    // that kind; a later entry of a name replaces an earlier one.
    if (kind == kManifestHash) {
        for (const ManifestEntry &e : unpacked)
            hashed.insert(e.name, e);
    }
    QSet<QString> listed;
    for (const ManifestEntry &want : entries) {
        listed.insert(want.name);
        const auto known = hashed.constFind(want.name);
        // An unpacked entry with an empty hash falls back to reading the file from dir.
        const ManifestEntry got = known != hashed.cend() && !known->hash.isEmpty()
                                      ? *known
                                      : HashFile(QDir(dir).filePath(want.name), kind);
        if (got.size != want.size || got.hash != want.hash)
            return want.name;
    }
    // Any file in dir other than the manifest, hidden ones included, counts as a difference;
    // subdirectories are not looked at.
    const QStringList present = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : present)
        if (name != kManifestName && !listed.contains(name))
            return name;
    return QString();
}

} // namespace Orb
