#pragma once
// Opening a data module's connections at start, in the program's order: the first
// one that fails reports one error and stops the rest; the program keeps running
// with what did open.
#include <QList>
#include <QString>
#include <functional>

namespace db {

class Connection;

struct ConnectionStep {
    Connection* connection;
    QString connectionString;
};

// Returns true when every connection opened. `reportError` receives the one error text.
// A damaged file is refused in the user's words: a small one here, a bigger one reported
// to `reportError` later, when its check started by StartIntactChecks has read it (every
// write on it waits for that check and is refused when the file is damaged).
bool OpenConnectionsInOrder(const QList<ConnectionStep>& steps, const std::function<void(const QString&)>& reportError);

// Starts reading whole, in threads of their own, the files OpenConnectionsInOrder left to
// be checked: called once the program's first window shows.
void StartIntactChecks(const QList<Connection*>& connections);

} // namespace db
