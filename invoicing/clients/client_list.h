#pragma once
// The three forms of the main window's client list that the window itself sets: all
// clients, and the result of a search by name.
#include <QString>

namespace invoicing {

class Tdm;

// All clients: "Select * from Clienti Order By Cumparator", no filter.
void ShowAllClients(Tdm& dm);

// The clients whose name contains `text` literally anywhere (letter case ignored, ş and ș
// alike: the database's rocontains); an empty text lists every client with a name. The
// text is bound as a parameter; when the list cannot be opened the error is reported and
// the full list comes back, so it is never left closed. A text holding a NUL character is
// refused with a message and the list stays as it was (the database would read the text
// only up to it and list every client). Returns whether the search ran.
bool SearchClients(Tdm& dm, const QString& text);

// Whether the database holds any client at all, whatever the list shows.
bool AnyClientStored(Tdm& dm);

// Said when a search or a filter leaves the list empty although there are clients.
inline const QString kNoClientMatches = QStringLiteral("Nici un client nu corespunde cautarii sau filtrului.");

} // namespace invoicing
