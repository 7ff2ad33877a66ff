#include "incoming/data/write_locks.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <sqlite3.h>

namespace incoming {

namespace {

// The connection's busy wait off for one statement: the lock is had at once or not at all.
class NoWait {
public:
    explicit NoWait(db::Connection& c) : c_(c) { sqlite3_busy_timeout(c_.handle(), 0); }
    ~NoWait() { sqlite3_busy_timeout(c_.handle(), db::Connection::BusyTimeoutMs); }

private:
    db::Connection& c_;
};

} // namespace

BothWriteLocks::BothWriteLocks(db::Connection& baza, db::Connection& rc)
{
    for (int attempt = 0;; ++attempt) {
        try {
            book_.emplace(rc);
        } catch (const db::DbError&) {
            throw CashBookBusy();
        }
        try {
            NoWait now(baza);
            payments_.emplace(baza);
            return;
        } catch (const db::DbError&) {
            book_.reset(); // rolled back: nothing was written yet
            if (attempt >= 3)
                throw;
        }
        // baza.db's writer waited for, holding nothing of the cash book.
        db::Transaction wait(baza);
        wait.rollback();
    }
}

void BothWriteLocks::commit()
{
    commitPayments();
    commitBook();
}

void BothWriteLocks::commitPayments()
{
    payments_->commit();
}

void BothWriteLocks::commitBook()
{
    book_->commit();
}

} // namespace incoming
