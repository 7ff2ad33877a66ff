// The stock program's main window on the busy firm, each user action against the SQL it
// needs run straight through sqlite3 in the same run: the start (data module, main
// window shown), a step to the next product (its stock card, layers and footers), a
// change of warehouse and a change of the working date's month; and the goods-out road:
// the picker opened on the warehouse of the deep products, a voucher of 20 lines confirmed.
// Those and the product step are also paired with their own statements replayed on raw
// sqlite3 (bench/statement_trace.h). Run build/bin/bench_stock_window [--scale 4]; the ratios
// follow the table.
#include "bench/busy_firm.h"
#include "bench/statement_trace.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "stock/data/data_module.h"
#include "stock/goods_out/goods_out_windows.h"
#include "stock/goods_out/voucher.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include "ratio_reporter.h"
#include "raw_sql.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace stock;

namespace {

// Read only when program() first builds the firm, so main must set it from the command line before
// that first call; FirmSize{}.scaledUp(gScale) makes the firm that many times larger.
int gScale = 1;
using bench::Binds;
using bench::Walk;

// Holds everything the benchmarks share: the temporary folder with the generated firm, the facts
// about it, the scripted dialogs, the running program and a second connection named "raw" to the
// same baza.db, on which the raw counterparts run their SQL outside the program.
struct Program {
    QTemporaryDir dir;
    QString root;
    // Returned by FillSuiteFolder; firstDeepProduct and warehouse are where the cursor is placed
    // before the product step, the picker and the voucher.
    bench::FirmFacts facts;
    sys::ScriptedDialogs dialogs;
    // Owns the data module and the main window, so dm() and main() are valid only once program()
    // has built it.
    std::unique_ptr<StockStartup> startup;
    db::Connection raw{QStringLiteral("raw")};

    QString exeFolder() const { return QDir(root).filePath(QStringLiteral("Kestova")); }
    Tdm& dm() const { return startup->dataModule(); }
    TfrmStocuri& main() const { return startup->mainWindow(); }
};

// Builds the Program once, on first call, and never deletes it; main calls it before any timing so
// that no benchmark pays for generating the firm or starting the program.
Program& program()
{
    // The order matters: databases are created and filled before anything opens them, and the
    // scripted dialogs are installed before StockStartup, so any dialog raised during start-up is
    // answered by the script and never blocks.
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        pr->facts = bench::FillSuiteFolder(pr->root, bench::FirmSize{}.scaledUp(gScale));
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(&pr->dialogs);
        pr->raw.open(QDir(pr->root).filePath(QStringLiteral("Kestova/db/baza.db")));
        pr->startup = std::make_unique<StockStartup>(pr->exeFolder());
        pr->startup->show();
        // Lets the work queued by show() run before the first benchmark touches the windows.
        QApplication::processEvents();
        return pr;
    }();
    return *p;
}

// What a product's change reads: its layers, its stock card, its latest totals.
std::int64_t RawProduct(sqlite3* h, const std::string& product)
{
    // Sums what Walk returns for each of the three statements, all bound to the same product code:
    // the open layers joined to their receipt, the stock card in id order, and the latest totals.
    std::int64_t n = Walk(h,
                          "select id_produs_in, cantit_in, cod, pret, prettotal, nir.nr, nir.data, idnir, keyin, "
                          "dataexp, tva, cotatva, prettotaltva, prettva, pretiesire from StareActuala "
                          "Inner Join NIR On Nir.id = StareActuala.idnir where id_Produs_in = ?",
                          {product});
    n += Walk(h,
              "Select Act, Pret, cod, nr_nbc, Data, StocCant, Cantit_In, Cantit_Out, StocCant_Real, dataexp, id, "
              "pacient, PRETUTVA, VALOARECUTVA, STOCVALORICTVAI, tva, cotatva, id_nir, id_produs_in, "
              "iesirivalorice, tvacumulat, iesirivaloricetva, prettotal, STOCVALORIC from TestProduse "
              "Where id_produs_in = ? Order By id",
              {product});
    // The latest totals are the row with the highest id, the last movement recorded for the
    // product.
    n += Walk(h, "SELECT StocCant, StocValoric FROM TestProduse WHERE id_Produs_in = ? ORDER BY id DESC LIMIT 1",
              {product});
    return n;
}

