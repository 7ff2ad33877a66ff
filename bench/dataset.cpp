// Dataset layer against the raw sqlite3 API on the database of a busy firm (dates
// declared DATETIME TEXT as the programs declare them):
// 20,000 clients, 100,000 invoices with 300,000 lines and 50,000 receipts.
// Run build/bin/bench_dataset; the ratios are printed after the table.
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"

#include "ratio_reporter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// Generates, once and from a fixed seed, the database of a busy firm in a temporary folder, then
// times db::DataSet against hand-written sqlite3 calls on the same connection: open and walk, the
// first screen and the whole of a joined invoice list, filters on it, a reopened detail query,
// locate, sort and posted edits. firm() owns the folder and the connection every benchmark uses;
// openInvoices() keeps one open dataset shared by the locate and sort benchmarks. main prints
// dataset-to-raw CPU ratios, then compares the heap held by a fully read dataset with the raw
// bytes of its rows.
const char* kSchema = R"(
CREATE TABLE Clienti (id INTEGER PRIMARY KEY AUTOINCREMENT, Cumparator VARCHAR(80), RegCom VARCHAR(50),
  CUI VARCHAR(50), Sediul VARCHAR(100), Judet VARCHAR(50), Cont VARCHAR(50), Banca VARCHAR(50), DataIn DATETIME TEXT,
  email VARCHAR(50), Zona VARCHAR(20), Telefon VARCHAR(15), Sold CURRENCY, Stare INTEGER,
  Activ INTEGER NOT NULL DEFAULT 0);
CREATE TABLE Facturi (id INTEGER PRIMARY KEY AUTOINCREMENT, nf INTEGER, data DATETIME TEXT, id_cump INTEGER,
  contract VARCHAR(100), NumeDelegat VARCHAR(40), DataExped DATETIME TEXT, TipFact INTEGER, cotaTVA VARCHAR(50),
  Termenplata VARCHAR(50), Valoare CURRENCY, ValoareTVA CURRENCY, Total CURRENCY, bifat INTEGER DEFAULT 0,
  Comentariu VARCHAR(240), Operator VARCHAR(100), Achitata INTEGER NOT NULL DEFAULT 0, Cumparator VARCHAR(100),
  CUI_Cumparator VARCHAR(100), SediulCumparator VARCHAR(100), moneda VARCHAR(10), Curs VARCHAR(50));
CREATE TABLE ServCumparate (id INTEGER PRIMARY KEY AUTOINCREMENT, id_fact INTEGER, NC INTEGER,
  Denumire VARCHAR(200), UM VARCHAR(10), Cantitate REAL, PretUnitar CURRENCY, Valoare CURRENCY,
  ValoareTVA CURRENCY, cotaTVA CURRENCY, categorie VARCHAR(50));
CREATE TABLE Incasari (id INTEGER PRIMARY KEY AUTOINCREMENT, id_act INTEGER, ModPlata VARCHAR(50),
  NrChit INTEGER, Datachitantei DATETIME TEXT, AmPrimitDeLa VARCHAR(100), Suma CURRENCY, Reprezentand VARCHAR(100),
  moneda VARCHAR(10));
CREATE INDEX idx_Facturi_id_cump ON Facturi (id_cump);
CREATE INDEX idx_Facturi_data ON Facturi (data);
CREATE INDEX idx_ServCumparate_id_fact ON ServCumparate (id_fact);
)";

// Every column of every invoice; the walk, open-only, locate, sort and memory measures all read
// this statement.
const char* kWalkSql = "select * from Facturi";
// The invoicing program's list of every invoice, newest first, as its settings window shows it.
const char* kListSql = "select F.*, C.CUI AS CUI, C.Cumparator AS \"C.Cumparator\" from Facturi F "
                       "inner join Clienti C on C.id = F.id_cump where F.nf <> 0 order by F.data desc";
constexpr int kOpenRows = 256;  // what a dataset reads at its open
constexpr int kScreenRows = 40; // what a maximised grid shows

// Built once and never deleted, so its QTemporaryDir never removes itself and main has to call
// remove; cnc is opened on path only after the generator has closed its own handle.
struct Firm {
    QTemporaryDir dir;
    QString path;
    db::Connection cnc{QStringLiteral("cnc")};
};

