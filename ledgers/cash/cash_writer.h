#pragma once
// Every write to the cash book, for both of its programs: sheets made, deleted and given an
// opening balance, operations added, edited, moved and deleted, and the re-chaining
// ("Reindexare"). A BookWrite holds the book's write lock; each change notes the earliest
// sheet it touched, and commit() re-sums that sheet and re-chains every later one before
// the write ends, so no writer can leave a sheet's sums or the chain stale.
//
// The book's stated opening. The cash on hand at the start of the book is what the user
// stated: the opening typed for the first sheet (or set on it later). A supplier payment
// dated before the first sheet puts a sheet in front of the book; when the user accepts the
// proposed opening (the one that leaves every existing balance as it was) that sheet's
// opening is derived from the book, not stated. The stated opening and the sheet it opens
// are then kept in SoldInitialRC, and every sheet in front of that sheet opens with what
// makes the stated sheet open with its stated amount: booking, correcting and deleting
// payments in front of the book, in any order, leaves every sheet from the stated one on as
// it was. An opening typed differently from the proposal is a new statement: its sheet
// opens the book with it, and every later sheet follows. A stated sheet that is deleted
// hands its opening to the next sheet.
#include "common/money.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

namespace cash {

// One operation's columns as its writer gives them.
struct Operation {
    std::optional<qint64> nrcrt; // nullopt: the sheet's last + 1, taken under the lock
    QString nractcasa, nranexa, explicatii;
    QVariant simbolcont;
    suite::Currency incasari, plati;
    QVariant categoryId; // id_categ: a supplier payment's category
    QVariant paymentId;  // id_incasare_Ostrel: the supplier payment it books
};

// How a sheet made before the book's first sheet opens.
enum class FrontOpening {
    Derived, // the proposal accepted: derived from the book's stated opening
    Stated,  // typed by the user: the book's new stated opening
};

// A write refused: the text says why, in the user's words; nothing was written.
class WriteRefused : public std::runtime_error {
public:
    explicit WriteRefused(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// What a deleted operation leaves: its sheet stays (the cash book's own deletion) or goes
// when no operation is left on it (a supplier payment removed).
enum class EmptiedSheet { Keep, Delete };

// A sheet's place in the sheets' order: its Data as stored, then its id. The empty place
// comes before every sheet.
struct SheetPlace {
    QString data;
    qint64 id = 0;
};
bool operator<(const SheetPlace& a, const SheetPlace& b);

// The supplier payment an operation books, with what the refusal names.
struct PaymentOperation {
    qint64 operationId = 0;
    qint64 paymentId = 0;
    QString documentNumber;
    suite::Currency amount;
};

// The operations of a sheet that book supplier payments (none for a sheet of the cash
// book's own operations).
std::vector<PaymentOperation> PaymentOperationsOf(db::Connection& rc, qint64 sheetId);

// The refusal of a change in the cash book to an operation of a supplier payment: the
// payment and its operation are kept together by the incoming-invoices program.
QString PaymentOperationRefusal(const PaymentOperation& op);

// Tells `watcher` of every write committed on `rc` from now on, with the first place in the
// sheets' order it changed (BookWrite::changedFrom): a program that shows the sheets reads
// again what its own writes changed. One watcher per connection; an empty one stops it.
void WatchWrites(db::Connection& rc, std::function<void(const SheetPlace&)> watcher);

class BookWrite {
public:
    // Begins the write transaction on rc.db (it waits for another workstation's write).
    explicit BookWrite(db::Connection& rc);
    BookWrite(const BookWrite&) = delete;
    BookWrite& operator=(const BookWrite&) = delete;

    db::Connection& connection() const { return rc_; }

    // Makes the day's sheet (the caller has checked the day is free). It opens with the
    // closing of the sheet before it; a day before the book's first sheet opens with
    // `front` (a Stated amount, or Derived from the book); the first sheet of an empty
    // book with `amount`.
    qint64 addSheet(const QDate& day, FrontOpening front, suite::Currency amount);
    // Adds an operation to the sheet; returns its id (and its row number in `nrcrt`).
    // Raises SheetGone when the sheet is not there.
    qint64 addOperation(qint64 sheetId, const Operation& op, qint64* nrcrt = nullptr);
    // Stores an operation's columns as edited (its sheet, day and supplier payment stay).
    // Raises WriteRefused when it is gone.
    void editOperation(qint64 operationId, const Operation& op);
    // A supplier payment's operation follows its payment: amount, document and day (moved to
    // `sheetId`, the new day's sheet, taking its next row number).
    void followPayment(qint64 operationId, qint64 sheetId, suite::Currency amount, const QString& documentNumber);
    // Deletes an operation. Returns false when it was already gone.
    bool deleteOperation(qint64 operationId, EmptiedSheet emptied);
    // Deletes a sheet with its operations. Returns false when it was already gone.
    bool deleteSheet(qint64 sheetId);
    // Sets a sheet's opening balance: the user's statement of the cash on hand that day.
    // Raises SheetGone when the sheet is not there.
    void setOpening(qint64 sheetId, suite::Currency sold);
    // Renumbers a sheet's operations 1..n in their order (nrcrt, then the order they were
    // added in).
    void renumber(qint64 sheetId);
    // "Reindexare": re-chains from the sheet on. Raises SheetGone when it is not there.
    void rechainFrom(qint64 sheetId);

    // Re-sums and re-chains what the changes touched, and commits. Returns the sheets after
    // the base of the re-chaining that were rewritten.
    std::vector<RewrittenSheet> commit();

    // After commit: the first place in the sheets' order from which sheets were added, deleted
    // or rewritten; every sheet before it is as it was. Nullopt when nothing was touched.
    const std::optional<SheetPlace>& changedFrom() const { return changedFrom_; }

private:
    using Key = SheetPlace;
    void touch(const Key& k);
    std::optional<Key> keyOf(qint64 sheetId);
    // The last sheet in the sheets' order before `k` (or at it, `orAt`), with its position.
    struct Placed {
        Key key;
        QVariant nrpoz;
    };
    std::optional<Placed> sheetBefore(const Key& k, bool orAt);
    qint64 positionOf(const Key& base);

    db::Connection& rc_;
    db::Transaction t_;
    std::optional<Key> touched_;
    std::optional<SheetPlace> changedFrom_;
};

} // namespace cash
