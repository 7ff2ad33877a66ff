// The incoming-invoices program's user actions on the busy firm (its 4,000 supplier
// invoices over ten years, or --scale N times the firm), through the program's own windows
// and data module, each against its own statements replayed on raw sqlite3 in the same run
// (bench/statement_trace.h): a step onto the busiest supplier in the supplier list, a supplier
// invoice entered for it (the dialog's OK: the invoice written, the lists read again), and
// the due list of a month (its first date picked). Run build/bin/bench_incoming_actions
// [--scale 4]; the ratios follow the table.
#include "bench/busy_firm.h"
#include "bench/statement_trace.h"
#include "incoming/data/data_module.h"
#include "incoming/invoices/invoice_entry_dialog.h"
#include "incoming/reports/due_list_window.h"
#include "incoming/shell/main_window.h"
#include "incoming/shell/startup.h"
#include "platform/db/command.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/month_calendar.h"

#include "ratio_reporter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace incoming;

namespace {

int gScale = 1;

struct Program {
    QTemporaryDir dir;
    QString root;
    qint64 busiest = 0, beforeBusiest = 0; // suppliers: the one with most invoices, the row above it
    sys::ScriptedDialogs dialogs;
    sys::ScriptedWindowRunner windows;
    std::unique_ptr<IncomingStartup> startup;

    QString exeFolder() const { return QDir(root).filePath(QStringLiteral("Ostrela")); }
    Tdm& dm() const { return startup->dataModule(); }
    TfrmMain& main() const { return startup->mainWindow(); }
};

Program& program()
{
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        // The incoming program's own tables join the stock database, as the layout adds them.
        {
            db::Connection baza;
            baza.open(QDir(pr->root).filePath(QStringLiteral("Kestova/db/baza.db")));
            QFile schema(QStringLiteral(SUITE_SOURCE_DIR "/incoming/schema/baza.sql"));
            schema.open(QIODevice::ReadOnly);
            baza.executeScript(QString::fromUtf8(schema.readAll()));
        }
        bench::FillSuiteFolder(pr->root, bench::FirmSize{}.scaledUp(gScale));
        const QString baza = QDir(pr->root).filePath(QStringLiteral("Kestova/db/baza.db"));
        bench::FillIncomingInvoices(baza, 4000 * gScale);
        {
            db::Connection c;
            c.open(baza);
            pr->busiest = db::Command(c, QStringLiteral("SELECT id_cump FROM FacturiIntrate GROUP BY id_cump "
                                                        "ORDER BY count(*) DESC LIMIT 1"))
                              .scalar()
                              .toLongLong();
            c.refreshPlannerStatistics();
        }
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        pr->windows.setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(&pr->dialogs);
        sys::SetWindows(&pr->windows);
        QDir(pr->root).mkpath(QStringLiteral("Ostrela"));
        pr->startup = std::make_unique<IncomingStartup>(pr->exeFolder());
        pr->startup->show();
        QApplication::processEvents();
        // The supplier listed just above the busiest one (the list is ordered by balance).
        db::DataSet& s = pr->dm().adoClienti;
        s.locate(QStringLiteral("codf"), {pr->busiest});
        s.prior();
        pr->beforeBusiest = pr->dm().CurrentSupplierId();
        std::printf("busiest supplier %lld: %lld invoices\n", static_cast<long long>(pr->busiest),
                    db::Command(pr->dm().CNCF, QStringLiteral("SELECT count(*) FROM FacturiIntrate WHERE id_cump = ?"))
                        .bind(0, pr->busiest)
                        .scalar()
                        .toLongLong());
        return pr;
    }();
    return *p;
}

// ---- A step onto the busiest supplier --------------------------------------------------------

bench::TracedAction& switchSupplier()
{
    static bench::TracedAction a = [] {
        Program& p = program();
        bench::TracedAction t;
        t.connections = {&p.dm().CNCF};
        t.before = [&p] {
            p.dm().adoClienti.locate(QStringLiteral("codf"), {p.beforeBusiest});
            p.main().wwDBGrid3->setFocus();
        };
        t.run = [&p] {
            QTest::keyClick(p.main().wwDBGrid3, Qt::Key_Down);
            QApplication::processEvents();
            if (p.dm().CurrentSupplierId() != p.busiest)
                std::abort();
        };
        return t;
    }();
    return a;
}

