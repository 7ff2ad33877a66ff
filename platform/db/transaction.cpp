/*
 * Begins, commits and rolls back a transaction on a Connection. An outermost Write transaction
 * uses BEGIN IMMEDIATE and COMMIT; a nested or Deferred one uses a named savepoint, which SQLite
 * starts as a deferred transaction when none is open. The active flag makes commit and rollback
 * run once, and the destructor rolls back what was not committed.
 */
#include "platform/db/transaction.h"

#include "platform/db/connection.h"

#include <atomic>
#include <sqlite3.h>

namespace db {

namespace {
// Shared by every connection and thread, so savepoint names never repeat; atomic because
// transactions begin on several threads.
std::atomic<int> counter{0};
}

Transaction::Transaction(Connection& connection, Mode mode) : connection_(connection)
{
    const QString purpose = QStringLiteral("Inceperea tranzactiei");
    // A nonzero autocommit means no transaction is open on this connection yet.
    if (mode == Mode::Write && sqlite3_get_autocommit(connection_.handle())) {
        connection_.executeScript(QStringLiteral("BEGIN IMMEDIATE"), purpose);
    } else {
        savepoint_ = QStringLiteral("sp_%1").arg(++counter);
        connection_.executeScript(QStringLiteral("SAVEPOINT %1").arg(savepoint_), purpose);
    }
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
    connection_.executeScript(savepoint_.isEmpty() ? QStringLiteral("COMMIT")
                                                   : QStringLiteral("RELEASE %1").arg(savepoint_),
                              QStringLiteral("Salvarea tranzactiei"));
    active_ = false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    // Cleared before the statements run, so a rollback that throws is not tried again by the
    // destructor.
    active_ = false;
    if (savepoint_.isEmpty()) {
        // The engine may have ended the transaction itself after a failed statement.
        if (!sqlite3_get_autocommit(connection_.handle()))
            connection_.executeScript(QStringLiteral("ROLLBACK"), QStringLiteral("Anularea tranzactiei"));
        return;
    }
    // ROLLBACK TO undoes the work but keeps the savepoint open; RELEASE then removes it, and for
    // an outermost savepoint this ends the transaction.
    connection_.executeScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_),
                              QStringLiteral("Anularea tranzactiei"));
}

} // namespace db
