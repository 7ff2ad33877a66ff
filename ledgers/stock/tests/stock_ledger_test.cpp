#include "ledgers/stock/layer_walk.h"
#include "ledgers/stock/testing/stock_fixture.h"

#include <gtest/gtest.h>

using namespace stock;
using stock::testing::StockDb;

TEST(StockLedger, ReceiptNumbersFollowTheLargestOfTheYear)
{
    StockDb s;
    s.addReceipt(7, QDate(2025, 3, 1));
    s.addReceipt(3, QDate(2025, 12, 31));
    s.addReceipt(40, QDate(2024, 6, 1));
    struct Case {
        int year;
        qint64 expected;
    } cases[] = {{2025, 8}, {2024, 41}, {2026, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NextReceiptNumber(s.baza, c.year), c.expected) << c.year;
}

TEST(StockLedger, VoucherNumbersCountOnlyTheirTypeAndYear)
{
    StockDb s;
    const qint64 p = s.addProduct("Surub", "S1");
    auto movement = [&](const QString& act, qint64 nr, const QDate& d) {
        StockMovement m;
        m.productId = p;
        m.act = act;
        m.number = nr;
        m.date = QDateTime(d, QTime(10, 30));
        InsertStockMovement(s.baza, m);
    };
    movement("BC", 4, QDate(2025, 1, 5));
    movement("FF", 90, QDate(2025, 1, 6));
    movement("BC", 12, QDate(2024, 12, 31));
    EXPECT_EQ(NextVoucherNumber(s.baza, "BC", 2025), 5);
    EXPECT_EQ(NextVoucherNumber(s.baza, "BC", 2024), 13);
    EXPECT_EQ(NextVoucherNumber(s.baza, "BC", 2026), 1);
    EXPECT_EQ(NextVoucherNumber(s.baza, "FF", 2025), 91);
}

TEST(StockLedger, LatestTotalsComeFromTheHighestIdMovement)
{
    StockDb s;
    const qint64 p = s.addProduct("Vopsea", "V1");
    const qint64 other = s.addProduct("Diluant", "D1");
    EXPECT_EQ(ReadLatestTotals(s.baza, p).stocCant, 0) << "a product without movements starts from 0";

    s.exec("INSERT INTO TestProduse (id_Produs_in, ACT, Data, StocCant, StocValoric, StocValoricTVAi, Tvacumulat) "
           "VALUES (?, 'NIR', '2025-05-01 00:00:00', 4, 40, 47.6, 7.6)",
           {p});
    // Written later though dated earlier: the order of writing decides.
    s.exec("INSERT INTO TestProduse (id_Produs_in, ACT, Data, StocCant, StocValoric, StocValoricTVAi, Tvacumulat) "
           "VALUES (?, 'FF', '2025-01-01 00:00:00', 1.5, 15, 17.85, 2.85)",
           {p});
    s.exec("INSERT INTO TestProduse (id_Produs_in, ACT, Data, StocCant) VALUES (?, 'NIR', '2025-06-01 00:00:00', 99)",
           {other});
    StockTotals t = ReadLatestTotals(s.baza, p);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocCant), 1.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoric), 15);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoricTvai), 17.85);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.tvaCumulat), 2.85);

    // A row far in the future, and one with empty totals: the invoicing read skips the
    // first; empty columns count as 0.
    s.exec("INSERT INTO TestProduse (id_Produs_in, ACT, Data, StocCant) VALUES (?, 'FF', '3001-01-01 00:00:00', 77)",
           {p});
    EXPECT_DOUBLE_EQ(static_cast<double>(ReadLatestTotals(s.baza, p, true).stocCant), 1.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(ReadLatestTotals(s.baza, p, false).stocCant), 77);
    s.exec("INSERT INTO TestProduse (id_Produs_in, ACT, Data) VALUES (?, 'FF', '2025-07-01 00:00:00')", {p});
    t = ReadLatestTotals(s.baza, p, true);
    EXPECT_EQ(t.stocCant, 0);
    EXPECT_EQ(t.tvaCumulat, 0);
}

