#pragma once

#include <QString>

namespace bazarnova {

// Stored passwords are libsodium's Argon2id strings (salt and limits inside), so the
// password itself can never be read back from the file.
namespace Passwords {

QString hash(const QString &password);
bool isHashed(const QString &stored);
// The typed text checked against a hashed stored value.
bool matchesHash(const QString &stored, const QString &typed);

// Files of an earlier installation keep each password with every character's code
// raised by a fixed amount (an installation setting).
QString legacyForm(const QString &password, int shift);
// The password check: a hashed value is checked by hashing, any other by the legacy form.
bool matches(const QString &stored, const QString &typed, int legacyShift);

} // namespace Passwords
} // namespace bazarnova
