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
// the full list comes back, so it is never left closed.
void SearchClients(Tdm& dm, const QString& text);

} // namespace invoicing
