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

} // namespace Passwords
} // namespace bazarnova
