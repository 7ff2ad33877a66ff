/*
 * Tests IssueStockFromInvoice and ConfirmAndIssueStockFromInvoice on a StockDb ledger. Positive
 * invoice lines take goods out of a product's receipt layers, oldest first, and write "FF"
 * movements. Negative lines with an idActin put goods back into the layer of that receipt row and
 * open a return receipt ("NIR") for each line. Shortfalls and unknown entries are expected as
 * notices that TestDialogs records instead of showing. Most tests also check two invariants: the
 * latest movement's StocCant equals the sum of the layers, and the card's value and VAT with VAT
 * equal the layers' totals.
 */
#include "invoicing/invoices/stock_exit.h"

#include "ledgers/stock/testing/stock_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/testing/statement_cost.h"
#include "platform/testing/test_dialogs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <map>
#include <random>

using namespace invoicing;
using stock::FromMilli;
using stock::Milli;
using stock::ToMilli;
using stock::testing::Money;
using stock::testing::StockDb;

namespace {

StockExitLine stockLine(qint64 codm, double quantity, long double valoare = 100, qint64 idActin = 0)
{
    StockExitLine l;
    l.codm = codm;
    l.cantitate = quantity;
    l.valoare = Money(valoare);
    // A zero quantity divides by 1 instead, so a quantity-0 line still gets a finite unit price.
    l.pretUnitar = Money(valoare / (quantity == 0 ? 1 : quantity));
    l.idActin = idActin;
    return l;
}

// Reads cantitOut unchecked, so it is only called on "FF" movements, which carry an out quantity.
std::vector<double> outQuantities(const std::vector<stock::StockMovement>& ms)
{
    std::vector<double> q;
    for (const auto& m : ms)
        q.push_back(*m.cantitOut);
    return q;
}

// A product with three layers of 2, 3 and 5 received in 2025 from supplier 2 into
// warehouse 3; the third receipt movement is the product's latest (10 in stock).
struct ExitFixture : ::testing::Test {
    StockDb s;
    // Records the text of every question or notice the code under test raises and hands back
    // queued answers.
    sys::TestDialogs dialogs;
    qint64 product = 0;
    qint64 receipt = 0;
    // Ids of the three receipt rows returned by receive, in layer order; returns name their layer
    // by these, and ReadAllLayers reports them as keyin.
    std::vector<qint64> keyins;
    StockExitInvoice invoice;

    void SetUp() override
    {
        s.addSupplier("Furnizor Unu");
        const qint64 supplier = s.addSupplier("Furnizor Doi");
        s.addWarehouse("Depozit");
        s.addWarehouse("Magazin");
        const qint64 warehouse = s.addWarehouse("Atelier");
        product = s.addProduct("Vopsea alba", "VA", supplier, warehouse);
        receipt = s.addReceipt(4, QDate(2025, 3, 10), supplier, warehouse);
        // The arguments read as quantity, price, VAT percent and exit price: 2 at 10, 3 at 20 and
        // 5 at 30 make 230 without VAT, 43.70 VAT (3.80 + 11.40 + 28.50) and 273.70 with VAT.
        keyins = {s.receive(product, receipt, 2, 10, 19, 14), s.receive(product, receipt, 3, 20, 19, 26),
                  s.receive(product, receipt, 5, 30, 19, 40)};
        invoice.nf = 1207;
        invoice.data = QDate(2025, 4, 2);
        invoice.seriaF = "BLM";
        invoice.cumparator = "SC Client SRL";
    }

    // The stock quantity of the last movement s.movements returns for the product.
    double latestStocCant(qint64 p) { return s.movements(p).back().stocCant; }

    void expectLedgerConsistent(qint64 p)
    {
        // Compared in thousandths, so float noise in StocCant cannot fail an equality with the
        // layer sum.
        EXPECT_EQ(ToMilli(latestStocCant(p)), s.layerSum(p)) << "latest movement quantity = sum of layers";
    }
};

} // namespace

