// "Facturi emise in perioada" over every invoice of the busy firm (about 2,000 pages, "Pagina
// x din y" on each), through the invoicing program's own window: the time from the click to
// the preview showing its first page, and to the whole report prepared; against the raw
// statement walked through sqlite3 in the same run (its first rows, and all of them; the
// first rows also as a sorted read gives them). Run build/bin/bench_period_report.
#include "bench/busy_firm.h"
#include "bench/statement_trace.h"
#include "invoicing/data/data_module.h"
#include "invoicing/reports/period_report_window.h"
#include "invoicing/reports/report_host.h"
#include "invoicing/reports/report_wiring.h"
#include "invoicing/shell/startup.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/month_calendar.h"

#include "ratio_reporter.h"
#include "report_previews.h"
#include "raw_sql.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace invoicing;

namespace {

int gScale = 1; // --scale N: the busy firm N times over

void CopyTemplates(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            CopyTemplates(fi.filePath(), to + '/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + '/' + fi.fileName());
    }
}

struct Program {
    QTemporaryDir dir;
    QString root;
    sys::ScriptedDialogs dialogs;
    sys::ScriptedWindowRunner windows;
    std::unique_ptr<InvoicingStartup> startup;
    db::Connection raw{QStringLiteral("raw")};
    int pagesShown = 0; // in the preview when the click returned
    int pages = 0;      // the whole report
};

Program& program()
{
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        bench::FillSuiteFolder(pr->root, bench::FirmSize{}.scaledUp(gScale));
        const QString exe = QDir(pr->root).filePath(QStringLiteral("Belmisk"));
        CopyTemplates(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), exe + QStringLiteral("/Rapoarte"));
        pr->raw.open(QDir(pr->root).filePath(QStringLiteral("Belmisk/db/produse.db")));
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        pr->windows.setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(&pr->dialogs);
        sys::SetWindows(&pr->windows);
        pr->startup = std::make_unique<InvoicingStartup>(exe);
        TForm4& form = pr->startup->periodReports().form4();
        form.setClientMode(false);
        form.dt1->setDate(QDate(1990, 1, 1));
        form.dt2->setDate(QDate(2040, 12, 31));
        form.wwmoneda->setCurrentIndex(0); // RON
        return pr;
    }();
    return *p;
}

// "Vizualizare" to the preview window showing the report's first page.
void BM_PeriodReportFirstPage(benchmark::State& state)
{
    Program& p = program();
    p.startup->periodReports().host().show = [](reports::Report& r, bool) { r.preview(nullptr, false); };
    for (auto _ : state) {
        p.startup->periodReports().form4().BitBtn1Click();
        state.PauseTiming();
        p.pagesShown = bench::ClosePreviews();
        state.ResumeTiming();
    }
    state.counters["pages_shown"] = p.pagesShown;
}

// "Vizualizare" to every page prepared (what printing or export waits for).
void BM_PeriodReportWhole(benchmark::State& state)
{
    Program& p = program();
    p.startup->periodReports().host().show = [&p](reports::Report& r, bool) { p.pages = r.prepared().pageCount(); };
    for (auto _ : state)
        p.startup->periodReports().form4().BitBtn1Click();
    state.counters["pages"] = p.pages;
}

// The statement the report walks, every row read through sqlite3.
void BM_RawPeriodInvoices(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::Walk(p.raw.handle(),
                                             "Select nf, data, Valoare, ValoareTVA, Total, moneda from Facturi "
                                             "Where data between ? and ? and moneda = ? and (bifat = 0 or bifat is null) "
                                             "and nf <> 0 Order by nf",
                                             {"1990-01-01 00:00:00", "2040-12-31 23:59:59", "RON"}));
}

// The first rows only (what the first page needs), as the program reads a long period: in
// number order through the numbers' index.
void BM_RawPeriodFirstRows(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::Walk(p.raw.handle(),
                                             "Select nf, data, Valoare, ValoareTVA, Total, moneda from Facturi "
                                             "INDEXED BY idx_Facturi_nf_data Where +data between ? and ? and moneda = ? "
                                             "and (bifat = 0 or bifat is null) and nf <> 0 Order by nf Limit 60",
                                             {"1990-01-01 00:00:00", "2040-12-31 23:59:59", "RON"}));
}

// The same first rows read through the dates' index and sorted (the statement's other
// plan, kept for short periods): the whole period is sorted before the first row.
void BM_RawPeriodFirstRowsSorted(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::Walk(p.raw.handle(),
                                             "Select nf, data, Valoare, ValoareTVA, Total, moneda from Facturi "
                                             "Where data between ? and ? and moneda = ? and (bifat = 0 or bifat is null) "
                                             "and nf <> 0 Order by +nf Limit 60",
                                             {"1990-01-01 00:00:00", "2040-12-31 23:59:59", "RON"}));
}

} // namespace

#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ACTION(BM_PeriodReportFirstPage)->Iterations(3);
ACTION(BM_PeriodReportWhole)->Iterations(1);
ACTION(BM_RawPeriodInvoices)->Iterations(3);
ACTION(BM_RawPeriodFirstRows)->Iterations(3);
ACTION(BM_RawPeriodFirstRowsSorted)->Iterations(3);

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
    reporter.ratio("BM_PeriodReportFirstPage", "BM_RawPeriodFirstRows");
    reporter.ratio("BM_PeriodReportWhole", "BM_RawPeriodInvoices");
    std::fflush(stdout);
    program().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0);
}
