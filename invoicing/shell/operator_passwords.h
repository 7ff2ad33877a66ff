#pragma once
// Operator passwords and the access code are kept as salted slow hashes (Argon2id, in
// libsodium's self-describing text form: algorithm, cost, salt and hash), never as the
// text itself; checking a typed text against a stored hash is the only way to read one.
#include <QString>
#include <optional>

namespace invoicing {

// The access code asked before destructive or bulk actions, until the firm changes it.
inline constexpr char DefaultAccessCode[] = "wexo";
// The operator a new database starts with, so that the first user can log in.
inline constexpr char DefaultOperatorName[] = "Administrator";
inline constexpr char DefaultOperatorPassword[] = "admin";

// A new hash of `secret` (a fresh random salt each time). Throws std::runtime_error
// when the hashing cannot run (out of memory).
QString HashSecret(const QString& secret);

// True when `secret` is the one `storedHash` was made from. A stored value that is
// not a hash matches nothing.
bool SecretMatches(const QString& storedHash, const QString& secret);

// The operator login: the stored Parola and the typed password both lose their
// leading and trailing blanks; letter case counts. An operator whose Parola is empty
// is admitted with an empty password; with no operator (nullopt) an empty password
// is admitted likewise.
bool OperatorPasswordAccepted(const std::optional<QString>& storedParola, const QString& typed);

// What the operator password change stores: the hash of the typed text without its
// leading and trailing blanks.
QString OperatorPasswordHash(const QString& typed);

// The access code: the typed text exactly as typed (not trimmed, case-sensitive)
// against the stored setting; an empty setting stands for DefaultAccessCode. An empty
// code is never accepted.
bool AccessCodeAccepted(const QString& storedHash, const QString& typed);

} // namespace invoicing
