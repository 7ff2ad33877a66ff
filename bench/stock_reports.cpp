// The stock inventory ("Stoc", "Inventar stocuri") on the busy firm: 5,000 products whose
// 150,000 movements left 50,000 layers. Measured through the stock program's own code:
// Tmp_Stocuri filled, the report prepared from "Rapoarte\stocuri.prt" (to the preview showing
// its first page, and whole, its rows then kept in Tmp_Stocuri), and the same with its pages
// exported to PDF; against the statements it needs run straight through sqlite3 in the same
// run (the first page: the rows a list reads first). Run build/bin/bench_stock_reports; the ratios follow the table.
#include "bench/busy_firm.h"
#include "bench/statement_trace.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/system/scripted_dialogs.h"
#include "stock/data/data_module.h"
#include "stock/reports/stock_reports.h"

#include "ratio_reporter.h"
#include "report_previews.h"
#include "raw_sql.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace stock;

namespace {

int gScale = 1; // --scale N: the busy firm N times over

// The day the inventory is taken at: after every generated movement.
const QDate kDay(2030, 12, 31);

struct Program {
    QTemporaryDir dir;
    QString root;
    sys::ScriptedDialogs dialogs;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<StockReports> reports;
    db::Connection raw{QStringLiteral("raw")};
    int pages = 0;
    qint64 pdfBytes = 0;

    QString exeFolder() const { return QDir(root).filePath(QStringLiteral("Kestova")); }
};

Program& program()
{
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        bench::FillSuiteFolder(pr->root, bench::FirmSize{}.scaledUp(gScale));
        const QDir source(QStringLiteral(SUITE_SOURCE_DIR "/stock/templates"));
        const QString target = QDir(pr->exeFolder()).filePath(QStringLiteral("Rapoarte/"));
        QDir().mkpath(target);
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), target + f);
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(&pr->dialogs);
        pr->raw.open(QDir(pr->root).filePath(QStringLiteral("Kestova/db/baza.db")));
        pr->dm = std::make_unique<Tdm>();
        dm = pr->dm.get();
        pr->dm->DataModuleCreate(pr->exeFolder());
        pr->reports = std::make_unique<StockReports>(*pr->dm, pr->exeFolder());
        pr->reports->workingDate = [] { return kDay; };
        return pr;
    }();
    return *p;
}

// The inventory's rows at the end of the day, in printed order: warehouses and their
// products walked through their name indexes, each product's stock its latest running
// totals less what was dated after the day.
const char* kRawRows =
    "SELECT m.Denumire, f.Denumire, c.Denumire, "
    "round(ifnull(t.StocCant, 0) - ifnull((SELECT sum(ifnull(l.Cantit_in, 0) - ifnull(l.Cantit_out, 0)) "
    "FROM TestProduse l WHERE l.id_Produs_in = m.CODM AND l.Data >= '2031-01-01'), 0), 3), "
    "round(ifnull(t.StocValoric, 0) - ifnull((SELECT sum(CASE WHEN l.ACT = 'NIR' THEN ifnull(l.PretTotal, 0) "
    "ELSE -coalesce(l.IesiriValorice, l.PretTotal, 0) END) FROM TestProduse l WHERE l.id_Produs_in = m.CODM "
    "AND l.Data >= '2031-01-01'), 0), 6) AS val, "
    "(SELECT max(l.Data) FROM TestProduse l WHERE l.id_Produs_in = m.CODM AND l.Data < '2031-01-01'), NULL, m.CODM, "
    "NULL, NULL "
    "FROM (CPS c JOIN dep_Mat m ON m.CAPSP = c.cod) JOIN dep_Furn f ON m.CODF = f.CODF "
    "LEFT JOIN TestProduse t ON t.id = (SELECT l.id FROM TestProduse l WHERE l.id_Produs_in = m.CODM "
    "ORDER BY l.id DESC LIMIT 1) WHERE val > 0.00002 "
    "ORDER BY c.Denumire COLLATE ROCASE, c.cod, m.Denumire COLLATE ROCASE, m.CODM";

sqlite3_stmt* Prepare(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::abort();
    }
    return st;
}

