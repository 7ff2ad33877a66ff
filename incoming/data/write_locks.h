#pragma once
// The write locks of baza.db and rc.db, taken together for a change that reaches the cash book
// (a cash payment booked, edited, deleted or finished), never one held while waiting for the
// other: rc.db's is taken first, holding nothing (it waits for another workstation's write as
// every write does), then baza.db's without waiting. When baza.db is busy, rc.db's is let go,
// baza.db's writer is waited for holding nothing of the cash book, and it starts again. So a
// write to baza.db that does not touch the cash book (a supplier invoice, a goods receipt)
// never waits behind the cash book, and a payment that cannot get the cash book writes nothing.
#include "platform/db/transaction.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace incoming {

inline const QString CashBookBusyText =
    QStringLiteral("Registrul de casa este folosit acum pe alt calculator. Nu s-a scris nimic; incercati din nou.");

// The cash book stayed busy on another workstation for the whole wait; what() is the user's text.
class CashBookBusy : public std::runtime_error {
public:
    CashBookBusy() : std::runtime_error(CashBookBusyText.toStdString()) {}
};

class BothWriteLocks {
public:
    // Raises CashBookBusy when rc.db's lock could not be had; a baza.db that stays busy raises
    // its own error. Nothing is held then.
    BothWriteLocks(db::Connection& baza, db::Connection& rc);

    // Commits the payments' side first, then the cash book's.
    void commit();
    void commitPayments();
    void commitBook();
    bool paymentsCommitted() const { return !payments_->active(); }

private:
    std::optional<db::Transaction> book_;
    std::optional<db::Transaction> payments_;
};

} // namespace incoming
