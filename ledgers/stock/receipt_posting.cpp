/*
 * Brings one received line into stock under a policy. TotalsAfterReceipt adds what came in to the
 * product's latest running totals. PostReceiptLine writes the movement carrying those totals, then
 * puts the quantity into a layer: either a new layer keyed by that movement's id, or, for a
 * return, the layer under the key of the original receipt movement. ReturnLine builds the line a
 * return posts, and FindReceiptHeader finds a receipt by number within a year. The movement is
 * inserted before a new layer because its id becomes the layer's keyin.
 */
#include "ledgers/stock/receipt_posting.h"

#include "ledgers/stock/ledger_math.h"
#include "ledgers/stock/quantity.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"

namespace stock {

// The defaults: each term rounded, no date bound on the latest movement, exit columns as the
// caller set them, and a new layer for the line.
ReceiptPolicy ReceiptPolicy::stockReceipt()
{
    return {};
}

ReceiptPolicy ReceiptPolicy::goodsReturn()
{
    ReceiptPolicy p;
    p.roundEachTerm = false;
    p.latestMovementBefore3000 = true;
    p.zeroExitColumns = true;
    p.backIntoOriginalLayer = true;
    return p;
}

StockTotals TotalsAfterReceipt(const StockTotals& previous, const StockTotals& cameIn, const ReceiptPolicy& policy)
{
    StockTotals t;
    // Quantities are kept to the thousandth, as the exits keep them.
    t.stocCant = FromMilli(ToMilli(previous.stocCant) + ToMilli(cameIn.stocCant));
    // Example: previous value 10.004 and incoming 5.004 give 10.00 + 5.00 = 15.00 here. The
    // unrounded branch below carries 15.008.
    if (policy.roundEachTerm) {
        t.stocValoric = R2(previous.stocValoric) + R2(cameIn.stocValoric);
        t.stocValoricTvai = R2(previous.stocValoricTvai) + R2(cameIn.stocValoricTvai);
        t.tvaCumulat = R2(previous.tvaCumulat) + R2(cameIn.tvaCumulat);
        return t;
    }
    t.stocValoric = previous.stocValoric + cameIn.stocValoric;
    t.stocValoricTvai = R2(previous.stocValoricTvai + cameIn.stocValoricTvai);
    // The previous VAT is rounded but the line's VAT is added as it comes, with no rounding after
    // the sum.
    t.tvaCumulat = R2(previous.tvaCumulat) + cameIn.tvaCumulat;
    return t;
}

namespace {

// The goods go back under the key of the receipt movement they first came in with: that
// layer grows by them, or a layer holding exactly them is created.
qint64 growOriginalLayer(db::Connection& baza, const ReceiptLine& line)
{
    const StockLayer& in = line.layer;
    // FindLayerByKey returns the lowest-id layer with that keyin, so only that one grows when
    // several share the key.
    if (std::optional<StockLayer> layer = FindLayerByKey(baza, in.productId, line.layerKeyin)) {
        layer->cantitIn = FromMilli(ToMilli(layer->cantitIn) + ToMilli(in.cantitIn));
        layer->prettotal = layer->prettotal + in.prettotal;
        layer->prettotaltva = layer->prettotaltva + in.prettotaltva;
        layer->tva = layer->tva + in.tva; // what the card's running VAT gained
        UpdateStockLayerValues(baza, *layer);
        return layer->id;
    }
    StockLayer l = in;
    l.keyin = line.layerKeyin;
    l.idnir = line.layerIdnir;
    return InsertStockLayer(baza, l);
}

} // namespace

PostedReceiptLine PostReceiptLine(db::Connection& baza, const ReceiptRef& receipt, ReceiptLine line,
                                  const ReceiptPolicy& policy)
{
    StockMovement& m = line.movement;
    // Read before the insert below, so the latest movement is still the one before this line.
    const StockTotals previous = ReadLatestTotals(baza, m.productId, policy.latestMovementBefore3000);
    PostedReceiptLine posted;
    posted.after = TotalsAfterReceipt(previous, line.cameIn, policy);

    m.act = QLatin1String(ActReceipt);
    m.number = receipt.nr;
    m.date = QDateTime(receipt.date, QTime(0, 0));
    m.idNir = receipt.id;
    // Under the stock-receipt policy these three columns keep whatever the caller's movement held.
    if (policy.zeroExitColumns) {
        m.cantitOut = 0.0;
        m.iesiriValorice = 0.0;
        m.iesiriValoriceTva = suite::Currency{};
    }
    m.stocCant = static_cast<double>(posted.after.stocCant);
    m.stocValoric = static_cast<double>(posted.after.stocValoric);
    m.stocValoricTvai = ToCurrency(posted.after.stocValoricTvai);
    m.tvaCumulat = ToCurrency(posted.after.tvaCumulat);
    // The new movement id is needed next, as the keyin of a new layer.
    posted.movementId = InsertStockMovement(baza, m);

    if (policy.backIntoOriginalLayer) {
        posted.layerId = growOriginalLayer(baza, line);
    } else {
        line.layer.keyin = posted.movementId;
        line.layer.idnir = receipt.id;
        posted.layerId = InsertStockLayer(baza, line.layer);
    }
    return posted;
}

ReceiptLine ReturnLine(db::Connection& baza, const GoodsReturn& back)
{
    const StockMovement& receipt = back.receipt;
    const long double q = back.quantity;
    // The unit price with VAT is chosen in order. First, the surviving layer's prettva. Next, the
    // receipt row's value with VAT over its quantity, skipped when the quantity is missing or 0 so
    // nothing divides by zero. Last, pret grossed up by the rate and rounded: pret 10.00 at rate
    // 19 gives 11.90.
    suite::Currency unitWithVat;
    if (const std::optional<StockLayer> layer = FindLayerByKey(baza, back.productId, receipt.id))
        unitWithVat = Abs(layer->prettva);
    else if (receipt.cantitIn && *receipt.cantitIn != 0)
        unitWithVat = Abs(ToCurrency(receipt.valoareCuTva.value() / *receipt.cantitIn));
    else
        unitWithVat = Abs(ToCurrency(R2(receipt.pret.value() * (1 + static_cast<long double>(receipt.cotatva) / 100))));
    // Example: 3 units at pret 10.00 give 30.00, and at 11.90 with VAT give 35.70. The VAT is then
    // 5.70.
    const suite::Currency value = Abs(ToCurrency(R2(Times(q, receipt.pret))));
    suite::Currency withVat = Abs(ToCurrency(R2(Times(q, unitWithVat))));
    // Goods without VAT, or a unit price whose cents fall below the value's, carry no VAT.
    if (receipt.cotatva == 0 || withVat < value)
        withVat = value;
    // Never negative: Abs and the clamp above leave withVat at least value.
    const suite::Currency vat = withVat - value;

    ReceiptLine line;
    StockMovement& m = line.movement;
    m.productId = back.productId;
    m.cod = receipt.cod;
    m.cantitIn = back.quantity;
    m.pret = receipt.pret;
    m.prettotal = value;
    m.tva = vat;
    m.cotatva = receipt.cotatva;
    m.pretUtva = unitWithVat;
    m.valoareCuTva = withVat;
    m.pretIesire = receipt.pretIesire;
    m.dataExp = receipt.dataExp;
    m.pacient = back.client;
    line.cameIn = {q, value.value(), withVat.value(), vat.value()};

    StockLayer& l = line.layer;
    l.productId = back.productId;
    l.cod = receipt.cod;
    l.cantitIn = back.quantity;
    l.pret = receipt.pret;
    l.prettotal = value;
    l.tva = vat;
    l.cotatva = receipt.cotatva;
    l.prettva = unitWithVat;
    l.prettotaltva = withVat;
    l.pretiesire = ToCurrency(R2(back.exitPrice.value()));
    l.dataexp = receipt.dataExp;
    // The receipt movement's id is the keyin growOriginalLayer looks up.
    line.layerKeyin = receipt.id;
    line.layerIdnir = receipt.idNir;
    return line;
}

std::optional<qint64> FindReceiptHeader(db::Connection& baza, qint64 nr, int year)
{
    // A year is a range of stored date texts, which the date index finds.
    db::Command& q = baza.reused(QStringLiteral("SELECT id FROM NIR WHERE nr = :nr AND data >= :from AND data < :to "
                                                "ORDER BY id LIMIT 1"),
                                 QStringLiteral("Cautarea NIR-ului"));
    // The year is padded to four digits, so the two bounds compare as stored date texts in date
    // order.
    q.bind(QStringLiteral("nr"), nr)
        .bind(QStringLiteral("from"), QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0')))
        .bind(QStringLiteral("to"), QStringLiteral("%1-01-01").arg(year + 1, 4, 10, QLatin1Char('0')));
    const QVariant id = q.scalar();
    // No row, or a NULL id, counts as not found.
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace stock