void BM_SwitchToBusiestSupplier(benchmark::State& state)
{
    switchSupplier().measure(state);
}

void BM_RawSwitchToBusiestSupplier(benchmark::State& state)
{
    switchSupplier().measureRaw(state);
}

// ---- A supplier invoice entered ---------------------------------------------------------------

// The dialog's OK with an invoice typed for the busiest supplier; rolled back after.
bench::TracedAction& enterInvoice()
{
    static bench::TracedAction a = [] {
        Program& p = program();
        auto outer = std::make_shared<std::unique_ptr<db::Transaction>>();
        bench::TracedAction t;
        t.connections = {&p.dm().CNCF, &p.dm().cncRC};
        t.writes = true;
        t.before = [&p, outer] {
            p.dm().adoClienti.locate(QStringLiteral("codf"), {p.busiest});
            *outer = std::make_unique<db::Transaction>(p.dm().CNCF, db::Transaction::Mode::Write);
        };
        t.after = [outer] { (*outer)->rollback(); };
        t.run = [&p] {
            // Typed while the dialog is open; the OK is the action.
            p.windows.onNextModal([](QDialog& d) {
                auto& f = static_cast<TfrmINOUT&>(d);
                f.dtFact->setDate(QDate(2026, 11, 30));
                f.dtScad->setDate(QDate(2026, 12, 30));
                f.edNrF->setText(QStringLiteral("99017"));
                f.edBrut->setText(QStringLiteral("1234,56"));
                QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            });
            p.main().toolbarButton(QStringLiteral("AdvToolButton2"))->click();
            QApplication::processEvents();
        };
        return t;
    }();
    return a;
}

void BM_EnterSupplierInvoice(benchmark::State& state)
{
    enterInvoice().measure(state);
}

void BM_RawEnterSupplierInvoice(benchmark::State& state)
{
    enterInvoice().measureRaw(state);
}

// ---- The due list --------------------------------------------------------------------------

bench::TracedAction& dueList()
{
    static bench::TracedAction a = [] {
        Program& p = program();
        auto k = std::make_shared<int>(0);
        bench::TracedAction t;
        t.connections = {&p.dm().CNCF};
        t.run = [&p, k] {
            auto* w = p.main().findChild<TfrmScadenta*>();
            if (!w)
                std::abort();
            w->dt2->setDate(QDate(2025, 6, 30));
            // Two first days in turn, so that every pick is a change.
            w->dt1->setDate(QDate(2025, 6, 1 + (*k)++ % 2));
            QApplication::processEvents();
        };
        return t;
    }();
    return a;
}

void BM_DueListOfAMonth(benchmark::State& state)
{
    dueList().measure(state);
}

void BM_RawDueListOfAMonth(benchmark::State& state)
{
    dueList().measureRaw(state);
}

} // namespace

#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ACTION(BM_SwitchToBusiestSupplier);
ACTION(BM_RawSwitchToBusiestSupplier);
ACTION(BM_EnterSupplierInvoice)->Iterations(10);
ACTION(BM_RawEnterSupplierInvoice);
ACTION(BM_DueListOfAMonth);
ACTION(BM_RawDueListOfAMonth);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gScale = bench::TakeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScale %dx. Ratios of CPU time (the program's action / its statements replayed on raw "
                "sqlite3, same run; medians):\n",
                gScale);
    const char* pairs[][2] = {
        {"BM_SwitchToBusiestSupplier", "BM_RawSwitchToBusiestSupplier"},
        {"BM_EnterSupplierInvoice", "BM_RawEnterSupplierInvoice"},
        {"BM_DueListOfAMonth", "BM_RawDueListOfAMonth"},
    };
    for (const auto& p : pairs)
        reporter.ratio(p[0], p[1]);
    std::fflush(stdout);
    program().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0); // the windows and the data module go with the process
}
