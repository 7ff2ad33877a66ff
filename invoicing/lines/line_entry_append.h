#pragma once
// Writing one document line from the line-entry window: a product of the price list or
// a stock layer of the stock database, onto the current invoice, delivery note or order
// of the data module. Every typed value is read and checked first; a refusal shows its
// message and leaves nothing behind. The line, and for an invoice its new totals, are
// written in one transaction. A negative quantity on an invoice that is not a storno is
// asked first (Tdm::ConfirmNegativeQuantity); No writes nothing.
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace invoicing {

class Tdm;

// Which document receives the lines; set by the window's caller before it opens.
enum class LineEntryMode { Invoice = 0, DeliveryNote = 1, Order = 2 };

// The next line number of an invoice: its largest NC + 1, 1 for an invoice without
// lines (a gap left by a deleted line is not filled).
int NextLineNumber(db::Connection& cnc, const QVariant& invoiceId);

// What the operator typed on the page "Servicii".
struct PriceListEntry {
    QString quantity;  // edCantitS
    QString discount;  // rgDisc, a whole number
    QString month;     // wwLuna
    QString year;      // wwAn
    QString orderName; // Edit1, the person an order line is for
};

// What the operator typed on the page "Stocuri".
struct StockEntry {
    QString quantity;  // edCantit
    QString markup;    // edAdaos
    QString salePrice; // pret
};

// The current product of the price list (adoProdSort) onto the document chosen by
// `mode`. Shows "Serviciu adaugat" once the line is saved. Returns whether it was added.
// `orderId`: the order the window was opened for, when it stays open beside the main
// window; that order (and its client) is made current again first, so the line never
// lands on another order the user moved to meanwhile.
bool AppendPriceListLine(Tdm& dm, LineEntryMode mode, const PriceListEntry& entry, const QVariant& orderId = {});

// The current stock layer (adoMat) onto the current invoice or delivery note. Returns
// whether it was added (no message then).
bool AppendStockLine(Tdm& dm, LineEntryMode mode, const StockEntry& entry);

} // namespace invoicing
