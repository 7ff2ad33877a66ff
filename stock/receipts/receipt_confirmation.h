#pragma once
// A new goods receipt, without windows: the number proposed for a date, the warning for a
// date before the latest movement, the number box's "<" and ">", and the confirmation that
// writes the header and, for every temporary line (TMPTable), its movement and its layer.
//
// The confirmation checks what the user typed first, then runs in one write transaction:
// the temporary lines are read under the lock, the header is found or written, every line
// is posted through the stock ledger and the temporary lines are emptied. Any failure
// leaves the database as it was (the temporary lines too, ready for another try); a
// success leaves no temporary line behind, so a second press cannot post them twice.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace stock {

// The next receipt number of the year, as the number box shows it.
QString ProposedReceiptNumber(db::Connection& baza, const QDate& day);

// Whether this desk has lines of a receipt being entered.
bool HasTemporaryLines(db::Connection& baza);

// The warning shown when `day` is before the day of the latest movement (empty otherwise).
QString EarlierDateWarning(db::Connection& baza, const QDate& day);

// The largest receipt number (NIR.nr is a 32-bit whole number).
inline constexpr qint64 MaxReceiptNumber = 2147483647;

// The receipt number typed in a box: digits only (blanks around them allowed), a whole
// number from 1 up, or nullopt.
std::optional<qint64> ParseReceiptNumber(const QString& text);

// The supplier invoice's number, "Nr factura * (cifre)": digits only.
bool IsSupplierInvoiceNumber(const QString& text);
QString SupplierInvoiceNumberText();
// "<" and ">": one lower (never below 1) or one higher; text that is no number stays.
QString LowerReceiptNumber(const QString& text);
QString RaiseReceiptNumber(const QString& text);

// The header boxes of the confirmation window.
struct ReceiptHeaderBoxes {
    QString number;
    QDate date;
    QString factNr;
    QString factSerie;
    QString autoText;
    QDate dataFact;
    // The number the header proposed for a new receipt; when the number box still holds it
    // and another desk has taken it meanwhile, the receipt takes the next free number.
    std::optional<QString> proposedNumber;
};

struct ConfirmedReceipt {
    qint64 receiptId = 0;
    qint64 nr = 0;
    int year = 0;
    bool headerWritten = false; // false: the lines were added to an existing receipt
    int lines = 0;
    qint64 lastProduct = 0;
    std::optional<qint64> proposedTaken; // the proposed number another desk took meanwhile
};

// EnsureNIRHeader, then ReadStockCardTotals and PostNIRLine for every temporary line.
// A refusal is shown through the dialog service and returns nullopt with nothing written.
std::optional<ConfirmedReceipt> ConfirmReceipt(db::Connection& baza, const ReceiptHeaderBoxes& boxes);

} // namespace stock
