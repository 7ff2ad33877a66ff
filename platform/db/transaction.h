#pragma once
// A user action that writes several rows runs inside one Transaction: it commits
// only when told to, and rolls back whatever it did when it goes out of scope
// otherwise (an exception, an early return). Nested transactions are savepoints.
//
// A Write transaction takes the database's write lock as it begins (BEGIN IMMEDIATE),
// waiting through the busy timeout while another connection holds it. Use it when the
// transaction reads something and writes on what it read (a document number): a plain
// transaction only asks for the lock at its first write, and by then another connection
// may have changed what it read. Nested in another transaction, a Write transaction is a
// savepoint like any other and the outer transaction decides when the lock is taken.
#include <QString>

namespace db {

class Connection;

class Transaction {
public:
    enum class Mode { Deferred, Write };

    explicit Transaction(Connection& connection, Mode mode = Mode::Deferred);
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
