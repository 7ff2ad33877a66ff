/*
 * Hashes, recognises and checks the launcher's password with libsodium's pwhash string functions,
 * and loads it from the settings store, turning a missing, empty or clear-text value into a stored
 * hash. Each function that calls libsodium first runs sodium_init, which may be called repeatedly.
 */
#include "launcher/access_password.h"
#include "platform/system/settings_store.h"

#include <sodium.h>
#include <stdexcept>

namespace launcher {

namespace {

void InitSodium()
{
    // sodium_init returns 1 when already initialised, which counts as success; only a negative
    // result fails.
    if (sodium_init() < 0)
        throw std::runtime_error("Biblioteca de criptare nu poate fi initializata");
}

} // namespace

QString HashPassword(const QString& password)
{
    InitSodium();
    const QByteArray clear = password.toUtf8();
    // crypto_pwhash_STRBYTES bounds the NUL-terminated ASCII string crypto_pwhash_str writes, so
    // fromLatin1 reads it unchanged.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Parola nu poate fi criptata: memorie insuficienta");
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    // Only the argon2id and argon2i prefixes count as a hash; any other stored text is taken as a
    // clear-text password.
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) ||
           stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool VerifyPassword(const QString& hash, const QString& typed)
{
    InitSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray clear = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), clear.constData(),
                                    static_cast<unsigned long long>(clear.size())) == 0;
}

AccessPassword AccessPassword::ReadOrCreate(sys::SettingsStore& store)
{
    AccessPassword result;
    const std::optional<QString> stored =
        store.keyExists(PasswordKey) ? store.readString(PasswordKey, PasswordValue) : std::nullopt;
    if (stored && IsPasswordHash(*stored)) {
        result.hash_ = *stored;
        return result;
    }
    // No password yet (or an empty one): the default. A clear-text one: kept, but hashed.
    result.hash_ = HashPassword(stored && !stored->isEmpty() ? *stored : DefaultPassword);
    try {
        store.writeString(PasswordKey, PasswordValue, result.hash_);
    } catch (const std::exception& e) {
        // The write failure is kept as text instead of propagating, so the computed hash still
        // serves this run.
        result.saveError_ = QString::fromUtf8(e.what());
    }
    return result;
}

} // namespace launcher