// ---- Start-up ------------------------------------------------------------------------------

void BM_StartupToMainWindow(benchmark::State& state)
{
    // Each iteration starts a second, complete program (data module and shown main window); its
    // teardown and the restoring of dm are untimed, so only the start is measured.
    Program& p = program();
    for (auto _ : state) {
        auto s = std::make_unique<StockStartup>(p.exeFolder());
        s->show();
        QApplication::processEvents();
        state.PauseTiming();
        s.reset();
        dm = &p.dm(); // the program's instance, as the start-up under test replaced it
        state.ResumeTiming();
    }
}

// Opens both databases afresh on each iteration, then reads the settings, suppliers, warehouses,
// the product list of warehouse 1 and the reads of product 1, the counterpart of
// BM_StartupToMainWindow.
void BM_RawStartup(benchmark::State& state)
{
    const QDir root(program().root);
    for (auto _ : state) {
        db::Connection cnc, cncs;
        cnc.open(root.filePath(QStringLiteral("Kestova/db/baza.db")));
        cncs.open(root.filePath(QStringLiteral("Belmisk/db/produse.db")));
        std::int64_t n = Walk(cncs.handle(), "select * from Setari");
        n += Walk(cnc.handle(), "select * from dep_Furn order by DENUMIRE COLLATE ROCASE");
        n += Walk(cnc.handle(), "select * from CPS");
        n += Walk(cnc.handle(),
                  "Select dep_Mat.CodM, dep_Mat.Denumire, dep_Mat.cod, dep_Mat.um, dep_Furn.Denumire, dep_Mat.capsp, "
                  "dep_mat.pret, dep_mat.stocinit, dep_mat.stocvalinit, dep_mat.dataexp, dep_furn.codf, "
                  "dep_mat.pretiesire from dep_Mat Inner Join dep_Furn On dep_Furn.codF = dep_Mat.codf "
                  "Where CAPSP = 1 Order By dep_Mat.Denumire COLLATE ROCASE");
        n += RawProduct(cnc.handle(), "1");
        benchmark::DoNotOptimize(n);
    }
}

// ---- Products and warehouses -----------------------------------------------------------------

// A step down the product list onto a product with many layers, by the keyboard.
void BM_SwitchProduct(benchmark::State& state)
{
    // Untimed, the cursor is put on the deep product and moved one row up; the timed Down key then
    // lands back on it, so each iteration does the same step onto the same product.
    Program& p = program();
    widgets::DBGrid* products = p.main().wwDBGrid2;
    for (auto _ : state) {
        state.PauseTiming();
        p.dm().adoMat.locate(QStringLiteral("CodM"), {p.facts.firstDeepProduct});
        products->setFocus();
        QTest::keyClick(products, Qt::Key_Up);
        state.ResumeTiming();
        QTest::keyClick(products, Qt::Key_Down);
        QApplication::processEvents();
    }
    // If the deep product were the list's first row, Up would not move and Down would leave it;
    // this check marks the run as failed instead of reporting a different step.
    if (p.dm().adoMat.fieldByName(QStringLiteral("CodM")).asInteger() != p.facts.firstDeepProduct)
        state.SkipWithError("the step did not reach the product");
}

// The deep product's code is bound as a string, as RawProduct takes it.
void BM_RawSwitchProduct(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RawProduct(program().raw.handle(), std::to_string(program().facts.firstDeepProduct)));
}