TEST(StockLedger, LayersAreReadFirstInFirstOutAndHeaderlessOnesAreLeftOut)
{
    StockDb s;
    const qint64 p = s.addProduct("Cablu", "C1");
    const qint64 nir = s.addReceipt(1, QDate(2025, 2, 1));
    auto layer = [&](qint64 keyin, qint64 idnir, double q) {
        StockLayer l;
        l.productId = p;
        l.keyin = keyin;
        l.idnir = idnir;
        l.cantitIn = q;
        return InsertStockLayer(s.baza, l);
    };
    layer(30, nir, 3);
    layer(10, nir, 1);
    layer(20, 999, 2); // its receipt header was deleted
    layer(10, nir, 1.5);

    std::vector<double> exitOrder;
    for (const StockLayer& l : ReadLayersForExit(s.baza, p))
        exitOrder.push_back(l.cantitIn);
    EXPECT_EQ(exitOrder, (std::vector<double>{1, 1.5, 3}));
    EXPECT_EQ(s.layerQuantities(p), (std::vector<double>{1, 1.5, 2, 3}));
    ASSERT_TRUE(FindLayerByKey(s.baza, p, 10));
    EXPECT_EQ(FindLayerByKey(s.baza, p, 10)->cantitIn, 1) << "the first layer of the key by id";
    EXPECT_FALSE(FindLayerByKey(s.baza, p, 11));
}

TEST(StockLedger, ProductExitPriceIsTheFirstLayersOrTheFallback)
{
    StockDb s;
    const qint64 p = s.addProduct("Lac", "L1");
    const suite::Currency fallback = stock::testing::Money(12.5);
    EXPECT_EQ(ReadProductExitPrice(s.baza, p, fallback), fallback) << "no layer";
    s.exec("INSERT INTO StareActuala (id_produs_in, keyin, cantit_in, pretiesire) VALUES (?, 5, 1, NULL)", {p});
    s.exec("INSERT INTO StareActuala (id_produs_in, keyin, cantit_in, pretiesire) VALUES (?, 1, 1, 30)", {p});
    EXPECT_EQ(ReadProductExitPrice(s.baza, p, fallback), fallback) << "empty value on the first layer by id";
    s.exec("UPDATE StareActuala SET pretiesire = 21.25 WHERE keyin = 5");
    EXPECT_EQ(ReadProductExitPrice(s.baza, p, fallback), stock::testing::Money(21.25));
}

TEST(StockLedger, IssueKeepsLayersWithoutReceiptAndSkipsValuelessVoucherMovements)
{
    StockDb s;
    const qint64 p = s.addProduct("Adeziv", "A1");
    const qint64 nir = s.addReceipt(1, QDate(2025, 2, 1));
    s.receive(p, nir, 2, 0); // a layer with no value
    const qint64 orphanNir = s.addReceipt(2, QDate(2025, 2, 2));
    s.receive(p, orphanNir, 4, 5);
    s.exec("DELETE FROM NIR WHERE id = ?", {orphanNir});
    s.receive(p, nir, 3, 10);

    ExitDocument doc;
    doc.act = "BC";
    doc.number = 1;
    doc.date = QDateTime(QDate(2025, 3, 1), QTime(9, 15, 0));
    const WalkResult r = IssueFromLayers(s.baza, p, ToMilli(6), doc, ExitPolicy::voucher());

    EXPECT_EQ(r.taken, ToMilli(5));
    EXPECT_EQ(r.shortfall, ToMilli(1));
    EXPECT_EQ(s.layerQuantities(p), (std::vector<double>{4})) << "the header-less layer is kept as it was";
    const auto out = s.movements(p, "BC");
    ASSERT_EQ(out.size(), 1u) << "the layer of value 0 gives no voucher movement";
    EXPECT_EQ(out[0].cantitOut, 3);
    EXPECT_EQ(out[0].stocCant, 4) << "both pieces moved the running quantity";
    EXPECT_EQ(out[0].date, doc.date);
    EXPECT_FALSE(out[0].cantitIn.has_value());
}
