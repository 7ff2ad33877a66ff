#include "platform/db/startup.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QFileInfo>

namespace db {

bool OpenConnectionsInOrder(const QList<ConnectionStep>& steps, const std::function<void(const QString&)>& reportError)
{
    for (const ConnectionStep& s : steps)
        s.connection->close();
    for (const ConnectionStep& s : steps) {
        s.connection->setConnectionString(s.connectionString);
        try {
            s.connection->open();
            // A damaged file is refused before the program writes to it (it would fail
            // half-way through the first write that meets the damage). A small file is
            // read whole here; a bigger one once the first window shows, the writes
            // waiting for it (StartIntactChecks).
            if (QFileInfo(s.connection->path()).size() <= Connection::CheckedAtOnceLimit)
                s.connection->requireIntact(Connection::StartCheckLimit);
            else
                s.connection->deferIntactCheck(Connection::StartCheckLimit, reportError);
        } catch (const DbError& e) {
            if (reportError)
                reportError(e.text());
            return false;
        }
    }
    return true;
}

void StartIntactChecks(const QList<Connection*>& connections)
{
    for (Connection* c : connections)
        c->startIntactCheck();
}

} // namespace db
