#pragma once
// "Sterge clientul curent": deletes the current client behind the access code and a
// confirmation. A client's documents stay where they are, except when the last client
// goes: then every document table is emptied with it.
#include <QString>
#include <QStringList>

namespace invoicing {

class Tdm;
class TfrmPswd;

// The statements that empty the document tables (and the clients) when the last
// client is deleted, in the order they run.
const QStringList& WipeStatements();

// The confirmation asked before a client is deleted.
QString DeleteClientQuestion(const QString& cumparator);

// `accessCode` is the access-code dialog; the code typed is checked against the
// settings' stored access code. Nothing happens while the client list is empty.
void Stergeclient1Click(Tdm& dm, TfrmPswd& accessCode);

// Empties the document tables and the clients in one transaction and shows the empty
// register (the list, the status bar and the actions that need a client).
void WipeAllDocuments(Tdm& dm);

} // namespace invoicing