TEST_F(ExitFixture, LinesConsumeLayersFirstInFirstOut)
{
    struct Case {
        const char* what;
        std::vector<double> lines;
        std::vector<double> movements; // "FF" quantities in order
        std::vector<double> layersAfter;
        QString notice;                // part of the only notice expected, empty for none
    } cases[] = {
        {"exact sum of the first two layers", {5}, {2, 3}, {5}, {}},
        {"split of the first layer", {1.5}, {1.5}, {0.5, 3, 5}, {}},
        {"more than the layers hold", {12}, {2, 3, 5}, {}, "\"Vopsea alba\": cantitatea de 2 nu a fost scazuta"},
        {"two lines of one product", {1.5, 2}, {1.5, 0.5, 1.5}, {1.5, 5}, {}},
        {"thousandths", {2.001, 0.999}, {2, 0.001, 0.999}, {2, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockDb& db = s;
        const QString before = db.dump();
        // Every case starts from the same three layers: the savepoint is rolled back after the
        // case, and the dump comparison proves nothing survives it.
        db.exec("SAVEPOINT each_case");
        // Notices from the previous case would otherwise count against this one.
        dialogs.clear();

        std::vector<StockExitLine> lines;
        for (double q : c.lines)
            lines.push_back(stockLine(product, q));
        const StockExitOutcome out = IssueStockFromInvoice(s.baza, invoice, lines);

        EXPECT_EQ(outQuantities(s.movements(product, "FF")), c.movements);
        EXPECT_EQ(out.exitMovements, static_cast<int>(c.movements.size()));
        EXPECT_EQ(s.layerQuantities(product), c.layersAfter);
        expectLedgerConsistent(product);
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(dialogs.texts().size(), 1);
            EXPECT_TRUE(dialogs.texts()[0].contains(c.notice)) << dialogs.texts()[0].toStdString();
        }
        db.exec("ROLLBACK TO each_case");
        db.exec("RELEASE each_case");
        ASSERT_EQ(db.dump(), before);
    }
}

TEST_F(ExitFixture, ExitMovementCarriesTheInvoiceAndTheLayer)
{
    // 2.5 takes the whole first layer (2) and splits 0.5 off the second, giving two exit
    // movements.
    IssueStockFromInvoice(s.baza, invoice, {stockLine(product, 2.5, 180.5)});
    const auto ff = s.movements(product, "FF");
    ASSERT_EQ(ff.size(), 2u);
    const stock::StockMovement& whole = ff[0];
    const stock::StockMovement& split = ff[1];
    EXPECT_EQ(whole.number, 1207);
    EXPECT_EQ(whole.date, QDateTime(QDate(2025, 4, 2), QTime(0, 0)));
    EXPECT_EQ(whole.pacient, "SC Client SRL");
    EXPECT_EQ(whole.pretIesire, Money(180.5)) << "the line's value";
    EXPECT_EQ(whole.idNir, receipt);
    EXPECT_EQ(whole.cod, QString("P%1").arg(product));
    EXPECT_EQ(whole.cantitIn, 0.0);
    // The whole layer: 2 x 10 = 20, VAT 19% = 3.80; stock falls from 10 to 8, from 230 to 210
    // without VAT and from 43.70 to 39.90 VAT.
    EXPECT_EQ(whole.pret, Money(10));
    EXPECT_EQ(whole.prettotal, Money(20));
    EXPECT_EQ(whole.tva, Money(3.8));
    EXPECT_EQ(whole.valoareCuTva, Money(23.8)) << "2 x 11.90";
    EXPECT_EQ(whole.stocCant, 8);
    EXPECT_DOUBLE_EQ(whole.stocValoric, 230 - 20);
    EXPECT_EQ(whole.tvaCumulat, Money(43.7 - 3.8));

    // The split piece: 0.5 x 20 = 10 without VAT, 0.5 x 23.80 = 11.90 with VAT, leaving 7.5 in
    // stock and 200 without VAT.
    EXPECT_EQ(split.cantitOut, 0.5);
    EXPECT_EQ(split.pret, Money(20));
    EXPECT_EQ(split.prettotal, Money(10));
    EXPECT_EQ(split.valoareCuTva, Money(11.9)) << "0.5 x 23.80";
    EXPECT_EQ(split.stocCant, 7.5);
    EXPECT_DOUBLE_EQ(split.stocValoric, 200);
    // The VAT taken is the piece's share of its layer's VAT, rounded to cents: 11.40 x 0.5 / 3 =
    // 1.90, so 39.90 becomes 38.00.
    EXPECT_EQ(split.tvaCumulat, Money(39.9 - 1.9)) << "R2(11.40 x 0.5 / 3)";
    EXPECT_EQ(split.stocValoricTvai, Money(238)) << "273.70 - 23.80 - the piece's share of its layer, R2(71.40 / 6)";

    // The split layer's remainder carries the product's exit price; the layer the exit did
    // not reach stays as it was received.
    const auto layers = stock::ReadAllLayers(s.baza, product);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].keyin, keyins[1]);
    // What is left of the second layer: 3 - 0.5 = 2.5 at 20 is 50, and 19% of that is 9.50.
    EXPECT_EQ(layers[0].cantitIn, 2.5);
    EXPECT_EQ(layers[0].prettotal, Money(50));
    EXPECT_EQ(layers[0].tva, Money(9.5));
    EXPECT_EQ(layers[0].pretiesire, Money(14)) << "pretiesire of the product's first layer";
    EXPECT_EQ(layers[1].keyin, keyins[2]);
    EXPECT_EQ(layers[1].pretiesire, Money(40)) << "its own, not rewritten";
    EXPECT_EQ(layers[1].prettotal, Money(150));
}