Firm& firm()
{
    // Runs the generator on the first call: the schema, then all 470,000 inserts in one
    // transaction and so one commit, then the connection is opened.
    static Firm* f = [] {
        auto* fm = new Firm;
        fm->path = fm->dir.path() + QStringLiteral("/produse.db");
        sqlite3* h = nullptr;
        sqlite3_open(fm->path.toUtf8().constData(), &h);
        sqlite3_exec(h, kSchema, nullptr, nullptr, nullptr);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        // Fixed seed, so every run builds the same rows.
        std::mt19937 rng(42);
        // A draw from 0 to n-1 by remainder; for example pick(12) + 1 in date gives months 1 to
        // 12.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const char* judete[] = {"Cluj", "Bihor", "Iasi", "Timis", "Brasov", "Constanta"};
        const char* zone[] = {"Nord", "Sud", "Est", "Vest", "Centru"};
        const char* produse[] = {"Abonament internet lunar", "Instalare echipament", "Router wireless",
                                 "Cablu UTP cat.6", "Mentenanta retea", "Abonament televiziune"};
        // Days stop at 28 so every month gives a real date, and the zero-padded fixed layout makes
        // text order match date order.
        auto date = [&](int year) {
            char buf[48]; // room for any int the format could be given
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 00:00:00", year, 1 + pick(12), 1 + pick(28));
            return std::string(buf);
        };
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO Clienti (Cumparator, RegCom, CUI, Sediul, Judet, Cont, Banca, DataIn, email, "
                           "Zona, Telefon, Sold, Stare, Activ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        for (int i = 1; i <= 20000; ++i) {
            const std::string name = "Client " + std::to_string(rng() % 1000000) + " SRL";
            const std::string reg = "J12/" + std::to_string(i) + "/2010";
            const std::string cui = "RO" + std::to_string(10000000 + i);
            // The county in Sediul and the one bound to Judet are separate draws, so they may
            // differ.
            const std::string sediu = "Str. Memorandumului nr. " + std::to_string(pick(200)) + ", " + judete[pick(6)];
            const std::string cont = "RO49AAAA1B31007593840000";
            const std::string d = date(2010 + pick(14));
            const std::string mail = "contact" + std::to_string(i) + "@firma.ro";
            const std::string tel = "07" + std::to_string(20000000 + pick(9999999));
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, reg.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, cui.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, sediu.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, judete[pick(6)], -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 6, cont.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 7, "Banca Transilvania", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 8, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 9, mail.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 10, zone[pick(5)], -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 11, tel.c_str(), -1, SQLITE_TRANSIENT);
            // Sold runs from 0.00 to 4999.99, Stare from 0 to 9 and Activ is 0 or 1.
            sqlite3_bind_double(st, 12, pick(500000) / 100.0);
            sqlite3_bind_int(st, 13, pick(10));
            sqlite3_bind_int(st, 14, pick(2));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h,
                           "INSERT INTO Facturi (nf, data, id_cump, contract, NumeDelegat, DataExped, TipFact, cotaTVA, "
                           "Termenplata, Valoare, ValoareTVA, Total, bifat, Comentariu, Operator, Achitata, Cumparator, "
                           "CUI_Cumparator, SediulCumparator, moneda, Curs) VALUES "
                           "(?,?,?,?,?,?,0,'19','30 zile',?,?,?,0,'Chitanta FISCALA','Pop Ana; Seria BI/CI: CJ 123456',"
                           "?,?,?,?,'RON','1')",
                           -1, &st, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, "
                           "ValoareTVA, cotaTVA, categorie) VALUES (?,?,?,'buc',?,?,?,?,19,'Servicii')",
                           -1, &line, nullptr);
        // Each invoice's nf equals its loop index, 1 to 100,000, and so does the id the fresh
        // AUTOINCREMENT table gives it, which the lines below use as id_fact.
        for (int i = 1; i <= 100000; ++i) {
            const int client = 1 + pick(20000);
            const std::string d = date(2020 + pick(5));
            const std::string c = "C" + std::to_string(client) + "/2020";
            const std::string name = "Client " + std::to_string(client) + " SRL";
            const std::string cui = "RO" + std::to_string(10000000 + client);
            // Value runs from 0.00 to 9999.99; ValoareTVA is 19% of it and Total 1.19 times it, so
            // 100.00 gives 19.00 and 119.00.
            const double value = pick(1000000) / 100.0;
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, client);
            sqlite3_bind_text(st, 4, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, "Ionescu Mihai", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 6, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, value);
            sqlite3_bind_double(st, 8, value * 0.19);
            sqlite3_bind_double(st, 9, value * 1.19);
            sqlite3_bind_int(st, 10, pick(2));
            sqlite3_bind_text(st, 11, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 12, cui.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 13, "Str. Memorandumului nr. 28, Cluj", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
            // Three lines per invoice, each priced and valued at a third of the invoice value with
            // 19% VAT on that third; the quantity of 1 to 5 is drawn on its own.
            for (int k = 1; k <= 3; ++k) {
                sqlite3_bind_int(line, 1, i);
                sqlite3_bind_int(line, 2, k);
                sqlite3_bind_text(line, 3, produse[pick(6)], -1, SQLITE_STATIC);
                sqlite3_bind_double(line, 4, 1 + pick(5));
                sqlite3_bind_double(line, 5, value / 3);
                sqlite3_bind_double(line, 6, value / 3);
                sqlite3_bind_double(line, 7, value / 3 * 0.19);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(st);
        sqlite3_finalize(line);
        sqlite3_prepare_v2(h,
                           "INSERT INTO Incasari (id_act, ModPlata, NrChit, Datachitantei, AmPrimitDeLa, Suma, "
                           "Reprezentand, moneda) VALUES (?, 'Numerar', ?, ?, ?, ?, 'Contravaloare factura', 'RON')",
                           -1, &st, nullptr);
        // Receipts point at random invoice ids, so some invoices get several and others none;
        // NrChit is the loop index.
        for (int i = 1; i <= 50000; ++i) {
            const std::string d = date(2020 + pick(5));
            const std::string who = "Client " + std::to_string(1 + pick(20000)) + " SRL";
            sqlite3_bind_int(st, 1, 1 + pick(100000));
            sqlite3_bind_int(st, 2, i);
            sqlite3_bind_text(st, 3, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, who.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 5, pick(100000) / 100.0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        fm->cnc.open(fm->path);
        return fm;
    }();
    return *f;
}

// --- Open and walk ---------------------------------------------------------------------

void BM_RawStepWalk(benchmark::State& state)
{
    // Prepares, steps and finalizes on every iteration, reading each cell by its stored type; the
    // sum only keeps the reads from being optimized away: integers add their value, floats their
    // truncated value, text its length plus first byte, and NULLs nothing.
    sqlite3* h = firm().cnc.handle();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, kWalkSql, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        std::int64_t sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
                case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(st, i)); break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i) + sqlite3_column_text(st, i)[0]; break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_DataSetOpenWalk(benchmark::State& state)
{
    for (auto _ : state) {
        // A new dataset on every iteration, so the time covers construction, opening and walking
        // to eof; the field pointers are looked up once, before the walk.
        db::DataSet ds(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds.setSql(QString::fromLatin1(kWalkSql));
        ds.open();
        const int n = ds.fieldCount();
        std::vector<db::Field*> fields;
        for (int i = 0; i < n; ++i)
            fields.push_back(&ds.field(i));
        std::int64_t sum = 0;
        for (; !ds.eof(); ds.next())
            for (db::Field* f : fields)
                sum += f->value().isValid();
        benchmark::DoNotOptimize(sum);
    }
}

void BM_DataSetOpenOnly(benchmark::State& state)
{
    for (auto _ : state) {
        db::DataSet ds(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds.setSql(QString::fromLatin1(kWalkSql));
        ds.open();
        // recordCount is the call this file uses to have every row read, so this times the open
        // plus reading all rows without touching any value.
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

// --- A big list's first screen, and the whole of it ------------------------------------

// Steps `limit` rows of the statement reading every column, as the dataset does.
std::int64_t rawStep(const char* sql, int limit)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(firm().cnc.handle(), sql, -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    std::int64_t sum = 0;
    // The limit is checked before stepping, so at most limit rows are read and a shorter result
    // ends the loop early; INT_MAX reads everything.
    for (int r = 0; r < limit && sqlite3_step(st) == SQLITE_ROW; ++r) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(st, i)); break;
            case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i) + sqlite3_column_text(st, i)[0]; break;
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    return sum;
}

// kListSql keeps every generated invoice: nf runs from 1 to 100,000 and is never 0, and each
// id_cump is an existing client id, so the inner join drops none; kOpenRows of them are stepped to
// match what a dataset reads when it opens.
void BM_RawListFirstRows(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawStep(kListSql, kOpenRows));
}

// From the open to the text of every cell of the first screen.
void BM_DataSetListFirstScreen(benchmark::State& state)
{
    // Timed from construction to the text of rows 1 to kScreenRows in every field.
    for (auto _ : state) {
        db::DataSet ds(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds.setSql(QString::fromLatin1(kListSql));
        ds.open();
        std::int64_t sum = 0;
        for (int r = 1; r <= kScreenRows; ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                sum += ds.displayTextAt(r, f).size();
        benchmark::DoNotOptimize(sum);
    }
}

void BM_RawListWalk(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawStep(kListSql, INT_MAX));
}

void BM_DataSetListReadAll(benchmark::State& state)
{
    for (auto _ : state) {
        db::DataSet ds(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds.setSql(QString::fromLatin1(kListSql));
        ds.open();
        // The same as the open-only case, but on the joined list.
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

// A filter put on the big list: what shows first is the first rows it lets through,
// without the rest of the list being read (a filter most rows pass, one a few pass).
const char* kFilterCommon = "[Total] > 100";
const char* kFilterRare = "[nf] < 50";

void RawListFilterFirstRows(benchmark::State& state, const char* where)
{
    // The whole list becomes a subquery with the WHERE outside it, so only the first kOpenRows
    // rows that pass are stepped.
    const std::string sql = std::string("select * from (") + kListSql + ") where " + where;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawStep(sql.c_str(), kOpenRows));
}

void DataSetListFilterFirstScreen(benchmark::State& state, const char* filter)
{
    for (auto _ : state) {
        // Opening is paused out of the timing, so the time covers setting and enabling the filter
        // and reading the text of up to kScreenRows rows, fewer if rowsRead reports fewer; the
        // dataset is destroyed at the end of the body, inside the timing.
        state.PauseTiming();
        db::DataSet ds(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds.setSql(QString::fromLatin1(kListSql));
        ds.open();
        state.ResumeTiming();
        ds.setFilter(QString::fromLatin1(filter));
        ds.setFiltered(true);
        std::int64_t sum = 0;
        for (int r = 1; r <= std::min(kScreenRows, ds.rowsRead()); ++r)
            for (int f = 0; f < ds.fieldCount(); ++f)
                sum += ds.displayTextAt(r, f).size();
        benchmark::DoNotOptimize(sum);
        // Reports rowsRead after the screen is read, so the table shows how far each filter got.
        state.counters["rows_shown"] = ds.rowsRead();
    }
}

// Total is 1.19 times a value from 0 to 9999.99, so Total > 100 needs a value above about 84.03,
// which about 99% of invoices have; the raw step stops after 256 passing rows.
void BM_RawListFilterCommonFirstRows(benchmark::State& s) { RawListFilterFirstRows(s, "Total > 100"); }
void BM_DataSetListFilterCommonFirstScreen(benchmark::State& s) { DataSetListFilterFirstScreen(s, kFilterCommon); }
// nf runs from 1 to 100,000, so nf < 50 lets exactly 49 invoices through, fewer than kOpenRows,
// and the raw side steps through the whole list before it stops.
void BM_RawListFilterRareFirstRows(benchmark::State& s) { RawListFilterFirstRows(s, "nf < 50"); }
void BM_DataSetListFilterRareFirstScreen(benchmark::State& s) { DataSetListFilterFirstScreen(s, kFilterRare); }

// A client change reopens the client's invoices: a few rows each time.
void BM_RawDetailQuery(benchmark::State& state)
{
    sqlite3* h = firm().cnc.handle();
    int client = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared anew on each iteration, as a reopen does.
        sqlite3_prepare_v2(h, "Select * from Facturi Where id_cump =? Order by data DESC", -1, &st, nullptr);
        // The client cycles from 1 to 20,000, so successive iterations read different clients;
        // 100,000 invoices over 20,000 clients average 5 rows each.
        sqlite3_bind_int(st, 1, 1 + client++ % 20000);
        std::int64_t n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                n += sqlite3_column_bytes(st, i);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
}

void BM_DataSetReopenDetail(benchmark::State& state)
{
    // One dataset for the whole benchmark: each iteration closes it, binds the next client to :pic
    // and opens it again; the first close comes before any open.
    db::DataSet ds(QStringLiteral("adoNrFAct"), &firm().cnc);
    ds.setSql(QStringLiteral("Select * from Facturi Where id_cump =:pic Order by data DESC"));
    int client = 0;
    for (auto _ : state) {
        ds.close();
        ds.setParam(QStringLiteral("pic"), 1 + client++ % 20000);
        ds.open();
        std::int64_t n = 0;
        for (; !ds.eof(); ds.next())
            for (int i = 0; i < ds.fieldCount(); ++i)
                n += ds.field(i).value().isValid();
        benchmark::DoNotOptimize(n);
    }
}

// --- Locate and sort -------------------------------------------------------------------

std::unique_ptr<db::DataSet>& openInvoices()
{
    // Opened on the first call and kept to the end; LocateByName, LocateById and Sort share it, so
    // each leaves its cursor and sort state where the next one starts, which is why the locates
    // call first() every round.
    static std::unique_ptr<db::DataSet> ds;
    if (!ds) {
        ds = std::make_unique<db::DataSet>(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds->setSql(QString::fromLatin1(kWalkSql));
        ds->open();
    }
    return ds;
}

void BM_RawSelectByName(benchmark::State& state)
{
    sqlite3* h = firm().cnc.handle();
    sqlite3_stmt* st = nullptr;
    // Prepared once; each round binds, steps and resets. No generated Cumparator matches, since
    // each is 'Client ', digits and ' SRL', and Facturi has no index on Cumparator, so each step
    // scans the whole table and finds nothing.
    sqlite3_prepare_v2(h, "select id from Facturi where Cumparator = ? limit 1", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "Client inexistent SRL", -1, SQLITE_STATIC);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void BM_DataSetLocateByName(benchmark::State& state)
{
    db::DataSet& ds = *openInvoices();
    for (auto _ : state) {
        ds.first();
        // A case-insensitive search for a name no row holds, started from the first row each time,
        // so no match ends it early.
        benchmark::DoNotOptimize(ds.locate(QStringLiteral("Cumparator"), {QStringLiteral("client inexistent srl")},
                                           db::LocateCaseInsensitive));
    }
}

void BM_DataSetLocateById(benchmark::State& state)
{
    db::DataSet& ds = *openInvoices();
    for (auto _ : state) {
        ds.first();
        // Id 99,999 exists, since ids run from 1 to 100,000.
        benchmark::DoNotOptimize(ds.locate(QStringLiteral("id"), {99999}));
    }
}

void BM_RawOrderByTotal(benchmark::State& state)
{
    sqlite3* h = firm().cnc.handle();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Sorts all 100,000 rows on Total, then Cumparator, on every iteration; only the id column
        // is read back.
        sqlite3_prepare_v2(h, "select * from Facturi order by Total desc, Cumparator", -1, &st, nullptr);
        std::int64_t n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
}

void BM_DataSetSort(benchmark::State& state)
{
    db::DataSet& ds = *openInvoices();
    for (auto _ : state) {
        // Both the sort and its removal are timed; clearing it leaves the shared set with no sort
        // for the next round and for the other benchmarks.
        ds.setSort(QStringLiteral("[Total] DESC, [Cumparator] ASC"));
        ds.setSort(QString());
    }
}

// --- Posting edits ---------------------------------------------------------------------

constexpr int kEdits = 10000;

void BM_RawUpdates(benchmark::State& state)
{
    sqlite3* h = firm().cnc.handle();
    int round = 0;
    for (auto _ : state) {
        // One transaction per round around the 10,000 updates; round is added to each new Total,
        // so every round writes values different from the previous round's.
        db::Transaction t(firm().cnc);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "UPDATE Facturi SET Total=? WHERE id=?", -1, &st, nullptr);
        for (int i = 1; i <= kEdits; ++i) {
            sqlite3_bind_double(st, 1, i + round);
            sqlite3_bind_int(st, 2, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        t.commit();
        ++round;
    }
}

void BM_DataSetPostEdits(benchmark::State& state)
{
    db::DataSet ds(QStringLiteral("adoNrFAct"), &firm().cnc);
    // Ids 1 to kEdits in id order, so the loop counter i matches the row's id, as in the raw
    // updates.
    ds.setSql(QStringLiteral("select * from Facturi where id <= %1 order by id").arg(kEdits));
    ds.open();
    // The Total field is looked up once, and the reference serves every row.
    db::Field& total = ds.fieldByName(QStringLiteral("Total"));
    int round = 0;
    for (auto _ : state) {
        db::Transaction t(firm().cnc);
        int i = 1;
        for (ds.first(); !ds.eof(); ds.next(), ++i) {
            // Each row is edited and posted on its own, all inside the round's transaction; i +
            // round changes the value every round, as in the raw updates.
            ds.edit();
            total.setAsCurrency(suite::Currency::fromCount((i + round) * 10000LL));
            ds.post();
        }
        t.commit();
        ++round;
    }
}

// --- Memory ----------------------------------------------------------------------------

struct Memory {
    // Bytes of the rows as SQLite returns them, counted as measureMemory describes.
    double rawBytes = 0;
    // Heap growth while the fully read dataset exists.
    double heldBytes = 0;
};

// Raw row data: the bytes of text, 8 per number, as SQLite hands them out.
Memory measureMemory()
{
    Memory m;
    sqlite3* h = firm().cnc.handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, kWalkSql, -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            const int t = sqlite3_column_type(st, i);
            // Numbers count 8 bytes, text and blobs their byte length, and NULL nothing.
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
                m.rawBytes += 8;
            else if (t != SQLITE_NULL)
                m.rawBytes += sqlite3_column_bytes(st, i);
        }
    }
    sqlite3_finalize(st);
    // Returns free heap to the system first; glibc's mallinfo2 uordblks is the number of bytes
    // currently allocated, taken before the dataset is made.
    malloc_trim(0);
    const auto before = mallinfo2().uordblks;
    {
        auto ds = std::make_unique<db::DataSet>(QStringLiteral("adoToateFacturile"), &firm().cnc);
        ds->setSql(QString::fromLatin1(kWalkSql));
        ds->open();
        ds->recordCount(); // every row in memory
        // Read inside the block, while the dataset still exists, so its memory is counted before
        // destruction frees it.
        m.heldBytes = static_cast<double>(mallinfo2().uordblks - before);
    }
    return m;
}

} // namespace

BENCHMARK(BM_RawStepWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetOpenWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetOpenOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawListFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetListFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawListWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawListFilterCommonFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetListFilterCommonFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawListFilterRareFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetListFilterRareFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetListReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDetailQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataSetReopenDetail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSelectByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetLocateByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetLocateById)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOrderByTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetSort)->Unit(benchmark::kMillisecond);
// Benchmarks run in registration order by default, so the two edit benchmarks change Total only
// after the list, filter and sort benchmarks have read it.
BENCHMARK(BM_RawUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSetPostEdits)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    firm(); // the generator runs before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of CPU time (dataset / raw sqlite3 in the same run, target <= 3x):\n");
    reporter.ratio("BM_DataSetOpenWalk", "BM_RawStepWalk");
    reporter.ratio("BM_DataSetPostEdits", "BM_RawUpdates");
    reporter.ratio("BM_DataSetListReadAll", "BM_RawListWalk");
    std::printf("For reference (no target):\n");
    reporter.ratio("BM_DataSetReopenDetail", "BM_RawDetailQuery");
    reporter.ratio("BM_DataSetSort", "BM_RawOrderByTotal");
    reporter.ratio("BM_DataSetOpenOnly", "BM_RawStepWalk");
    reporter.ratio("BM_DataSetListFirstScreen", "BM_RawListFirstRows");
    // The first screen is also set against the raw walk of the whole list.
    reporter.ratio("BM_DataSetListFirstScreen", "BM_RawListWalk");
    reporter.ratio("BM_DataSetLocateByName", "BM_RawSelectByName");
    // Measured after every benchmark has run, so its full read of the table is never timed.
    const Memory m = measureMemory();
    std::printf("Memory of the 100,000-invoice dataset: %.1f MB for %.1f MB of raw row data = %.2fx (target <= 3x)\n",
                m.heldBytes / 1e6, m.rawBytes / 1e6, m.heldBytes / m.rawBytes);
    benchmark::Shutdown();
    firm().dir.remove(); // the generated firm, kept for the whole run
    return 0;
}
