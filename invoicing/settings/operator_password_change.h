#pragma once
// The operator password change of the settings window: the current operator of
// Angajati gets the hash of the typed password (the same hash the login checks).
#include <QString>

namespace db {
class DataSet;
}

namespace invoicing {

// The longest password an operator may choose (blanks around it do not count).
inline constexpr int MaxOperatorPasswordLength = 15;

enum class PasswordChange { Changed, NoOperator, TooLong, Failed };

// Enter in "Schimba parola angajatului curent". With no current operator nothing
// happens. A password longer than MaxOperatorPasswordLength is refused with a message.
// Otherwise Parola is made writable for this one write, gets the hash of the trimmed
// text, the operator is saved and "parola schimbata" is shown. Any error cancels the
// operator's edit without a message. Parola is read-only again afterwards in every case.
PasswordChange ChangeOperatorPassword(db::DataSet& angajati, const QString& typed);

} // namespace invoicing
