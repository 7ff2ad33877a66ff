// The stock exit of a validated invoice against the same work written on the raw sqlite3
// API, on the busy firm of busy_firm.h (5,000 products, 50,000 stock layers and 150,000
// movements), its deep products given 30 layers each. The invoice has 50 stock lines,
// each over one of those products, taking about half of its layers (14 used up, the 15th
// split). Every run is rolled back, so each starts from the same stock.
// Run build/bin/bench_stock_exit; the ratio follows the table.
#include "invoicing/invoices/stock_exit.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include "busy_firm.h"
#include "ratio_reporter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kInvoiceLines = 50;
constexpr int kUsedUpLayers = 14; // then one split in half

// Runs SQL with no result rows; on failure it prints the statement and SQLite's message and ends
// the process with status 1 rather than timing a broken run.
void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        std::exit(1);
    }
}

// One invoice line as generated: the product and the quantity HalfTheLayers chose for it, shared
// by both benchmarks so the suite and the raw code take the same amounts.
struct Line {
    qint64 product;
    double quantity;
};

// Built once by firm(): dir holds the generated suite folder, path is its baza.db, baza is the
// suite connection BM_StockExit uses, and lines holds the kInvoiceLines lines.
struct Firm {
    QTemporaryDir dir;
    QString path;
    db::Connection baza{QStringLiteral("cncst")};
    std::vector<Line> lines;
};

// The quantity that uses up a product's first layers, in the order the walk takes them,
// and half of the next.
double HalfTheLayers(sqlite3* h, qint64 product)
{
    // The order keyin, id is the order BM_RawStockExit walks the layers in, so the quantity falls
    // exactly halfway through the layer at index kUsedUpLayers.
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(h, "SELECT cantit_in FROM StareActuala WHERE id_produs_in = ? ORDER BY keyin, id", -1, &q,
                       nullptr);
    sqlite3_bind_int64(q, 1, product);
    double sum = 0;
    // k runs from 0 to kUsedUpLayers inclusive: for layers of 10 each, k = 0..13 add 140 and k =
    // 14 adds 5, giving 145; a product with fewer layers gets the sum of the ones it has.
    for (int k = 0; k <= kUsedUpLayers && sqlite3_step(q) == SQLITE_ROW; ++k)
        sum += k < kUsedUpLayers ? sqlite3_column_double(q, 0) : sqlite3_column_double(q, 0) / 2;
    sqlite3_finalize(q);
    return sum;
}

Firm& firm()
{
    // Built on first call and never freed; main removes the folder at the end. The deep products
    // are given 30 layers each, enough for the 15 a line reaches into.
    static Firm* f = [] {
        auto* fm = new Firm;
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), fm->dir.path());
        bench::FirmSize size;
        size.deepLayers = 30;
        const bench::FirmFacts facts = bench::FillSuiteFolder(fm->dir.path(), size);
        fm->path = fm->dir.path() + QStringLiteral("/Kestova/db/baza.db");
        fm->baza.open(fm->path);
        // Quantities are read before any run; every run rolls back, so they stay valid for each
        // iteration.
        for (int i = 0; i < kInvoiceLines; ++i) {
            const qint64 product = facts.firstDeepProduct + i;
            fm->lines.push_back({product, HalfTheLayers(fm->baza.handle(), product)});
        }
        return fm;
    }();
    return *f;
}

// Each line gets a flat unit price of 20 and a value of quantity × 20; the raw benchmark binds the
// same quantity × 20.
std::vector<invoicing::StockExitLine> invoiceLines()
{
    std::vector<invoicing::StockExitLine> lines;
    for (const Line& line : firm().lines) {
        invoicing::StockExitLine l;
        l.codm = line.product;
        l.cantitate = line.quantity;
        l.valoare = suite::Currency::fromValue(line.quantity * 20);
        l.pretUnitar = suite::Currency::fromValue(20);
        lines.push_back(l);
    }
    return lines;
}

