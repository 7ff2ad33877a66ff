#include "ledgers/stock/layer_walk.h"

#include "ledgers/stock/ledger_math.h"

namespace stock {

namespace {

long double Q(Milli m)
{
    return static_cast<long double>(FromMilli(m));
}

// What is left of a split layer: `quantity`, `value` and `valueWithVat`, under its own id.
StockLayer remainderOf(const StockLayer& from, Milli quantity, long double value, long double valueWithVat,
                       const ExitPolicy& policy, suite::Currency productExitPrice)
{
    StockLayer l = from;
    l.cantitIn = FromMilli(quantity);
    if (policy.roundToCents) {
        l.pret = ToCurrency(R2(from.pret.value()));
        l.prettotal = ToCurrency(R2(value));
        l.prettotaltva = ToCurrency(R2(valueWithVat));
        l.prettva = ToCurrency(R2(from.prettva.value()));
        l.tva = ToCurrency(R2(from.cotatva * l.prettotal.value() / 100));
    } else {
        l.prettotal = ToCurrency(value);
        l.prettotaltva = ToCurrency(valueWithVat);
        l.tva = ToCurrency(R2(l.prettotal.value() * from.cotatva / 100));
    }
    l.pretiesire = ToCurrency(R2(policy.layerExitPriceFromProduct ? productExitPrice.value() : from.pretiesire.value()));
    return l;
}

} // namespace

ExitPolicy ExitPolicy::invoice()
{
    ExitPolicy p;
    p.zeroLayerMessage = QStringLiteral("cantitate 0 in fisa");
    p.proportionalSplit = true;
    p.wholeLayerVatValueFromUnitPrice = true;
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
    p.proportionalSplit = false;
    p.wholeLayerVatValueFromUnitPrice = false;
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
            piece.valueWithVat = policy.wholeLayerVatValueFromUnitPrice ? Times(Q(inLayer), layer.prettva)
                                                                         : layer.prettotaltva.value();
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
            // The layer holds more than is still wanted: take `rest`, the layer keeps the remainder.
            const Milli taken = rest;
            const long double q = Q(taken);
            piece.quantity = taken;
            if (policy.proportionalSplit) {
                piece.value = R2(Times(q, layer.pret));
                t.stocValoric -= piece.value;
                t.stocValoricTvai = stocCant != 0 ? t.stocValoricTvai * (Q(stocCant) - q) / Q(stocCant) : 0;
                t.tvaCumulat -= R2(layer.tva.value() * q / Q(inLayer));
            } else {
                piece.value = Times(q, layer.pret);
                t.stocValoric -= piece.value;
                t.stocValoricTvai = stocCant != 0 ? t.stocValoricTvai - Times(q, layer.prettva) : 0;
                t.tvaCumulat -= layer.tva.value() * q / Q(inLayer);
            }
            piece.valueWithVat = Times(q, layer.prettva);
            stocCant -= taken;
            rest = 0;

            const Milli remainder = inLayer - taken;
            const long double remainderValue = policy.proportionalSplit ? R2(Times(Q(remainder), layer.pret))
                                                                        : Times(Q(remainder), layer.pret);
            r.remainder = remainderOf(layer, remainder, remainderValue, Times(Q(remainder), layer.prettva), policy,
                                      productExitPrice);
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
    const long double q = Q(piece.quantity);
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
    m.prettotal = ToCurrency(R2(Times(q, layer.pret)));
    m.pretUtva = ToCurrency(R2(layer.prettva.value()));
    m.valoareCuTva = ToCurrency(R2(piece.valueWithVat));
    m.iesiriValorice = static_cast<double>(piece.value);
    m.stocCant = static_cast<double>(piece.after.stocCant);
    m.stocValoricTvai = ToCurrency(R2(piece.after.stocValoricTvai));
    m.tvaCumulat = ToCurrency(piece.after.tvaCumulat);
    m.dataExp = layer.dataexp;
    m.pacient = doc.client;
    if (policy.roundToCents) {
        m.pret = ToCurrency(R2(layer.pret.value()));
        m.tva = ToCurrency(R2(layer.pret.countAsExtended() * layer.cotatva * q / suite::Currency::Scale / 100));
        m.stocValoric = static_cast<double>(R2(piece.after.stocValoric));
        m.iesiriValoriceTva = ToCurrency(R2(piece.valueWithVat));
    } else {
        m.pret = layer.pret;
        m.tva = ToCurrency(R2(layer.cotatva * q * layer.pret.countAsExtended() / suite::Currency::Scale / 100));
        m.stocValoric = static_cast<double>(piece.after.stocValoric);
        m.iesiriValoriceTva = ToCurrency(piece.valueWithVat);
    }
    m.pretIesire = doc.movementExitPrice ? *doc.movementExitPrice : ToCurrency(R2(layer.pret.value()));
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
