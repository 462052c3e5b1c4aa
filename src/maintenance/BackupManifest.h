#pragma once
// The manifest member of a backup archive: the SHA-256 and size of every
// other file it stores. The archive's blocks carry no checksum of their own,
// so the manifest is what tells a restored file from an altered one.
//
// Text, UTF-8, one line a file: 64 hex digits, a blank, the size, a blank,
// the file name; the first line is the format mark.

#include <QList>
#include <QString>

namespace Orb {

inline const QString kManifestName = QStringLiteral("OrbCashier.manifest");

struct ManifestEntry {
    QString name;       // file name, no directory
    qint64 size = 0;
    QByteArray sha256;  // hex digits
};

// The entry of a file on disk; size -1 when it cannot be read.
ManifestEntry HashFile(const QString &path);
// Writes the manifest of the given files of dir into dir; false on failure.
bool WriteManifest(const QString &dir, const QStringList &fileNames);
// Whether the file begins with the manifest's mark, whatever its name.
bool IsManifestText(const QString &path);
// Reads a manifest file; false when it is not one.
bool ReadManifest(const QString &path, QList<ManifestEntry> *entries);
// Compares the files of dir (the manifest itself left out) with the
// manifest in it: empty text when they match, else the first difference.
// unpacked: entries of files whose hash was taken as they were written
// (the last of a name counts); every other file is read and hashed.
QString CheckManifest(const QString &dir, const QList<ManifestEntry> &entries,
                      const QList<ManifestEntry> &unpacked = {});

} // namespace Orb