TEST_F(ExitFixture, PointThreeTakenFromPointOneAndPointTwoLeavesNothing)
{
    // Two layers of 0.1 and 0.2 with an exit of 0.1 + 0.2, which as a double is slightly above
    // 0.3; the exit must still empty both layers exactly.
    const qint64 p = s.addProduct("Pigment", "PG");
    s.receive(p, receipt, 0.1, 3);
    s.receive(p, receipt, 0.2, 3);
    IssueStockFromInvoice(s.baza, invoice, {stockLine(p, 0.1 + 0.2)});
    EXPECT_EQ(outQuantities(s.movements(p, "FF")), (std::vector<double>{0.1, 0.2}));
    EXPECT_TRUE(s.layerQuantities(p).empty()) << "no dust layer";
    EXPECT_EQ(latestStocCant(p), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ExitFixture, LayersWithoutReceiptHeaderAreKeptAndMissingStockIsReported)
{
    // A receipt whose NIR header is deleted after its layer of 4 is received, so the layer stays
    // but has no header.
    const qint64 orphanReceipt = s.addReceipt(5, QDate(2025, 3, 11));
    s.receive(product, orphanReceipt, 4, 8); // layer keyed after the three others
    s.exec("DELETE FROM NIR WHERE id = ?", {orphanReceipt});
    const qint64 empty = s.addProduct("Diluant", "DL");

    // 11 asked of 10 headed units leaves 1 missing; the empty product lacks all 2; the notices are
    // expected in line order.
    IssueStockFromInvoice(s.baza, invoice, {stockLine(product, 11), stockLine(empty, 2)});

    EXPECT_EQ(s.layerQuantities(product), (std::vector<double>{4})) << "the header-less layer is untouched";
    EXPECT_EQ(outQuantities(s.movements(product, "FF")), (std::vector<double>{2, 3, 5}));
    expectLedgerConsistent(product);
    EXPECT_TRUE(s.movements(empty).empty());
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[0].contains("\"Vopsea alba\": cantitatea de 1 nu")) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[1].contains("\"Diluant\": cantitatea de 2 nu")) << dialogs.texts()[1].toStdString();
}

