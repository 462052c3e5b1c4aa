#pragma once
// SHA-256 of the backup's files, as the manifest lists them. Through
// libcrypto, which uses the processor's SHA instructions where it has them:
// several times the speed of a portable implementation, and the hash is
// taken of every byte of a backup twice and of a restore once.

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;
struct evp_md_ctx_st;

namespace Orb {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(QByteArrayView bytes);
    // Everything left in the device; false when it cannot be read.
    bool addData(QIODevice *device);
    // The 64 hex digits of the bytes added so far.
    QByteArray hexResult() const;

private:
    evp_md_ctx_st *m_context;
};

} // namespace Orb
