#pragma once
// The hash of a backup's file, as its manifest lists it: XXH3-128, which
// tells any damaged or altered byte from the original at several times the
// speed the archive inflates (the restore hashes every byte it unpacks, on
// the same cores), or SHA-256 for the manifests of earlier backups, through
// libcrypto, which uses the processor's SHA instructions where it has them.

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;
struct evp_md_ctx_st;
struct XXH3_state_s;

namespace Orb {

enum class HashKind { Sha256, Xxh128 };

class FileHash {
public:
    explicit FileHash(HashKind kind);
    ~FileHash();
    FileHash(const FileHash &) = delete;
    FileHash &operator=(const FileHash &) = delete;

    void addData(QByteArrayView bytes);
    // Everything left in the device; false when it cannot be read.
    bool addData(QIODevice *device);
    // The hex digits of the bytes added so far: 64 for SHA-256, 32 for
    // XXH3-128 (its canonical order, as xxh128sum prints it).
    QByteArray hexResult() const;
    static int hexLength(HashKind kind) { return kind == HashKind::Sha256 ? 64 : 32; }

private:
    evp_md_ctx_st *m_sha = nullptr;
    XXH3_state_s *m_xxh = nullptr;
};

} // namespace Orb
