#include "ledgers/stock/layer_walk.h"
#include "ledgers/stock/receipt_posting.h"
#include "ledgers/stock/testing/stock_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sqlite3.h>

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

// A new product's id follows the largest id still in use: gaps left by deleted products
// are not filled, and the id of a deleted product whose movements or layers stay is not
// handed to a new product, which would inherit its stock card.
TEST(StockLedger, ProductIdsFollowTheLargestIdStillInUse)
{
    struct Case {
        const char* name;
        const char* rows;
        qint64 next;
    } cases[] = {
        {"empty database", "", 1},
        {"products 1 to 5, product 3 deleted",
         "INSERT INTO dep_Mat (CODM, Denumire) VALUES (1, 'a'), (2, 'b'), (4, 'd'), (5, 'e');", 6},
        {"the largest product deleted, its movements kept",
         "INSERT INTO dep_Mat (CODM, Denumire) VALUES (1, 'a'), (2, 'b');"
         "INSERT INTO TestProduse (id_Produs_in, ACT) VALUES (9, 'NIR'), (2, 'NIR');",
         10},
        {"only a layer left of a deleted product",
         "INSERT INTO dep_Mat (CODM, Denumire) VALUES (3, 'c');"
         "INSERT INTO StareActuala (id_produs_in, cantit_in) VALUES (12, 1);",
         13},
    };
    for (const Case& c : cases) {
        StockDb s;
        s.baza.executeScript(QString::fromUtf8(c.rows));
        EXPECT_EQ(NextProductId(s.baza), c.next) << c.name;
    }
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

TEST(StockLedger, IssueKeepsLayersWithoutReceiptAndWritesValuelessVoucherMovements)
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
    ASSERT_EQ(out.size(), 2u) << "the layer of value 0 still shows the quantity that left";
    EXPECT_EQ(out[0].cantitOut, 2);
    EXPECT_EQ(out[0].iesiriValorice, 0.0);
    EXPECT_EQ(out[0].stocCant, 7);
    EXPECT_EQ(out[1].cantitOut, 3);
    EXPECT_EQ(out[1].stocCant, 4) << "both pieces moved the running quantity";
    EXPECT_EQ(out[1].date, doc.date);
    EXPECT_FALSE(out[1].cantitIn.has_value());
}

namespace {

// What a connection compiles and runs while the counter lives.
class SqlCounter {
public:
    explicit SqlCounter(sqlite3* h) : h_(h)
    {
        sqlite3_set_authorizer(h_, &SqlCounter::authorize, this);
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &SqlCounter::trace, this);
    }
    ~SqlCounter()
    {
        sqlite3_set_authorizer(h_, nullptr, nullptr);
        sqlite3_trace_v2(h_, 0, nullptr, nullptr);
    }
    SqlCounter(const SqlCounter&) = delete;
    SqlCounter& operator=(const SqlCounter&) = delete;

    int layerDeletesCompiled = 0;
    int movementInsertsCompiled = 0;
    int statementsRun = 0;

private:
    static int authorize(void* self, int action, const char* table, const char*, const char*, const char*)
    {
        auto* c = static_cast<SqlCounter*>(self);
        const QString t = QString::fromUtf8(table ? table : "");
        if (action == SQLITE_DELETE && t.compare(QLatin1String("StareActuala"), Qt::CaseInsensitive) == 0)
            ++c->layerDeletesCompiled;
        if (action == SQLITE_INSERT && t.compare(QLatin1String("TestProduse"), Qt::CaseInsensitive) == 0)
            ++c->movementInsertsCompiled;
        return SQLITE_OK;
    }
    static int trace(unsigned, void* self, void*, void*)
    {
        ++static_cast<SqlCounter*>(self)->statementsRun;
        return 0;
    }
    sqlite3* h_;
};

QStringList layerRows(StockDb& s)
{
    QStringList rows;
    db::Command q(s.baza, QStringLiteral("SELECT * FROM StareActuala ORDER BY id"));
    while (q.step()) {
        QString row;
        for (int i = 0; i < q.columnCount(); ++i)
            row += q.column(i).toString() + QLatin1Char('|');
        rows << row;
    }
    return rows;
}

} // namespace

