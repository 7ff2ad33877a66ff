#pragma once
// The three forms of the main window's client list that the window itself sets: all
// clients, and the result of a search by name.
#include <QString>

namespace invoicing {

class Tdm;

// The typed text as a LIKE pattern that finds it literally anywhere in the value:
// "%" and "_" (and the escape character itself) lose their wildcard meaning.
QString ContainsPattern(const QString& text);

// All clients: "Select * from Clienti Order By Cumparator", no filter.
void ShowAllClients(Tdm& dm);

// The clients whose name contains `text` anywhere (letter case ignored); an empty text
// lists every client with a name. The text is bound as a parameter; when the list cannot
// be opened the error is reported and the full list comes back, so it is never left closed.
void SearchClients(Tdm& dm, const QString& text);

} // namespace invoicing
