/*
 * Checks how posting a receipt line moves the running totals, the stock card and the layers. The
 * first test calls TotalsAfterReceipt directly under both receipt policies. The others build a
 * fresh StockDb, post lines through PostReceiptLine, and read back the card with ReadStockMovement
 * and the layers with FindLayerByKey or the fixture. Posted stock can then be issued with
 * IssueFromLayers. A return posted with goodsReturn and a layer key lands in an existing layer
 * instead of adding a new one.
 */
#include "ledgers/stock/layer_walk.h"
#include "ledgers/stock/receipt_posting.h"
#include "ledgers/stock/testing/stock_fixture.h"

#include <gtest/gtest.h>

using namespace stock;
using stock::testing::StockDb;

TEST(ReceiptPosting, EachWriterCarriesTheTotalsWithItsOwnRounding)
{
    // Halves that binary fractions hold exactly.
    const StockTotals previous{0.125, 10.375, 11.625, 1.875};
    // The fields run quantity, value, value with VAT and running VAT, the order the loop compares
    // them in.
    const StockTotals cameIn{1, 2.25, 2.5, 0.625};
    const struct Case {
        ReceiptPolicy policy;
        StockTotals after;
    } cases[] = {
        // Stock receipt: the quantity in thousandths, every value R2(previous) + R2(what
        // came in), the sum not rounded again.
        {ReceiptPolicy::stockReceipt(), {1.125, 10.38L + 2.25L, 11.63L + 2.5L, 1.88L + 0.63L}},
        // Return: thousandths, unrounded value, value with VAT rounded after the sum.
        {ReceiptPolicy::goodsReturn(), {1.125, 12.625, 14.13L, 1.88L + 0.625L}},
    };
    // Tracing the return case: value 10.375 + 2.25 = 12.625 is kept as is, while value with VAT
    // 11.625 + 2.5 = 14.125 is rounded to 14.13. The quantity is 0.125 + 1 = 1.125 under both
    // policies.
    for (const Case& c : cases) {
        const StockTotals t = TotalsAfterReceipt(previous, cameIn, c.policy);
        // Each field is cast to double so EXPECT_DOUBLE_EQ can compare it within a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(static_cast<double>(t.stocCant), static_cast<double>(c.after.stocCant));
        EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoric), static_cast<double>(c.after.stocValoric));
        EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoricTvai), static_cast<double>(c.after.stocValoricTvai));
        EXPECT_DOUBLE_EQ(static_cast<double>(t.tvaCumulat), static_cast<double>(c.after.tvaCumulat));
    }
}

// Receive 0.125, issue 0.125: nothing is left, neither on the card nor in the layers.
TEST(ReceiptPosting, QuantitiesAreCarriedToTheThousandth)
{
    StockDb s;
    const qint64 p = s.addProduct("Vopsea", "V1");
    const qint64 nir = s.addReceipt(1, QDate(2025, 3, 1));
    ReceiptLine line;
    line.movement.productId = p;
    line.movement.cantitIn = 0.125;
    line.cameIn = {0.125, 1.25, 1.49L, 0.24L};
    line.layer.productId = p;
    line.layer.cantitIn = 0.125;
    line.layer.pret = suite::Currency::fromValue(10);
    line.layer.prettotal = suite::Currency::fromValue(1.25);
    // Posting the same line twice stacks it: the card reads 0.125, then 0.25. Both are exact in
    // binary, so EXPECT_EQ holds.
    for (int i = 0; i < 2; ++i) {
        const PostedReceiptLine posted = PostReceiptLine(s.baza, {nir, 1, QDate(2025, 3, 1)}, line,
                                                         ReceiptPolicy::stockReceipt());
        EXPECT_EQ(ReadStockMovement(s.baza, posted.movementId)->stocCant, 0.125 * (i + 1));
    }
    ExitDocument doc;
    doc.act = "BC";
    doc.number = 1;
    doc.date = QDateTime(QDate(2025, 3, 2), QTime(9, 0));
    // ToMilli(0.25) asks for both layers' 0.125 at once, so both are used up and the card falls to
    // 0.
    IssueFromLayers(s.baza, p, ToMilli(0.25), doc, ExitPolicy::voucher());
    EXPECT_EQ(s.movements(p).back().stocCant, 0);
    EXPECT_TRUE(s.layerQuantities(p).empty());
}

