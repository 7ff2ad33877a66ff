#pragma once
// The main window's sheet actions: recalculating the current sheet from its operations
// and re-chaining the sheets after it ("Reindexare"). Each runs in one write
// transaction and re-reads the sheet under it; the windows then show what was written.
#include <QDate>
#include <vector>

namespace db {
class Connection;
}

namespace cashbook {

class Tdm;

// What a sheet recalculation wrote.
struct RecalculatedSheet {
    double receipts = 0; // Σ incasari, in doubles
    double payments = 0; // Σ plati
    int operations = 0;
};

// Renumbers the sheet's operations 1..n in their order (nrcrt, then the order they were
// added in) and writes PLati := Σ plati, Incasari := Σ incasari + Sold, Total :=
// Σ incasari + Sold − Σ plati (each amount to 4 decimals, added exactly); the sheets after
// it are chained to its closing balance. Raises cash::SheetGone when the sheet is not there.
RecalculatedSheet RecalculateSheet(db::Connection& rc, qint64 sheetId);

// The current sheet was deleted by another workstation: the sheet list is read again,
// the sheet controls and the count follow it, and the user is told.
void ReportSheetGone(Tdm& dm);

// "Recalculeaza fisa": posts an operation being edited, recalculates the current sheet
// and shows it again. A sheet another workstation deleted meanwhile is reported and the
// sheet list read again.
void RecalculateCurrentSheet(Tdm& dm);

// "Reindexare": only when the current sheet is not the last. Re-chains every later sheet
// from the current one (which keeps its opening balance and gets its sums), then shows "Se recalculeaza fisa din: "
// with each rewritten sheet's date, one message per sheet, and ends on the last sheet as
// the walk through the sheets does. Returns the dates of the sheets rewritten.
std::vector<QDate> ReindexFromCurrentSheet(Tdm& dm);

} // namespace cashbook
