#pragma once
// A user action that writes several rows runs inside one Transaction: it commits
// only when told to, and rolls back whatever it did when it goes out of scope
// otherwise (an exception, an early return). Nested transactions are savepoints.
#include <QString>

namespace db {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Connection& connection_;
    QString savepoint_;
    bool active_ = false;
};

} // namespace db
