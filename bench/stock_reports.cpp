// The stock inventory ("Stoc", "Inventar stocuri") on the busy firm: 5,000 products whose
// 150,000 movements left 50,000 layers. Measured through the stock program's own code:
// Tmp_Stocuri filled, the report prepared from "Rapoarte\stocuri.prt" (to the preview showing
// its first page, and whole), and the same with its pages exported to PDF; against the
// statements it needs run straight through sqlite3 in the same run. Run build/bin/bench_stock_reports; the ratios follow the table.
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

// What the inventory needs at the least: the table emptied and refilled in one write
// transaction with each product's stock at the end of the day (its latest running totals
// less what was dated after the day), then its rows read back.
void RawInventory(sqlite3* h, bool readBack)
{
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM Tmp_Stocuri", nullptr, nullptr, nullptr);
    const char* fill =
        "INSERT INTO Tmp_Stocuri (Material, StocCant, StocValoric, Magaz, Furn, Data, id_mat) "
        "WITH later AS (SELECT id_Produs_in AS p, sum(ifnull(Cantit_in, 0) - ifnull(Cantit_out, 0)) AS q, "
        "sum(CASE WHEN ACT = 'NIR' THEN ifnull(PretTotal, 0) ELSE -coalesce(IesiriValorice, PretTotal, 0) END) AS v "
        "FROM TestProduse WHERE Data >= '2031-01-01' GROUP BY id_Produs_in) "
        "SELECT m.Denumire, round(ifnull(t.StocCant, 0) - ifnull(later.q, 0), 3) AS cant, "
        "round(ifnull(t.StocValoric, 0) - ifnull(later.v, 0), 6) AS val, CPS.Denumire, dep_Furn.Denumire, "
        "(SELECT max(l.Data) FROM TestProduse l WHERE l.id_Produs_in = m.CODM AND l.Data < '2031-01-01'), m.CODM "
        "FROM ((dep_Mat m JOIN dep_Furn ON m.CODF = dep_Furn.CODF) JOIN CPS ON m.CAPSP = CPS.cod) "
        "LEFT JOIN TestProduse t ON t.id = (SELECT l.id FROM TestProduse l WHERE l.id_Produs_in = m.CODM "
        "ORDER BY l.id DESC LIMIT 1) LEFT JOIN later ON later.p = m.CODM WHERE val > 0.00002 "
        "ORDER BY CPS.Denumire COLLATE ROCASE, m.Denumire COLLATE ROCASE, m.CODM";
    if (sqlite3_exec(h, fill, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::abort();
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    if (readBack)
        benchmark::DoNotOptimize(bench::Walk(h, "SELECT * FROM Tmp_Stocuri"));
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
        RawInventory(program().raw.handle(), false);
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

void BM_RawInventoryRead(benchmark::State& state)
{
    for (auto _ : state)
        RawInventory(program().raw.handle(), true);
}

} // namespace

#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ACTION(BM_InventoryFill);
ACTION(BM_RawInventoryFill);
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
    reporter.ratio("BM_InventoryFirstPage", "BM_RawInventoryRead");
    reporter.ratio("BM_InventoryPrepared", "BM_RawInventoryRead");
    std::fflush(stdout);
    program().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0);
}
