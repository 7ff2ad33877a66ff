#pragma once
// The month names the program writes (document lines, payments, free months), and the
// spelling a name typed in any letter case is stored with.
#include <QString>
#include <QStringList>

namespace invoicing {

const QStringList& MonthNames(); // "Ianuarie" to "Decembrie"

// What a contract's free-month row may hold: the months and "Fara gratuitati".
const QStringList& FreeMonthChoices();

// The choice's own spelling ("Mai") for a name typed in any letter case ("mai", " MAI ");
// a text that names no choice comes back as it was.
QString CanonicalMonthName(const QString& typed);

} // namespace invoicing
