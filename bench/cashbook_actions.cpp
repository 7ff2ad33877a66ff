// The cash book's user actions on ten years of daily sheets of 30 operations each, chained
// (bench::FillCashBook, then re-chained as the program keeps them; --scale N: N times as many
// sheets, the book going back N times as far), through the program's own windows and data
// module, each against its own statements replayed on raw sqlite3 in the same run
// (bench/statement_trace.h): the month listing of February 2025 (28 sheets, 840 rows:
// the listing's statement read and its report prepared from the starter template, pages
// counted instead of shown) and a new operation added to the latest sheet ("+" of "Adauga
// Operatie", rolled back after). Run build/bin/bench_cashbook_actions [--scale 4] [--profile: where
// each action's statements spend their time].
#include "bench/busy_firm.h"
#include "bench/statement_trace.h"
#include "cashbook/data/data_module.h"
#include "cashbook/printing/sheet_printing.h"
#include "cashbook/sheets/add_operation_dialog.h"
#include "cashbook/sheets/sheet_dialogs.h"
#include "cashbook/shell/main_window.h"
#include "cashbook/shell/startup.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/money_edit.h"

#include "ratio_reporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

using namespace cashbook;

namespace {

int gScale = 1;

struct Program {
    QTemporaryDir dir;
    QString root;
    sys::ScriptedDialogs dialogs;
    sys::ScriptedWindowRunner windows;
    std::unique_ptr<CashBookStartup> startup;
    int pages = 0;

    QString exeFolder() const { return QDir(root).filePath(QStringLiteral("Dum_Trel")); }
    Tdm& dm() const { return startup->dataModule(); }
};

Program& program()
{
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        const QString rcPath = QDir(pr->root).filePath(QStringLiteral("Dum_Trel/db/rc.db"));
        const int sheets = 3650 * gScale;
        bench::FillCashBook(rcPath, sheets, 30, bench::CashBookStart(sheets));
        {
            db::Connection rc;
            rc.open(rcPath);
            cash::RechainAll(rc);
            rc.refreshPlannerStatistics();
        }
        QDir(pr->root).mkpath(QStringLiteral("Dum_Trel/raport"));
        for (const char* t : {"fisa.prt", "fisalunara.prt"})
            QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/cashbook/templates/") + QString::fromUtf8(t),
                        QDir(pr->root).filePath(QStringLiteral("Dum_Trel/raport/")) + QString::fromUtf8(t));
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        pr->windows.setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(&pr->dialogs);
        sys::SetWindows(&pr->windows);
        pr->startup = std::make_unique<CashBookStartup>(pr->exeFolder());
        pr->startup->show();
        QApplication::processEvents();
        SheetPrinting& printing = pr->startup->printing();
        printing.today = [] { return QDate(2025, 6, 1); };
        printing.show = [pr](reports::Report& r) { pr->pages = r.prepared().pageCount(); };
        pr->dm().Fise.last(); // today's sheet, where operations are added
        return pr;
    }();
    return *p;
}

// ---- The month listing ----------------------------------------------------------------------

bench::TracedAction& monthListing()
{
    static bench::TracedAction a = [] {
        Program& p = program();
        bench::TracedAction t;
        t.connections = {&p.dm().cnc};
        t.run = [&p] {
            p.startup->mainWindow().menuAction(QStringLiteral("Listare/Luna/Febr"))->trigger();
            QApplication::processEvents();
            if (p.dm().FiseLunare.recordCount() != 840 || p.pages != 28)
                std::abort();
        };
        return t;
    }();
    return a;
}

void BM_MonthListing840Rows(benchmark::State& state)
{
    monthListing().measure(state);
}

void BM_RawMonthListing840Rows(benchmark::State& state)
{
    monthListing().measureRaw(state);
}

// ---- A new operation ----------------------------------------------------------------------

bench::TracedAction& newOperation()
{
    static bench::TracedAction a = [] {
        Program& p = program();
        auto outer = std::make_shared<std::unique_ptr<db::Transaction>>();
        bench::TracedAction t;
        t.connections = {&p.dm().cnc, &p.dm().cncF};
        t.writes = true;
        t.before = [&p, outer] {
            *outer = std::make_unique<db::Transaction>(p.dm().cnc, db::Transaction::Mode::Write);
            TfrmAdOp& d = p.startup->dialogs().frmAdOp();
            d.openOnCurrentSheet();
            d.edNrAct->setText(QStringLiteral("117"));
            d.edExplicatii->setText(QStringLiteral("Incasare factura 1017"));
            d.edIncasari->setText(QStringLiteral("250,5"));
            d.edPlati->setText(QStringLiteral("0"));
        };
        t.run = [&p] {
            QTest::mouseClick(p.startup->dialogs().frmAdOp().OK, Qt::LeftButton);
            QApplication::processEvents();
        };
        t.after = [&p, outer] {
            (*outer)->rollback();
            p.startup->dialogs().frmAdOp().hide();
        };
        return t;
    }();
    return a;
}

void BM_NewCashOperation(benchmark::State& state)
{
    newOperation().measure(state);
}

void BM_RawNewCashOperation(benchmark::State& state)
{
    newOperation().measureRaw(state);
}

} // namespace

#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ACTION(BM_MonthListing840Rows)->Iterations(5);
ACTION(BM_RawMonthListing840Rows);
ACTION(BM_NewCashOperation)->Iterations(20);
ACTION(BM_RawNewCashOperation);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gScale = bench::TakeScale(argc, argv);
    const bool profile = bench::TakeFlag(argc, argv, "--profile");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program();
    if (profile) {
        // Where each action's statements spend their time, statement by statement.
        std::printf("\n== A new operation\n");
        newOperation().profile(stdout);
        std::printf("\n== The month listing\n");
        monthListing().profile(stdout);
        std::fflush(stdout);
        program().dir.remove();
        std::_Exit(0);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScale %dx. Ratios of CPU time (the program's action / its statements replayed on raw "
                "sqlite3, same run; medians):\n",
                gScale);
    reporter.ratio("BM_MonthListing840Rows", "BM_RawMonthListing840Rows");
    reporter.ratio("BM_NewCashOperation", "BM_RawNewCashOperation");
    std::fflush(stdout);
    program().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0); // the windows and the data module go with the process
}
