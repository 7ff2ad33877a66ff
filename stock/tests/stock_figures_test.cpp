// The stock figures for any order of entry, quantity and price: the inventory at a date
// against documents keyed in the order real days bring them, the expiry inventory by lot,
// and random sequences of receipts, vouchers and invoice exits after which the stock card,
// the inventory at any date and the layers agree.
#include "stock_entries.h"
#include "stock_firm.h"

#include "ledgers/stock/layer_walk.h"
#include "ledgers/stock/receipt_posting.h"
#include "platform/db/transaction.h"
#include "stock/reports/stock_reports.h"

#include <array>
#include <cmath>
#include <map>
#include <random>

namespace stock::testing {
namespace {

// Two warehouses; "Surub" twice in the first (two suppliers).
const char* kFiguresFirm = R"(
INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie'), (2, 'Raft');
INSERT INTO dep_Furn (CODF, Denumire) VALUES (1, 'ALFA'), (2, 'BETA');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) VALUES
  (1, 'Cuie', 'C1', 'KG', 1, 1, 10, 12), (2, 'Vopsea', 'V1', 'L', 1, 1, 10, 12),
  (3, 'Banda', 'B1', 'ROLA', 2, 2, 10, 12), (4, 'Consumat', 'K1', 'BUC', 1, 1, 10, 12),
  (5, 'Surub', 'S1', 'BUC', 1, 1, 10, 12), (6, 'Surub', 'S2', 'BUC', 2, 1, 10, 12);
)";

class StockFiguresTest : public StockDataModuleTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start(kFiguresFirm));
        reports = std::make_unique<StockReports>(*dm, suite->exeFolder());
    }

    static QDateTime At(int month, int day, int hour = 0)
    {
        return QDateTime(QDate(2025, month, day), QTime(hour, 0));
    }

    // Tmp_Stocuri as "product id|quantity|value[|expiry]".
    QStringList rows(bool withExpiry)
    {
        db::Command q(dm->cnc, QStringLiteral("select id_mat, StocCant, round(StocValoric, 2), substr(dataexp, 1, 10) "
                                              "from Tmp_Stocuri"));
        QStringList out;
        while (q.step()) {
            QStringList r = {q.column(0).toString(), q.column(1).toString(), q.column(2).toString()};
            if (withExpiry)
                r << q.column(3).toString();
            out << r.join(QLatin1Char('|'));
        }
        return out;
    }

    std::unique_ptr<StockReports> reports;
};

