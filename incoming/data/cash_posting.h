#pragma once
// Booking a supplier's cash payment into the cash book's rc.db, and keeping its cash operation
// in step with the payment afterwards (edited, deleted, or left half done by a program that
// stopped between the two databases).
//
// baza.db and rc.db cannot share a transaction. Every change holds both write locks (taken as
// BothWriteLocks takes them: never one held while waiting for the other), the payment side
// commits first and the cash side follows; what each side holds says whether the other
// followed: a cash payment without its operation, an operation whose payment is gone or no
// longer cash, an operation whose amount, day or document differs from its payment, or a
// payment with two operations. HalfDoneCashPayments finds them and FinishCashPayment makes the
// cash book follow the payment as stored.
#include "common/format.h"
#include "common/money.h"
#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/cash_writer.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace incoming {

// The payment type whose payments go through the cash book.
inline const QString CashPaymentType = QStringLiteral("Chitanta Fiscala");

// The payment as its cash operation records it.
struct CashPayment {
    qint64 paymentId = 0;   // Achitari.id
    suite::Currency amount; // Achitari.sumaplatita
    QDate day;              // Achitari.data
    QString annex;          // nranexa, typed in the payment dialog
    QString documentNumber; // nractcasa: Achitari.nrdoc
    QString explanation;    // explicatii
    int categoryId = 0;     // id_categ: the invoice's category (0: none)
};

// What the payment dialog adds to a booking (the rest is read from the stored payment).
struct CashBookEntry {
    QString annex;
    QString explanation;
    std::optional<int> categoryId; // nullopt: the invoice's own
};

// A payment dated before the book's first sheet (or into an empty book) makes the book's new
// first sheet, whose opening balance is asked. Proposed: the opening that keeps every existing
// balance (the first sheet's opening plus the amount paid), 1000 in an empty book.
struct OpeningProposal {
    suite::Currency proposed;
    suite::Currency amount;
    std::optional<cash::FirstSheet> first; // the book's first sheet today
};

// The opening balance of the new first sheet; nullopt when the user cancels.
using AskOpeningBalance = std::function<std::optional<suite::Currency>(const OpeningProposal&)>;

// The input box "Soldul initial" with the proposal as its text; the answer takes "," or "." as
// its decimal separator. A text that is no number is refused with a message; an answer that
// would change the balance of the existing first sheet (and so of every later one) is asked
// about first. A cancel or a No books nothing.
AskOpeningBalance OpeningBalanceBox(const suite::FormatSettings& fs);

enum class CashBooking {
    Booked,
    AlreadyBooked, // the payment has its operation already: nothing is added
    Cancelled,     // the opening balance was not given: nothing is written
    PaymentGone,   // the payment was deleted (or is no longer cash): nothing is written
    BookBusy,      // the cash book stayed busy on another workstation: nothing is written
};

// True when the payment has its cash operation.
bool IsBookedInCashBook(db::Connection& rc, qint64 paymentId);

// Books the stored cash payment on its day's sheet (made when missing), under the write locks
// of both databases, checking there that the payment still exists; re-chains from its day on.
CashBooking PostPaymentToCashBook(db::Connection& baza, db::Connection& rc, qint64 paymentId,
                                  const CashBookEntry& entry, const AskOpeningBalance& askOpeningBalance);

// A new cash payment stored and booked together, both or neither: its opening balance asked
// first (from the payment as typed), then, under both write locks, `store` (the payment's
// write, returning its id, 0 when the invoice no longer takes it) and the booking of what it
// stored. `paymentId` gets the stored payment's id (0 when nothing stays).
CashBooking StoreAndBookCashPayment(db::Connection& baza, db::Connection& rc, const CashPayment& typed,
                                    const std::function<qint64()>& store, const CashBookEntry& entry,
                                    const AskOpeningBalance& askOpeningBalance, qint64& paymentId);

// The same for a payment given whole (no baza.db): the cash book's side alone.
CashBooking BookCashOperation(db::Connection& rc, const CashPayment& payment,
                              const AskOpeningBalance& askOpeningBalance);

// Removes the payment's operation; a sheet left without operations goes too (when it opened the
// book, the next sheet takes its opening balance only if it was chained from it); re-chains
// from the day on. Returns false when the payment had no operation (nothing was changed).
bool RemoveCashPayment(db::Connection& rc, qint64 paymentId);

// What making the cash book follow a payment did.
enum class CashFollow {
    Unchanged,
    Booked,
    Updated,      // amount, document or day (moved to the day's sheet) carried over
    Removed,
    NeedsOpening, // the day would open the book: its opening balance must be asked
};

// The opening of a sheet that opens the book, as the user gave it: the proposal accepted is
// derived from the book, another amount is his statement of the cash on hand that day.
struct GivenOpening {
    suite::Currency amount;
    cash::FrontOpening kind = cash::FrontOpening::Stated;
};

// Makes the cash operation follow the payment as stored: `payment` nullopt (gone, or not cash)
// removes it; a payment without operation is booked with `newEntry` (nothing when null); an
// operation whose amount, document or day differs is updated or moved to the right day's sheet;
// re-chains from the earliest day touched. `given` serves a day that opens the book.
// Runs inside the caller's write transaction on rc.db; writes nothing on NeedsOpening.
CashFollow FollowPayment(db::Connection& rc, qint64 paymentId, const std::optional<CashPayment>& payment,
                         const CashPayment* newEntry, const std::optional<GivenOpening>& given = std::nullopt);

// The cash payment as stored in baza.db, with the cash book's fields of its operation when it has
// one, otherwise those the payment dialog proposes (annex "series number", explanation "supplier
// - invoice text", the invoice's category); nullopt for a payment that is gone or not cash.
std::optional<CashPayment> StoredCashPayment(db::Connection& baza, db::Connection& rc, qint64 paymentId);

// A cash payment whose booking or removal was left half done.
struct HalfDoneCashPayment {
    enum Kind { NotBooked, WithoutPayment, Differs } kind = NotBooked;
    qint64 paymentId = 0;
};
std::vector<HalfDoneCashPayment> HalfDoneCashPayments(db::Connection& baza, db::Connection& rc);

// What is half done, by kind, empty when nothing is; the note at start adds where to finish it.
QString HalfDoneSummary(const std::vector<HalfDoneCashPayment>& halfDone);
QString HalfDoneNote(const std::vector<HalfDoneCashPayment>& halfDone);

// Finishes one: re-checked under both write locks, the cash book follows the payment as stored
// (booked, updated or removed). Returns what it did; Cancelled-like NeedsOpening when the
// opening balance was not given.
CashFollow FinishCashPayment(db::Connection& baza, db::Connection& rc, qint64 paymentId,
                             const AskOpeningBalance& askOpeningBalance);

} // namespace incoming