// The suite's exit: every run inside a transaction rolled back afterwards.
void BM_StockExit(benchmark::State& state)
{
    Firm& f = firm();
    const std::vector<invoicing::StockExitLine> lines = invoiceLines();
    invoicing::StockExitInvoice invoice;
    invoice.nf = 4711;
    invoice.data = QDate(2026, 3, 2);
    invoice.cumparator = QStringLiteral("Client SRL");
    int statements = 0;
    for (auto _ : state) {
        db::Transaction undo(f.baza, db::Transaction::Mode::Write);
        // A statement counter is installed inside the timed loop, so its cost is part of the
        // measured time.
        sqlite3_trace_v2(
            f.baza.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* n, void*, void*) {
                ++*static_cast<int*>(n);
                return 0;
            },
            &statements);
        // Reset after the trace is installed, so the count covers only IssueStockFromInvoice in
        // this iteration.
        statements = 0;
        const invoicing::StockExitOutcome out = invoicing::IssueStockFromInvoice(f.baza, invoice, lines);
        // The trace is removed before undo leaves scope, so whatever the rollback runs is not
        // counted.
        sqlite3_trace_v2(f.baza.handle(), 0, nullptr, nullptr);
        benchmark::DoNotOptimize(out.exitMovements);
    }
    // The count of the last iteration, not a sum over all of them.
    state.counters["statements"] = statements;
}