TEST_F(ExitFixture, LinesWithoutStockQuantityWriteNothing)
{
    const QString before = s.dump();
    StockExitLine priceList = stockLine(0, 3);
    // A line with product 0, a quantity-0 line naming a receipt row, and 0.0004, under half a
    // thousandth; none of them may change the database or raise a notice.
    IssueStockFromInvoice(s.baza, invoice, {priceList, stockLine(product, 0, 0, keyins[0]), stockLine(product, 0.0004)});
    EXPECT_EQ(s.dump(), before) << "no return receipt for a line of quantity 0";
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ExitFixture, StornoPutsEachLineBackUnderItsReceipt)
{
    // 4 out takes the first layer's 2 and 2 of the second's 3.
    IssueStockFromInvoice(s.baza, invoice, {stockLine(product, 4)}); // layers now 1 (2nd), 5
    ASSERT_EQ(s.layerQuantities(product), (std::vector<double>{1, 5}));

    StockExitInvoice storno = invoice;
    storno.nf = 1300;
    storno.data = QDate(2026, 1, 15);
    const QDate today(2026, 1, 20);
    // The return receipts are dated today, the fourth argument, while their movements carry the
    // storno invoice's date; -2 recreates the emptied first layer and -1.5 adds to the second.
    const StockExitOutcome out = IssueStockFromInvoice(
        s.baza, storno, {stockLine(product, -2, -20, keyins[0]), stockLine(product, -1.5, -30, keyins[1])}, today);

    EXPECT_EQ(out.returnReceipts, 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // One return receipt per line, numbered from 1 in a year that had none.
    db::Command q(s.baza, "SELECT id, nr, data, id_furn, id_magazie, factNr, factSerie, datafact FROM NIR "
                          "WHERE id <> ? ORDER BY id");
    q.bind(0, receipt);
    QStringList rows;
    std::vector<qint64> returnIds;
    while (q.step()) {
        returnIds.push_back(q.column(0).toLongLong());
        QStringList cols;
        for (int i = 1; i < 8; ++i)
            cols << q.column(i).toString();
        rows << cols.join('|');
    }
    // Each return receipt copies the supplier (2) and warehouse (3) of the receipt the goods came
    // in with, and records the storno's number, series and date as its invoice.
    EXPECT_EQ(rows, (QStringList{"1|2026-01-20 00:00:00|2|3|1300|BLM|2026-01-15 00:00:00",
                                 "2|2026-01-20 00:00:00|2|3|1300|BLM|2026-01-15 00:00:00"}));

    const auto back = s.movements(product, "NIR");
    // Three original receipt movements followed by the two returns, at indexes 3 and 4.
    ASSERT_EQ(back.size(), 5u);
    struct Expected {
        qint64 nr;
        double quantity;
        long double pret;
        double stocCant;
    } expected[] = {{1, 2, 10, 8}, {2, 1.5, 20, 9.5}};
    for (int i = 0; i < 2; ++i) {
        const stock::StockMovement& m = back[3 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.number, expected[i].nr);
        EXPECT_EQ(m.idNir, returnIds[i]) << "the return receipt found by its own id";
        EXPECT_EQ(m.cantitIn, expected[i].quantity);
        EXPECT_EQ(m.cantitOut, 0.0);
        EXPECT_EQ(m.pret, Money(expected[i].pret));
        EXPECT_EQ(m.prettotal, Money(expected[i].quantity * expected[i].pret));
        EXPECT_EQ(m.stocCant, expected[i].stocCant);
        EXPECT_EQ(m.date, QDateTime(storno.data, QTime(0, 0)));
        EXPECT_EQ(m.iesiriValorice, 0.0);
    }
    // 230, minus the 20 and 40 taken by the exit (2 x 10, 2 x 20), plus the 2 x 10 returned.
    EXPECT_DOUBLE_EQ(back[3].stocValoric, 230 - 20 - 40 + 20);
    EXPECT_EQ(back[3].tva, Money(3.8));
    EXPECT_EQ(back[3].pretIesire, Money(14)) << "the receipt line's exit price";

    // The first layer comes back with exactly what was returned, the second grows by it.
    const auto layers = stock::ReadAllLayers(s.baza, product);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].keyin, keyins[0]);
    // The recreated layer keeps the original receipt, not the return receipt, as its idnir.
    EXPECT_EQ(layers[0].idnir, receipt) << "the receipt the goods first came in with";
    EXPECT_EQ(layers[0].cantitIn, 2);
    EXPECT_EQ(layers[0].prettotal, Money(20));
    EXPECT_EQ(layers[0].prettva, Money(11.9));
    EXPECT_EQ(layers[0].prettotaltva, Money(23.8));
    EXPECT_EQ(layers[1].keyin, keyins[1]);
    // 1 left in the second layer plus 1.5 returned: 2.5 at 20 = 50, VAT 9.50.
    EXPECT_EQ(layers[1].cantitIn, 2.5);
    EXPECT_EQ(layers[1].prettotal, Money(50));
    EXPECT_EQ(layers[1].tva, Money(9.5));
    EXPECT_EQ(layers[2].cantitIn, 5);
    expectLedgerConsistent(product);
}