TEST_F(StockFiguresTest, TheInventoryAtADateHoldsWhatCameInLessWhatWentOutWhateverTheOrderOfEntry)
{
    db::Connection& c = dm->cnc;
    // Cuie: 10 on 1 March, a voucher of 4 at 10:00 on 5 March, then 6 more received on 5 March.
    Receive(c, At(3, 1).date(), {{1, 10, 10}});
    Issue(c, At(3, 5, 10), 1, 4);
    Receive(c, At(3, 5).date(), {{1, 6, 10}});
    // Vopsea: 5 received on 10 March, then a voucher of 2 dated 8 March keyed after it.
    Receive(c, At(3, 10).date(), {{2, 5, 10}});
    Issue(c, At(3, 8, 9), 2, 2);
    // Banda: 4 on 3 March, a voucher of 1 on 6 March, then a receipt of 6 dated 2 March.
    Receive(c, At(3, 3).date(), {{3, 4, 10}});
    Issue(c, At(3, 6, 12), 3, 1);
    Receive(c, At(3, 2).date(), {{3, 6, 10}});
    // Consumat: 3 received and used up.
    Receive(c, At(3, 4).date(), {{4, 3, 10}});
    Issue(c, At(3, 7, 8), 4, 3);
    // Two products named Surub.
    Receive(c, At(3, 1).date(), {{5, 2, 10}, {6, 7, 10}});
    Issue(c, At(3, 9, 8), 6, 1);

    struct Case {
        QDate day;
        QStringList rows; // product id|quantity|value, warehouse then name order
    } cases[] = {
        {QDate(2025, 3, 2), {"1|10|100", "5|2|20", "6|7|70", "3|6|60"}},
        {QDate(2025, 3, 4), {"1|10|100", "4|3|30", "5|2|20", "6|7|70", "3|10|100"}},
        {QDate(2025, 3, 5), {"1|12|120", "4|3|30", "5|2|20", "6|7|70", "3|10|100"}},
        {QDate(2025, 3, 8), {"1|12|120", "5|2|20", "6|7|70", "3|9|90"}}, // Vopsea at -2 has no value
        {QDate(2025, 3, 31), {"1|12|120", "5|2|20", "6|6|60", "2|3|30", "3|9|90"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.day.toString(Qt::ISODate).toStdString());
        reports->BuildStockInventory(k.day);
        QStringList got = rows(false);
        // Rows come by warehouse and name: Cuie, Consumat, Surub, Surub, Vopsea; then Banda.
        QStringList expected = k.rows;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    // For today the inventory is the card's footer.
    reports->BuildStockInventory(QDate::currentDate());
    for (qint64 product : {1, 2, 3, 5, 6}) {
        const StockTotals t = ReadLatestTotals(c, product);
        EXPECT_TRUE(rows(false).contains(QStringLiteral("%1|%2|%3").arg(product).arg(double(t.stocCant)).arg(
            double(suite::RoundToDecimals(t.stocValoric, 2)))))
            << product;
    }
}

TEST_F(StockFiguresTest, TheExpiryInventoryShowsEachLotStillInStock)
{
    db::Connection& c = dm->cnc;
    Receive(c, QDate(2025, 3, 1), {{1, 10, 10, 19, QDate(2025, 9, 30)}});
    Receive(c, QDate(2025, 3, 2), {{1, 5, 12, 19, QDate(2026, 1, 31)}, {1, 2, 12, 19, QDate()}});
    Issue(c, At(3, 3, 10), 1, 4); // from the first lot
    reports->BuildStockInventoryExp(QDate(2025, 3, 31));
    EXPECT_EQ(rows(true), QStringList({"1|2|28.56|", "1|6|71.4|2025-09-30", "1|5|71.4|2026-01-31"}));
    reports->BuildStockInventoryExp(QDate(2025, 3, 1));
    EXPECT_EQ(rows(true), QStringList({"1|10|119|2025-09-30"}));
    Issue(c, At(3, 4, 10), 1, 7); // the rest of the first lot and one of the second
    reports->BuildStockInventoryExp(QDate(2025, 3, 31));
    EXPECT_EQ(rows(true), QStringList({"1|2|28.56|", "1|4|57.12|2026-01-31"}));
}

// What the layers of a product hold, in thousandths and cents.
struct Held {
    Milli quantity = 0;
    long double value = 0, withVat = 0, vat = 0;
};

Held LayersOf(db::Connection& c, qint64 product)
{
    Held h;
    for (const StockLayer& l : ReadAllLayers(c, product)) {
        h.quantity += ToMilli(l.cantitIn);
        h.value += l.prettotal.value();
        h.withVat += l.prettotaltva.value();
        h.vat += l.tva.value();
    }
    return h;
}

bool Cents(long double a, long double b)
{
    return std::fabs(static_cast<double>(a - b)) < 0.005;
}

// Receipts, vouchers, invoice exits and their stornos with 3-decimal quantities and
// 4-decimal prices, dated at random within six weeks and keyed in any order.
TEST_F(StockFiguresTest, CardInventoryAndLayersAgreeAfterAnySequence)
{
    db::Connection& c = dm->cnc;
    const std::vector<qint64> products = {1, 2, 5, 6};
    const QDate first(2025, 3, 1);
    const QDate expiries[] = {QDate(), QDate(2025, 12, 31), QDate(2026, 6, 30)};
    for (unsigned seed : {7u, 2026u}) {
        SCOPED_TRACE(seed);
        c.executeScript(QStringLiteral("DELETE FROM TestProduse; DELETE FROM StareActuala; DELETE FROM NIR;"));
        std::mt19937 rng(seed);
        const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Every document as the test keyed it: its day and the quantity it moved.
        std::vector<std::tuple<QDate, qint64, Milli>> moved;
        std::map<qint64, Milli> invoiced; // what invoices took and stornos have not brought back
        int kinds[4] = {0, 0, 0, 0};
        for (int step = 0; step < 90; ++step) {
            SCOPED_TRACE(step);
            const QDate day = first.addDays(uniform(0, 41));
            const qint64 p = products[uniform(0, 3)];
            const Milli held = LayersOf(c, p).quantity;
            int kind = held == 0 ? (uniform(0, 2) == 0 ? 3 : 0) : uniform(0, 9) < 4 ? 0 : uniform(1, 3);
            if (kind == 3 && invoiced[p] == 0)
                kind = held == 0 ? 0 : 2;
            if (kind == 0) {
                std::vector<ReceiptLineIn> lines;
                for (int i = uniform(1, 2); i > 0; --i) {
                    const qint64 product = i == 1 ? p : products[uniform(0, 3)];
                    const Milli q = uniform(1, 30000);
                    lines.push_back({product, FromMilli(q), uniform(1, 999999) / 10000.0L,
                                     std::array{0, 9, 19, 21}[uniform(0, 3)], expiries[uniform(0, 2)]});
                    moved.emplace_back(day, product, q);
                }
                Receive(c, day, lines);
            } else if (kind == 3) {
                // A storno invoice gives back part of what invoices took, under one of the
                // product's receipt movements: its layer grows, or is made again.
                const Milli q = uniform(1, static_cast<int>(std::min<Milli>(invoiced[p], 40000)));
                std::vector<qint64> receipts;
                db::Command r(c, QStringLiteral("select t.id from TestProduse t join NIR n on n.id = t.id_nir where "
                                                "t.id_Produs_in = :p and t.ACT = 'NIR' and n.factNr = '100'"));
                r.bind(QStringLiteral("p"), p);
                while (r.step())
                    receipts.push_back(r.column(0).toLongLong());
                ASSERT_FALSE(receipts.empty());
                db::Transaction tx(c, db::Transaction::Mode::Write);
                ReceiptHeader h;
                h.nr = NextReceiptNumber(c, day.year());
                h.data = day;
                h.idFurn = 1;
                h.idMagazie = 1;
                h.factNr = QString::number(2000 + step);
                h.dataFact = day;
                const qint64 header = InsertReceiptHeader(c, h);
                GoodsReturn back;
                back.productId = p;
                back.receipt = *ReadStockMovement(c, receipts[uniform(0, static_cast<int>(receipts.size()) - 1)]);
                back.quantity = FromMilli(q);
                back.client = QStringLiteral("CLIENT SRL");
                back.exitPrice = suite::Currency::fromValue(12);
                PostReceiptLine(c, {header, h.nr, day}, ReturnLine(c, back), ReceiptPolicy::goodsReturn());
                tx.commit();
                invoiced[p] -= q;
                moved.emplace_back(day, p, q);
            } else {
                const Milli q = uniform(1, static_cast<int>(std::min<Milli>(held, 40000)));
                if (kind == 1) {
                    Issue(c, QDateTime(day, QTime(uniform(8, 17), 0)), p, FromMilli(q), QStringLiteral("Atelier"));
                } else {
                    ExitDocument doc;
                    doc.act = QStringLiteral("FF");
                    doc.number = 1000 + step;
                    doc.date = QDateTime(day, QTime(0, 0));
                    doc.client = QStringLiteral("CLIENT SRL");
                    doc.movementExitPrice = suite::Currency::fromValue(uniform(1, 99999) / 100.0L);
                    db::Transaction tx(c, db::Transaction::Mode::Write);
                    const WalkResult r =
                        IssueFromLayers(c, p, q, doc, ExitPolicy::invoice(), suite::Currency::fromValue(12));
                    tx.commit();
                    ASSERT_EQ(r.shortfall, 0);
                    invoiced[p] += q;
                }
                moved.emplace_back(day, p, -q);
            }
            ++kinds[kind];
            // The card's latest movement carries what the layers hold.
            for (qint64 each : products) {
                const Held h = LayersOf(c, each);
                const StockTotals t = ReadLatestTotals(c, each);
                EXPECT_EQ(ToMilli(t.stocCant), h.quantity) << "product " << each;
                EXPECT_TRUE(Cents(t.stocValoric, h.value)) << double(t.stocValoric) << " " << double(h.value);
                EXPECT_TRUE(Cents(t.stocValoricTvai, h.withVat)) << double(t.stocValoricTvai) << " " << double(h.withVat);
                EXPECT_TRUE(Cents(t.tvaCumulat, h.vat)) << double(t.tvaCumulat) << " " << double(h.vat);
                for (const StockLayer& l : ReadAllLayers(c, each)) {
                    EXPECT_GT(l.cantitIn, 0) << "no empty layer";
                    EXPECT_GE(l.prettotal.count, 0) << "no layer worth less than nothing";
                }
                // The rows add up too: what came in (receipts and returns) less what the exit
                // rows carried out is what the layers hold, VAT and value with VAT alike.
                db::Command rows(c, QStringLiteral(
                                        "select sum(case when ACT = 'NIR' then tva else -tva end), "
                                        "sum(case when ACT = 'NIR' then ValoarecuTVA else -ValoarecuTVA end) "
                                        "from TestProduse where id_Produs_in = :p"));
                rows.bind(QStringLiteral("p"), each);
                ASSERT_TRUE(rows.step());
                EXPECT_TRUE(Cents(rows.column(0).toDouble(), h.vat))
                    << "exit rows' VAT: " << rows.column(0).toDouble() << " " << double(h.vat);
                EXPECT_TRUE(Cents(rows.column(1).toDouble(), h.withVat))
                    << "exit rows' value with VAT: " << rows.column(1).toDouble() << " " << double(h.withVat);
            }
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GT(kinds[1], 10) << "vouchers ran";
        EXPECT_GT(kinds[2], 10) << "invoice exits ran";
        EXPECT_GT(kinds[3], 5) << "stornos ran";

        // The inventory at every day of the period (and today) holds what came in less what
        // went out up to that day, worth what the movements of those days carried.
        for (QDate day = first.addDays(-1); day <= first.addDays(42); day = day.addDays(3)) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            reports->BuildStockInventory(day);
            std::map<qint64, std::pair<double, double>> listed;
            db::Command q(c, QStringLiteral("select id_mat, StocCant, StocValoric from Tmp_Stocuri"));
            while (q.step())
                listed[q.column(0).toLongLong()] = {q.column(1).toDouble(), q.column(2).toDouble()};
            for (qint64 each : products) {
                Milli quantity = 0;
                for (const auto& [d, product, m] : moved)
                    if (product == each && d <= day)
                        quantity += m;
                db::Command v(c, QStringLiteral(
                                     "select sum(case when ACT = 'NIR' then PretTotal else -IesiriValorice end) "
                                     "from TestProduse where id_Produs_in = :p and Data < :to"));
                v.bind(QStringLiteral("p"), each).bind(QStringLiteral("to"), day.addDays(1).toString(Qt::ISODate));
                const double value = v.scalar().toDouble();
                if (value <= 0.00002) {
                    EXPECT_EQ(listed.count(each), 0u) << each;
                    continue;
                }
                ASSERT_EQ(listed.count(each), 1u) << each;
                EXPECT_EQ(ToMilli(listed[each].first), quantity) << each;
                EXPECT_TRUE(Cents(listed[each].second, value)) << each << ": " << listed[each].second << " " << value;
            }
        }
        // Today: the plain inventory is the layers, the expiry one the layers lot by lot.
        reports->BuildStockInventoryExp(QDate::currentDate());
        std::map<std::pair<qint64, QString>, std::pair<Milli, long double>> lots, listedLots;
        for (qint64 each : products)
            for (const StockLayer& l : ReadAllLayers(c, each)) {
                auto& lot = lots[{each, l.dataexp.toString().left(10)}];
                lot.first += ToMilli(l.cantitIn);
                lot.second += l.prettotaltva.value();
            }
        db::Command q(c, QStringLiteral("select id_mat, substr(dataexp, 1, 10), StocCant, StocValoric from Tmp_Stocuri"));
        while (q.step())
            listedLots[{q.column(0).toLongLong(), q.column(1).toString()}] = {ToMilli(q.column(2).toDouble()),
                                                                              q.column(3).toDouble()};
        ASSERT_EQ(listedLots.size(), lots.size());
        for (const auto& [key, lot] : lots) {
            EXPECT_EQ(listedLots[key].first, lot.first) << key.first << " " << key.second.toStdString();
            EXPECT_TRUE(Cents(listedLots[key].second, lot.second)) << key.first << " " << key.second.toStdString();
        }
    }
}

} // namespace
} // namespace stock::testing
