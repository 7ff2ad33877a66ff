#pragma once
// The launcher's access password. It lives in the current user's settings under
// "\Software\Belmisk", value PWD, as a salted hash; the clear text is never kept.
// On a machine where no password was ever stored the default "5086" is stored.
#include <QString>
#include <optional>

namespace sys {
class SettingsStore;
}

namespace launcher {

inline const QString PasswordKey = QStringLiteral("\\Software\\Belmisk");
inline const QString PasswordValue = QStringLiteral("PWD");
inline const QString DefaultPassword = QStringLiteral("5086");

// A salted hash of the password (libsodium's password-hash string). Throws std::runtime_error
// when the hash cannot be computed (out of memory).
QString HashPassword(const QString& password);
// True when `stored` is such a hash rather than a password written in the clear.
bool IsPasswordHash(const QString& stored);
// Exact comparison of the typed text with the hashed password (case and blanks count).
bool VerifyPassword(const QString& hash, const QString& typed);

class AccessPassword {
public:
    // Reads the stored password (ParolaSalvata). With no key, or a key without a password, the
    // default is stored; a password someone wrote into the settings in the clear is replaced
    // by its hash. When the settings cannot be written the password still works for this run
    // and saveError() tells why it was not kept.
    static AccessPassword ReadOrCreate(sys::SettingsStore& store);

    bool matches(const QString& typed) const { return VerifyPassword(hash_, typed); }
    const QString& storedHash() const { return hash_; }
    const std::optional<QString>& saveError() const { return saveError_; }

private:
    QString hash_;
    std::optional<QString> saveError_;
};

} // namespace launcher