// 100 at 0.30 (19%): 30.00, VAT 5.70, 35.70 with VAT, 0.357 a piece with VAT. Goods given
// back move the card and the layer by the same figures: 10 are worth 3.00, VAT 0.57, 3.57.
TEST_F(ExitFixture, GoodsGivenBackMoveTheCardAndTheLayerAlike)
{
    // Expected layer figures after the return: 40 out of 100 leaves 60 (21.42 with VAT, 3.42 VAT),
    // and 10 back makes 70 (24.99, 3.99); 100 out empties the layer and the 10 returned become a
    // layer of their own (3.57, 0.57).
    struct Case {
        const char* what;
        double invoiced;
        long double layerWithVat, layerVat; // the layer after 10 came back (hand figures)
        double layerQuantity;
        bool rowOfAnEarlierVersion; // the receipt row holds R2(0.357) = 0.36 a piece with VAT
    } cases[] = {
        // 40 out: 14.28 with VAT, 12.00 without, 2.28 VAT; 60 left (21.42, 3.42), 10 back.
        {"part of the layer was invoiced", 40, 21.42 + 3.57, 3.42 + 0.57, 70, false},
        {"the whole layer was invoiced: the return makes it again", 100, 3.57, 0.57, 10, false},
        {"part invoiced, the receipt row written by an earlier version", 40, 21.42 + 3.57, 3.42 + 0.57, 70, true},
        {"all invoiced, the receipt row written by an earlier version", 100, 3.57, 0.57, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 p = s.addProduct(QString("Cui %1").arg(c.invoiced), "CU");
        const qint64 keyin = s.receive(p, receipt, 100, 0.30);
        ASSERT_EQ(stock::ReadAllLayers(s.baza, p)[0].prettva, Money(0.357));
        if (c.rowOfAnEarlierVersion)
            s.exec("UPDATE TestProduse SET PretUTVA = 0.36 WHERE id = ?", {keyin});
        // The sale value (half a unit) does not enter the expected card or layer figures, which
        // follow the receipt's price.
        IssueStockFromInvoice(s.baza, invoice, {stockLine(p, c.invoiced, c.invoiced * 0.5)});
        StockExitInvoice storno = invoice;
        storno.nf = 1400;
        IssueStockFromInvoice(s.baza, storno, {stockLine(p, -10, -5, keyin)});

        const auto layers = stock::ReadAllLayers(s.baza, p);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].cantitIn, c.layerQuantity);
        EXPECT_EQ(layers[0].prettotaltva, Money(c.layerWithVat));
        EXPECT_EQ(layers[0].tva, Money(c.layerVat));
        EXPECT_EQ(layers[0].prettva, Money(0.357)) << "one unit price with VAT for the layer";
        const stock::StockMovement back = s.movements(p, "NIR").back();
        EXPECT_EQ(back.prettotal, Money(3));
        EXPECT_EQ(back.tva, Money(0.57));
        EXPECT_EQ(back.valoareCuTva, Money(3.57)) << "10 x 0.357";
        EXPECT_EQ(back.pretUtva, Money(0.357));
        EXPECT_EQ(back.stocValoricTvai, Money(c.layerWithVat)) << "the card holds what the layer holds";
        EXPECT_EQ(back.tvaCumulat, Money(c.layerVat));

        // The rest goes out: nothing is left on the card either.
        StockExitInvoice rest = invoice;
        rest.nf = 1500;
        // Taking out everything left must bring the card's value, VAT and value with VAT to zero,
        // with no leftover cents from rounding in the return.
        IssueStockFromInvoice(s.baza, rest, {stockLine(p, c.layerQuantity, 10)});
        EXPECT_TRUE(s.layerQuantities(p).empty());
        const stock::StockMovement last = s.movements(p).back();
        EXPECT_EQ(last.stocCant, 0);
        EXPECT_EQ(last.stocValoricTvai, Money(0)) << "no cents left with no goods";
        EXPECT_EQ(last.tvaCumulat, Money(0));
        EXPECT_NEAR(last.stocValoric, 0, 1e-9);
    }
}

