#pragma once
// A user action that writes several rows runs inside one Transaction: it commits
// only when told to, and rolls back whatever it did when it goes out of scope
// otherwise (an exception, an early return). Nested transactions are savepoints.
//
// A Write transaction (the default) takes the database's write lock as it begins (BEGIN
// IMMEDIATE), waiting through the busy timeout while another connection holds it. A plain
// (Deferred) transaction only asks for the lock at its first write: when it has read
// before, and another connection wrote meanwhile, SQLite cannot upgrade it and fails it at
// once with "database is locked" instead of waiting its turn. So every transaction that
// writes is a Write one, and what it read under the lock is still what the database holds;
// Deferred is only for a transaction that reads alone. Nested in another transaction, any
// transaction is a savepoint and the outer one decides when the lock is taken.
#include <QString>

namespace db {

class Connection;

class Transaction {
public:
    enum class Mode { Deferred, Write };

    explicit Transaction(Connection& connection, Mode mode = Mode::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Connection& connection_;
    QString savepoint_; // empty for an outermost Write transaction
    bool active_ = false;
};

} // namespace db
