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
bool OpenConnectionsInOrder(const QList<ConnectionStep>& steps, const std::function<void(const QString&)>& reportError);

} // namespace db