// A movement dated in the year 3000 (a date typed wrong) is not the product's latest: the
// invoice's exit and return carry the totals of the latest movement dated before it.
TEST_F(ExitFixture, AMovementDatedInTheYear3000IsNotTheLatest)
{
    // A raw movement dated 3000-01-01 with stock 999; if it counted as the latest, the exit would
    // leave 998 instead of 9.
    s.exec(QString("INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, Cantit_in, StocCant, StocValoric, "
                   "StocValoricTVAi, Tvacumulat) VALUES (%1, 'NIR', 1, '3000-01-01 00:00:00', 1, 999, 9990, 11888, "
                   "1898)")
               .arg(product));
    IssueStockFromInvoice(s.baza, invoice, {stockLine(product, 1)});
    const stock::StockMovement out = s.movements(product, "FF").back();
    EXPECT_EQ(out.stocCant, 9) << "10 in stock before the exit";
    EXPECT_DOUBLE_EQ(out.stocValoric, 230 - 10);
    StockExitInvoice storno = invoice;
    storno.nf = 1300;
    // The return starts from the exit's 9 and brings stock back to 10.
    IssueStockFromInvoice(s.baza, storno, {stockLine(product, -1, -10, keyins[0])});
    EXPECT_EQ(s.movements(product, "NIR").back().stocCant, 10);
}

TEST_F(ExitFixture, ReturnReceiptStaysInTheInvoiceYearAndUnknownReceiptIsReported)
{
    // Receipt 9 in 2025, so the next number in that year is 10; today is in 2026, but the return
    // stays in the storno's year and carries its date.
    s.addReceipt(9, QDate(2025, 11, 3));
    StockExitInvoice storno = invoice;
    storno.data = QDate(2025, 12, 30);
    // Entry 99999 does not exist, so only the first line may produce a return receipt.
    IssueStockFromInvoice(s.baza, storno, {stockLine(product, -1, -10, keyins[0]), stockLine(product, -1, -10, 99999)}, QDate(2026, 1, 4));
    db::Command q(s.baza, "SELECT nr, data FROM NIR ORDER BY id DESC LIMIT 1");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toLongLong(), 10) << "next number of the invoice's year";
    EXPECT_EQ(q.column(1).toString(), "2025-12-30 00:00:00") << "dated within that year";
    // The fixture's receipt, receipt 9 and the single return.
    EXPECT_EQ(s.count("NIR"), 3) << "no receipt for the line whose entry is gone";
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains("nu a putut fi readus in stoc")) << dialogs.texts()[0].toStdString();
    // The first layer gets its 1 back: 2 + 1 = 3.
    EXPECT_EQ(s.layerQuantities(product), (std::vector<double>{3, 3, 5}));
    expectLedgerConsistent(product);
}

