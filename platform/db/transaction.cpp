#include "platform/db/transaction.h"

#include "platform/db/connection.h"

#include <atomic>

namespace db {

namespace {
std::atomic<int> counter{0};
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    savepoint_ = QStringLiteral("sp_%1").arg(++counter);
    connection_.executeScript(QStringLiteral("SAVEPOINT %1").arg(savepoint_), QStringLiteral("Inceperea tranzactiei"));
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done while unwinding; the connection stays usable.
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        return;
    connection_.executeScript(QStringLiteral("RELEASE %1").arg(savepoint_), QStringLiteral("Salvarea tranzactiei"));
    active_ = false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    connection_.executeScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_),
                              QStringLiteral("Anularea tranzactiei"));
}

} // namespace db