// The same reads and writes on the raw API: per line the latest totals, the exit price,
// the layers, a delete per used-up layer, a movement per piece and the split layer's rest.
void BM_RawStockExit(benchmark::State& state)
{
    // A second, plain connection on the same file; the busy timeout lets it wait while the suite
    // connection still holds a lock.
    Firm& f = firm();
    sqlite3* h = nullptr;
    sqlite3_open(f.path.toUtf8().constData(), &h);
    sqlite3_busy_timeout(h, 8000);
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
        return s;
    };
    // The product's latest movement (highest id), skipping rows whose date starts with a year of
    // 3000 or more by string comparison; its four running totals are where this line's movements
    // start from.
    sqlite3_stmt* totals = prepare("SELECT StocCant, StocValoric, StocValoricTVAi, Tvacumulat FROM TestProduse "
                                   "WHERE id_Produs_in = ? AND substr(Data, 1, 4) < '3000' ORDER BY id DESC LIMIT 1");
    // The exit price of the product's lowest-id layer; 20 is used when the product has no layer.
    sqlite3_stmt* price = prepare("SELECT pretiesire FROM StareActuala WHERE id_produs_in = ? ORDER BY id LIMIT 1");
    // Columns read below by index: 0 id, 3 idnir, 4 cod, 5 cantit_in, 6 pret, 8 tva, 9 cotatva, 10
    // prettva, 13 dataexp. The inner join leaves out layers with no NIR row.
    sqlite3_stmt* layers = prepare(
        "SELECT s.id, s.id_produs_in, s.keyin, s.idnir, s.cod, s.cantit_in, s.pret, s.prettotal, s.tva, s.cotatva, "
        "s.prettva, s.prettotaltva, s.pretiesire, s.dataexp FROM StareActuala s INNER JOIN NIR ON NIR.id = s.idnir "
        "WHERE s.id_produs_in = ? ORDER BY s.keyin, s.id");
    sqlite3_stmt* del = prepare("DELETE FROM StareActuala WHERE id = ?");
    // The document number, date and buyer are written in as literals matching the invoice
    // BM_StockExit issues; ?1 to ?18 are bound by number below.
    sqlite3_stmt* ins = prepare(
        "INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, Pret, "
        "PretTotal, tva, cotatva, PretUTVA, ValoarecuTVA, PretIesire, IesiriValorice, IesiriValoriceTVA, StocCant, "
        "StocValoric, StocValoricTVAi, Tvacumulat, DataExp, Pacient) VALUES (?1, 'FF', 4711, '2026-03-02 00:00:00', "
        "?2, ?3, 0, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, 'Client SRL')");
    sqlite3_stmt* upd = prepare("UPDATE StareActuala SET cantit_in = ?, pret = ?, prettotal = ?, tva = ?, "
                                "prettva = ?, prettotaltva = ?, pretiesire = ? WHERE id = ?");
    for (auto _ : state) {
        // Takes the write lock at once; the ROLLBACK at the end of the iteration restores the
        // stock, so each run starts from the same layers.
        exec(h, "BEGIN IMMEDIATE");
        for (const Line& line : f.lines) {
            const qint64 p = line.product;
            sqlite3_bind_int64(price, 1, p);
            const double exitPrice = sqlite3_step(price) == SQLITE_ROW ? sqlite3_column_double(price, 0) : 20;
            sqlite3_reset(price);
            sqlite3_bind_int64(totals, 1, p);
            double stoc = 0, valoric = 0, cuTva = 0, tvaCum = 0;
            if (sqlite3_step(totals) == SQLITE_ROW) {
                stoc = sqlite3_column_double(totals, 0);
                valoric = sqlite3_column_double(totals, 1);
                cuTva = sqlite3_column_double(totals, 2);
                tvaCum = sqlite3_column_double(totals, 3);
            }
            sqlite3_reset(totals);
            double rest = line.quantity;
            sqlite3_bind_int64(layers, 1, p);
            // Stops when the line's quantity is covered or the layers run out; the statement is
            // reset after the walk either way.
            while (rest > 0 && sqlite3_step(layers) == SQLITE_ROW) {
                const qint64 id = sqlite3_column_int64(layers, 0);
                const double q = sqlite3_column_double(layers, 5), pret = sqlite3_column_double(layers, 6);
                const double prettva = sqlite3_column_double(layers, 10), tva = sqlite3_column_double(layers, 8);
                // The lesser of the layer and what is left: for 145 over layers of 10, fourteen
                // layers are taken whole and the fifteenth gives 5.
                const double taken = q <= rest ? q : rest;
                rest -= taken;
                stoc -= taken;
                valoric -= taken * pret;
                cuTva -= taken * prettva;
                // The layer's VAT leaves the running total in proportion to the part taken: half
                // of a layer with tva 1.9 removes 0.95.
                tvaCum -= tva * taken / q;
                sqlite3_bind_int64(ins, 1, p);
                sqlite3_bind_int64(ins, 2, sqlite3_column_int64(layers, 3));
                sqlite3_bind_text(ins, 3, reinterpret_cast<const char*>(sqlite3_column_text(layers, 4)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_double(ins, 4, taken);
                sqlite3_bind_double(ins, 5, pret);
                sqlite3_bind_double(ins, 6, taken * pret);
                // VAT on the piece uses a fixed 0.19 factor; the layer's cotatva is bound
                // separately as ?8.
                sqlite3_bind_double(ins, 7, taken * pret * 0.19);
                sqlite3_bind_int(ins, 8, sqlite3_column_int(layers, 9));
                sqlite3_bind_double(ins, 9, prettva);
                sqlite3_bind_double(ins, 10, taken * prettva);
                // The whole line's value, the same for every piece of the line.
                sqlite3_bind_double(ins, 11, line.quantity * 20);
                sqlite3_bind_double(ins, 12, taken * pret);
                sqlite3_bind_double(ins, 13, taken * prettva);
                sqlite3_bind_double(ins, 14, stoc);
                sqlite3_bind_double(ins, 15, valoric);
                sqlite3_bind_double(ins, 16, cuTva);
                sqlite3_bind_double(ins, 17, tvaCum);
                // Passes dataexp on with its own type, NULL included.
                sqlite3_bind_value(ins, 18, sqlite3_column_value(layers, 13));
                sqlite3_step(ins);
                sqlite3_reset(ins);
                // taken equals q exactly when the branch at 813 took the layer whole, including
                // when the rest matched it exactly.
                if (taken == q) {
                    sqlite3_bind_int64(del, 1, id);
                    sqlite3_step(del);
                    sqlite3_reset(del);
                } else {
                    // The split layer keeps the remainder, its values recomputed on it and its
                    // exit price set from the price query.
                    const double left = q - taken;
                    sqlite3_bind_double(upd, 1, left);
                    sqlite3_bind_double(upd, 2, pret);
                    sqlite3_bind_double(upd, 3, left * pret);
                    sqlite3_bind_double(upd, 4, left * pret * 0.19);
                    sqlite3_bind_double(upd, 5, prettva);
                    sqlite3_bind_double(upd, 6, left * prettva);
                    sqlite3_bind_double(upd, 7, exitPrice);
                    sqlite3_bind_int64(upd, 8, id);
                    sqlite3_step(upd);
                    sqlite3_reset(upd);
                }
            }
            sqlite3_reset(layers);
        }
        exec(h, "ROLLBACK");
    }
    for (sqlite3_stmt* s : {totals, price, layers, del, ins, upd})
        sqlite3_finalize(s);
    sqlite3_close(h);
}

} // namespace

BENCHMARK(BM_StockExit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStockExit)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    firm(); // the generator runs before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of CPU time (suite / raw sqlite3 in the same run, target <= 3x):\n");
    reporter.ratio("BM_StockExit", "BM_RawStockExit");
    benchmark::Shutdown();
    firm().dir.remove(); // the generated firm, kept for the whole run
    return 0;
}
