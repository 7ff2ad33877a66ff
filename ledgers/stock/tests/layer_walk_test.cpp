/*
 * Tests WalkLayers and ExitMovementFor on hand-built layers, without a database. They check which
 * layers an exit of a given quantity consumes and in what order, what is left of a split layer,
 * the shortfall and running totals after the walk, each piece's values rounded to the cent, and
 * the movement row built from a piece. Most cases run under both the invoice and the voucher
 * policy; where the two differ (exit price, notice text, cantitIn, rounding of stocValoric) each
 * is asserted on its own.
 */
#include "ledgers/stock/layer_walk.h"

#include <gtest/gtest.h>
#include <optional>

using namespace stock;

namespace {

suite::Currency M(long double v)
{
    return suite::Currency::fromValue(v);
}

// keyin is 100 + id and idnir is 50 + id, so an assertion can tell which receipt a row stays tied
// to: layer 1 gives keyin 101 and idnir 51. Values are derived as the stock program stores them,
// e.g. layer(1, 2, 10) gives prettotal 20.00, tva 3.80, prettva 11.90 and prettotaltva 23.80.
StockLayer layer(qint64 id, double quantity, long double pret, int cotatva = 19, long double pretiesire = 0)
{
    StockLayer l;
    l.id = id;
    l.productId = 1;
    l.keyin = 100 + id;
    l.idnir = 50 + id;
    l.cod = QStringLiteral("K%1").arg(id);
    l.cantitIn = quantity;
    l.pret = M(pret);
    l.prettotal = M(suite::RoundToDecimals(quantity * pret, 2));
    l.tva = M(suite::RoundToDecimals(l.prettotal.value() * cotatva / 100, 2));
    l.cotatva = cotatva;
    l.prettva = M(suite::RoundToDecimals(pret * (1 + cotatva / 100.0L), 2));
    l.prettotaltva = l.prettotal + l.tva;
    l.pretiesire = M(pretiesire);
    return l;
}

// Totals as if these layers were the product's whole stock: plain sums of quantity, value, value
// with VAT and VAT.
StockTotals totalsOf(const std::vector<StockLayer>& layers)
{
    StockTotals t;
    for (const StockLayer& l : layers) {
        t.stocCant += l.cantitIn;
        t.stocValoric += l.prettotal.value();
        t.stocValoricTvai += l.prettotaltva.value();
        t.tvaCumulat += l.tva.value();
    }
    return t;
}

// Converts the pieces' thousandths back to double so they compare with literal vectors.
std::vector<double> quantities(const std::vector<ExitPiece>& pieces)
{
    std::vector<double> q;
    for (const ExitPiece& p : pieces)
        q.push_back(FromMilli(p.quantity));
    return q;
}

} // namespace

