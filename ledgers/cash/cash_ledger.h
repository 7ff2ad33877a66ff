#pragma once
// The cash sheets of rc.db as both of their writers keep them: which sheet is a day's
// sheet, what a sheet's sum columns hold, and the re-chaining that carries each sheet's
// closing balance into the next sheet's opening balance and numbers the sheets by date.
//
// One meaning for every writer: FiseRC.Incasari holds the opening balance plus the day's
// receipts, so that the printed sheet's TOTAL row (Incasari - PLati = Total) adds up
// whichever program wrote last. Books written earlier by the incoming-invoices program
// hold the day's receipts alone there; IncasariColumn reads either kind right.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

namespace cash {

// The sheets' order: by day, then by id (two sheets of one day keep the order they were
// made in).
inline constexpr const char* SheetOrder = "Data, idFisa";

// Incasari as the cash book means it (opening balance + the day's receipts), read from a
// stored sheet whichever way it was written: Total + PLati once the sheet was summed
// (Total is opening + receipts - payments under both ways), the stored value before. An
// SQL expression over the FiseRC columns of `alias` ("F"; empty: unqualified).
QString IncasariColumn(const QString& alias = {});

// The sums of a sheet's operations, each amount taken to 4 decimals and added exactly.
struct OperationSums {
    suite::Currency receipts;
    suite::Currency payments;
};
OperationSums SumOperations(db::Connection& rc, qint64 sheetId);

// What a sheet's sum columns hold, from its opening balance and its operations' sums.
struct SheetSums {
    suite::Currency incasari; // opening + receipts
    suite::Currency plati;    // payments
    suite::Currency total;    // opening + receipts - payments
};
SheetSums SumsOf(suite::Currency opening, const OperationSums& operations);

// The balance a sheet hands to the next one: its Total, or, while it has never been
// summed (a sheet without operations may keep Total empty), its opening balance plus
// nothing. An empty opening balance counts as 0.
suite::Currency ClosingBalance(const QVariant& total, const QVariant& sold);

// ---- Which sheet is a day's sheet ---------------------------------------------------------

// The day as stored dates compare with it: "2024-03-05" sorts before every stored form of
// that day ("2024-03-05", "2024-03-05 00:00:00", "2024-03-05 10:30:00") and after every
// form of the day before. A day's sheets are those with DayKey(day) <= Data <
// DayKey(day + 1). A day outside the book's days (suite::IsBookDay) raises db::DbError:
// nothing is looked up or written for it.
QString DayKey(const QDate& day);

// The day of a stored date ("2024-03-05" with or without a time); invalid when the text
// is no such date.
QDate StoredDay(const QString& stored);

// The sheets made for one day, in the sheets' order (one per day is the rule; two come
// only from outside the programs' own dialogs), with their positions.
struct DaySheet {
    qint64 id = 0;
    QVariant nrpoz;
};
std::vector<DaySheet> SheetsOfDay(db::Connection& rc, const QDate& day);

// The day's sheet: the first of SheetsOfDay.
std::optional<qint64> SheetOfDay(db::Connection& rc, const QDate& day);

// The number of sheets dated before the day.
qint64 SheetsBefore(db::Connection& rc, const QDate& day);

// The last sheet in the sheets' order that is dated before the day, with the balance it
// hands on; nullopt when the day would open the book.
struct SheetBefore {
    qint64 id = 0;
    suite::Currency closing;
};
std::optional<SheetBefore> LastSheetBefore(db::Connection& rc, const QDate& day);

// The book's first sheet in the sheets' order; nullopt for an empty book.
struct FirstSheet {
    qint64 id = 0;
    QDate day;
    suite::Currency opening; // its Sold (empty: 0)
};
std::optional<FirstSheet> FirstSheetOfBook(db::Connection& rc);

// The row number a sheet's next operation takes: its last operation's + 1, 1 when it has
// none. Taken under the write lock of the transaction that adds the operation, so two
// workstations never give one number twice.
qint64 NextRowNumber(db::Connection& rc, qint64 sheetId);

// The book's stated opening (kept in SoldInitialRC, see cash_writer.h) while sheets lie in
// front of the sheet it opens; nullopt when the book's first sheet opens it with its own
// opening balance.
struct StatedOpening {
    qint64 sheetId = 0;
    QString data; // the sheet's Data as stored
    suite::Currency opening;
};
std::optional<StatedOpening> FrontStatedOpening(db::Connection& rc);

// ---- Re-chaining ---------------------------------------------------------------------------

// A sheet that a re-chaining rewrote, in the order they were rewritten.
struct RewrittenSheet {
    qint64 id = 0;
    QDate date;
};

// The base sheet of a re-chaining is not there (another workstation deleted it).
class SheetGone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Re-chains the book from the base sheet on: the base keeps its opening balance (a base
// in front of the book's stated sheet: the opening derived from it) and gets
// its sums and its position (1 + the sheets before it) set; every later sheet in the
// sheets' order opens with the closing balance of the sheet before it, takes the next
// position and gets its sums. Reads and writes only the sheets from the base on. One
// write transaction (a savepoint inside the caller's): all sheets are rewritten or none.
// Returns the sheets after the base. Raises SheetGone when the base is gone.
std::vector<RewrittenSheet> RechainFrom(db::Connection& rc, qint64 baseSheetId);

// Re-chains a day's change: from the last sheet dated before the day (so the day's own
// sheet opens with its closing), or from the book's first sheet when the day opens the
// book. Nothing when the book is empty.
void RechainFromDay(db::Connection& rc, const QDate& day);

// Rewrites every sheet: the first by date keeps its own opening balance (empty: 0; in
// front of the stated sheet: derived from it) and
// takes position 1; the others follow as above. One write transaction.
std::vector<RewrittenSheet> RechainAll(db::Connection& rc);

} // namespace cash
