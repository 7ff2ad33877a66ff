#pragma once
// The stock ledger of baza.db as both writers keep it: a product's running totals
// carried from its latest movement, receipt and voucher numbering, and the rows of
// stock movements (TestProduse), stock layers (StareActuala) and receipt headers (NIR).
// Every function works on the open stock connection; the caller holds the transaction.
// Each statement is compiled once per connection (an exit runs the same few for every
// layer and line).
#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace stock {

// Movement types, TestProduse.ACT.
inline constexpr const char* ActReceipt = "NIR";      // goods receipt line, also goods returned on a storno invoice
inline constexpr const char* ActVoucher = "BC";       // consumption voucher of the stock program
inline constexpr const char* ActInvoice = "FF";       // exit on invoice, written by the invoicing program
inline constexpr const char* ActFiscalReceipt = "BF"; // exit on fiscal receipt
inline constexpr const char* ActPaymentOrder = "OP";  // exit on payment order

// A product of this name is an adjustment item, left out of month totals and receipt listings.
inline constexpr const char* AdjustmentProductName = "AJUSTARE";

// A product's running totals after a movement (StocCant, StocValoric, StocValoricTVAi,
// Tvacumulat). Held in extended precision while a line is worked on.
struct StockTotals {
    long double stocCant = 0;
    long double stocValoric = 0;
    long double stocValoricTvai = 0;
    long double tvaCumulat = 0;
};

// The totals of the product's movement with the highest id; a product without
// movements, and empty columns of that movement, count as 0. With `datedBefore3000`
// only movements whose year is below 3000 are considered (the invoicing program's read).
StockTotals ReadLatestTotals(db::Connection& baza, qint64 productId, bool datedBefore3000 = false);

// Numbers of the stock documents (platform/db/numbering.h, max + 1); taken inside the
// write transaction that writes the numbered rows.
// max(nr) + 1 of the receipts dated in `year`, 1 when the year has none.
qint64 NextReceiptNumber(db::Connection& baza, int year);
// max(NR_NBC) + 1 of the movements of type `act` dated in `year`, 1 when there is none.
qint64 NextVoucherNumber(db::Connection& baza, const QString& act, int year);

// The id of a new product: max(CODM) + 1, 1 on an empty database. The movements and
// layers of a deleted product stay in their tables under its id, so the largest id they
// still name counts too: a new product never takes over a deleted one's stock card.
qint64 NextProductId(db::Connection& baza);

// One row of StareActuala.
struct StockLayer {
    qint64 id = 0;
    qint64 productId = 0;
    qint64 keyin = 0;
    qint64 idnir = 0;
    QString cod;
    double cantitIn = 0;
    suite::Currency pret;
    suite::Currency prettotal;
    suite::Currency tva;
    int cotatva = 0;
    suite::Currency prettva;
    suite::Currency prettotaltva;
    suite::Currency pretiesire;
    QVariant dataexp; // stored text or null, carried unchanged
};

// The product's layers that have their receipt header in NIR, first in first out:
// by keyin, then id. A layer whose header is gone is not returned (and so never touched).
std::vector<StockLayer> ReadLayersForExit(db::Connection& baza, qint64 productId);
// The product's layers whatever their header, in the same order.
std::vector<StockLayer> ReadAllLayers(db::Connection& baza, qint64 productId);
// The product's layer created by the receipt movement `keyin` (the first by id when several).
std::optional<StockLayer> FindLayerByKey(db::Connection& baza, qint64 productId, qint64 keyin);

// Inserts a layer (its id is ignored); returns the new id.
qint64 InsertStockLayer(db::Connection& baza, const StockLayer& layer);
// Rewrites the quantity and values of the layer with `layer.id`.
void UpdateStockLayerValues(db::Connection& baza, const StockLayer& layer);
// Rewrites the quantity, prices and values of the layer with `layer.id` (what is left of
// a layer an exit split); its receipt, code and expiry stay.
void RewriteStockLayer(db::Connection& baza, const StockLayer& layer);
void DeleteStockLayer(db::Connection& baza, qint64 layerId);

// The exit price of a product: pretiesire of its first layer by id, or `fallback`
// when it has none or the value is empty.
suite::Currency ReadProductExitPrice(db::Connection& baza, qint64 productId, suite::Currency fallback);

// One row of TestProduse. Empty optionals are stored as NULL.
struct StockMovement {
    qint64 id = 0;
    qint64 productId = 0;
    QString act;
    qint64 number = 0; // NR_NBC
    QDateTime date;
    qint64 idNir = 0;
    QString cod;
    std::optional<double> cantitIn;
    std::optional<double> cantitOut;
    suite::Currency pret;
    suite::Currency prettotal;
    suite::Currency tva;
    int cotatva = 0;
    suite::Currency pretUtva;
    suite::Currency valoareCuTva;
    suite::Currency pretIesire;
    std::optional<double> iesiriValorice;
    std::optional<suite::Currency> iesiriValoriceTva;
    double stocCant = 0;
    double stocValoric = 0;
    suite::Currency stocValoricTvai;
    suite::Currency tvaCumulat;
    QVariant dataExp;
    QString pacient;
};

// Inserts a movement (its id is ignored); returns the new id.
qint64 InsertStockMovement(db::Connection& baza, const StockMovement& m);
std::optional<StockMovement> ReadStockMovement(db::Connection& baza, qint64 movementId);

// One row of NIR.
struct ReceiptHeader {
    qint64 id = 0;
    qint64 nr = 0;
    QDate data;
    qint64 idFurn = 0;
    QString factNr;
    QString factSerie;
    QString autoText;
    QDate dataFact;
    qint64 idMagazie = 0;
};

qint64 InsertReceiptHeader(db::Connection& baza, const ReceiptHeader& h);
std::optional<ReceiptHeader> ReadReceiptHeader(db::Connection& baza, qint64 id);

// The product's name in dep_Mat (empty when the product is unknown).
QString ReadProductName(db::Connection& baza, qint64 productId);
// The same, nullopt when dep_Mat has no such product.
std::optional<QString> FindProductName(db::Connection& baza, qint64 productId);

} // namespace stock