TEST_F(ExitFixture, AnErrorLeavesTheStockAsItWas)
{
    const qint64 second = s.addProduct("Grund", "GR");
    s.receive(second, receipt, 4, 9);
    // The trigger fails the "FF" insert for the second product, so the exit of the first product
    // and the return that come before it in the line list must be undone too.
    s.exec(QString("CREATE TRIGGER refuse BEFORE INSERT ON TestProduse WHEN NEW.id_Produs_in = %1 AND NEW.ACT = 'FF' "
                   "BEGIN SELECT RAISE(ABORT, 'disc plin'); END")
               .arg(second));
    // Taken after the trigger exists, so the dump already includes it.
    const QString before = s.dump();
    EXPECT_THROW(IssueStockFromInvoice(s.baza, invoice,
                                       {stockLine(product, 4), stockLine(product, -1, -10, keyins[2]),
                                        stockLine(second, 1)}),
                 db::DbError);
    EXPECT_EQ(s.dump(), before);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ExitFixture, TheQuestionComesFirstAndNoWritesNothing)
{
    const QString before = s.dump();
    // Answers are queued in order: the first call is refused, the second goes ahead.
    dialogs.answer(sys::Answer::No);
    dialogs.answer(sys::Answer::Yes);
    // A refusal returns an empty result and leaves the database unchanged.
    EXPECT_FALSE(ConfirmAndIssueStockFromInvoice(s.baza, invoice, {stockLine(product, 1)}));
    EXPECT_EQ(s.dump(), before);
    const auto out = ConfirmAndIssueStockFromInvoice(s.baza, invoice, {stockLine(product, 1)});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->exitMovements, 1);
    // Both calls asked the same question; the double space is part of the expected text.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Doriti sa scadeti  marfa din stoc?", "Doriti sa scadeti  marfa din stoc?"}));
}

// An exit and a return cost what they take out and put back, not the product's age: the
// same invoice on a product with a few earlier invoices and returns and on one with
// thousands runs the same work, and the second run of either is still refused as done.
TEST_F(ExitFixture, AnExitCostsTheSameOnAProductWithYearsOfMovements)
{
    // Database steps counted for the same invoice on a product with 20 and with 3000 earlier
    // movements; the larger history may cost at most 50 more.
    long long steps[2] = {};
    const int history[2] = {20, 3000};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(history[i]);
        // Each history is added and rolled back inside its own savepoint, so the second run does
        // not inherit the first's movements.
        s.exec("SAVEPOINT each_case");
        // Earlier invoices and returns of the product (ids below the receipts', so the
        // receipts stay the product's latest movements), dated in 2024.
        s.exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                              "INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, Cantit_in, "
                              "Cantit_out, StocCant, StocValoric) SELECT -i, %2, CASE i % 2 WHEN 0 THEN 'FF' ELSE "
                              "'NIR' END, i, date('2024-01-01', '+' || (i % 360) || ' days') || ' 00:00:00', %3, 0, "
                              "0, 0, 0 FROM k")
                   .arg(history[i])
                   .arg(product)
                   .arg(receipt));
        const std::vector<StockExitLine> lines = {stockLine(product, 1.5), stockLine(product, -1, -10, keyins[2])};
        {
            // Counts only the work of the call inside this scope.
            sys::StatementCost count(s.baza);
            const StockExitOutcome out = IssueStockFromInvoice(s.baza, invoice, lines);
            steps[i] = count.steps;
            EXPECT_EQ(out.exitMovements, 1);
            EXPECT_EQ(out.returnReceipts, 1);
        }
        // The same invoice issued again, even one line of it, is expected to report alreadyDone.
        EXPECT_TRUE(IssueStockFromInvoice(s.baza, invoice, {lines[0]}).alreadyDone) << "the exit";
        EXPECT_TRUE(IssueStockFromInvoice(s.baza, invoice, {lines[1]}).alreadyDone) << "the return";
        s.exec("ROLLBACK TO each_case");
        s.exec("RELEASE each_case");
    }
    EXPECT_LE(steps[1], steps[0] + 50) << "steps with 20 earlier movements: " << steps[0];
}

