#pragma once
// Booking a supplier's cash payment into the cash book's rc.db and taking it out again. A booking
// or a removal is one write transaction together with the re-chaining of the sheets, so the cash
// book (which writes the same sheets) never sees half of it.
#include "common/format.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace incoming {

// The payment just saved, as its cash operation records it.
struct CashPayment {
    qint64 paymentId = 0;   // Achitari.id
    suite::Currency amount; // Achitari.sumaplatita
    QDate day;              // Achitari.data
    QString annex;          // nranexa, typed in the payment dialog
    QString documentNumber; // nractcasa: Achitari.nrdoc
    QString explanation;    // explicatii
    int categoryId = 0;     // id_categ: the invoice's category (0: none)
};

// Asked only when the payment's day gets the first sheet of the book by date: the opening balance
// of that sheet, nullopt when the user cancels.
using AskOpeningBalance = std::function<std::optional<suite::Currency>()>;

// The input box "Soldul initial" (default "1000"), its answer read with the decimal separator of
// `fs`; a text that is no number is refused with an error box, and like a cancel books nothing.
AskOpeningBalance OpeningBalanceBox(const suite::FormatSettings& fs);

enum class CashBooking {
    Booked,
    AlreadyBooked, // the payment has its operation already: nothing is added
    Cancelled,     // the opening balance was not given: nothing is written
};

// True when the payment has its cash operation.
bool IsBookedInCashBook(db::Connection& rc, qint64 paymentId);

// Books the payment on its day's sheet (made when missing) and re-chains the book.
CashBooking PostPaymentToCashBook(db::Connection& rc, const CashPayment& payment,
                                  const AskOpeningBalance& askOpeningBalance);

// Adds the payment's operation to the sheet. Runs inside the caller's write transaction.
void AddCashOperation(db::Connection& rc, qint64 sheetId, const CashPayment& payment);

// Re-chains every sheet the way this program sums them (Incasari: the day's receipts).
void RecalcCashSheets(db::Connection& rc);

// Removes the payment's operation; a sheet left without operations goes too (the first sheet hands
// its opening balance to the new first one); the book is re-chained. Returns false when the payment
// had no operation (nothing was changed).
bool RemoveCashPayment(db::Connection& rc, qint64 paymentId);

} // namespace incoming
