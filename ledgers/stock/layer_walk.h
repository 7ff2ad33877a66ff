#pragma once
// Taking a quantity of a product out of its stock layers, first in first out.
//
// Every layer before the one that satisfies the quantity is used up (removed), that
// layer is used up or split (it keeps the rest of its quantity, with its values for that
// rest), and every later layer stays as it was: an exit touches only the rows it draws
// from. Each consumed piece gives one exit movement carrying the product's running
// totals forward. A piece of a split layer takes its share of the layer's value, value
// with VAT and VAT, each to the cent; the layer keeps the rest of each and its unit prices,
// so that the pieces of a layer add up to what it held and the running totals of the card
// stay equal to the sum of the layers. A layer consumed whole leaves with all it held. The
// movement of a piece carries exactly what left the running totals: its value, value with
// VAT and VAT. The two programs that issue goods (the stock
// program's vouchers and the invoicing program's invoices) differ in a few details of
// the values; ExitPolicy names each of them.
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/stock_ledger.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace stock {

struct ExitPolicy {
    // Shown (after the exit) for a consumed layer whose quantity is 0.
    QString zeroLayerMessage;
    // Voucher: the movement's StocValoric and IesiriValoriceTVA are rounded to 2 decimals.
    bool roundToCents = false;
    // Invoice: the rest of a split layer carries R2(the product's exit price) as pretiesire.
    // Voucher: it keeps R2(its own pretiesire).
    bool layerExitPriceFromProduct = false;
    // Voucher: a piece of quantity 0 (a layer that held nothing) writes no movement; a
    // piece of a real quantity is written even when its value is 0, so that the product's
    // card shows every quantity that left. The totals move on either way.
    bool skipEmptyMovement = false;
    // Invoice: the latest movement is read among movements dated before the year 3000.
    bool latestMovementBefore3000 = false;
    // Invoice: the movement's Cantit_in is written as 0; voucher: left empty.
    bool writeZeroQuantityIn = false;

    static ExitPolicy invoice();
    static ExitPolicy voucher();
};

// The document an exit belongs to.
struct ExitDocument {
    QString act;       // "FF", "BC"
    qint64 number = 0; // NR_NBC
    QDateTime date;
    QString client;    // Pacient
    // Invoice: PretIesire of every movement (the invoice line's value). Voucher: none,
    // the movement carries R2 of the layer's pret.
    std::optional<suite::Currency> movementExitPrice;
};

// One piece taken out of one layer.
struct ExitPiece {
    StockLayer layer;       // the layer as it was read
    Milli quantity = 0;
    long double value = 0;  // without VAT
    long double valueWithVat = 0;
    long double vat = 0;    // what leaves the running VAT
    StockTotals after;      // the product's totals after this piece
};

struct WalkResult {
    std::vector<ExitPiece> pieces;
    std::vector<qint64> usedUpLayerIds;  // layers consumed whole, to be removed
    std::optional<StockLayer> remainder; // the split layer (same id) holding what is left of it
    StockTotals totals;                  // after the last piece
    Milli taken = 0;
    Milli shortfall = 0;                 // what the layers could not cover
    QStringList notices;
};

// The walk itself, without the database. `productExitPrice` is used by the invoice policy.
WalkResult WalkLayers(const std::vector<StockLayer>& layers, Milli wanted, const StockTotals& start,
                      const ExitPolicy& policy, suite::Currency productExitPrice = {});

// The movement row of one piece.
StockMovement ExitMovementFor(const ExitPiece& piece, qint64 productId, const ExitDocument& doc,
                              const ExitPolicy& policy);

// Reads the product's latest totals and its layers, walks them and writes the result:
// the used-up layers are deleted, the split one rewritten in place, one movement per
// piece; the layers the walk did not reach are not written. Only layers with a receipt
// header are read; any other is kept. The caller runs it inside a transaction.
WalkResult IssueFromLayers(db::Connection& baza, qint64 productId, Milli wanted, const ExitDocument& doc,
                           const ExitPolicy& policy, suite::Currency productExitPrice = {});

} // namespace stock
