// Validation of an invoice of 50 lines through the invoicing data module, on a busy firm:
// 20,000 clients, 100,000 invoices 2017-2026 with 300,000 lines and 50,000 receipts, and
// the stock database of busy_stock.h. One invoice holds price-list lines only, the other
// 50 stock lines that each take 14.5 of a product's 30 layers out of stock. Every run
// starts from the same files (copied back, with the data module opened again, outside
// the timing). The settings window's totals of a year (per service, and receipts per
// category and client) are measured against the same statements on the raw sqlite3 API.
// Run build/bin/bench_invoice_validation.
#include "invoicing/data/data_module.h"
#include "invoicing/invoices/invoice_validation.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/system/scripted_dialogs.h"

#include "busy_stock.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// Clients, invoices spread over 2017-2026 with real times of day, three lines each, and
// receipts; then the two invoices to validate, newest of their clients.
const char* kInvoicing = R"(
BEGIN;
UPDATE Setari SET cotaTVA = 19, NrdeFactura = 100001, Factproforma = 1;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO Clienti (Cumparator, CUI, Sediul, Sold) SELECT 'Client ' || i || ' SRL', 'RO' || (10000000 + i),
  'Str. Lunga nr. ' || (i % 200), 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO Facturi (nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator)
  SELECT i, datetime('2017-01-01', '+' || (i * 3500 / 100000) || ' days', '+' || (28800 + i % 36000) || ' seconds'),
  1 + (i * 7919) % 20000, 0, 'RON', 300, 57, 357, 0, 'Client' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000)
INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA, categorie)
  SELECT 1 + (i - 1) / 3, 1 + (i - 1) % 3, 'Serviciu ' || (i % 300), 'buc', 1, 100, 100, 19, 19,
  'Categoria ' || (i % 12) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)
INSERT INTO Incasari (id_act, ModPlata, NrChit, Suma) SELECT 1 + (i * 2) % 100000, 'OP', i, 357 FROM n;
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator)
  VALUES (100001, 0, '2026-12-30 10:00:00', 1, 0, 'RON', 5000, 950, 5950, 0, 'Client 1 SRL'),
         (100002, 0, '2026-12-30 10:00:00', 2, 0, 'RON', 14500, 2755, 17255, 0, 'Client 2 SRL');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA, categorie)
  SELECT 100001, i, 'Abonament ' || i, 'luna', 1, 100, 100, 19, 19, 'Servicii' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA, categorie,
                           codm, id_magazie)
  SELECT 100002, i, 'Produs ' || i, 'buc', 14.5, 20, 290, 55.1, 19, 'Marfa', i, 1 FROM n;
COMMIT;
ANALYZE;
)";

struct Firm {
    QTemporaryDir dir;
    QString root;
    QString pristine;

    QString produse() const { return root + QStringLiteral("Belmisk/db/produse.db"); }
    QString baza() const { return root + QStringLiteral("Kestova/db/baza.db"); }
    QString rc() const { return root + QStringLiteral("Dum_Trel/db/rc.db"); }
};

Firm& firm()
{
    static Firm* f = [] {
        auto* fm = new Firm;
        fm->root = fm->dir.path() + QStringLiteral("/suite/");
        fm->pristine = fm->dir.path() + QStringLiteral("/pristine/");
        QDir().mkpath(fm->pristine);
        db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/schema/produse.sql"), fm->produse());
        db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/stock/schema/baza.sql"), fm->baza());
        db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/tests/fixtures/rc_min.sql"), fm->rc());
        {
            db::Connection c;
            c.open(fm->produse());
            c.executeScript(QString::fromUtf8(kInvoicing));
            c.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        busy_stock::generate(fm->baza());
        QFile::copy(fm->produse(), fm->pristine + QStringLiteral("produse.db"));
        QFile::copy(fm->baza(), fm->pristine + QStringLiteral("baza.db"));
        return fm;
    }();
    return *f;
}

void restore(const Firm& f)
{
    for (const auto& [name, target] : {std::pair{QStringLiteral("produse.db"), f.produse()},
                                       std::pair{QStringLiteral("baza.db"), f.baza()}}) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        QFile::copy(f.pristine + name, target);
    }
}

