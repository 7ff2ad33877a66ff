// Report engine speed: a 1,000-row list of about 30 A4 pages, prepared to its first page
// and whole (two passes, as it prints "page x of y") and exported to PDF; the same list with an EAN-13 on every row
// (product labels) prepared, saved as a prepared report and loaded again.
#include "platform/reports/report.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the report engine on a 1,000-row stock list built in memory. The XML layout has a title, a
// column header on each page, one data band per row of adoTMPSTOC, a footer with the page's sum
// and "Pagina [Page] din [TotalPages]", and a closing grand total. Setup parses a layout and binds
// the rows. Prepare times prepare() and reads either the first ready pages or the whole prepared
// report. The save-and-load and PDF benchmarks prepare once beforehand, so only saving and
// loading, or exporting, is timed.
const char* kList = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic">
  <page width="210" height="297" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables><variable name="datacr" value="'13.12.2026'"/></variables>
  <band kind="title" name="Titlu" height="12"><text name="T" width="190" height="10" font-size="14" bold="true" align="center">Inventar stocuri la [datacr]</text></band>
  <band kind="pageHeader" name="Antet" height="8">
    <text name="H1" width="20" height="7" bold="true" border="bottom">Nr</text>
    <text name="H2" left="20" width="90" height="7" bold="true" border="bottom">Material</text>
    <text name="H3" left="110" width="40" height="7" bold="true" border="bottom" align="right">Cantitate</text>
    <text name="H4" left="150" width="40" height="7" bold="true" border="bottom" align="right">Valoare</text>
  </band>
  <band kind="masterData" name="Randuri" height="7.5" dataset="adoTMPSTOC">
    <text name="C1" width="20" height="7">[Line]</text>
    <text name="C2" left="20" width="90" height="7">[adoTMPSTOC."material"] - [adoTMPSTOC."magaz"]</text>
    <text name="C3" left="110" width="40" height="7" align="right" format="0.000">[adoTMPSTOC."StocCant"]</text>
    <text name="C4" left="150" width="40" height="7" align="right" format="#,##0.00">[adoTMPSTOC."StocValoric"]</text>
  </band>
  <band kind="pageFooter" name="Subsol" height="8">
    <text name="F1" width="120" height="7">Total pagina: [SUM(adoTMPSTOC."StocValoric", Randuri)]</text>
    <text name="F2" left="120" width="70" height="7" align="right">Pagina [Page] din [TotalPages]</text>
  </band>
  <band kind="summary" name="Total" height="8"><text name="S" width="190" height="7" bold="true" format="#,##0.00">Total general: [SUM(adoTMPSTOC."StocValoric", Randuri)]</text></band>
</report>
)";

std::shared_ptr<reports::MemorySource> Stock()
{
    std::vector<QVariantList> rows;
    // For i = 7 the row is "Material de constructii 7", "Magazia 0", 10.5, 86.415 and
    // "594000000007", because the number is zero-padded to 9 digits after the "594" prefix.
    for (int i = 1; i <= 1000; ++i)
        rows.push_back({QStringLiteral("Material de constructii %1").arg(i), QStringLiteral("Magazia %1").arg(i % 7), i * 1.5, i * 12.345,
                        QStringLiteral("594%1").arg(i, 9, 10, QLatin1Char('0'))});
    // These names must follow the order of each row's values. The layout reads the first four by
    // name; "ean" is read only by the barcode variant.
    return std::make_shared<reports::MemorySource>(QStringList{"material", "magaz", "StocCant", "StocValoric", "ean"}, rows);
}

// The list with a barcode in each row: the row grows to hold it.
QByteArray WithBarcodes()
{
    QByteArray t(kList);
    // The search text must match kList's band tag exactly, or nothing is replaced and the barcode
    // benchmarks time the plain list. The new height of 16 holds the barcode, which starts at top
    // 7 and is 8.5 high (ending at 15.5).
    t.replace(R"(<band kind="masterData" name="Randuri" height="7.5" dataset="adoTMPSTOC">)",
              R"(<band kind="masterData" name="Randuri" height="16" dataset="adoTMPSTOC">
    <barcode name="Cod" left="20" top="7" width="40" height="8.5" kind="ean13" show-text="true">[adoTMPSTOC."ean"]</barcode>)");
    return t;
}

void Setup(reports::Report& r, const QByteArray& layout = QByteArray(kList))
{
    r.setLayout(reports::ParseTemplate(layout, QStringLiteral("stocuri.prt")));
    r.bindSource(QStringLiteral("adoTMPSTOC"), Stock());
}

// prepare() makes the first page (what the preview shows at once); prepared() the rest.
void Prepare(benchmark::State& state, const QByteArray& layout, bool whole)
{
    // The report is built and bound once, so each iteration times only prepare() on the same
    // report.
    reports::Report r;
    Setup(r, layout);
    int pages = 0;
    for (auto _ : state) {
        r.prepare();
        // On the first-page path readyPages() counts only the pages prepare() has produced;
        // prepared() gives the whole report.
        pages = whole ? r.prepared().pageCount() : r.preparation()->readyPages();
    }
    // Only the last iteration's page count is reported.
    state.counters["pages"] = pages;
}

void BM_PrepareListFirstPage(benchmark::State& state)
{
    Prepare(state, kList, false);
}
BENCHMARK(BM_PrepareListFirstPage)->Unit(benchmark::kMillisecond);

void BM_PrepareList(benchmark::State& state)
{
    Prepare(state, kList, true);
}
BENCHMARK(BM_PrepareList)->Unit(benchmark::kMillisecond);

void BM_PrepareListWithBarcodes(benchmark::State& state)
{
    Prepare(state, WithBarcodes(), true);
}
BENCHMARK(BM_PrepareListWithBarcodes)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadPreparedListWithBarcodes(benchmark::State& state)
{
    reports::Report r;
    Setup(r, WithBarcodes());
    // Preparing happens before the loop. Each iteration overwrites the same file and then loads it
    // back.
    r.prepare();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stocuri.rpp");
    for (auto _ : state) {
        r.prepared().save(path);
        // The loaded page count is consumed so the load cannot be optimized away.
        benchmark::DoNotOptimize(reports::PreparedReport::load(path).pageCount());
    }
}
BENCHMARK(BM_SaveAndLoadPreparedListWithBarcodes)->Unit(benchmark::kMillisecond);

void BM_ExportListPdf(benchmark::State& state)
{
    reports::Report r;
    Setup(r);
    // Only the export is timed; each iteration writes over the same PDF.
    r.prepare();
    QTemporaryDir dir;
    for (auto _ : state)
        r.prepared().exportPdf(dir.path() + QStringLiteral("/stocuri.pdf"));
    state.counters["pages"] = r.prepared().pageCount();
}
BENCHMARK(BM_ExportListPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // fonts need the GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Shutdown releases the library's state before exit.
    benchmark::Shutdown();
    return 0;
}
