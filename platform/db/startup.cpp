#include "platform/db/startup.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace db {

bool OpenConnectionsInOrder(const QList<ConnectionStep>& steps, const std::function<void(const QString&)>& reportError)
{
    for (const ConnectionStep& s : steps)
        s.connection->close();
    for (const ConnectionStep& s : steps) {
        s.connection->setConnectionString(s.connectionString);
        try {
            s.connection->open();
            // A damaged file is refused before the program works on it (it would fail
            // half-way through the first write that meets the damage).
            s.connection->requireIntact(Connection::StartCheckLimit);
        } catch (const DbError& e) {
            if (reportError)
                reportError(e.text());
            return false;
        }
    }
    return true;
}

} // namespace db
