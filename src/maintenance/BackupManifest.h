#pragma once
// The manifest member of a backup archive: the hash and size of every
// other file it stores. The archive's blocks carry no checksum of their own,
// so the manifest is what tells a restored file from an altered one.
//
// Text, UTF-8, one line a file: the hash's hex digits, a blank, the size, a
// blank, the file name; the first line is the format mark, which names the
// hash: "ORB-MANIFEST 2" XXH3-128 (what a backup writes), "ORB-MANIFEST 1"
// SHA-256 (the backups of earlier versions, which still restore).

#include "maintenance/FileHash.h"

#include <QList>
#include <QString>

namespace Orb {

inline const QString kManifestName = QStringLiteral("OrbCashier.manifest");
// The hash a backup lists and a reader takes of the bytes it unpacks.
constexpr HashKind kManifestHash = HashKind::Xxh128;

struct ManifestEntry {
    QString name;       // file name, no directory
    qint64 size = 0;
    QByteArray hash;    // hex digits
};

// The entry of a file on disk; size -1 when it cannot be read.
ManifestEntry HashFile(const QString &path, HashKind kind = kManifestHash);
// Writes the manifest of the given files of dir into dir; false on failure.
bool WriteManifest(const QString &dir, const QStringList &fileNames);
// Whether the file begins with a manifest's mark, whatever its name.
bool IsManifestText(const QString &path);
// Reads a manifest file and the hash it lists; false when it is not one.
bool ReadManifest(const QString &path, QList<ManifestEntry> *entries, HashKind *kind);
// Compares the files of dir (the manifest itself left out) with the
// manifest in it, whose hash is kind: empty text when they match, else the
// first difference. unpacked: entries of files whose kManifestHash was
// taken as they were written (the last of a name counts); every other file,
// and every file of a manifest of another hash, is read and hashed.
QString CheckManifest(const QString &dir, const QList<ManifestEntry> &entries, HashKind kind,
                      const QList<ManifestEntry> &unpacked = {});

} // namespace Orb
