#pragma once
// The rules behind the cash-sheet dialogs, apart from their windows: the day check of a new sheet and what the new sheet starts from, writing an
// operation (with its new sheet, when it is the sheet's first) and re-summing its sheet,
// setting a sheet's opening balance, and the period a listing starts from.
//
// Every write runs in one write transaction and reads again, under its lock, what the
// user saw: another workstation may have made or deleted a sheet meanwhile.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

namespace cashbook {

// The sheets already made for one day (one per day is the rule; two come only from
// outside the new-sheet dialog), with their positions, in the sheets' order.
std::vector<qint64> SheetPositionsOnDay(db::Connection& rc, const QDate& day);

// "Nu exista fisa pt aceasta data!" or "Exista fisa introdusa " + the first sheet's
// position; `free` tells whether a sheet may be made.
struct DayCheck {
    bool free = true;
    QString text;
};
DayCheck CheckDay(db::Connection& rc, const QDate& day);

// What a new sheet of `day` starts from: its position (1 + the sheets dated before it)
// and the closing balance of the latest sheet before it (its Total, or its opening
// balance while it has never been summed); no balance when it is the first sheet.
struct NewSheetStart {
    qint64 nrpoz = 1;
    std::optional<suite::Currency> previousBalance;
};
NewSheetStart StartOfNewSheet(db::Connection& rc, const QDate& day);

// A sheet still to be made: it is written together with its first operation.
struct PendingSheet {
    QDate day;
    suite::Currency typedBalance; // the opening balance typed for a first sheet
};

// One operation as typed in the add-operation dialog.
struct OperationInput {
    qint64 nrcrt = 1;
    // The row number is the dialog's proposal, left as it was: the number is then taken
    // under the write lock (the sheet's last + 1), whatever another workstation added.
    bool proposedNumber = false;
    QString nractcasa, nranexa, explicatii;
    suite::Currency incasari, plati;
};

// The row number the sheet's next operation takes: its last operation's + 1, 1 when it
// has none.
qint64 NextRowNumber(db::Connection& rc, qint64 sheetId);

// The day already has a sheet (another workstation made one since the check).
class DayTaken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds the operation to the sheet `sheetId` and re-sums the sheet: PLati := Σ plati,
// Incasari := Sold + Σ incasari, Total := Sold + Σ incasari − Σ plati, each amount taken
// to 4 decimals and added exactly; the sheets after it are chained to its new closing
// balance in the same write. Raises cash::SheetGone when the sheet is not there.
// Returns the row number the operation took.
qint64 AddOperation(db::Connection& rc, qint64 sheetId, const OperationInput& op);

// Makes the pending sheet with its first operation, both or neither (and chains the
// sheets after it): position and opening balance are taken again under the lock (the typed balance only when no sheet
// is dated before it). Raises DayTaken when the day has a sheet by then. Returns the
// new sheet's id (and the operation's row number in `nrcrt`).
qint64 AddSheetWithOperation(db::Connection& rc, const PendingSheet& sheet, const OperationInput& op,
                             qint64* nrcrt = nullptr);

// Sets a sheet's opening balance, the user's statement of the cash on hand that day; the
// sheet is re-summed and the sheets after it chained to it. Raises cash::SheetGone when the
// sheet is not there.
void SetOpeningBalance(db::Connection& rc, qint64 sheetId, suite::Currency sold);

// The period listing starts one month before today, on the same day of the month or the
// month's last day when it is shorter (31 March -> 29 or 28 February).
QDate PeriodStart(const QDate& today);

} // namespace cashbook