TEST(StockExitSequence, RandomReceiptsExitsAndReturnsKeepLayersAndTotalsTogether)
{
    // Fixed seeds keep each run repeatable.
    for (unsigned seed : {1u, 7u, 42u, 2025u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        StockDb s;
        sys::TestDialogs dialogs;
        s.addSupplier("F");
        s.addWarehouse("W");
        std::vector<qint64> products = {s.addProduct("A", "A"), s.addProduct("B", "B"), s.addProduct("C", "C")};
        // The expected stock per product in thousandths, so sums stay exact.
        std::map<qint64, Milli> expected;
        std::map<qint64, std::vector<qint64>> receiptsOf;
        qint64 invoiceNr = 0;
        int exitMovements = 0, returnReceipts = 0, shortfalls = 0;

        for (int step = 0; step < 60; ++step) {
            const QDate day = QDate(2025, 1, 1).addDays(step * 3);
            // 0-2 adds a receipt, 3-7 an exit invoice, 8-9 a storno; invoice numbers keep rising,
            // so no invoice is repeated.
            const int kind = uniform(0, 9);
            if (kind < 3) {
                const qint64 p = products[uniform(0, 2)];
                const qint64 nir = s.addReceipt(stock::NextReceiptNumber(s.baza, day.year()), day);
                const Milli q = uniform(1, 6000);
                // Prices from 0.005 to 50 with four decimals, at 19% VAT.
                receiptsOf[p].push_back(s.receive(p, nir, FromMilli(q), uniform(50, 500000) / 10000.0L, 19, 5));
                expected[p] += q;
                continue;
            }
            StockExitInvoice inv;
            inv.nf = ++invoiceNr;
            inv.data = day;
            inv.cumparator = "Client";
            std::vector<StockExitLine> lines;
            // Working copy: lines of one invoice build on one another, so a second exit of a
            // product only counts what the first left.
            std::map<qint64, Milli> change = expected;
            for (int n = uniform(1, 3); n > 0; --n) {
                const qint64 p = products[uniform(0, 2)];
                const Milli q = uniform(1, 4000);
                if (kind < 8) {
                    // The part beyond the stock is not taken; it is expected as a shortfall
                    // notice.
                    const Milli taken = std::min(q, change[p]);
                    change[p] -= taken;
                    lines.push_back(stockLine(p, FromMilli(q)));
                } else if (!receiptsOf[p].empty()) {
                    const qint64 keyin = receiptsOf[p][uniform(0, static_cast<int>(receiptsOf[p].size()) - 1)];
                    change[p] += q;
                    lines.push_back(stockLine(p, -FromMilli(q), -10, keyin));
                }
            }
            dialogs.clear();
            const StockExitOutcome out = IssueStockFromInvoice(s.baza, inv, lines, day);
            exitMovements += out.exitMovements;
            returnReceipts += out.returnReceipts;
            shortfalls += static_cast<int>(dialogs.texts().size());
            // Adopted only after the call, so the checks below compare against the state the
            // invoice should produce.
            expected = change;

            for (qint64 p : products) {
                SCOPED_TRACE(step);
                EXPECT_EQ(s.layerSum(p), expected[p]) << "the layers hold what came in less what went out";
                const auto all = s.movements(p);
                if (!all.empty()) {
                    EXPECT_EQ(ToMilli(all.back().stocCant), expected[p]) << "latest movement = sum of layers";
                }
                long double withVat = 0, vat = 0;
                for (const stock::StockLayer& l : stock::ReadAllLayers(s.baza, p)) {
                    EXPECT_GT(l.cantitIn, 0) << "no empty or negative layer";
                    withVat += l.prettotaltva.value();
                    vat += l.tva.value();
                }
                const stock::StockTotals t = stock::ReadLatestTotals(s.baza, p);
                // The card's totals must match the layers' to within a tenth of a cent.
                EXPECT_NEAR(static_cast<double>(t.stocValoricTvai), static_cast<double>(withVat), 0.001)
                    << "the card's value with VAT is the layers'";
                EXPECT_NEAR(static_cast<double>(t.tvaCumulat), static_cast<double>(vat), 0.001)
                    << "the card's VAT is the layers'";
            }
            // Stops at the first failing step so one fault does not flood the output.
            if (::testing::Test::HasFailure())
                return;
        }
        // Checks that the random sequence exercised exits, returns and shortfalls at least once.
        EXPECT_GT(exitMovements, 10) << "the sequence took goods out";
        EXPECT_GT(returnReceipts, 2) << "and gave some back";
        EXPECT_GT(shortfalls, 0) << "and ran out of stock at least once";
    }
}