// A step from the second warehouse back to the first (its products, the first one's card,
// the line editor's list of the warehouse).
void BM_SwitchWarehouse(benchmark::State& state)
{
    // Untimed, the cursor goes to warehouse cod 2 and the grid takes focus; the timed Up key moves
    // to the row above, and the events it queued run within the timing.
    Program& p = program();
    widgets::DBGrid* warehouses = p.main().wwDBGrid1;
    for (auto _ : state) {
        state.PauseTiming();
        p.dm().adoSort.locate(QStringLiteral("cod"), {2});
        warehouses->setFocus();
        state.ResumeTiming();
        QTest::keyClick(warehouses, Qt::Key_Up);
        QApplication::processEvents();
    }
}

// Reads what the warehouse change needs for warehouse 1: its product list, the line editor's list
// joined with CPS, and the reads of product 1.
void BM_RawSwitchWarehouse(benchmark::State& state)
{
    sqlite3* h = program().raw.handle();
    for (auto _ : state) {
        std::int64_t n = Walk(h,
                              "Select dep_Mat.CodM, dep_Mat.Denumire, dep_Mat.cod, dep_Mat.um, dep_Furn.Denumire, "
                              "dep_Mat.capsp, dep_mat.pret, dep_mat.stocinit, dep_mat.stocvalinit, dep_mat.dataexp, "
                              "dep_furn.codf, dep_mat.pretiesire from dep_Mat Inner Join dep_Furn "
                              "On dep_Furn.codF = dep_Mat.codf Where CAPSP = 1 Order By dep_Mat.Denumire COLLATE ROCASE");
        n += Walk(h,
                  "Select dep_Mat.Denumire, dep_Mat.COD, dep_Mat.CODM, dep_Mat.UM, dep_furn.Denumire, CPS.Denumire, "
                  "dep_furn.CODF, dep_Mat.CAPSP, dep_Mat.Pret, dep_mat.pretiesire from (dep_Mat INNER JOIN dep_Furn "
                  "ON dep_Mat.CODF = dep_Furn.CODF) INNER JOIN CPS ON dep_Mat.CAPSP = CPS.cod Where dep_Mat.CAPSP = 1");
        n += RawProduct(h, "1");
        benchmark::DoNotOptimize(n);
    }
}

// ---- Working date ---------------------------------------------------------------------------------

void BM_ChangeMonth(benchmark::State& state)
{
    // k cycles through the twelve months of 2024 on day 15 (k = 0 gives January, k = 11 December,
    // k = 12 January again), so every iteration sets a date in a different month from the one
    // before.
    Program& p = program();
    int k = 0;
    for (auto _ : state) {
        p.main().datacal->setDate(QDate(2024, 1 + (k++ % 12), 15));
        QApplication::processEvents();
    }
}

// Two sums of valoarecutva for June 2024, one over acts matching NIR% and one over BC%, leaving
// out products named AJUSTARE.
void BM_RawChangeMonth(benchmark::State& state)
{
    sqlite3* h = program().raw.handle();
    for (auto _ : state)
        for (const char* act : {"NIR%", "BC%"})
            benchmark::DoNotOptimize(Walk(h,
                                          "SELECT sum(valoarecutva) FROM TestProduse inner join dep_mat "
                                          "on dep_mat.codm = TestProduse.id_produs_in where act like ? "
                                          "and data >= '2024-06-01' and data < '2024-07-01' "
                                          "and dep_mat.denumire not like 'AJUSTARE'",
                                          {act}));
}

// ---- The product step, replayed -------------------------------------------------------------

bench::TracedAction& switchProduct()
{
    // Built once, so BM_SwitchProductTraced and BM_RawReplaySwitchProduct share the same action;
    // before is the untimed setup and run the timed step, the same ones BM_SwitchProduct uses.
    static bench::TracedAction a = [] {
        Program& p = program();
        bench::TracedAction t;
        // Both of the program's connections are traced, the one to baza.db and cncs.
        t.connections = {&p.dm().cnc, &p.dm().cncs};
        t.before = [&p] {
            p.dm().adoMat.locate(QStringLiteral("CodM"), {p.facts.firstDeepProduct});
            p.main().wwDBGrid2->setFocus();
            QTest::keyClick(p.main().wwDBGrid2, Qt::Key_Up);
        };
        t.run = [&p] {
            QTest::keyClick(p.main().wwDBGrid2, Qt::Key_Down);
            QApplication::processEvents();
        };
        return t;
    }();
    return a;
}

