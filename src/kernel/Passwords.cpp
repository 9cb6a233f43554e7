/*
 * Hashes passwords with libsodium and checks typed ones against either stored form. The prefix of
 * the stored text alone decides which check matches() uses, so a hashed value is never compared by
 * the legacy form.
 */
#include "kernel/Passwords.h"

#include <sodium.h>

#include <QByteArray>

#include <stdexcept>

namespace bazarnova::Passwords {

namespace {

void ensureSodium()
{
    // sodium_init returns 1 when already initialised, so calling this before every use is
    // harmless; only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    // A new random salt goes into each result, so hashing the same password twice gives different
    // strings; compare with matchesHash, not ==.
    if (crypto_pwhash_str(stored, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(stored);
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
           || stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool matchesHash(const QString &stored, const QString &typed)
{
    ensureSodium();
    const QByteArray storedBytes = stored.toLatin1();
    // A valid string leaves room for its closing zero within crypto_pwhash_STRBYTES, so a longer
    // one cannot match.
    if (storedBytes.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(storedBytes.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
           == 0;
}

QString legacyForm(const QString &password, int shift)
{
    QString shifted;
    shifted.reserve(password.size());
    // With a shift of 5, "abc" (97, 98, 99) becomes "fgh" (102, 103, 104); the cast wraps codes
    // past 65535.
    for (const QChar c : password)
        shifted += QChar(static_cast<char16_t>(c.unicode() + shift));
    return shifted;
}

bool matches(const QString &stored, const QString &typed, int legacyShift)
{
    if (isHashed(stored))
        return matchesHash(stored, typed);
    return stored == legacyForm(typed, legacyShift);
}

} // namespace bazarnova::Passwords
