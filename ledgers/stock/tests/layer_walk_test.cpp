#include "ledgers/stock/layer_walk.h"

#include <gtest/gtest.h>
#include <optional>

using namespace stock;

namespace {

suite::Currency M(long double v)
{
    return suite::Currency::fromValue(v);
}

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
    for (const ExitPolicy& policy : {ExitPolicy::invoice(), ExitPolicy::voucher()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const WalkResult r = WalkLayers(layers, ToMilli(c.wanted), totalsOf(layers), policy);
            EXPECT_EQ(quantities(r.pieces), c.pieces);
            EXPECT_EQ(r.usedUpLayerIds, c.usedUp) << "only layers consumed whole are removed";
            ASSERT_EQ(r.remainder.has_value(), c.remainder.has_value());
            if (c.remainder) {
                EXPECT_EQ(r.remainder->cantitIn, *c.remainder);
                EXPECT_EQ(r.remainder->id, r.pieces.back().layer.id) << "the split layer keeps its row";
            }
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
        start.stocCant = 0.3;
        const WalkResult r = WalkLayers(layers, ToMilli(c.wanted), start, ExitPolicy::invoice());
        EXPECT_FALSE(r.remainder) << "no remainder layer";
        EXPECT_EQ(r.pieces.size(), c.layerQuantities.size()) << "no phantom movement";
        EXPECT_EQ(r.shortfall, 0);
        EXPECT_EQ(r.totals.stocCant, 0);
    }
}

TEST(LayerWalk, SplitValuesFollowEachProgramsRule)
{
    // 0.333 of a layer of 2 at 1.2345 (19%): the rounding of the part taken out differs.
    const StockLayer l = layer(1, 2, 1.2345, 19, 3.5);
    const std::vector<StockLayer> layers = {l, layer(2, 1, 4, 9, 6)};
    const StockTotals start = totalsOf(layers);
    const suite::Currency productExitPrice = M(2.999);

    const WalkResult inv = WalkLayers(layers, ToMilli(0.333), start, ExitPolicy::invoice(), productExitPrice);
    const WalkResult vou = WalkLayers(layers, ToMilli(0.333), start, ExitPolicy::voucher(), productExitPrice);
    ASSERT_EQ(inv.pieces.size(), 1u);
    ASSERT_EQ(vou.pieces.size(), 1u);
    const long double taken = 0.333L;

    EXPECT_EQ(inv.pieces[0].value, suite::RoundToDecimals(0.41108850L, 2)) << "invoice: R2(taken x pret)";
    EXPECT_NEAR(static_cast<double>(vou.pieces[0].value), 0.4110885, 1e-12) << "voucher: not rounded";
    EXPECT_NEAR(static_cast<double>(inv.totals.stocValoric), static_cast<double>(start.stocValoric - 0.41L), 1e-12);
    EXPECT_NEAR(static_cast<double>(inv.totals.stocValoricTvai),
                static_cast<double>(start.stocValoricTvai * (3 - taken) / 3), 1e-9)
        << "invoice: in proportion to the quantity";
    EXPECT_NEAR(static_cast<double>(vou.totals.stocValoricTvai),
                static_cast<double>(start.stocValoricTvai - taken * l.prettva.value()), 1e-9);
    EXPECT_NEAR(static_cast<double>(inv.totals.tvaCumulat),
                static_cast<double>(start.tvaCumulat - suite::RoundToDecimals(l.tva.value() * taken / 2, 2)), 1e-12);
    EXPECT_NEAR(static_cast<double>(vou.totals.tvaCumulat),
                static_cast<double>(start.tvaCumulat - l.tva.value() * taken / 2), 1e-12);

    // What is left of the split layer; the second layer is not reached.
    ASSERT_TRUE(inv.remainder);
    ASSERT_TRUE(vou.remainder);
    EXPECT_EQ(inv.remainder->cantitIn, 1.667);
    EXPECT_EQ(vou.remainder->cantitIn, 1.667);
    EXPECT_EQ(inv.remainder->prettotal, M(2.06)) << "R2(1.667 x 1.2345)";
    EXPECT_EQ(inv.remainder->pret, l.pret) << "invoice keeps the unit price";
    EXPECT_EQ(vou.remainder->pret, M(1.23)) << "voucher rounds it to cents";
    EXPECT_EQ(inv.remainder->tva, M(0.39)) << "R2(2.06 x 19 / 100)";
    EXPECT_EQ(inv.remainder->pretiesire, M(3)) << "invoice: R2 of the product's exit price";
    EXPECT_EQ(vou.remainder->pretiesire, M(3.5)) << "voucher: the layer's own";
    EXPECT_EQ(inv.remainder->keyin, 101) << "the rest stays tied to its receipt movement";
    EXPECT_EQ(inv.remainder->idnir, 51);
    EXPECT_TRUE(inv.usedUpLayerIds.empty());

    // The movement rows of the piece.
    ExitDocument doc;
    doc.act = "FF";
    doc.number = 33;
    doc.movementExitPrice = M(120);
    const StockMovement mi = ExitMovementFor(inv.pieces[0], 1, doc, ExitPolicy::invoice());
    doc.act = "BC";
    doc.movementExitPrice.reset();
    const StockMovement mv = ExitMovementFor(vou.pieces[0], 1, doc, ExitPolicy::voucher());
    EXPECT_EQ(mi.pretIesire, M(120)) << "invoice: the line's value";
    EXPECT_EQ(mv.pretIesire, M(1.23)) << "voucher: R2 of the layer's price";
    EXPECT_EQ(mi.pret, l.pret);
    EXPECT_EQ(mi.prettotal, M(0.41));
    EXPECT_EQ(mv.prettotal, M(0.41));
    EXPECT_EQ(mi.tva, M(0.08)) << "R2(19 x 0.333 x 1.2345 / 100)";
    EXPECT_EQ(mi.cantitIn, 0.0);
    EXPECT_FALSE(mv.cantitIn.has_value());
    EXPECT_EQ(mi.cantitOut, 0.333);
    EXPECT_EQ(mi.idNir, 51);
    EXPECT_EQ(mi.cod, "K1");
    EXPECT_EQ(mv.stocValoric, static_cast<double>(suite::RoundToDecimals(vou.totals.stocValoric, 2)));
    EXPECT_EQ(mi.stocValoric, static_cast<double>(inv.totals.stocValoric));
}

TEST(LayerWalk, AZeroLayerIsConsumedWithANotice)
{
    const std::vector<StockLayer> layers = {layer(1, 0, 5), layer(2, 4, 5)};
    StockTotals start = totalsOf(layers);
    start.tvaCumulat = 3.8;
    const WalkResult r = WalkLayers(layers, ToMilli(1), start, ExitPolicy::invoice());
    EXPECT_EQ(r.notices, QStringList{"cantitate 0 in fisa"});
    EXPECT_EQ(quantities(r.pieces), (std::vector<double>{0, 1}));
    EXPECT_EQ(r.pieces[0].after.tvaCumulat, start.tvaCumulat) << "VAT stays for an empty layer";
    ASSERT_TRUE(r.remainder);
    EXPECT_EQ(r.remainder->cantitIn, 3);
    EXPECT_EQ(r.usedUpLayerIds, (std::vector<qint64>{1}));
    EXPECT_EQ(WalkLayers(layers, ToMilli(1), start, ExitPolicy::voucher()).notices,
              QStringList{"Cantitate 0 in fisa"});
}
