#pragma once
// Passwords are stored as salted Argon2id hashes (libsodium's string form).

#include <QString>

namespace Orb {

// The hash text to store in USE_PASSWORD; empty if hashing failed.
QString HashPassword(const QString &password);
// True when the typed password matches the stored hash.
bool VerifyPassword(const QString &password, const QString &storedHash);
// A new user's first password: 10 letters and digits, at least one of each,
// drawn from the system's secure random source. Look-alikes (0/O, 1/l/I)
// are left out, as it is read from a message and typed.
QString NewUserPassword();

} // namespace Orb
