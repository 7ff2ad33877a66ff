#include "incoming/data/write_locks.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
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
    // As long as a single lock would be waited for; a stock database busy all that time raises
    // its own error.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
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
            if (waited.elapsed() > db::Connection::BusyTimeoutMs)
                throw;
        }
        // baza.db's writer waited for, holding nothing of the cash book; then a moment's pause,
        // different on every workstation, so that two desks do not meet again at once.
        {
            db::Transaction wait(baza);
            wait.rollback();
        }
        QThread::msleep(QRandomGenerator::global()->bounded(1, 20));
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