TEST(StockLedger, AnExitWritesOnlyTheLayersItConsumesWithStatementsCompiledOnce)
{
    StockDb s;
    const qint64 p = s.addProduct("Diblu", "D6");
    const qint64 other = s.addProduct("Surub", "S4");
    const qint64 nir = s.addReceipt(1, QDate(2025, 2, 1));
    for (double q : {1.0, 1.0, 1.0, 1.0, 2.0, 5.0})
        s.receive(p, nir, q, 3.1, 19, 4.75);
    s.receive(other, nir, 7, 2, 9, 2.5);
    const QStringList before = layerRows(s);
    ASSERT_EQ(before.size(), 7);

    ExitDocument doc;
    doc.act = "FF";
    doc.number = 12;
    doc.date = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    doc.movementExitPrice = stock::testing::Money(40);
    const suite::Currency productExitPrice = stock::testing::Money(9.99); // not any layer's own

    SqlCounter counter(s.baza.handle());
    const WalkResult r = IssueFromLayers(s.baza, p, ToMilli(5), doc, ExitPolicy::invoice(), productExitPrice);
    const int statementsRun = counter.statementsRun;
    ASSERT_EQ(r.pieces.size(), 5u);
    ASSERT_EQ(r.usedUpLayerIds.size(), 4u);

    // The four used-up layers are gone; the split one keeps its row with what is left,
    // and the layer not reached and the other product's layer are byte for byte as they were.
    const QStringList after = layerRows(s);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].section(QLatin1Char('|'), 0, 0), before[4].section(QLatin1Char('|'), 0, 0))
        << "the split layer keeps its id";
    EXPECT_EQ(s.layerQuantities(p), (std::vector<double>{1, 5}));
    EXPECT_EQ(after[1], before[5]) << "a layer the exit did not reach is not rewritten";
    EXPECT_EQ(after[2], before[6]);

    // Every statement of the exit is compiled once, however many layers it consumes, and
    // a second exit on the same connection compiles none again.
    EXPECT_EQ(counter.layerDeletesCompiled, 1);
    EXPECT_EQ(counter.movementInsertsCompiled, 1);
    EXPECT_LE(statementsRun, 4 + 5 + 3) << "a delete per used-up layer, a movement per piece, two reads, one update";
    IssueFromLayers(s.baza, p, ToMilli(2), doc, ExitPolicy::invoice(), productExitPrice);
    EXPECT_EQ(counter.layerDeletesCompiled, 1);
    EXPECT_EQ(counter.movementInsertsCompiled, 1);
    EXPECT_EQ(s.layerQuantities(p), (std::vector<double>{4}));
}

