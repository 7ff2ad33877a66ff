#pragma once
// The cash sheets of rc.db as both of their writers keep them: a sheet's operation sums
// and the re-chaining that carries each sheet's closing balance into the next sheet's
// opening balance and numbers the sheets by date.
//
// The cash book and the incoming-invoices program differ in one column only: the cash
// book stores in FiseRC.Incasari the opening balance plus the day's receipts, the
// incoming-invoices program the day's receipts alone (and leaves a sum empty when the
// sheet has nothing to sum). Each passes its RechainPolicy; Sold, Total and nrpoz come
// out the same either way.
#include "common/money.h"

#include <QDate>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

namespace cash {

// What FiseRC.Incasari holds after a sheet is summed.
enum class ReceiptsColumn {
    OpeningPlusReceipts, // the cash book: Sold + the day's receipts
    ReceiptsOnly,        // the incoming-invoices program: the day's receipts
};

struct RechainPolicy {
    ReceiptsColumn incasari;
    // Incasari and PLati stay empty when the sheet has no operation with a receipt
    // (payment) amount; otherwise an empty sum is 0.
    bool emptySumsStayEmpty;
};

inline constexpr RechainPolicy CashBookPolicy{ReceiptsColumn::OpeningPlusReceipts, false};
inline constexpr RechainPolicy IncomingInvoicesPolicy{ReceiptsColumn::ReceiptsOnly, true};

// The sums of a sheet's operations, each amount taken to 4 decimals and added exactly.
struct OperationSums {
    suite::Currency receipts;
    suite::Currency payments;
    bool anyReceipt = false; // an operation with a receipt amount (0 counts, empty does not)
    bool anyPayment = false;
};
OperationSums SumOperations(db::Connection& rc, qint64 sheetId);

// The balance a sheet hands to the next one: its Total, or, while it has never been
// summed (a sheet without operations keeps Total empty), its opening balance plus
// nothing. An empty opening balance counts as 0.
suite::Currency ClosingBalance(const QVariant& total, const QVariant& sold);

// The sheets' order: by day, then by id (two sheets of one day keep the order they were
// made in).
inline constexpr const char* SheetOrder = "Data, idFisa";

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

// Rewrites every sheet after `baseSheetId` in date order from its operations: each opens
// with the closing balance of the sheet before it and takes the position after it. The
// base sheet itself is not rewritten. One write transaction (a savepoint inside the
// caller's): all sheets are rewritten or none. Raises SheetGone when the base is gone.
std::vector<RewrittenSheet> RechainAfter(db::Connection& rc, qint64 baseSheetId, const RechainPolicy& policy);

// Rewrites every sheet: the first by date keeps its own opening balance (empty: 0) and
// takes position 1; the others follow as above. One write transaction.
std::vector<RewrittenSheet> RechainAll(db::Connection& rc, const RechainPolicy& policy);

} // namespace cash