TEST(ReceiptPosting, AReceiptLineGetsANewLayerAndAReturnGrowsTheLayerItCameFrom)
{
    StockDb s;
    const qint64 p = s.addProduct("Vopsea", "V1");
    const qint64 first = s.addReceipt(1, QDate(2025, 3, 1));
    // This first layer holds 4 worth 40 (the 60 checked below, less the returned 20), with 47.60
    // with VAT and 7.60 VAT.
    const qint64 firstKey = s.receive(p, first, 4, 10);

    ReceiptLine line;
    line.movement.productId = p;
    line.movement.cod = "V1";
    line.movement.cantitIn = 2;
    line.cameIn = {2, 20, 23.8L, 3.8L};
    line.layer.productId = p;
    line.layer.cod = "V1";
    line.layer.cantitIn = 2;
    line.layer.prettotal = suite::Currency::fromValue(20);
    line.layer.prettotaltva = suite::Currency::fromValue(23.8L);
    line.layer.tva = suite::Currency::fromValue(3.8L);
    line.layer.cotatva = 19;

    const qint64 second = s.addReceipt(2, QDate(2025, 3, 2));
    const PostedReceiptLine posted = PostReceiptLine(s.baza, {second, 2, QDate(2025, 3, 2)}, line,
                                                     ReceiptPolicy::stockReceipt());
    const StockMovement m = *ReadStockMovement(s.baza, posted.movementId);
    EXPECT_EQ(m.act, "NIR");
    EXPECT_EQ(m.number, 2);
    EXPECT_EQ(m.idNir, second);
    EXPECT_FALSE(m.cantitOut) << "a receipt leaves the exit columns empty";
    // The 4 from the first receipt plus the 2 just posted.
    EXPECT_EQ(m.stocCant, 6);
    const std::optional<StockLayer> layer = FindLayerByKey(s.baza, p, posted.movementId);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->idnir, second);
    EXPECT_EQ(s.layerQuantities(p), (std::vector<double>{4, 2}));

    // The same line returned: back into the first receipt's layer, which grows.
    line.layerKeyin = firstKey;
    line.layerIdnir = first;
    const qint64 back = s.addReceipt(3, QDate(2025, 3, 3));
    const PostedReceiptLine returned = PostReceiptLine(s.baza, {back, 3, QDate(2025, 3, 3)}, line,
                                                       ReceiptPolicy::goodsReturn());
    // Unlike a stock receipt, a return writes 0 into the exit quantity rather than leaving it
    // empty.
    EXPECT_EQ(*ReadStockMovement(s.baza, returned.movementId)->cantitOut, 0);
    EXPECT_EQ(s.layerQuantities(p), (std::vector<double>{6, 2}));
    EXPECT_EQ(FindLayerByKey(s.baza, p, firstKey)->prettotal.value(), 60);
    EXPECT_EQ(FindLayerByKey(s.baza, p, firstKey)->prettotaltva, suite::Currency::fromValue(71.4))
        << "the layer's value with VAT (47.60) grows by the returned value with VAT (23.80)";
    EXPECT_EQ(FindLayerByKey(s.baza, p, firstKey)->tva, suite::Currency::fromValue(11.4))
        << "the layer's VAT (7.60) grows by the returned VAT (3.80), as the card's does";

    // Found by number within the year of its date only.
    EXPECT_EQ(FindReceiptHeader(s.baza, 2, 2025), second);
    // Receipt number 2 exists only in 2025, and no receipt carries number 9.
    EXPECT_FALSE(FindReceiptHeader(s.baza, 2, 2024));
    EXPECT_FALSE(FindReceiptHeader(s.baza, 9, 2025));
}
