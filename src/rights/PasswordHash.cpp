/*
 * Hashes and checks passwords with libsodium's Argon2id string format, and makes first passwords
 * for new users. SodiumReady initialises the library once, on first use, and both hashing and
 * verifying fail closed when that initialisation failed.
 */
#include "rights/PasswordHash.h"

#include <QRandomGenerator>
#include <algorithm>

#include <sodium.h>

namespace Orb {

namespace {

bool SodiumReady()
{
    // sodium_init returns 0 the first time and 1 if the library is already set up, so >= 0 accepts
    // both; the function-local static runs it only once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Interactive limits: a logon stays well under a second on a small machine.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

QString HashPassword(const QString &password)
{
    if (!SodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_str_alg writes a NUL-terminated ASCII string with salt and parameters
    // embedded, so Latin-1 conversion below keeps it intact.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), kOps, kMem,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &password, const QString &storedHash)
{
    // An empty stored hash never matches, whatever was typed.
    if (!SodiumReady() || storedHash.isEmpty())
        return false;
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), utf8.size()) == 0;
}

QString NewUserPassword()
{
    static const QString kLetters = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ");
    static const QString kDigits = QStringLiteral("23456789");
    // 24 lowercase + 24 uppercase letters + 8 digits gives a 56-character alphabet.
    const QString all = kLetters + kDigits;
    QString password;
    auto has = [&password](const QString &set) {
        return std::any_of(password.cbegin(), password.cend(),
                           [&set](QChar c) { return set.contains(c); });
    };
    // isEmpty forces the first pass; a draw with no letter or no digit is thrown away whole and
    // redrawn.
    while (password.isEmpty() || !has(kLetters) || !has(kDigits)) {
        password.clear();
        for (int i = 0; i < 10; ++i)
            password += all.at(int(QRandomGenerator::system()->bounded(quint32(all.size()))));
    }
    return password;
}

} // namespace Orb
