/*
 * Fills an already-created stock database with a deterministic firm: the generator is seeded with
 * 7, so every run writes the same rows. Inside one transaction it adds one warehouse, one
 * supplier, 2,000 receipt documents and 5,000 products. Then, for each stock layer, it writes a
 * receipt movement in TestProduse and a StareActuala layer that points back to that movement's row
 * id, followed by up to two exits of other products. A per-product running balance fills each
 * movement's stock columns. The schema's tables must already exist.
 */
#pragma once
// The stock database of a busy firm for the benchmarks: 5,000 products, 50,000 stock
// layers and 150,000 movements. Products 1..50 are those an invoice takes out of stock,
// with 30 layers of quantity 1 each, arriving among the others' receipts.
#include <QString>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace busy_stock {

// 50 × 30 = 1,500 of the 50,000 layers belong to products 1..50; products 51..5000 share the other
// 48,500.
constexpr int kProducts = 5000;
constexpr int kLayers = 50000;
constexpr int kMovements = 150000;
constexpr int kInvoicedProducts = 50;
constexpr int kLayersPerInvoicedProduct = 30;

// Any failed statement prints the SQL and SQLite's message, then ends the process. A half-written
// database is therefore never reported as a success.
inline void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        std::exit(1);
    }
}

// Products 1..50 are the invoiced ones, with 30 layers of quantity 1 each; the others
// share the rest of the layers. One receipt movement per layer, the other movements exits.
inline void generate(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    exec(h, "BEGIN");
    std::mt19937 rng(7);
    // Returns 0..n-1 from the seeded generator, so pick(2000) + 1 gives a NIR number from 1 to
    // 2000.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    exec(h, "INSERT INTO CPS (Denumire) VALUES ('Magazia centrala')");
    exec(h, "INSERT INTO dep_Furn (Denumire) VALUES ('Furnizor SRL')");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO NIR (nr, data, id_furn, id_magazie) VALUES (?, ?, 1, 1)", -1, &st, nullptr);
    for (int i = 1; i <= 2000; ++i) {
        char date[32];
        // The year runs 2017..2026 by i % 10, and days stop at 28 so every month gives a valid
        // date.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d 00:00:00", 2017 + i % 10, 1 + pick(12), 1 + pick(28));
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "INSERT INTO dep_Mat (Denumire, COD, UM, CODF, CAPSP) VALUES (?, ?, 'BUC', 1, 1)", -1, &st,
                       nullptr);
    for (int p = 1; p <= kProducts; ++p) {
        const std::string name = "Produs " + std::to_string(p), cod = "C" + std::to_string(p);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, cod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);

    sqlite3_stmt* mv = nullptr;
    sqlite3_stmt* ly = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, "
                       "Pret, PretTotal, tva, cotatva, PretUTVA, ValoarecuTVA, PretIesire, StocCant, StocValoric, "
                       "StocValoricTVAi, Tvacumulat, DataExp) VALUES (?1, ?2, ?3, '2024-05-02 00:00:00', ?4, ?5, ?6, "
                       "?7, 12.5, ?8, ?9, 19, 14.88, ?10, 15, ?11, ?12, ?13, ?14, '2030-01-31 00:00:00')",
                       -1, &mv, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO StareActuala (id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal, tva, "
                       "cotatva, prettva, prettotaltva, pretiesire, dataexp) VALUES (?1, ?2, ?3, ?4, ?5, 12.5, ?6, "
                       "?7, 19, 14.88, ?8, 15, '2030-01-31 00:00:00')",
                       -1, &ly, nullptr);
    // Indexed by product id 1..5000, with slot 0 unused. It holds each product's balance after
    // every movement written so far.
    std::vector<double> stock(kProducts + 1, 0);
    // Returns the new TestProduse row id, which the caller passes to layer() as keyin to tie the
    // layer to its receipt.
    auto movement = [&](int product, bool receipt, double q, int nir) {
        stock[product] += receipt ? q : -q;
        const std::string cod = "C" + std::to_string(product);
        sqlite3_bind_int(mv, 1, product);
        sqlite3_bind_text(mv, 2, receipt ? "NIR" : "BC", -1, SQLITE_STATIC);
        sqlite3_bind_int(mv, 3, nir);
        sqlite3_bind_int(mv, 4, nir);
        sqlite3_bind_text(mv, 5, cod.c_str(), -1, SQLITE_TRANSIENT);
        // A receipt fills Cantit_in and leaves Cantit_out NULL; an exit does the opposite.
        receipt ? sqlite3_bind_double(mv, 6, q) : sqlite3_bind_null(mv, 6);
        receipt ? sqlite3_bind_null(mv, 7) : sqlite3_bind_double(mv, 7, q);
        // Each amount is the quantity times a fixed unit price. For q = 2: 25 without VAT, 4.76
        // VAT and 29.76 with VAT, at the 19% rate bound below.
        sqlite3_bind_double(mv, 8, q * 12.5);
        sqlite3_bind_double(mv, 9, q * 2.38);
        sqlite3_bind_double(mv, 10, q * 14.88);
        sqlite3_bind_double(mv, 11, stock[product]);
        sqlite3_bind_double(mv, 12, stock[product] * 12.5);
        sqlite3_bind_double(mv, 13, stock[product] * 14.88);
        sqlite3_bind_double(mv, 14, stock[product] * 2.38);
        sqlite3_step(mv);
        sqlite3_reset(mv);
        return sqlite3_last_insert_rowid(h);
    };
    // Writes the layer with the same quantity as its receipt, so a fresh layer holds the whole
    // receipt.
    auto layer = [&](int product, sqlite3_int64 keyin, int nir, double q) {
        const std::string cod = "C" + std::to_string(product);
        sqlite3_bind_int(ly, 1, product);
        sqlite3_bind_int64(ly, 2, keyin);
        sqlite3_bind_int(ly, 3, nir);
        sqlite3_bind_text(ly, 4, cod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ly, 5, q);
        sqlite3_bind_double(ly, 6, q * 12.5);
        sqlite3_bind_double(ly, 7, q * 2.38);
        sqlite3_bind_double(ly, 8, q * 14.88);
        sqlite3_step(ly);
        sqlite3_reset(ly);
    };
    int layers = 0, movements = 0;
    // Layers of the invoiced products arrive among the others, as receipts do.
    std::vector<int> owners;
    for (int p = 1; p <= kInvoicedProducts; ++p)
        owners.insert(owners.end(), kLayersPerInvoicedProduct, p);
    // Other owners are drawn from 51..5000, since 51 + pick(4950) never reaches the invoiced ids.
    while (static_cast<int>(owners.size()) < kLayers)
        owners.push_back(kInvoicedProducts + 1 + pick(kProducts - kInvoicedProducts));
    // Shuffling scatters the invoiced products' layers among the others in both row order and NIR
    // numbers.
    std::shuffle(owners.begin(), owners.end(), rng);
    for (int owner : owners) {
        const int nir = 1 + pick(2000);
        // Invoiced products get layers of exactly 1; others get 1 to 20 units.
        const double q = owner <= kInvoicedProducts ? 1.0 : 1 + pick(20);
        layer(owner, movement(owner, true, q, nir), nir, q);
        ++layers;
        ++movements;
        // Exits of the other products, spread among the receipts.
        for (int e = 0; e < 2 && movements < kMovements; ++e, ++movements)
            movement(kInvoicedProducts + 1 + pick(kProducts - kInvoicedProducts), false, 0.5, nir);
    }
    sqlite3_finalize(mv);
    sqlite3_finalize(ly);
    exec(h, "COMMIT");
    // Gathers query-planner statistics on the generated tables before the benchmarks query them.
    exec(h, "ANALYZE");
    sqlite3_close(h);
    std::printf("Stock of %d products: %d layers, %d movements\n", kProducts, layers, movements);
}

} // namespace busy_stock