void BM_SwitchProductTraced(benchmark::State& state)
{
    switchProduct().measure(state);
}

void BM_RawReplaySwitchProduct(benchmark::State& state)
{
    switchProduct().measureRaw(state);
}

// ---- Goods out ------------------------------------------------------------------------------

QWidget* Window(const char* name)
{
    // Finds a top-level window by its object name; without it the benchmark cannot go on, so the
    // process stops with the name on stderr.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    std::fprintf(stderr, "no window %s\n", name);
    std::abort();
}

// The picker shown on the warehouse of the deep products, its list read afresh.
bench::TracedAction& openPicker()
{
    // Before each run the warehouse of the deep products is selected, the picker hidden and
    // adoBCPscos closed, so showing the picker in run has to open its list again rather than reuse
    // the rows already read.
    static bench::TracedAction a = [] {
        Program& p = program();
        bench::TracedAction t;
        t.connections = {&p.dm().cnc};
        t.before = [&p] {
            p.dm().adoSort.locate(QStringLiteral("cod"), {p.facts.warehouse});
            Window("frmBcALLPROD")->hide();
            p.dm().adoBCPscos.close();
        };
        t.run = [] {
            Window("frmBcALLPROD")->show();
            QApplication::processEvents();
        };
        return t;
    }();
    return a;
}

void BM_OpenGoodsOutPicker(benchmark::State& state)
{
    openPicker().measure(state);
    // The picker is hidden once measuring ends, so later benchmarks start without it on screen.
    Window("frmBcALLPROD")->hide();
}

void BM_RawOpenGoodsOutPicker(benchmark::State& state)
{
    openPicker().measureRaw(state);
    Window("frmBcALLPROD")->hide();
}

// A voucher of 20 lines, each a deep product taking five of its layers and part of the
// sixth, confirmed in its review window; the lines are picked before (untimed) and every
// write rolled back after.
bench::TracedAction& confirmVoucher()
{
    // The outer transaction lives in a slot shared by the before and after closures: before opens
    // it on cnc, and after rolls it back, so each iteration finds the same layers and no voucher
    // left from the one before.
    static bench::TracedAction a = [] {
        Program& p = program();
        auto outer = std::make_shared<std::unique_ptr<db::Transaction>>();
        bench::TracedAction t;
        t.connections = {&p.dm().cnc, &p.dm().cncs};
        t.writes = true;
        t.before = [&p, outer] {
            *outer = std::make_unique<db::Transaction>(p.dm().cnc, db::Transaction::Mode::Write);
            db::Connection& c = p.dm().cnc;
            // Twenty products with consecutive codes from firstDeepProduct; each line's quantity
            // is the first five layers by keyin plus half of the sixth, e.g. six layers of 10 give
            // 50 + 10 / 2 = 55.
            for (int k = 0; k < 20; ++k) {
                const qint64 product = p.facts.firstDeepProduct + k;
                db::Command q(c, QStringLiteral(
                                     "SELECT (SELECT sum(cantit_in) FROM (SELECT cantit_in FROM StareActuala WHERE "
                                     "id_produs_in = ?1 ORDER BY keyin LIMIT 5)) + (SELECT cantit_in FROM StareActuala "
                                     "WHERE id_produs_in = ?1 ORDER BY keyin LIMIT 1 OFFSET 5) / 2, Denumire, COD "
                                     "FROM dep_Mat WHERE CODM = ?1"));
                q.bind(0, product);
                q.step();
                // The quantity, COD and Denumire come from columns 0, 2 and 1 of the query, in
                // that order, into cant_sc, cod and Denumire.
                db::Command(c, QStringLiteral("INSERT INTO BC_TMP (codmat, cant_sc, cod, Denumire) VALUES (?, ?, ?, ?)"))
                    .bind(0, product)
                    .bind(1, q.column(0))
                    .bind(2, q.column(2))
                    .bind(3, q.column(1))
                    .execute();
            }
            // The window named frmBCFinal is taken to be a TfrmBCFinal.
            auto* review = static_cast<TfrmBCFinal*>(Window("frmBCFinal"));
            // Number, date, time and the edPac text are set before openLines and show, so the
            // review window opens with a complete voucher and the timed click only confirms it.
            review->edNR->setText(QString::number(ProposedVoucherNumber(c, QDate(2026, 12, 1))));
            review->wwdata->setDate(QDate(2026, 12, 1));
            review->time = QTime(10, 0);
            review->edPac->setText(QStringLiteral("Sectia 2"));
            review->openLines();
            review->show();
            QApplication::processEvents();
        };
        t.run = [] {
            auto* review = static_cast<TfrmBCFinal*>(Window("frmBCFinal"));
            // BitBtn1 confirms; a review window still visible after the events have run means the
            // voucher was not accepted.
            QTest::mouseClick(review->BitBtn1, Qt::LeftButton);
            QApplication::processEvents();
            if (review->isVisible())
                std::abort(); // refused
        };
        t.after = [outer] { (*outer)->rollback(); };
        return t;
    }();
    return a;
}