// Opens the data module on a fresh copy of the firm with `invoiceId` current.
std::unique_ptr<invoicing::Tdm> openOn(const Firm& f, qint64 clientId, qint64 invoiceId)
{
    restore(f);
    auto dm = std::make_unique<invoicing::Tdm>();
    if (!dm->DataModuleCreate(f.root + QStringLiteral("Belmisk/")) || !dm->adoClienti.locate("id", {clientId}) ||
        !dm->adoNrFAct.locate("id", {invoiceId})) {
        std::fprintf(stderr, "the firm could not be opened\n");
        std::exit(1);
    }
    return dm;
}

void validate(benchmark::State& state, qint64 clientId, qint64 invoiceId, bool stock)
{
    const Firm& f = firm();
    sys::ScriptedDialogs dialogs;
    sys::SetDialogs(&dialogs);
    invoicing::InvoiceValidationHooks hooks;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<invoicing::Tdm> dm = openOn(f, clientId, invoiceId);
        dialogs.clear();
        dialogs.answer(sys::Answer::Yes); // "Doriti sa validati factura?"
        if (stock)
            dialogs.answer(sys::Answer::Yes); // "Doriti sa scadeti  marfa din stoc?"
        state.ResumeTiming();

        invoicing::ValidateInvoice(*dm, hooks);

        state.PauseTiming();
        if (dm->adoNrFAct.fieldByName("nf").asInteger() == 0 || dialogs.pendingAnswers() != 0) {
            std::fprintf(stderr, "not validated: %s\n", qPrintable(dialogs.texts().join(QLatin1Char('|'))));
            std::exit(1);
        }
        dm.reset();
        state.ResumeTiming();
    }
    sys::SetDialogs(nullptr);
}

void BM_ValidatePriceListInvoice(benchmark::State& state)
{
    validate(state, 1, 100001, false);
}

void BM_ValidateStockInvoice(benchmark::State& state)
{
    validate(state, 2, 100002, true);
}

// The data module opening its connections and start-up lists (clients, warehouses,
// operators, price list), as the program does before its main window shows.
void BM_DataModuleStart(benchmark::State& state)
{
    const Firm& f = firm();
    restore(f);
    for (auto _ : state) {
        auto dm = std::make_unique<invoicing::Tdm>();
        if (!dm->DataModuleCreate(f.root + QStringLiteral("Belmisk/")))
            state.SkipWithError("the firm could not be opened");
        state.PauseTiming(); // closing is not part of the start
        dm.reset();
        state.ResumeTiming();
    }
}

// The two totals lists of the settings window for the year 2025 (about 11,000 invoices).
void BM_PeriodTotalsOfAYear(benchmark::State& state)
{
    std::unique_ptr<invoicing::Tdm> dm = openOn(firm(), 1, 100001);
    for (auto _ : state) {
        dm->OpenServiceTotals(QDate(2025, 1, 1), QDate(2025, 12, 31));
        benchmark::DoNotOptimize(dm->adoTotalServicii.recordCount() + dm->adoTotalIncasari.recordCount());
    }
}

// The same two statements stepped to their end, every column read.
void BM_RawPeriodTotalsOfAYear(benchmark::State& state)
{
    QStringList texts;
    {
        invoicing::Tdm dm;
        texts << dm.adoTotalServicii.sql() << dm.adoTotalIncasari.sql();
    }
    sqlite3* h = nullptr;
    sqlite3_open(firm().produse().toUtf8().constData(), &h);
    std::vector<sqlite3_stmt*> statements;
    for (const QString& text : texts) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, text.toUtf8().constData(), -1, &st, nullptr);
        statements.push_back(st);
    }
    for (auto _ : state) {
        for (sqlite3_stmt* st : statements) {
            sqlite3_bind_text(st, 1, "2025-01-01 00:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, "2025-12-31 23:59:59", -1, SQLITE_STATIC);
            int rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_value(st, c));
                ++rows;
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(rows);
        }
    }
    for (sqlite3_stmt* st : statements)
        sqlite3_finalize(st);
    sqlite3_close(h);
}

} // namespace

BENCHMARK(BM_DataModuleStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PeriodTotalsOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPeriodTotalsOfAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidatePriceListInvoice)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_ValidateStockInvoice)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the data module's datasets belong to a Qt program
    benchmark::Initialize(&argc, argv);
    firm(); // the generator runs before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of CPU time (data module / raw sqlite3 in the same run, target <= 3x):\n");
    reporter.ratio("BM_PeriodTotalsOfAYear", "BM_RawPeriodTotalsOfAYear");
    benchmark::Shutdown();
    return 0;
}