TEST(LayerWalk, TakesLayersInOrderSplitsOneAndLeavesTheRest)
{
    // Ten units in all, priced differently per layer.
    const std::vector<StockLayer> layers = {layer(1, 2, 10), layer(2, 3, 20), layer(3, 5, 30)};
    struct Case {
        const char* what;
        double wanted;
        std::vector<double> pieces;
        std::vector<qint64> usedUp;
        std::optional<double> remainder; // what is left of the split layer
        double shortfall;
    } cases[] = {
        {"exact sum of the first two layers", 5, {2, 3}, {1, 2}, {}, 0},
        {"split of the first layer", 1.5, {1.5}, {}, 0.5, 0},
        {"split of the second layer", 3.25, {2, 1.25}, {1}, 1.75, 0},
        {"all layers exactly", 10, {2, 3, 5}, {1, 2, 3}, {}, 0},
        {"more than the layers hold", 12, {2, 3, 5}, {1, 2, 3}, {}, 2},
        {"nothing wanted", 0, {}, {}, {}, 0},
    };
    // Quantities do not depend on the policy, so both policies must give the same answers.
    for (const ExitPolicy& policy : {ExitPolicy::invoice(), ExitPolicy::voucher()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const WalkResult r = WalkLayers(layers, ToMilli(c.wanted), totalsOf(layers), policy);
            EXPECT_EQ(quantities(r.pieces), c.pieces);
            EXPECT_EQ(r.usedUpLayerIds, c.usedUp) << "only layers consumed whole are removed";
            ASSERT_EQ(r.remainder.has_value(), c.remainder.has_value());
            if (c.remainder) {
                EXPECT_EQ(r.remainder->cantitIn, *c.remainder);
                // The remainder carries the id of the last piece's layer, so that row is rewritten
                // rather than a new one inserted.
                EXPECT_EQ(r.remainder->id, r.pieces.back().layer.id) << "the split layer keeps its row";
            }
            // Stock left is 10 minus what was taken: for 12 wanted with 2 short it is 0. With
            // nothing wanted only the pieces and the shortfall are checked.
            if (c.wanted > 0) {
                EXPECT_DOUBLE_EQ(static_cast<double>(r.totals.stocCant), 10 - c.wanted + c.shortfall);
            }
            EXPECT_EQ(r.shortfall, ToMilli(c.shortfall));
        }
    }
}

