/*
 * Computes SHA-256 through an OpenSSL EVP context that stays open across addData calls, so data
 * can be fed in pieces and the digest read at any point.
 */
#include "maintenance/Sha256.h"

#include <QIODevice>
#include <openssl/evp.h>

namespace Orb {

namespace {

constexpr qint64 kChunk = 256 * 1024;

} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr);
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256::addData(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_context, bytes.data(), size_t(bytes.size()));
}

bool Sha256::addData(QIODevice *device)
{
    // One 256 KiB buffer serves every read; a read of 0 bytes ends the loop with success, and a
    // negative count reports the device unreadable.
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device->read(chunk.data(), kChunk);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        addData(QByteArrayView(chunk.constData(), n));
    }
}

QByteArray Sha256::hexResult() const
{
    // A copy, so that more data may still be added.
    EVP_MD_CTX *copy = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX_copy_ex(copy, m_context);
    EVP_DigestFinal_ex(copy, digest, &size);
    EVP_MD_CTX_free(copy);
    // For SHA-256 size comes back as 32, which toHex turns into 64 characters.
    return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
}

} // namespace Orb