// Receipts and exits in a random order, each exit under one of the two programs' rules:
// whatever the mix, the layers hold what came in less what went out, and the product's
// latest movement carries that same stock.
TEST(StockLedger, RandomReceiptsAndExitsUnderBothPoliciesKeepLayersAndCardTogether)
{
    for (unsigned seed : {3u, 11u, 2026u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        StockDb s;
        s.addSupplier("F");
        s.addWarehouse("W");
        const std::vector<qint64> products = {s.addProduct("A", "A"), s.addProduct("B", "B")};
        const ExitPolicy policies[] = {ExitPolicy::invoice(), ExitPolicy::voucher()};
        std::map<qint64, Milli> expected;
        int exits[2] = {0, 0};
        int shortfalls = 0;
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(step);
            const QDate day = QDate(2025, 1, 1).addDays(step);
            const qint64 p = products[uniform(0, 1)];
            if (uniform(0, 9) < 4) {
                const qint64 nir = s.addReceipt(NextReceiptNumber(s.baza, day.year()), day);
                const Milli q = uniform(1, 6000);
                s.receive(p, nir, FromMilli(q), uniform(0, 500000) / 10000.0L, 19, 5);
                expected[p] += q;
                continue;
            }
            const int which = uniform(0, 1);
            const Milli q = uniform(1, 4000);
            ExitDocument doc;
            doc.act = which == 0 ? QStringLiteral("FF") : QStringLiteral("BC");
            doc.number = step;
            doc.date = QDateTime(day, QTime(12, 0));
            const WalkResult r = IssueFromLayers(s.baza, p, q, doc, policies[which], suite::Currency::fromValue(5));
            EXPECT_EQ(r.taken + r.shortfall, q);
            shortfalls += r.shortfall > 0 ? 1 : 0;
            exits[which] += r.taken > 0 ? 1 : 0;
            expected[p] -= r.taken;
            for (qint64 each : products) {
                EXPECT_EQ(s.layerSum(each), expected[each]) << "the layers hold what came in less what went out";
                const auto card = s.movements(each);
                if (!card.empty()) {
                    EXPECT_EQ(ToMilli(card.back().stocCant), expected[each]) << "latest movement = sum of layers";
                }
                for (const StockLayer& l : ReadAllLayers(s.baza, each))
                    EXPECT_GT(l.cantitIn, 0) << "no empty or negative layer";
            }
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GT(exits[0], 5) << "invoice exits ran";
        EXPECT_GT(exits[1], 5) << "voucher exits ran";
        EXPECT_GT(shortfalls, 0) << "and the stock ran out at least once";
    }
}

namespace {

suite::Currency M(long double v)
{
    return suite::Currency::fromValue(v);
}

ExitDocument Exit(const char* act, qint64 number, const QDate& day)
{
    ExitDocument doc;
    doc.act = QString::fromLatin1(act);
    doc.number = number;
    doc.date = QDateTime(day, QTime(11, 0));
    return doc;
}

} // namespace

// A layer of 3 at 1.2345 (19%) is worth 3.70, VAT 0.70, 4.40 with VAT, and 1.4667 a piece
// with VAT. Taken whole, by an invoice or a voucher, it leaves with the 4.40 it held: the
// exit row carries what the card's value with VAT loses.
TEST(StockLedger, AWholeLayerLeavesWithVatAtEachProgramsOwnValue)
{
    const struct {
        ExitPolicy policy;
        const char* act;
        long double valueWithVat;
    } cases[] = {{ExitPolicy::invoice(), "FF", 4.40L}, {ExitPolicy::voucher(), "BC", 4.40L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        StockDb s;
        const qint64 p = s.addProduct("Diblu", "D1");
        s.receive(p, s.addReceipt(1, QDate(2025, 4, 1)), 3, 1.2345);
        ASSERT_EQ(ReadAllLayers(s.baza, p).front().prettotaltva, M(4.40));
        ASSERT_EQ(ReadAllLayers(s.baza, p).front().prettva, M(1.4667));
        IssueFromLayers(s.baza, p, ToMilli(3), Exit(c.act, 5, QDate(2025, 4, 2)), c.policy, M(2));
        const StockMovement out = s.movements(p, c.act).at(0);
        EXPECT_EQ(out.valoareCuTva, M(c.valueWithVat));
        EXPECT_EQ(out.iesiriValoriceTva, M(c.valueWithVat));
        EXPECT_EQ(out.stocValoricTvai, M(0)) << "the card loses the layer's 4.40";
        EXPECT_NEAR(out.stocValoric, 0.0, 1e-9);
        EXPECT_EQ(out.tvaCumulat, M(0));
    }
}

// The running VAT (Tvacumulat) stays in cents: a split takes its share of the layer's VAT
// to the cent, a whole layer rounds what is left (a card from an earlier version may hold
// thousandths of a leu), and a receipt adds cents to cents.
TEST(StockLedger, TheRunningVatStaysInCentsThroughSplitsWholeLayersAndReceipts)
{
    StockDb s;
    const qint64 p = s.addProduct("Diblu", "D1");
    const qint64 nir = s.addReceipt(1, QDate(2025, 4, 1));
    s.receive(p, nir, 3, 1.2345); // VAT 0.70
    s.receive(p, nir, 1, 10);     // VAT 1.90; the card's running VAT 2.60

    // A voucher of 1 splits the first layer: a third of 4.40 with VAT is 1.47, of 3.70 is
    // 1.23, so its VAT is 0.24 (value + VAT = value with VAT on the row).
    IssueFromLayers(s.baza, p, ToMilli(1), Exit("BC", 1, QDate(2025, 4, 2)), ExitPolicy::voucher());
    EXPECT_EQ(s.movements(p, "BC").back().tvaCumulat, M(2.36));
    EXPECT_EQ(s.movements(p, "BC").back().tva, M(0.24));
    EXPECT_EQ(ReadAllLayers(s.baza, p).front().tva, M(0.46)) << "the layer keeps the rest of its VAT";

    // An earlier version left the running VAT with thousandths.
    s.exec("UPDATE TestProduse SET Tvacumulat = 2.3667 WHERE id = (SELECT max(id) FROM TestProduse)");
    // The rest of the first layer (0.46) leaves whole: R2(2.3667 - 0.46) = 1.91.
    IssueFromLayers(s.baza, p, ToMilli(2), Exit("BC", 2, QDate(2025, 4, 3)), ExitPolicy::voucher());
    EXPECT_EQ(s.movements(p, "BC").back().tvaCumulat, M(1.91));

    s.exec("UPDATE TestProduse SET Tvacumulat = 1.9049 WHERE id = (SELECT max(id) FROM TestProduse)");
    // A receipt line (VAT 0.19 on 1.00) adds to R2 of what the card held: 1.90 + 0.19.
    StockMovement m;
    m.productId = p;
    m.cantitIn = 1;
    ReceiptLine line;
    line.movement = m;
    line.cameIn = {1, 1, 1.19L, 0.19L};
    line.layer.productId = p;
    line.layer.cantitIn = 1;
    const PostedReceiptLine posted =
        PostReceiptLine(s.baza, {nir, 1, QDate(2025, 4, 4)}, line, ReceiptPolicy::stockReceipt());
    EXPECT_EQ(ReadStockMovement(s.baza, posted.movementId)->tvaCumulat, M(2.09));
}