TEST(LayerWalk, ThirdsOfAThousandthLeaveNoDust)
{
    // 0.1 + 0.2 is 0.30000000000000004 in binary; a line of 0.3 must empty both layers.
    struct Case {
        const char* what;
        std::vector<double> layerQuantities;
        double wanted;
    } cases[] = {
        {"two layers of 0.1 and 0.2", {0.1, 0.2}, 0.3},
        {"one layer left by an earlier sum", {0.1 + 0.2}, 0.3},
        {"three layers of 0.1", {0.1, 0.1, 0.1}, 0.1 + 0.1 + 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StockLayer> layers;
        for (double q : c.layerQuantities)
            layers.push_back(layer(static_cast<qint64>(layers.size()) + 1, q, 7));
        StockTotals start = totalsOf(layers);
        // Set to exactly 0.3 rather than the layers' binary sum, and the walk must still bring it
        // to exactly 0.
        start.stocCant = 0.3;
        const WalkResult r = WalkLayers(layers, ToMilli(c.wanted), start, ExitPolicy::invoice());
        EXPECT_FALSE(r.remainder) << "no remainder layer";
        EXPECT_EQ(r.pieces.size(), c.layerQuantities.size()) << "no phantom movement";
        EXPECT_EQ(r.shortfall, 0);
        EXPECT_EQ(r.totals.stocCant, 0);
    }
}

TEST(LayerWalk, APieceOfASplitLayerTakesItsShareOfEachValueToTheCent)
{
    // A layer of 2 at 1.2345 (19%): value 2.47, VAT 0.47, with VAT 2.94, 1.47 a piece.
    // 0.333 of it is 0.1665 of each value.
    const StockLayer l = layer(1, 2, 1.2345, 19, 3.5);
    ASSERT_EQ(l.prettotal, M(2.47));
    ASSERT_EQ(l.tva, M(0.47));
    ASSERT_EQ(l.prettotaltva, M(2.94));
    // A second layer with another rate and exit price, which an exit of 0.333 must not reach.
    const std::vector<StockLayer> layers = {l, layer(2, 1, 4, 9, 6)};
    const StockTotals start = totalsOf(layers);
    // Used only under the invoice policy, where the remainder's pretiesire becomes R2(2.999) =
    // 3.00.
    const suite::Currency productExitPrice = M(2.999);

    const WalkResult inv = WalkLayers(layers, ToMilli(0.333), start, ExitPolicy::invoice(), productExitPrice);
    const WalkResult vou = WalkLayers(layers, ToMilli(0.333), start, ExitPolicy::voucher(), productExitPrice);
    for (const WalkResult* r : {&inv, &vou}) {
        ASSERT_EQ(r->pieces.size(), 1u);
        EXPECT_EQ(r->pieces[0].value, 0.41L) << "R2(2.47 x 0.1665 = 0.411255)";
        EXPECT_EQ(r->pieces[0].valueWithVat, 0.49L) << "R2(2.94 x 0.1665 = 0.48951)";
        EXPECT_EQ(r->pieces[0].vat, 0.08L) << "R2(0.47 x 0.1665 = 0.078255)";
        EXPECT_DOUBLE_EQ(static_cast<double>(r->totals.stocValoric), static_cast<double>(start.stocValoric - 0.41L));
        EXPECT_DOUBLE_EQ(static_cast<double>(r->totals.stocValoricTvai),
                         static_cast<double>(start.stocValoricTvai - 0.49L));
        EXPECT_DOUBLE_EQ(static_cast<double>(r->totals.tvaCumulat), static_cast<double>(start.tvaCumulat - 0.08L));

        // What is left of the layer holds the rest of each value and keeps its unit prices.
        ASSERT_TRUE(r->remainder);
        // 2 - 0.333 = 1.667 units; each value is the layer's minus the piece's: 2.47 - 0.41 =
        // 2.06, 2.94 - 0.49 = 2.45, 0.47 - 0.08 = 0.39.
        EXPECT_EQ(r->remainder->cantitIn, 1.667);
        EXPECT_EQ(r->remainder->prettotal, M(2.06));
        EXPECT_EQ(r->remainder->prettotaltva, M(2.45));
        EXPECT_EQ(r->remainder->tva, M(0.39));
        EXPECT_EQ(r->remainder->pret, M(1.2345)) << "the four decimals of the unit price stay";
        EXPECT_EQ(r->remainder->prettva, M(1.47));
        EXPECT_EQ(r->remainder->keyin, 101) << "the rest stays tied to its receipt movement";
        EXPECT_EQ(r->remainder->idnir, 51);
        EXPECT_TRUE(r->usedUpLayerIds.empty());
    }
    EXPECT_EQ(inv.remainder->pretiesire, M(3)) << "invoice: R2 of the product's exit price";
    EXPECT_EQ(vou.remainder->pretiesire, M(3.5)) << "voucher: the layer's own";

    // The movement rows of the piece.
    ExitDocument doc;
    doc.act = "FF";
    doc.number = 33;
    doc.movementExitPrice = M(120);
    const StockMovement mi = ExitMovementFor(inv.pieces[0], 1, doc, ExitPolicy::invoice());
    doc.act = "BC";
    // With no movement exit price, the voucher row's pretIesire is the layer's pret, 1.2345.
    doc.movementExitPrice.reset();
    const StockMovement mv = ExitMovementFor(vou.pieces[0], 1, doc, ExitPolicy::voucher());
    EXPECT_EQ(mi.pretIesire, M(120)) << "invoice: the line's value";
    EXPECT_EQ(mv.pretIesire, M(1.2345)) << "voucher: the layer's price";
    for (const StockMovement* m : {&mi, &mv}) {
        EXPECT_EQ(m->pret, M(1.2345));
        EXPECT_EQ(m->prettotal, M(0.41));
        EXPECT_EQ(m->iesiriValorice, 0.41);
        EXPECT_EQ(m->valoareCuTva, M(0.49));
        EXPECT_EQ(m->iesiriValoriceTva, M(0.49));
        EXPECT_EQ(m->tva, M(0.08)) << "R2(19 x 0.333 x 1.2345 / 100)";
        EXPECT_EQ(m->cantitOut, 0.333);
        EXPECT_EQ(m->idNir, 51);
        EXPECT_EQ(m->cod, "K1");
    }
    // The invoice row stores cantitIn as 0, the voucher row leaves it NULL.
    EXPECT_EQ(mi.cantitIn, 0.0);
    EXPECT_FALSE(mv.cantitIn.has_value());
    // The voucher row's stocValoric is the running value rounded to cents; the invoice row keeps
    // it unrounded.
    EXPECT_EQ(mv.stocValoric, static_cast<double>(suite::RoundToDecimals(vou.totals.stocValoric, 2)));
    EXPECT_EQ(mi.stocValoric, static_cast<double>(inv.totals.stocValoric));
}

TEST(LayerWalk, TheExitsOfALayerAddUpToItsValues)
{
    // 10,000 pieces at 0.0125 (19%): 125.00, VAT 23.75, 148.75 with VAT; issued in
    // thirds that do not divide it evenly, then the rest.
    StockLayer l = layer(1, 10000, 0.0125, 19);
    ASSERT_EQ(l.prettotal, M(125));
    ASSERT_EQ(l.prettotaltva, M(148.75));
    StockTotals t = totalsOf({l});
    std::vector<StockLayer> layers = {l};
    long double value = 0, withVat = 0, vat = 0;
    // Each exit's share is rounded to the cent, so the three add up to 125.00, 148.75 and 23.75
    // only if the last exit takes whatever the remainder still holds.
    for (double wanted : {3333.0, 3333.0, 3334.0}) {
        const WalkResult r = WalkLayers(layers, ToMilli(wanted), t, ExitPolicy::voucher());
        ASSERT_EQ(r.pieces.size(), 1u);
        value += r.pieces[0].value;
        withVat += r.pieces[0].valueWithVat;
        vat += r.pieces[0].vat;
        t = r.totals;
        // The next exit works on what this one left, as consecutive exits of one product would; an
        // empty vector once the layer is used up.
        layers = r.remainder ? std::vector<StockLayer>{*r.remainder} : std::vector<StockLayer>{};
    }
    EXPECT_TRUE(layers.empty());
    EXPECT_DOUBLE_EQ(static_cast<double>(value), 125.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(withVat), 148.75);
    EXPECT_DOUBLE_EQ(static_cast<double>(vat), 23.75);
    // Running totals are compared after rounding to cents, since long double sums can keep
    // sub-cent dust.
    EXPECT_EQ(suite::RoundToDecimals(t.stocValoric, 2), 0);
    EXPECT_EQ(suite::RoundToDecimals(t.stocValoricTvai, 2), 0);
    EXPECT_EQ(suite::RoundToDecimals(t.tvaCumulat, 2), 0);
}

TEST(LayerWalk, AZeroLayerIsConsumedWithANotice)
{
    // The empty layer comes first, so the walk must pass through it before it can take from layer
    // 2.
    const std::vector<StockLayer> layers = {layer(1, 0, 5), layer(2, 4, 5)};
    StockTotals start = totalsOf(layers);
    // The same 3.80 is layer 2's VAT, R2(20 x 19 / 100); the empty layer holds none.
    start.tvaCumulat = 3.8;
    const WalkResult r = WalkLayers(layers, ToMilli(1), start, ExitPolicy::invoice());
    EXPECT_EQ(r.notices, QStringList{"cantitate 0 in fisa"});
    EXPECT_EQ(quantities(r.pieces), (std::vector<double>{0, 1}));
    EXPECT_EQ(r.pieces[0].after.tvaCumulat, start.tvaCumulat) << "VAT stays for an empty layer";
    ASSERT_TRUE(r.remainder);
    EXPECT_EQ(r.remainder->cantitIn, 3);
    EXPECT_EQ(r.usedUpLayerIds, (std::vector<qint64>{1}));
    // Same notice under the voucher policy, with a capital first letter.
    EXPECT_EQ(WalkLayers(layers, ToMilli(1), start, ExitPolicy::voucher()).notices,
              QStringList{"Cantitate 0 in fisa"});
}

// The rows an exit writes carry what left the running totals: over the exits of a layer
// their VAT adds up to the layer's VAT, and each row's value with VAT is its value plus
// its VAT.
TEST(LayerWalk, ExitRowsAddUpToWhatTheLayerHeld)
{
    // Sets the stored values directly instead of deriving them, so a layer can hold rounded unit
    // prices as the stock program kept them; pret is value over quantity.
    const auto held = [](double quantity, long double value, long double vat, long double withVat,
                         long double unitWithVat) {
        StockLayer l = layer(1, quantity, 0);
        l.pret = M(value / quantity);
        l.prettotal = M(value);
        l.tva = M(vat);
        l.prettotaltva = M(withVat);
        l.prettva = M(unitWithVat);
        return l;
    };
    struct Case {
        const char* what;
        StockLayer layer;
        std::vector<double> exits;
        std::vector<long double> rowVat; // by hand
        std::vector<long double> rowWithVat;
    } cases[] = {
        // 10,000 at 0.0125 (19%): 125.00, VAT 23.75; half of it is 11.875 of VAT.
        {"two halves", held(10000, 125, 23.75, 148.75, 0.014875), {5000, 5000}, {11.88, 11.87}, {74.38, 74.37}},
        // 2.375 kg at 4.20: 9.97, VAT 1.89, 11.86; 1.5 kg take 6.30 and R2(11.86 x 1.5 / 2.375)
        // = 7.49, so 1.19 of VAT; 0.875 kg keep 0.70.
        {"a split of a weighed layer", held(2.375, 9.97, 1.89, 11.86, 4.9937), {1.5, 0.875}, {1.19, 0.70},
         {7.49, 4.37}},
        // 30,000 at 1000.00 with VAT: 0.0333 a piece, which times 30,000 is 999.00; the
        // layer leaves with all it held.
        {"a whole layer whose unit price is rounded", held(30000, 840.34, 159.66, 1000, 0.0333), {30000},
         {159.66}, {1000}},
    };
    // Under both policies every row's VAT must equal the drop in the running VAT, value plus VAT
    // must equal value with VAT, and pretUtva must be the layer's stored prettva.
    for (const ExitPolicy& policy : {ExitPolicy::invoice(), ExitPolicy::voucher()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<StockLayer> layers = {c.layer};
            StockTotals t = totalsOf(layers);
            // Act BC and no movement exit price, the same for both policies.
            ExitDocument doc;
            doc.act = "BC";
            for (size_t i = 0; i < c.exits.size(); ++i) {
                const WalkResult r = WalkLayers(layers, ToMilli(c.exits[i]), t, policy);
                ASSERT_EQ(r.pieces.size(), 1u);
                const StockMovement m = ExitMovementFor(r.pieces[0], 1, doc, policy);
                // The expected VATs are complements: 11.88 + 11.87 = 23.75 and 1.19 + 0.70 = 1.89,
                // so the last exit takes what the first left.
                EXPECT_EQ(m.tva, M(c.rowVat[i])) << i;
                EXPECT_EQ(m.valoareCuTva, M(c.rowWithVat[i])) << i;
                EXPECT_EQ(m.prettotal + m.tva, m.valoareCuTva) << "value + VAT = value with VAT, row " << i;
                EXPECT_EQ(m.iesiriValoriceTva, M(c.rowWithVat[i])) << i;
                EXPECT_EQ(M(t.tvaCumulat - r.totals.tvaCumulat), m.tva) << "the row's VAT is what left the running VAT";
                EXPECT_EQ(m.pretUtva, c.layer.prettva) << "the layer's unit price with VAT as it holds it";
                t = r.totals;
                layers = r.remainder ? std::vector<StockLayer>{*r.remainder} : std::vector<StockLayer>{};
            }
            // After all exits the layer is gone and the running VAT and value with VAT are zero to
            // the cent.
            EXPECT_TRUE(layers.empty());
            EXPECT_EQ(suite::RoundToDecimals(t.tvaCumulat, 2), 0);
            EXPECT_EQ(suite::RoundToDecimals(t.stocValoricTvai, 2), 0);
        }
    }
}
