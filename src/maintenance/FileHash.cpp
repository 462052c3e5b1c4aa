/*
 * Wraps either an OpenSSL SHA-256 context or an XXH3-128 state behind one interface. The
 * constructor picks which one is created, and every other method tests which pointer is set. Data
 * goes in as byte views or as whole devices read in 256 KiB chunks. hexResult may be called before
 * more data is added.
 */
#include "maintenance/FileHash.h"

#include <QIODevice>
#include <openssl/evp.h>
#include <xxhash.h>

namespace Orb {

namespace {

constexpr qint64 kChunk = 256 * 1024;

} // namespace

FileHash::FileHash(HashKind kind)
{
    if (kind == HashKind::Sha256) {
        m_sha = EVP_MD_CTX_new();
        EVP_DigestInit_ex(m_sha, EVP_sha256(), nullptr);
    } else {
        m_xxh = XXH3_createState();
        XXH3_128bits_reset(m_xxh);
    }
}

FileHash::~FileHash()
{
    EVP_MD_CTX_free(m_sha);
    XXH3_freeState(m_xxh);
}

void FileHash::addData(QByteArrayView bytes)
{
    if (m_sha)
        EVP_DigestUpdate(m_sha, bytes.data(), size_t(bytes.size()));
    else
        XXH3_128bits_update(m_xxh, bytes.data(), size_t(bytes.size()));
}

bool FileHash::addData(QIODevice *device)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device->read(chunk.data(), kChunk);
        // A read error fails the whole hash; a read of zero bytes is taken as the end of the
        // device.
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        addData(QByteArrayView(chunk.constData(), n));
    }
}

QByteArray FileHash::hexResult() const
{
    if (m_xxh) {
        XXH128_canonical_t canonical;
        // The XXH3 digest reads the state without ending it, so no copy is needed as it is for
        // SHA-256.
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_xxh));
        return QByteArray(reinterpret_cast<const char *>(canonical.digest),
                          int(sizeof canonical.digest)).toHex();
    }
    // A copy, so that more data may still be added.
    EVP_MD_CTX *copy = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX_copy_ex(copy, m_sha);
    EVP_DigestFinal_ex(copy, digest, &size);
    EVP_MD_CTX_free(copy);
    return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
}

} // namespace Orb
