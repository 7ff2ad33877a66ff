/*
 * Turns secrets into libsodium password-hash strings and checks typed text against them, and both
 * paths first start the library once. The operator check and the access-code check trim
 * differently, and each treats an empty stored value as its own fallback before any hash
 * comparison.
 */
#include "invoicing/shell/operator_passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace invoicing {

namespace {

void initSodium()
{
    // The static runs sodium_init once per process; a failed start is remembered and throws on
    // every later call.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium nu poate fi initializat");
}

} // namespace

QString HashSecret(const QString& secret)
{
    initSodium();
    const QByteArray bytes = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("Parola nu a putut fi codificata (memorie insuficienta)");
    return QString::fromLatin1(out);
}

bool SecretMatches(const QString& storedHash, const QString& secret)
{
    initSodium();
    const QByteArray hash = storedHash.toLatin1();
    // Values too long for libsodium's fixed hash buffer, or without the Argon2 prefix, match
    // nothing and never reach the verifier.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || !hash.startsWith("$argon2"))
        return false;
    const QByteArray bytes = secret.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size()))
           == 0;
}

bool OperatorPasswordAccepted(const std::optional<QString>& storedParola, const QString& typed)
{
    const QString expected = storedParola.value_or(QString()).trimmed();
    const QString given = typed.trimmed();
    if (expected.isEmpty())
        return given.isEmpty();
    return SecretMatches(expected, given);
}

QString OperatorPasswordHash(const QString& typed)
{
    return HashSecret(typed.trimmed());
}

bool AccessCodeAccepted(const QString& storedHash, const QString& typed)
{
    // This is checked before the stored value, so even an empty setting never accepts an empty
    // code.
    if (typed.isEmpty())
        return false;
    const QString stored = storedHash.trimmed();
    if (stored.isEmpty())
        return typed == QLatin1String(DefaultAccessCode);
    return SecretMatches(stored, typed);
}

} // namespace invoicing
