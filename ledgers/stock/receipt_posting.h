#pragma once
// Bringing one line of goods into stock: its "NIR" movement carrying the product's
// running totals forward and the stock layer that later exits consume. Both writers use
// it: the stock program's goods receipts (a new layer for every line) and the invoicing
// program's goods returned on a storno invoice (the goods go back into the layer they
// first came in with). ReceiptPolicy names what differs between the two.
//
// The receipt header (NIR) is the caller's; it runs inside the caller's transaction.
#include "ledgers/stock/stock_ledger.h"

#include <optional>

namespace db {
class Connection;
}

namespace stock {

struct ReceiptPolicy {
    // The quantity is summed in thousandths under both. Stock receipt: every running
    // value is R2(previous) + R2(what came in), the sum not rounded again. Return: the
    // value without VAT is carried unrounded, the value with VAT is rounded after the sum
    // and the VAT is R2(previous) + the line's VAT.
    bool roundEachTerm = true;
    // Return: the latest movement is read among movements dated before the year 3000.
    bool latestMovementBefore3000 = false;
    // Return: Cantit_out, IesiriValorice and IesiriValoriceTVA are written as 0 (empty on a
    // stock receipt).
    bool zeroExitColumns = false;
    // Return: the quantity goes back into the layer keyed by the receipt movement it first
    // came in with (`ReceiptLine::layerKey`), which grows when it still exists. Stock
    // receipt: a new layer keyed by the movement just written.
    bool backIntoOriginalLayer = false;

    static ReceiptPolicy stockReceipt();
    static ReceiptPolicy goodsReturn();
};

// The receipt the line is written under.
struct ReceiptRef {
    qint64 id = 0; // NIR.id
    qint64 nr = 0; // NIR.nr, the movement's NR_NBC
    QDate date;
};

struct ReceiptLine {
    StockMovement movement;   // every column but the running totals, the receipt and ACT
    StockTotals cameIn;       // what is added to the running totals, before the policy's rounding
    StockLayer layer;         // the layer's quantity and values (an insert)
    // backIntoOriginalLayer: the key (keyin) and receipt (idnir) of the layer to grow.
    qint64 layerKeyin = 0;
    qint64 layerIdnir = 0;
};

struct PostedReceiptLine {
    qint64 movementId = 0;
    qint64 layerId = 0;
    StockTotals after; // the product's running totals after the line
};

// The product's totals after `cameIn` under the policy's rounding.
StockTotals TotalsAfterReceipt(const StockTotals& previous, const StockTotals& cameIn, const ReceiptPolicy& policy);

PostedReceiptLine PostReceiptLine(db::Connection& baza, const ReceiptRef& receipt, ReceiptLine line,
                                  const ReceiptPolicy& policy);

// Goods given back (a storno invoice's line) under the receipt movement they first came in
// with, valued as a piece of that layer: its unit price with VAT is the layer's (the layer
// as it stands, or, when it is used up, the receipt row's value with VAT over its quantity,
// which is what the layer held), the value with VAT R2(quantity x it), the value
// R2(quantity x pret) and the VAT their difference. One set of figures moves the movement,
// the card and the layer alike, and the quantity times the unit price printed beside it
// gives its value with VAT. `exitPrice` is the product's exit price, which a layer made
// again carries (to the cent).
struct GoodsReturn {
    qint64 productId = 0;
    StockMovement receipt; // the receipt movement the goods came in with
    double quantity = 0;   // above 0
    QString client;        // Pacient
    suite::Currency exitPrice;
};
ReceiptLine ReturnLine(db::Connection& baza, const GoodsReturn& back);

// The id of the receipt numbered `nr` among those dated in `year` (the lowest id when
// several), or nullopt.
std::optional<qint64> FindReceiptHeader(db::Connection& baza, qint64 nr, int year);

} // namespace stock
