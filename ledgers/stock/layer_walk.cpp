#include "ledgers/stock/layer_walk.h"

#include "ledgers/stock/ledger_math.h"

namespace stock {

namespace {

long double Q(Milli m)
{
    return static_cast<long double>(FromMilli(m));
}

// What is left of a split layer once `piece` was taken from it, under its own id. Its
// unit prices stay as they were (four decimals), and its values are what the layer held
// less what the piece took, so that the exits of a layer add up to its value to the cent.
StockLayer remainderOf(const StockLayer& from, Milli quantity, const ExitPiece& piece, const ExitPolicy& policy,
                       suite::Currency productExitPrice)
{
    StockLayer l = from;
    l.cantitIn = FromMilli(quantity);
    l.prettotal = from.prettotal - ToCurrency(piece.value);
    l.prettotaltva = from.prettotaltva - ToCurrency(piece.valueWithVat);
    l.tva = from.tva - ToCurrency(piece.vat);
    l.pretiesire = ToCurrency(R2(policy.layerExitPriceFromProduct ? productExitPrice.value() : from.pretiesire.value()));
    return l;
}

// The share of a layer's value that `taken` of its `inLayer` carries, to the cent.
long double shareOf(suite::Currency value, Milli taken, Milli inLayer)
{
    return R2(value.countAsExtended() * taken / inLayer / suite::Currency::Scale);
}

// The VAT a piece of a layer takes. A layer whose value with VAT is its value plus its VAT
// (every layer a receipt or a return writes) gives the piece the difference of its two
// shares, so that the piece and what stays in the layer each keep value + VAT = value
// with VAT; any other layer gives its VAT's own share.
long double vatShareOf(const StockLayer& layer, const ExitPiece& piece, Milli taken, Milli inLayer)
{
    if (layer.prettotaltva.count - layer.prettotal.count == layer.tva.count)
        return R2(piece.valueWithVat - piece.value); // both in cents: R2 only drops the binary dust
    return shareOf(layer.tva, taken, inLayer);
}

} // namespace

ExitPolicy ExitPolicy::invoice()
{
    ExitPolicy p;
    p.zeroLayerMessage = QStringLiteral("cantitate 0 in fisa");
    p.roundToCents = false;
    p.layerExitPriceFromProduct = true;
    p.skipEmptyMovement = false;
    p.latestMovementBefore3000 = true;
    p.writeZeroQuantityIn = true;
    return p;
}

ExitPolicy ExitPolicy::voucher()
{
    ExitPolicy p;
    p.zeroLayerMessage = QStringLiteral("Cantitate 0 in fisa");
    p.roundToCents = true;
    p.layerExitPriceFromProduct = false;
    p.skipEmptyMovement = true;
    p.latestMovementBefore3000 = false;
    p.writeZeroQuantityIn = false;
    return p;
}

WalkResult WalkLayers(const std::vector<StockLayer>& layers, Milli wanted, const StockTotals& start,
                      const ExitPolicy& policy, suite::Currency productExitPrice)
{
    WalkResult r;
    r.totals = start;
    if (wanted <= 0)
        return r;
    StockTotals& t = r.totals;
    Milli stocCant = ToMilli(t.stocCant);
    Milli rest = wanted;

    for (const StockLayer& layer : layers) {
        if (rest == 0)
            break; // satisfied: the later layers stay as they are
        const Milli inLayer = ToMilli(layer.cantitIn);

        ExitPiece piece;
        piece.layer = layer;
        if (inLayer <= rest) {
            // Whole layer.
            piece.quantity = inLayer;
            piece.value = layer.prettotal.value();
            piece.valueWithVat = layer.prettotaltva.value();
            piece.vat = layer.tva.value();
            stocCant -= inLayer;
            t.stocValoric -= layer.prettotal.value();
            t.stocValoricTvai -= layer.prettotaltva.value();
            if (inLayer != 0)
                t.tvaCumulat = R2(t.tvaCumulat - layer.tva.value());
            else
                r.notices << policy.zeroLayerMessage;
            rest -= inLayer;
            r.usedUpLayerIds.push_back(layer.id);
        } else {
            // The layer holds more than is still wanted: take `rest`, the layer keeps the
            // remainder. The piece carries its share of the layer's values, to the cent.
            const Milli taken = rest;
            piece.quantity = taken;
            piece.value = shareOf(layer.prettotal, taken, inLayer);
            piece.valueWithVat = shareOf(layer.prettotaltva, taken, inLayer);
            piece.vat = vatShareOf(layer, piece, taken, inLayer);
            t.stocValoric -= piece.value;
            t.stocValoricTvai -= piece.valueWithVat;
            t.tvaCumulat -= piece.vat;
            stocCant -= taken;
            rest = 0;
            r.remainder = remainderOf(layer, inLayer - taken, piece, policy, productExitPrice);
        }
        t.stocCant = Q(stocCant);
        piece.after = t;
        r.taken += piece.quantity;
        r.pieces.push_back(piece);
    }
    r.shortfall = rest;
    return r;
}

StockMovement ExitMovementFor(const ExitPiece& piece, qint64 productId, const ExitDocument& doc,
                              const ExitPolicy& policy)
{
    const StockLayer& layer = piece.layer;
    StockMovement m;
    m.productId = productId;
    m.act = doc.act;
    m.number = doc.number;
    m.date = doc.date;
    m.idNir = layer.idnir;
    m.cod = layer.cod;
    if (policy.writeZeroQuantityIn)
        m.cantitIn = 0.0;
    m.cantitOut = FromMilli(piece.quantity);
    m.cotatva = layer.cotatva;
    m.prettotal = ToCurrency(R2(piece.value));
    // The layer's unit price with VAT as it holds it (four decimals), as the receipt row of
    // the layer carries it: quantity times it gives the row's value with VAT.
    m.pretUtva = layer.prettva;
    m.valoareCuTva = ToCurrency(R2(piece.valueWithVat));
    m.iesiriValorice = static_cast<double>(piece.value);
    m.stocCant = static_cast<double>(piece.after.stocCant);
    m.stocValoricTvai = ToCurrency(R2(piece.after.stocValoricTvai));
    m.tvaCumulat = ToCurrency(piece.after.tvaCumulat);
    m.dataExp = layer.dataexp;
    m.pacient = doc.client;
    m.pret = layer.pret;
    // What leaves the running VAT: the exits of a layer add up to its VAT.
    m.tva = ToCurrency(R2(piece.vat));
    if (policy.roundToCents) {
        m.stocValoric = static_cast<double>(R2(piece.after.stocValoric));
        m.iesiriValoriceTva = ToCurrency(R2(piece.valueWithVat));
    } else {
        m.stocValoric = static_cast<double>(piece.after.stocValoric);
        m.iesiriValoriceTva = ToCurrency(piece.valueWithVat);
    }
    m.pretIesire = doc.movementExitPrice ? *doc.movementExitPrice : layer.pret;
    return m;
}

WalkResult IssueFromLayers(db::Connection& baza, qint64 productId, Milli wanted, const ExitDocument& doc,
                           const ExitPolicy& policy, suite::Currency productExitPrice)
{
    const StockTotals start = ReadLatestTotals(baza, productId, policy.latestMovementBefore3000);
    const std::vector<StockLayer> layers = ReadLayersForExit(baza, productId);
    WalkResult r = WalkLayers(layers, wanted, start, policy, productExitPrice);

    for (qint64 id : r.usedUpLayerIds)
        DeleteStockLayer(baza, id);
    for (const ExitPiece& piece : r.pieces) {
        if (policy.skipEmptyMovement && piece.quantity == 0)
            continue;
        InsertStockMovement(baza, ExitMovementFor(piece, productId, doc, policy));
    }
    if (r.remainder)
        RewriteStockLayer(baza, *r.remainder);
    return r;
}

} // namespace stock