// The table emptied and refilled in one write transaction.
void RawInventoryFill(sqlite3* h)
{
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM Tmp_Stocuri", nullptr, nullptr, nullptr);
    const std::string fill = std::string("INSERT INTO Tmp_Stocuri (Material, Furn, Magaz, StocCant, StocValoric, Data, "
                                         "dataexp, id_mat, nir, id) ") + kRawRows;
    if (sqlite3_exec(h, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::abort();
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The rows read as they come: the first `limit` of them (what a list shows first), or all
// of them, written into the table as the program keeps them.
void RawInventoryRows(sqlite3* h, int limit, bool keep)
{
    sqlite3_stmt* rows = Prepare(h, kRawRows);
    std::vector<std::vector<std::optional<std::string>>> read;
    std::int64_t sum = 0;
    while ((limit < 0 || int(read.size()) < limit) && sqlite3_step(rows) == SQLITE_ROW) {
        sum += bench::ReadRow(rows, 10);
        std::vector<std::optional<std::string>> row;
        if (keep)
            for (int i = 0; i < 10; ++i) {
                const unsigned char* t = sqlite3_column_text(rows, i);
                row.push_back(t ? std::optional<std::string>(reinterpret_cast<const char*>(t)) : std::nullopt);
            }
        read.push_back(std::move(row));
    }
    sqlite3_finalize(rows);
    benchmark::DoNotOptimize(sum);
    if (!keep)
        return;
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM Tmp_Stocuri", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = Prepare(h, "INSERT INTO Tmp_Stocuri (Material, Furn, Magaz, StocCant, StocValoric, Data, "
                                      "dataexp, id_mat, nir, id) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (const auto& row : read) {
        for (int i = 0; i < 10; ++i)
            if (row[i])
                sqlite3_bind_text(insert, i + 1, row[i]->c_str(), -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(insert, i + 1);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_InventoryFill(benchmark::State& state)
{
    Program& p = program();
    int rows = 0;
    for (auto _ : state)
        rows = p.reports->BuildStockInventory(kDay);
    state.counters["rows"] = rows;
}

void BM_RawInventoryFill(benchmark::State& state)
{
    for (auto _ : state)
        RawInventoryFill(program().raw.handle());
}

// What the first page needs at the least: the rows a list reads first (256).
void BM_RawInventoryFirstRows(benchmark::State& state)
{
    for (auto _ : state)
        RawInventoryRows(program().raw.handle(), 256, false);
}

// "Stoc" to the preview window showing the report's first page.
void BM_InventoryFirstPage(benchmark::State& state)
{
    Program& p = program();
    p.reports->templates().show = [](reports::Report& r) { r.preview(nullptr, false); };
    int shown = 0;
    for (auto _ : state) {
        p.reports->PrintInventory();
        state.PauseTiming();
        shown = bench::ClosePreviews();
        state.ResumeTiming();
    }
    state.counters["pages_shown"] = shown;
}

// "Stoc": the table filled, read back and the whole report prepared.
void BM_InventoryPrepared(benchmark::State& state)
{
    Program& p = program();
    p.reports->templates().show = [&p](reports::Report& r) { p.pages = r.prepared().pageCount(); };
    for (auto _ : state)
        p.reports->PrintInventory();
    state.counters["pages"] = p.pages;
}

// The same, and its pages written to a PDF file.
void BM_InventoryToPdf(benchmark::State& state)
{
    Program& p = program();
    const QString pdf = p.dir.filePath(QStringLiteral("stocuri.pdf"));
    p.reports->templates().show = [&](reports::Report& r) {
        r.exportPdf(pdf);
        p.pages = r.prepared().pageCount();
    };
    for (auto _ : state)
        p.reports->PrintInventory();
    state.counters["pages"] = p.pages;
    state.counters["pdf_kB"] = double(QFile(pdf).size()) / 1024;
}

// What the whole report needs at the least: every row read, and kept in the table.
void BM_RawInventoryRead(benchmark::State& state)
{
    for (auto _ : state)
        RawInventoryRows(program().raw.handle(), -1, true);
}

} // namespace

#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ACTION(BM_InventoryFill);
ACTION(BM_RawInventoryFill);
ACTION(BM_RawInventoryFirstRows);
ACTION(BM_InventoryFirstPage)->Iterations(3);
ACTION(BM_InventoryPrepared)->Iterations(3);
ACTION(BM_InventoryToPdf)->Iterations(2);
ACTION(BM_RawInventoryRead);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gScale = bench::TakeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program(); // the firm is generated before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScale %dx. Ratios of CPU time (the program's action / the raw SQL it needs, same run; medians):\n", gScale);
    reporter.ratio("BM_InventoryFill", "BM_RawInventoryFill");
    reporter.ratio("BM_InventoryFirstPage", "BM_RawInventoryFirstRows");
    reporter.ratio("BM_InventoryPrepared", "BM_RawInventoryRead");
    std::fflush(stdout);
    program().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0);
}