void BM_ConfirmVoucher20Lines(benchmark::State& state)
{
    confirmVoucher().measure(state);
}

void BM_RawConfirmVoucher20Lines(benchmark::State& state)
{
    confirmVoucher().measureRaw(state);
}

} // namespace

// Times in milliseconds, five repetitions each, with only the aggregates over the repetitions
// reported; Iterations(n) fixes how many iterations each repetition runs instead of letting the
// library choose.
#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ACTION(BM_StartupToMainWindow)->Iterations(5);
ACTION(BM_RawStartup);
ACTION(BM_SwitchProduct);
ACTION(BM_RawSwitchProduct);
ACTION(BM_SwitchWarehouse);
ACTION(BM_RawSwitchWarehouse);
ACTION(BM_ChangeMonth);
ACTION(BM_RawChangeMonth);
ACTION(BM_SwitchProductTraced);
ACTION(BM_RawReplaySwitchProduct);
ACTION(BM_OpenGoodsOutPicker)->Iterations(10);
ACTION(BM_RawOpenGoodsOutPicker);
ACTION(BM_ConfirmVoucher20Lines)->Iterations(5);
ACTION(BM_RawConfirmVoucher20Lines);

int main(int argc, char** argv)
{
    // Unless a platform is already set, the offscreen one lets the windows be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scale is taken before QApplication and the benchmark library see the arguments, and
    // before program() builds the firm from it.
    gScale = bench::TakeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program(); // the firm is generated and the program started before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScale %dx. Ratios of CPU time (the program's action / the raw SQL it needs, same run; medians):\n",
                gScale);
    // Each program action beside its raw counterpart; the names must match the registered
    // benchmarks for the reporter to find both medians.
    const char* pairs[][2] = {
        {"BM_StartupToMainWindow", "BM_RawStartup"},
        {"BM_SwitchProduct", "BM_RawSwitchProduct"},
        {"BM_SwitchWarehouse", "BM_RawSwitchWarehouse"},
        {"BM_ChangeMonth", "BM_RawChangeMonth"},
        {"BM_SwitchProductTraced", "BM_RawReplaySwitchProduct"},
        {"BM_OpenGoodsOutPicker", "BM_RawOpenGoodsOutPicker"},
        {"BM_ConfirmVoucher20Lines", "BM_RawConfirmVoucher20Lines"},
    };
    for (const auto& p : pairs)
        reporter.ratio(p[0], p[1]);
    std::fflush(stdout);
    program().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0); // the windows and the data module go with the process
}
