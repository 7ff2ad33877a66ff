// A year's invoice register on the busy firm: "Total facturi semestru cu clienti" from
// January to December of a year holding 12,000 invoices, run through the program's own
// window (statement, dataset, the starter template prepared, "page x of y" included) and
// exported to PDF, against the raw sqlite3 statement in the same run. The firm's 2025 is
// topped up to 12,000 valid RON invoices before any timing.
#include "bench/busy_firm.h"
#include "invoicing/data/data_module.h"
#include "invoicing/reports/report_wiring.h"
#include "invoicing/reports/semester_report_window.h"
#include "invoicing/shell/startup.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/system/window_runner.h"

#include "ratio_reporter.h"
#include "raw_sql.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace invoicing;

namespace {

// The number of valid RON invoices 2025 must hold before any timing; the setup counts what the
// generated firm already has and inserts only the gap.
constexpr int kYearInvoices = 12000;

// Copies a template tree recursively, creating each target folder first; QFile::copy leaves any
// file already present at the destination as it is.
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

// Built once, on the heap and never deleted, so the folder, the program's windows and the raw
// connection stay alive for the whole run; pages and pdfBytes are rewritten by each export.
struct Program {
    QTemporaryDir dir;
    QString root;
    sys::ScriptedDialogs dialogs;
    sys::ScriptedWindowRunner windows;
    std::unique_ptr<InvoicingStartup> startup;
    db::Connection raw{QStringLiteral("raw")};
    int pages = 0;
    qint64 pdfBytes = 0;
};

// Uses the same filter as the register: 2025 by text comparison of the date, not ticked (bifat 0
// or null), nf not 0, RON only.
int ValidInvoicesOf2025(db::Connection& c)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(),
                       "select count(*) from Facturi where data >= '2025-01-01' and data < '2026-01-01' "
                       "and (bifat = 0 or bifat is null) and nf <> 0 and moneda = 'RON'",
                       -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

Program& program()
{
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        bench::FillSuiteFolder(pr->root);
        const QString exe = QDir(pr->root).filePath(QStringLiteral("Belmisk"));
        CopyTemplates(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), exe + QStringLiteral("/Rapoarte"));
        pr->raw.open(QDir(pr->root).filePath(QStringLiteral("Belmisk/db/produse.db")));
        // With 9,000 valid invoices already there, 3,000 are added; with 12,000 or more, nothing
        // is added and the year keeps what it has.
        const int missing = kYearInvoices - ValidInvoicesOf2025(pr->raw);
        // Row k of `missing` gets nf 900000 + k and a date k * 31000000 / missing seconds after
        // 2025-01-01 08:00, so the last one stays inside the year; with 3,000 missing, k = 1 falls
        // at 10:52:13 with Valoare 101, TVA 21.21 and Total 122.21.
        if (missing > 0)
            pr->raw.executeScript(QStringLiteral(
                "INSERT INTO Facturi (nf, data, id_cump, TipFact, cotaTVA, Valoare, ValoareTVA, Total, bifat, moneda, "
                "Achitata) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                "SELECT 900000 + k, strftime('%Y-%m-%d %H:%M:%S', '2025-01-01 08:00:00', '+' || (k * 31000000 / %1) "
                "|| ' seconds'), 1 + (k * 7919) % (SELECT count(*) FROM Clienti), 0, '21', 100 + k % 900, "
                "(100 + k % 900) * 0.21, (100 + k % 900) * 1.21, 0, 'RON', 0 FROM n")
                                      .arg(missing));
        // Printed after the top-up, so the log shows the count the timings ran on.
        std::printf("valid RON invoices of 2025: %d\n", ValidInvoicesOf2025(pr->raw));
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        pr->windows.setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(&pr->dialogs);
        sys::SetWindows(&pr->windows);
        pr->startup = std::make_unique<InvoicingStartup>(exe);
        ReportHost& host = pr->startup->periodReports().host();
        // Instead of showing the report, each run exports it to registru.pdf in the temporary
        // folder, so the measured time includes the export; the page count and file size are kept
        // for the counters.
        host.show = [pr](reports::Report& r, bool) {
            const QString pdf = pr->dir.filePath(QStringLiteral("registru.pdf"));
            r.exportPdf(pdf);
            pr->pages = int(r.prepared().pages.size());
            pr->pdfBytes = QFileInfo(pdf).size();
        };
        TfrmRaportare& form = pr->startup->periodReports().frmRaportare();
        // The first and twelfth items are checked, with the year in Edit1, so the register spans
        // January to December of 2025.
        form.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        form.CheckListBox1->item(11)->setCheckState(Qt::Checked);
        form.Edit1->setText(QStringLiteral("2025"));
        return pr;
    }();
    return *p;
}

void BM_YearRegisterToPdf(benchmark::State& state)
{
    Program& p = program();
    TfrmRaportare& form = p.startup->periodReports().frmRaportare();
    // Each iteration is one button press: statement, dataset, template prepared and PDF written.
    for (auto _ : state)
        form.BitBtn11Click();
    // The counters describe the last iteration only.
    state.counters["rows"] = double(p.startup->dataModule().adoTotalFacturi.recordCount());
    state.counters["pages"] = p.pages;
    state.counters["pdf_kB"] = double(p.pdfBytes) / 1024.0;
}

// The same filter joined with the clients and ordered by date, with the bounds and currency bound
// as parameters; DoNotOptimize keeps the walk's result from being discarded.
void BM_RawYearRegister(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::Walk(
            p.raw.handle(),
            "Select F.nf, F.data, F.Valoare, F.ValoareTVA, F.Total, F.moneda, C.Cumparator, C.CUI "
            "from Facturi F Inner Join Clienti C On C.id = F.id_cump "
            "Where F.data >= ? and F.data < ? and (F.bifat = 0 or F.bifat is null) and F.nf <> 0 and F.moneda = ? "
            "Order By F.data",
            {"2025-01-01 00:00:00", "2026-01-01 00:00:00", "RON"}));
}

} // namespace

BENCHMARK(BM_YearRegisterToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawYearRegister)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Offscreen unless a platform is already set, so the windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_YearRegisterToPdf", "BM_RawYearRegister");
    // Removed by hand because the heap-held Program is never destroyed, so its QTemporaryDir would
    // otherwise stay on disk.
    program().dir.remove(); // the generated firm, kept for the whole run
    return 0;
}
