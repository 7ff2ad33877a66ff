// The invoicing program's user actions on the busy firm, each against the SQL it needs
// run straight through sqlite3 in the same run. The program is built as its start-up
// builds it (windows offscreen, message boxes answered by a script); the client actions
// run on the busiest client. Run build/bin/bench_invoicing_actions; the ratios follow
// the table.
//
// Start-up is measured in-process: InvoicingStartup (data module start, windows, wiring)
// and the login window shown, as main() does before its event loop.
// Validations run inside a transaction rolled back after each iteration, outside the
// timed part, so every iteration validates the same invoice against the same stock.
#include "bench/busy_firm.h"
#include "bench/statement_trace.h"
#include "invoicing/data/data_module.h"
#include "invoicing/invoices/invoice_validation.h"
#include "invoicing/settings/nomenclatoare.h"
#include "invoicing/shell/login_window.h"
#include "invoicing/shell/main_window.h"
#include "invoicing/shell/operator_passwords.h"
#include "invoicing/shell/startup.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"

#include "ratio_reporter.h"
#include "raw_sql.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace invoicing;

namespace {

// Read in main before program() first runs; the firm is generated only once, at that first call,
// so a later change of this value has no effect on the data.
int gScale = 1; // --scale N: the firm N times over
// Lines on each of the two invoices to validate; AddInvoicesToValidate writes NC 1 to this count
// on both.
constexpr int kLines = 50;
// Typed into the program's search box and bound to rocontains on the raw side, so both search for
// the same text; firstFound is the first client it matches.
const char* kSearchText = "popescu";
// program() writes its hash from OperatorPasswordHash into the first operator before the start-up,
// and the login benchmark types this plain text, so the check is done on a real hash.
constexpr const char* kPassword = "parola-casierie"; // the operator's, stored hashed
// The year of the period totals; the raw side binds the same bounds as text, "2025-01-01 00:00:00"
// to "2025-12-31 23:59:59", so the day ends are included.
const QDate kYearFrom(2025, 1, 1), kYearTo(2025, 12, 31);

// ---- Raw sqlite3 -----------------------------------------------------------------------

using bench::Binds;
using bench::Walk;

// Ids go through decimal text because Walk and FirstId take their binds as strings; 4217, for
// instance, is bound as "4217".
std::string Num(qint64 v)
{
    return std::to_string(v);
}

// ---- The firm and the program ----------------------------------------------------------

struct Program {
    // Holds the generated firm; main removes it by hand, since it ends with _Exit and no
    // destructor runs.
    QTemporaryDir dir;
    QString root;
    // Filled by FillSuiteFolder; the warehouse, firstDeepProduct and busiestClientId in it decide
    // which rows the later benchmarks touch.
    bench::FirmFacts facts;
    // Set by AddInvoicesToValidate; both are inserted with nf 0 and stay that way, because every
    // validation of them is rolled back.
    qint64 plainInvoice = 0, stockInvoice = 0;
    // Let the raw search and cancel read the same client pages the program shows once its list
    // lands on its first row.
    qint64 firstClient = 0, firstFound = 0; // first of the whole list and of the search
    // Installed as the process-wide dialogs by program(); the validations script two Yes answers
    // into it before each run.
    sys::ScriptedDialogs dialogs;
    // Takes the modal windows; WithSettingsOpen hands it the code to run while the settings window
    // is open.
    sys::ScriptedWindowRunner windows;
    // The one program that every UI benchmark drives; dm() and main() go through it, so they need
    // program() to have run.
    std::unique_ptr<InvoicingStartup> startup;
    // Separate connections by name to the same two files the program uses, for the raw benchmarks.
    db::Connection raw{QStringLiteral("raw")}, rawStock{QStringLiteral("rawst")};

    // The folder given to InvoicingStartup; the databases are found under it and under the sibling
    // folders Kestova and Dum_Trel.
    QString exeFolder() const { return QDir(root).filePath(QStringLiteral("Belmisk")); }
    Tdm& dm() const { return startup->dataModule(); }
    TfrmMain& main() const { return startup->frmMain(); }
};

// The two invoices the validations number: 50 price-list lines, and 50 stock lines each
// taking all but half of the last of its product's 25 layers.
void AddInvoicesToValidate(Program& p)
{
    // Connections of its own, opened before the program exists and closed when the function
    // returns.
    db::Connection produse, baza;
    produse.open(QDir(p.root).filePath(QStringLiteral("Belmisk/db/produse.db")));
    baza.open(QDir(p.root).filePath(QStringLiteral("Kestova/db/baza.db")));
    // Each invoice copies its buyer from client 1 and gets nf 0, so it waits for a number; the new
    // id is printed so a run can be checked by hand.
    const auto insertInvoice = [&](const char* name) {
        produse.executeScript(QStringLiteral(
            "INSERT INTO Facturi (nf, data, id_cump, TipFact, cotaTVA, moneda, Comentariu, Cumparator, bifat, Achitata) "
            "SELECT 0, '2026-12-11 09:00:00', id, 0, '21', 'RON', 'OP', Cumparator, 0, 0 FROM Clienti WHERE id = 1;"));
        const qint64 id = produse.lastInsertId();
        std::printf("%s invoice: %lld\n", name, static_cast<long long>(id));
        return id;
    };
    p.plainInvoice = insertInvoice("price-list");
    // Price-list lines only: codm and id_magazie are 0, so no product is tied to them; 59 at 21%
    // gives the VAT of 12.39.
    for (int k = 1; k <= kLines; ++k)
        produse.executeScript(QStringLiteral("INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, "
                                             "Valoare, ValoareTVA, cotaTVA, categorie, codm, id_magazie) VALUES "
                                             "(%1, %2, 'Abonament internet 300 Mbps', 'luna', 1, 59, 59, 12.39, 21, "
                                             "'Abonamente', 0, 0)")
                                  .arg(p.plainInvoice)
                                  .arg(k));
    p.stockInvoice = insertInvoice("stock");
    // Products follow one another from firstDeepProduct, one per line.
    for (int k = 0; k < kLines; ++k) {
        const qint64 product = p.facts.firstDeepProduct + k;
        sqlite3_stmt* st = nullptr;
        // Quantity is the whole stock of the product minus half its newest layer by keyin; with,
        // say, 25 layers of 10 that is 250 - 5 = 245, so the exit empties 24 layers and rewrites
        // the last one at 5.
        sqlite3_prepare_v2(baza.handle(),
                           "SELECT sum(cantit_in) - (SELECT cantit_in FROM StareActuala WHERE id_produs_in = ?1 "
                           "ORDER BY keyin DESC LIMIT 1) / 2.0, (SELECT Denumire FROM dep_Mat WHERE CODM = ?1) "
                           "FROM StareActuala WHERE id_produs_in = ?1",
                           -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, product);
        sqlite3_step(st);
        const double qty = sqlite3_column_double(st, 0);
        // The product's own name becomes the line's Denumire; it is spliced into the SQL text by
        // arg, inside quotes.
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        // Price 10 and 21% VAT: a quantity of 245 gives Valoare 2450 and ValoareTVA 514.5.
        produse.executeScript(QStringLiteral("INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, "
                                             "Valoare, ValoareTVA, cotaTVA, categorie, codm, id_magazie) VALUES "
                                             "(%1, %2, '%3', 'buc', %4, 10, %5, %6, 21, 'Echipamente', %7, %8)")
                                  .arg(p.stockInvoice)
                                  .arg(k + 1)
                                  .arg(name)
                                  .arg(qty)
                                  .arg(qty * 10)
                                  .arg(qty * 2.1)
                                  .arg(product)
                                  .arg(p.facts.warehouse));
    }
}

// Binds each string as text, in order from the first placeholder, and returns the first column of
// the first row, or 0 when no row comes back.
qint64 FirstId(db::Connection& c, const char* sql, const Binds& binds = {})
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr);
    for (std::size_t i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), binds[i].c_str(), -1, SQLITE_STATIC);
    const qint64 id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return id;
}

// Built once, on first call: the order matters, because the invoices, the password and the dialog
// handlers must all be in place before InvoicingStartup opens the data module and its windows.
Program& program()
{
    static Program* p = [] {
        auto* pr = new Program;
        pr->root = pr->dir.path();
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), pr->root);
        pr->facts = bench::FillSuiteFolder(pr->root, bench::FirmSize{}.scaledUp(gScale));
        AddInvoicesToValidate(*pr);
        // Prompts with no scripted answer go to these empty handlers, so a message box nobody
        // expected does not stop the run.
        pr->dialogs.setUnansweredHandler([](const QString&) {});
        pr->windows.setUnansweredHandler([](const QString&) {});
        // Installed before the start-up, so every message box and modal window the program shows
        // goes to the scripts.
        sys::SetDialogs(&pr->dialogs);
        sys::SetWindows(&pr->windows);
        pr->raw.open(QDir(pr->root).filePath(QStringLiteral("Belmisk/db/produse.db")));
        pr->rawStock.open(QDir(pr->root).filePath(QStringLiteral("Kestova/db/baza.db")));
        // Same order as the program's client list, with the ROCASE collation, so this is the
        // client its list shows first.
        pr->firstClient = FirstId(pr->raw, "select id from Clienti order by Cumparator COLLATE ROCASE limit 1");
        {
            // The first operator's (the one the login window proposes).
            db::Command op(pr->raw, QStringLiteral("UPDATE Angajati SET Parola = ? WHERE id = (SELECT min(id) FROM Angajati)"));
            // Written before the start-up reads Angajati, so the data module sees the hash of
            // kPassword.
            op.bind(0, OperatorPasswordHash(QString::fromUtf8(kPassword)));
            op.execute();
        }
        // The first client the search matches, found with the same rocontains function the raw
        // search uses.
        pr->firstFound = FirstId(pr->raw, "select id from Clienti where rocontains(Cumparator, ?) limit 1", {kSearchText});
        pr->startup = std::make_unique<InvoicingStartup>(pr->exeFolder());
        // Shown and activated, with events processed, so that the key presses and clicks of the
        // benchmarks reach its widgets.
        pr->main().show();
        sys::Activate(&pr->main());
        QApplication::processEvents();
        return pr;
    }();
    return *p;
}

// Returns false when no client has that id; the callers go on without checking.
bool GoToClient(qint64 id)
{
    return program().dm().adoClienti.locate(QStringLiteral("id"), {id});
}

// ---- Start-up --------------------------------------------------------------------------

void BM_StartupToLogin(benchmark::State& state)
{
    // Each iteration builds a second start-up next to the shared one; its teardown is kept out of
    // the timing.
    Program& p = program();
    for (auto _ : state) {
        auto s = std::make_unique<InvoicingStartup>(p.exeFolder());
        // The login window is shown and one round of events processed, as the program does before
        // its event loop.
        s->showLogin();
        QApplication::processEvents();
        state.PauseTiming();
        s.reset();
        // Put back to the shared program's data module outside the timing, after the start-up
        // under test has been destroyed.
        dm = &p.dm(); // the program's instance, as the start-up under test replaced it
        state.ResumeTiming();
    }
}

// The password typed and confirmed until the main window has painted, on a start-up whose
// login window has been showing (its client list read); against the password check alone.

void BM_PasswordToMainWindow(benchmark::State& state)
{
    // Only the click on BitBtn1 and the events after it are timed; building the start-up and
    // typing the password are not.
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<InvoicingStartup>(p.exeFolder());
        s->showLogin();
        // Five rounds of events let the login window read its client list before the timing, as
        // the comment above the benchmark asks.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        s->loginWindow().MaskEdit1->setText(QString::fromUtf8(kPassword));
        state.ResumeTiming();
        QTest::mouseClick(s->loginWindow().BitBtn1, Qt::LeftButton);
        QApplication::processEvents();
        state.PauseTiming();
        // Aborts rather than report a time, so a refused password cannot pass for a fast login.
        if (!s->mainWindow().isVisible()) {
            std::fprintf(stderr, "the main window did not show\n");
            std::abort();
        }
        s.reset();
        dm = &p.dm();
        state.ResumeTiming();
    }
}

void BM_PasswordCheckAlone(benchmark::State& state)
{
    // The stored hash is read once from the program's operator list; only the check itself is
    // timed.
    const QString stored = program().dm().Angajati.fieldByName(QStringLiteral("Parola")).asString();
    for (auto _ : state)
        if (!OperatorPasswordAccepted(stored, QString::fromUtf8(kPassword)))
            state.SkipWithError("the password was refused");
}

// Opens the three database files and reads the lists the start-up reads; the connections close at
// the end of each iteration, so opening them is timed too.
void BM_RawStartup(benchmark::State& state)
{
    const QDir root(program().root);
    for (auto _ : state) {
        db::Connection cnc, cncst, cncRC;
        cnc.open(root.filePath(QStringLiteral("Belmisk/db/produse.db")));
        cncst.open(root.filePath(QStringLiteral("Kestova/db/baza.db")));
        cncRC.open(root.filePath(QStringLiteral("Dum_Trel/db/rc.db")));
        // Each Walk's result is added into n and handed to DoNotOptimize, so none of the reads can
        // be dropped.
        std::int64_t n = Walk(cnc.handle(), "select * from Setari");
        n += Walk(cnc.handle(), "select * from Clienti order by Cumparator COLLATE ROCASE");
        n += Walk(cncst.handle(), "select * from CPS");
        // The stock list, filtered on capsp with "1" bound as text.
        n += Walk(cncst.handle(),
                  "select dep_Mat.Denumire, sum(StareActuala.cantit_in), dep_Mat.Cod, StareActuala.id_produs_in, "
                  "StareActuala.Pret, dep_Mat.UM, StareActuala.keyin, StareActuala.PretIesire, StareActuala.id "
                  "from StareActuala Inner Join dep_Mat On StareActuala.id_produs_in = dep_Mat.CODM "
                  "Where dep_Mat.capsp = ? Group By dep_Mat.Denumire, StareActuala.Cod, dep_Mat.Cod, StareActuala.Pret, "
                  "StareActuala.id_produs_in, dep_Mat.UM, StareActuala.keyin, StareActuala.PretIesire, StareActuala.id",
                  {"1"});
        n += Walk(cnc.handle(), "select * from Angajati");
        n += Walk(cnc.handle(), "select * from Delegati");
        n += Walk(cnc.handle(), "select id, Categorie from Categorii");
        benchmark::DoNotOptimize(n);
    }
}

// ---- Clients ---------------------------------------------------------------------------

// What the client's pages show: its invoices, the first one's lines, receipts and
// totals, its orders, service calls, guarantees and contracts.
std::int64_t RawClientPages(sqlite3* h, qint64 client)
{
    // Pages of one client, read with the same statements in the same order for the switch, the
    // search and the cancel benchmarks.
    const std::string c = Num(client);
    std::int64_t n = Walk(h, "select * from InterventiiService where id_cump = ? order by Data desc", {c});
    n += Walk(h, "select * from Comenzi Where id_cump = ? Order by id desc", {c});
    n += Walk(h, "Select * from Facturi Where id_cump = ? Order by data DESC", {c});
    // The newest invoice of the client, found through program().raw whatever handle was passed;
    // its lines and receipts are what the pages show first.
    const std::string first = Num(FirstId(program().raw, "Select id from Facturi Where id_cump = ? Order by data DESC "
                                                         "limit 1", {c}));
    n += Walk(h, "select * from ServCumparate Where id_fact = ? Order by NC", {first});
    n += Walk(h, "Select * from Incasari Where id_act = ?", {first});
    n += Walk(h, "select * from Garantii where id_Client = ?", {c});
    // Totals of that invoice only while it is validated (nf not 0) and bifat is 0; otherwise the
    // sums are NULL.
    n += Walk(h,
              "Select Sum(S.ValoareTVA), Sum(S.Valoare), Sum(S.ValoareTVA + S.Valoare) from ServCumparate S "
              "Inner Join (Facturi F Inner Join Clienti C On F.id_cump = C.id) On S.id_fact = F.id "
              "Where C.id = ? and F.bifat = 0 and F.nf <> 0 and F.id = ?",
              {c, first});
    n += Walk(h, "select * from Contracte where id_cump = ? order by data desc", {c});
    return n;
}

// A step down the client list onto the busiest client, by the keyboard.
void BM_SwitchClient(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        // Landing on the busiest client and then one row up, outside the timing, makes the timed
        // Down a real step onto that client, with all its pages to load.
        GoToClient(p.facts.busiestClientId);
        p.main().wwDBGrid3->setFocus();
        QTest::keyClick(p.main().wwDBGrid3, Qt::Key_Up);
        state.ResumeTiming();
        QTest::keyClick(p.main().wwDBGrid3, Qt::Key_Down);
        QApplication::processEvents();
    }
    // Checked once after the loop: the last timed step must have ended on the busiest client.
    if (p.dm().adoClienti.fieldByName(QStringLiteral("id")).asInteger() != p.facts.busiestClientId)
        state.SkipWithError("the step did not reach the busiest client");
}

// The same step as BM_SwitchClient, packed for bench::TracedAction; main uses it for the --profile
// listing.
bench::TracedAction MakeTracedSwitchClient()
{
    Program& p = program();
    bench::TracedAction t;
    // Statements on both program connections are the ones traced.
    t.connections = {&p.dm().cnc, &p.dm().cncst};
    t.before = [&p] {
        GoToClient(p.facts.busiestClientId);
        p.main().wwDBGrid3->setFocus();
        QTest::keyClick(p.main().wwDBGrid3, Qt::Key_Up);
    };
    t.run = [&p] {
        QTest::keyClick(p.main().wwDBGrid3, Qt::Key_Down);
        QApplication::processEvents();
    };
    return t;
}

// The busiest client's pages, read through raw sqlite3 with no list move.
void BM_RawSwitchClient(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RawClientPages(program().raw.handle(), program().facts.busiestClientId));
}

// Cleared first, so that the text of an earlier iteration is not typed onto.
void TypeSearch(Program& p)
{
    p.main().edSearch->setFocus();
    p.main().edSearch->clear();
    QTest::keyClicks(p.main().edSearch, QString::fromUtf8(kSearchText));
}

// The name typed in the search box, then Enter.
void BM_SearchClient(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        // BitBtn6 is the button BM_CancelSearch times as the cancel of the filter; clicking it
        // first brings back the whole list, so each timed search starts from it.
        QTest::mouseClick(p.main().BitBtn6, Qt::LeftButton);
        TypeSearch(p);
        state.ResumeTiming();
        // Only the Enter and the events after it are timed; the typing is part of the set-up.
        QTest::keyClick(p.main().edSearch, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Leaves the list unfiltered for the benchmarks that follow.
    QTest::mouseClick(p.main().BitBtn6, Qt::LeftButton);
}

void BM_RawSearchClient(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        // The matching clients, then the pages of the first of them.
        std::int64_t n = Walk(p.raw.handle(), "Select * from Clienti Where rocontains(Cumparator, ?)", {kSearchText});
        n += RawClientPages(p.raw.handle(), p.firstFound);
        benchmark::DoNotOptimize(n);
    }
}

// "Anulare filt." after a search: the whole list again.
void BM_CancelSearch(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration filters first, untimed, so the timed click always has a filter to cancel.
        TypeSearch(p);
        QTest::keyClick(p.main().edSearch, Qt::Key_Return);
        state.ResumeTiming();
        QTest::mouseClick(p.main().BitBtn6, Qt::LeftButton);
        QApplication::processEvents();
    }
}

void BM_RawCancelSearch(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        // The whole list in the program's order, then the pages of its first client.
        std::int64_t n = Walk(p.raw.handle(), "Select * from Clienti Order By Cumparator COLLATE ROCASE");
        n += RawClientPages(p.raw.handle(), p.firstClient);
        benchmark::DoNotOptimize(n);
    }
}

// ---- The settings window ---------------------------------------------------------------

// Runs `inside` while the settings window is open (from the main window's menu entry),
// then closes it as the user does, which closes its big lists.
void WithSettingsOpen(const std::function<void(TNomenclatoare&)>& inside)
{
    // The handler is registered before the menu click that opens the modal; the benchmark loop
    // inside it runs while the window is open, and reject then closes it.
    program().windows.onNextModal([&](QDialog& d) {
        inside(static_cast<TNomenclatoare&>(d));
        d.reject();
    });
    program().main().Nomenclatoare1Click();
}

// The settings window opened from the menu until its first paint, closed outside the timing.
void OpenSettings(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        // Timing runs from the menu click to the first round of events inside the window; it is
        // paused in the handler, so closing is left out.
        p.windows.onNextModal([&](QDialog& d) {
            QApplication::processEvents();
            state.PauseTiming();
            d.reject();
            state.ResumeTiming();
        });
        p.main().Nomenclatoare1Click();
    }
}

void BM_OpenSettings(benchmark::State& state)
{
    OpenSettings(state);
}

// Validated invoices only (nf not 0), newest first; the alias "C.Cumparator" is the field name the
// client sort uses.
const char* kAllInvoices = "Select F.*, C.CUI AS CUI, C.Cumparator AS \"C.Cumparator\" from Facturi F "
                           "Inner Join Clienti C On C.id = F.id_cump Where F.nf <> 0 order by F.data desc";

// Two statements: quantity and total per service and category, then receipts per category and
// client.
std::int64_t RawPeriodTotals(sqlite3* h, const std::string& from, const std::string& to)
{
    std::int64_t n = Walk(h,
                          "select Sum(S.Cantitate) AS Cant, S.Denumire, "
                          "CAST(Sum(IFNULL(S.Valoare, 0) + IFNULL(S.ValoareTVA, 0)) AS REAL) AS Total, S.categorie "
                          "from ServCumparate S Inner Join Facturi F On F.id = S.id_fact "
                          "where F.data between ? and ? and F.nf <> 0 Group By S.Denumire, S.categorie "
                          "Order by S.categorie",
                          {from, to});
    // Each invoice's receipts count under the category of its first line by NC and then id; an
    // invoice whose NC 1 line is 'Abonamente' and NC 2 line 'Echipamente' adds its receipts only
    // to 'Abonamente'.
    n += Walk(h,
              "WITH Primele AS (SELECT S.id_fact, S.categorie, "
              "ROW_NUMBER() OVER (PARTITION BY S.id_fact ORDER BY S.NC, S.id) AS rang "
              "FROM ServCumparate S Inner Join Facturi F On F.id = S.id_fact And F.nf <> 0 "
              "Where F.data between ? and ?) "
              "SELECT CAST(Sum(I.Suma) AS REAL) AS Suma, P.categorie AS categorie, F.Cumparator "
              "FROM Primele P Inner Join Facturi F On F.id = P.id_fact Inner Join Incasari I On I.id_act = F.id "
              "Where P.rang = 1 Group by P.categorie, F.Cumparator",
              {from, to});
    return n;
}

// The lists the settings window reads when it opens, with the period running from a month before
// today to the end of today.
void BM_RawOpenSettings(benchmark::State& state)
{
    sqlite3* h = program().raw.handle();
    const QDate today = QDate::currentDate();
    const std::string from = today.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toStdString();
    const std::string to = today.toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toStdString();
    for (auto _ : state) {
        std::int64_t n = Walk(h, "select * from ListaProduse");
        n += Walk(h, kAllInvoices);
        n += Walk(h, "Select * from Incasari order by id desc");
        n += Walk(h,
                  "select Denumire, sum(Cantitate) AS Total from ServCumparate where id_fact in "
                  "(Select id from Facturi where data between ? and ? and nf > 0) Group by Denumire Order by Denumire",
                  {from, to});
        n += RawPeriodTotals(h, from, to);
        benchmark::DoNotOptimize(n);
    }
}

// Each iteration goes back to the price-list page untimed, so each timed switch is a real change
// of page.
void BM_InvoicesPage(benchmark::State& state)
{
    WithSettingsOpen([&](TNomenclatoare& w) {
        for (auto _ : state) {
            w.PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
            QApplication::processEvents();
            state.PauseTiming();
            w.PageControl1->setActivePageIndex(TNomenclatoare::PagePriceList);
            QApplication::processEvents();
            state.ResumeTiming();
        }
    });
}

// The invoice list read to its end through raw sqlite3.
void BM_RawInvoicesPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Walk(program().raw.handle(), kAllInvoices));
}

// A write transaction begun right after the "Facturi emise" list opened, its first rows
// read: what a validation or any other write waits for before its own statements. The
// list's rows read by the write are counted too (none: it waits for no list).
void BM_WriteRightAfterTheInvoiceList(benchmark::State& state)
{
    Tdm& d = program().dm();
    db::DataSet& list = d.adoToateFacturile;
    long rowsReadByTheWrite = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Reopened each iteration, so the write always follows a list that has read only its first
        // rows.
        list.close();
        list.open();
        const int before = list.rowsRead();
        state.ResumeTiming();
        // Only the write transaction is timed: begin, a no-op update that still needs the write
        // lock, and commit.
        db::Transaction t(d.cnc, db::Transaction::Mode::Write);
        db::Command(d.cnc, QStringLiteral("UPDATE Setari SET NrdeFactura = NrdeFactura")).execute();
        t.commit();
        state.PauseTiming();
        // Rows the list read while the write was running; the expected figure is 0.
        rowsReadByTheWrite += list.rowsRead() - before;
        state.ResumeTiming();
    }
    list.close();
    // Averaged per iteration, so the counter reads as rows per write.
    state.counters["rows_read"] = benchmark::Counter(static_cast<double>(rowsReadByTheWrite) / state.iterations());
}

void BM_RawWriteRightAfterTheInvoiceList(benchmark::State& state)
{
    sqlite3* h = program().raw.handle();
    for (auto _ : state) {
        // BEGIN IMMEDIATE takes the write lock at once, as the write in the program's benchmark
        // needs it.
        sqlite3_exec(h, "BEGIN IMMEDIATE; UPDATE Setari SET NrdeFactura = NrdeFactura; COMMIT;", nullptr, nullptr,
                     nullptr);
    }
}

// A click on a title of the "Facturi emise" list read whole (each click turns the order round).
void SortBy(benchmark::State& state, const char* field)
{
    // The list is read whole before the timing, so each timed click sorts rows already in memory.
    WithSettingsOpen([&](TNomenclatoare& w) {
        w.PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
        QApplication::processEvents();
        benchmark::DoNotOptimize(program().dm().adoToateFacturile.recordCount());
        for (auto _ : state) {
            // Each click turns the order round, so the iterations alternate between descending and
            // ascending.
            w.wwDBGrid2->onTitleButtonClick(QString::fromUtf8(field));
            QApplication::processEvents();
        }
        w.PageControl1->setActivePageIndex(TNomenclatoare::PagePriceList);
    });
}

void BM_SortInvoicesByDate(benchmark::State& state)
{
    SortBy(state, "data");
}

void BM_SortInvoicesByTotal(benchmark::State& state)
{
    SortBy(state, "Total");
}

// One order only, ascending by date, as the counterpart of both click-sort benchmarks.
void BM_RawSortInvoicesByDate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Walk(program().raw.handle(),
                                      "Select F.*, C.CUI AS CUI, C.Cumparator AS \"C.Cumparator\" from Facturi F "
                                      "Inner Join Clienti C On C.id = F.id_cump Where F.nf <> 0 order by F.data"));
}

// A click on a title of the "Facturi emise" list just opened, its first rows read: the
// rows come from SQL in the new order, the first of them shown.
void SortPartlyRead(benchmark::State& state, const char* field)
{
    db::DataSet& list = program().dm().adoToateFacturile;
    WithSettingsOpen([&](TNomenclatoare& w) {
        w.PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
        QApplication::processEvents();
        for (auto _ : state) {
            state.PauseTiming();
            // Reopened with no sort, untimed, so that the timed click has to fetch its rows from
            // SQL in the new order.
            list.close();
            list.setSort(QString());
            list.open();
            // The list must still have unread rows, or the click would just sort what is already
            // in memory.
            if (!list.moreToRead())
                std::abort();
            state.ResumeTiming();
            w.wwDBGrid2->onTitleButtonClick(QString::fromUtf8(field));
            QApplication::processEvents();
        }
        // Left unsorted, with the list closed, for the benchmarks that follow.
        list.close();
        list.setSort(QString());
        w.PageControl1->setActivePageIndex(TNomenclatoare::PagePriceList);
    });
}

// The settings window opened again after its invoice list was sorted (the sort is kept).
void OpenSettingsSorted(benchmark::State& state, const char* field)
{
    Program& p = program();
    db::DataSet& list = p.dm().adoToateFacturile;
    list.close();
    // The kept sort, such as "[data] DESC " for the date, is set on the list before the window
    // opens; OpenSettings then times the opening.
    list.setSort(QStringLiteral("[%1] DESC ").arg(QString::fromUtf8(field)));
    OpenSettings(state);
    list.close();
    list.setSort(QString());
}

// What SQLite needs for the sorted list's first rows: the same ORDER BY, its first 256 rows.
void RawSortedFirstRows(benchmark::State& state, const char* orderBy)
{
    // kAllInvoices wrapped as a subquery, so that the ORDER BY names the output columns, as in
    // ORDER BY "data" DESC, "id" DESC.
    const std::string sql = std::string("SELECT * FROM (") + kAllInvoices + ") ORDER BY " + orderBy;
    sqlite3* h = program().raw.handle();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        const int n = sqlite3_column_count(st);
        std::int64_t sum = 0;
        // At most 256 rows; adding up each column's bytes makes SQLite produce every value.
        for (int row = 0; row < 256 && sqlite3_step(st) == SQLITE_ROW; ++row)
            for (int i = 0; i < n; ++i)
                sum += sqlite3_column_bytes(st, i);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
}

// Per sortable column that matters: date, number, client name, total.
#define SORTED_LIST_ACTIONS(Name, field, orderBy)                                                                  \
    void BM_SortPartlyReadBy##Name(benchmark::State& s) { SortPartlyRead(s, field); }                             \
    void BM_OpenSettingsSortedBy##Name(benchmark::State& s) { OpenSettingsSorted(s, field); }                     \
    void BM_RawSortedFirstRowsBy##Name(benchmark::State& s) { RawSortedFirstRows(s, orderBy); }
// id DESC breaks ties, so invoices with the same key always come out in the same order.
SORTED_LIST_ACTIONS(Date, "data", "\"data\" DESC, \"id\" DESC")
SORTED_LIST_ACTIONS(Number, "nf", "\"nf\" DESC, \"id\" DESC")
SORTED_LIST_ACTIONS(Client, "C.Cumparator", "\"C.Cumparator\" COLLATE ROCASE DESC, \"id\" DESC")
SORTED_LIST_ACTIONS(Total, "Total", "\"Total\" DESC, \"id\" DESC")

// The "Situatii totaluri" calendars set to a whole year.
// The lists a window opened before the timed action (the settings window's invoice and
// receipt lists) read to their end: their rest, read in slices between events, is the
// window's opening and not the action's.
void ReadOpenListsWhole()
{
    // Events run until the program connection has no reads pending, with a cap of 1,000,000 rounds
    // so it cannot loop forever.
    for (int i = 0; i < 1000000 && program().dm().cnc.hasPendingReads(); ++i)
        QApplication::processEvents();
}

// The end of the year is set once, and the open lists are read to their end before the timing.
void BM_PeriodTotalsOfAYear(benchmark::State& state)
{
    WithSettingsOpen([&](TNomenclatoare& w) {
        w.PageControl1->setActivePageIndex(TNomenclatoare::PageTotals);
        w.wwDBMonthCalendar2->setDate(kYearTo);
        ReadOpenListsWhole();
        int i = 0;
        for (auto _ : state) {
            // Two first days in turn, so that every pick is a change.
            w.wwDBMonthCalendar1->setDate(kYearFrom.addDays(i++ % 2));
            QApplication::processEvents();
        }
        w.PageControl1->setActivePageIndex(TNomenclatoare::PagePriceList);
    });
}

void BM_RawPeriodTotalsOfAYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RawPeriodTotals(program().raw.handle(), "2025-01-01 00:00:00", "2025-12-31 23:59:59"));
}

// ---- Validation ------------------------------------------------------------------------

// The invoice made current, inside transactions that the caller rolls back.
struct Restorable {
    // Write transactions on both program connections; the caller rolls them back so each
    // validation finds the same data.
    std::unique_ptr<db::Transaction> invoicing, stock;
};

void Prepare(Restorable& r, qint64 invoice)
{
    Program& p = program();
    Tdm& d = p.dm();
    // Setari reopened so that the next number, NrdeFactura, is read afresh after the last
    // rollback.
    d.adoSetari.close();
    d.adoSetari.open();
    d.adoClienti.refresh();
    GoToClient(p.facts.busiestClientId);
    // The client's invoices read again before the invoice to validate is made current.
    d.adoNrFAct.requery();
    d.adoNrFAct.locate(QStringLiteral("id"), {invoice});
    // The lists read again here are read whole before the timing starts, as a user's lists
    // are by the time an invoice is validated: their rest, read between events on a list
    // reader, is the set-up's, not the validation's.
    for (db::DataSet* list : {&d.adoClienti, &d.adoNrFAct})
        while (list->moreToRead())
            list->readMore(1000);
    // Begun only after the lists are read whole, so the transactions cover just the validation's
    // own work.
    r.invoicing = std::make_unique<db::Transaction>(d.cnc, db::Transaction::Mode::Write);
    r.stock = std::make_unique<db::Transaction>(d.cncst, db::Transaction::Mode::Write);
}

void Validate(benchmark::State& state, qint64 invoice)
{
    Program& p = program();
    InvoiceValidationHooks hooks;
    for (auto _ : state) {
        state.PauseTiming();
        // A new Restorable each iteration; its transactions are rolled back below, untimed.
        Restorable r;
        Prepare(r, invoice);
        p.dialogs.clear();
        // Two answers per run, for the two questions; on the price-list invoice the second answer
        // stays unused.
        p.dialogs.answer(sys::Answer::Yes); // validate
        p.dialogs.answer(sys::Answer::Yes); // take the goods out of stock
        state.ResumeTiming();
        ValidateInvoice(p.dm(), hooks);
        QApplication::processEvents();
        state.PauseTiming();
        // nf still 0 means the validation did not go through.
        if (p.dm().adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger() == 0)
            state.SkipWithError("the invoice was not validated");
        // Stock first, then invoicing: the reverse of the order in which Prepare began them.
        r.stock->rollback();
        r.invoicing->rollback();
        state.ResumeTiming();
    }
}

void BM_ValidateInvoice50Lines(benchmark::State& state)
{
    Validate(state, program().plainInvoice);
}

void BM_ValidateWithStockExit(benchmark::State& state)
{
    Validate(state, program().stockInvoice);
}

// The validations paired with their own statements replayed on raw sqlite3.
bench::TracedAction MakeTracedValidation(qint64 invoice)
{
    Program& p = program();
    // Shared pointers, so the lambdas that copy them share one state and keep it alive after this
    // function returns.
    auto r = std::make_shared<Restorable>();
    auto hooks = std::make_shared<InvoiceValidationHooks>();
    bench::TracedAction t;
    t.connections = {&p.dm().cnc, &p.dm().cncst};
    // Marked as writing, as the action changes both databases.
    t.writes = true;
    t.before = [&p, r, invoice] {
        Prepare(*r, invoice);
        p.dialogs.clear();
        p.dialogs.answer(sys::Answer::Yes); // validate
        p.dialogs.answer(sys::Answer::Yes); // take the goods out of stock
    };
    t.run = [&p, hooks] {
        ValidateInvoice(p.dm(), *hooks);
        QApplication::processEvents();
    };
    t.after = [r] {
        r->stock->rollback();
        r->invoicing->rollback();
    };
    return t;
}

bench::TracedAction& tracedValidation()
{
    // Built once, on first use, for the stock invoice; both traced benchmarks share it.
    static bench::TracedAction a = MakeTracedValidation(program().stockInvoice);
    return a;
}

void BM_ValidateWithStockExitTraced(benchmark::State& state)
{
    tracedValidation().measure(state);
}

void BM_RawReplayValidateWithStockExit(benchmark::State& state)
{
    tracedValidation().measureRaw(state);
}

// Set by PeriodTotalsTraced and by main's --profile before the traced run reads it; the run lambda
// has no other way to reach the window.
TNomenclatoare* gSettings = nullptr; // the settings window while PeriodTotalsTraced has it open

bench::TracedAction& tracedPeriodTotals()
{
    static bench::TracedAction a = [] {
        Program& p = program();
        // A shared counter that makes the run pick 1 and 2 January in turn, as
        // BM_PeriodTotalsOfAYear does.
        auto k = std::make_shared<int>(0);
        bench::TracedAction t;
        // Only the invoicing connection is traced; the totals read nothing from stock.
        t.connections = {&p.dm().cnc};
        t.run = [k] {
            gSettings->wwDBMonthCalendar1->setDate(kYearFrom.addDays((*k)++ % 2));
            QApplication::processEvents();
        };
        return t;
    }();
    return a;
}

void PeriodTotalsTraced(benchmark::State& state, bool raw)
{
    WithSettingsOpen([&](TNomenclatoare& w) {
        gSettings = &w;
        w.PageControl1->setActivePageIndex(TNomenclatoare::PageTotals);
        w.wwDBMonthCalendar2->setDate(kYearTo);
        // The lists of the just opened window are read to their end first, so their slices are not
        // counted in the action.
        ReadOpenListsWhole();
        if (raw)
            tracedPeriodTotals().measureRaw(state);
        else
            tracedPeriodTotals().measure(state);
        w.PageControl1->setActivePageIndex(TNomenclatoare::PagePriceList);
    });
}

void BM_PeriodTotalsOfAYearTraced(benchmark::State& state)
{
    PeriodTotalsTraced(state, false);
}

void BM_RawReplayPeriodTotalsOfAYear(benchmark::State& state)
{
    PeriodTotalsTraced(state, true);
}

// The number taken and written, the client's list read again, its last invoice date and
// balance written.
void RawValidation(sqlite3* h, qint64 invoice)
{
    const std::string id = Num(invoice), client = Num(program().facts.busiestClientId);
    // The next number is read through program().raw, whatever handle is passed, and written back
    // one higher below.
    const std::string nf = Num(FirstId(program().raw, "select NrdeFactura from Setari"));
    Walk(h, "select count(*) from Facturi where nf = ?", {nf});
    Walk(h, "select count(*) from ServCumparate where id_fact = ?", {id});
    // Number, date, series and dispatch date written on the invoice in one update.
    Walk(h, "update Facturi set nf = ?, data = '2026-12-12 10:00:00', SeriaF = 'BLM', "
            "DataExped = '2026-12-12 10:00:00' where id = ?",
         {nf, id});
    Walk(h, "update Setari set NrdeFactura = NrdeFactura + 1 where ID = 1");
    Walk(h, "Select * from Facturi Where id_cump = ? Order by data DESC", {client});
    Walk(h, "update Clienti set UltimaFactura = '2026-12-12 10:00:00' where id = ?", {client});
    Walk(h, "select * from ServCumparate Where id_fact = ? Order by NC", {id});
    Walk(h, "Select * from Incasari Where id_act = ?", {id});
    // Balance = Total of the client's invoices with bifat 0 or NULL and nf >= 0, minus every
    // receipt on any of its invoices; totals of 1000 and 500 with 700 received give 800.
    Walk(h, "update Clienti set Sold = (select ifnull(sum(Total), 0) from Facturi where id_cump = ?1 and "
            "(bifat = 0 or bifat is null) and nf >= 0) - (select ifnull(sum(Suma), 0) from Incasari where id_act in "
            "(select id from Facturi where id_cump = ?1)) where id = ?1",
         {client});
}

// Each line: the product's running totals, its layers first in first out; every layer
// used up deleted, the last one rewritten, one movement per layer.
void RawStockExit(sqlite3* h, qint64 invoice)
{
    // One statement of each kind, prepared once and reset between rows.
    sqlite3_stmt *lines = nullptr, *totals = nullptr, *layers = nullptr, *del = nullptr, *upd = nullptr, *ins = nullptr;
    sqlite3* hp = program().raw.handle();
    // The lines come from the invoicing connection, while the stock statements run on h.
    sqlite3_prepare_v2(hp, "select codm, Cantitate from ServCumparate where id_fact = ? order by NC", -1, &lines, nullptr);
    sqlite3_prepare_v2(h, "select StocCant, StocValoric, StocValoricTVAi, Tvacumulat from TestProduse "
                          "where id_Produs_in = ? order by id desc limit 1", -1, &totals, nullptr);
    sqlite3_prepare_v2(h, "select s.id, s.cantit_in, s.pret from StareActuala s inner join NIR on NIR.id = s.idnir "
                          "where s.id_produs_in = ? order by s.keyin, s.id", -1, &layers, nullptr);
    sqlite3_prepare_v2(h, "delete from StareActuala where id = ?", -1, &del, nullptr);
    sqlite3_prepare_v2(h, "update StareActuala set cantit_in = ?, prettotal = ? where id = ?", -1, &upd, nullptr);
    sqlite3_prepare_v2(h, "insert into TestProduse (id_Produs_in, ACT, NR_NBC, Data, cod, Cantit_in, Cantit_out, Pret, "
                          "PretTotal, StocCant, StocValoric, Pacient, id_factura) "
                          "values (?, 'FF', 1, '2026-12-12 10:00:00', '', 0, ?, ?, ?, ?, ?, 'client', ?)",
                       -1, &ins, nullptr);
    sqlite3_bind_int64(lines, 1, invoice);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const qint64 product = sqlite3_column_int64(lines, 0);
        double wanted = sqlite3_column_double(lines, 1);
        sqlite3_bind_int64(totals, 1, product);
        // The product's running stock is taken from its newest TestProduse row, or 0 when there is
        // none.
        double stock = sqlite3_step(totals) == SQLITE_ROW ? sqlite3_column_double(totals, 0) : 0;
        double value = sqlite3_column_double(totals, 1);
        sqlite3_reset(totals);
        sqlite3_bind_int64(layers, 1, product);
        // The 0.0005 tolerance stops the loop once only a floating-point remainder is left, so it
        // does not touch another layer.
        while (wanted > 0.0005 && sqlite3_step(layers) == SQLITE_ROW) {
            const qint64 layer = sqlite3_column_int64(layers, 0);
            const double qty = sqlite3_column_double(layers, 1), price = sqlite3_column_double(layers, 2);
            // Layers are taken oldest first by keyin; with 245 wanted and layers of 10, 24 layers
            // go whole and the last one gives 5 of its 10.
            const double taken = std::min(qty, wanted);
            wanted -= taken;
            stock -= taken;
            value -= taken * price;
            // A layer taken whole is deleted; a layer taken in part is rewritten with what is left
            // and its value.
            if (taken >= qty) {
                sqlite3_bind_int64(del, 1, layer);
                sqlite3_step(del);
                sqlite3_reset(del);
            } else {
                sqlite3_bind_double(upd, 1, qty - taken);
                sqlite3_bind_double(upd, 2, (qty - taken) * price);
                sqlite3_bind_int64(upd, 3, layer);
                sqlite3_step(upd);
                sqlite3_reset(upd);
            }
            // One movement per layer, carrying the running stock and value after this layer.
            sqlite3_bind_int64(ins, 1, product);
            sqlite3_bind_double(ins, 2, taken);
            sqlite3_bind_double(ins, 3, price);
            sqlite3_bind_double(ins, 4, taken * price);
            sqlite3_bind_double(ins, 5, stock);
            sqlite3_bind_double(ins, 6, value);
            sqlite3_bind_int64(ins, 7, invoice);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        // Reset before the next product binds its own id.
        sqlite3_reset(layers);
    }
    for (sqlite3_stmt* st : {lines, totals, layers, del, upd, ins})
        sqlite3_finalize(st);
}

void RawValidate(benchmark::State& state, qint64 invoice, bool stock)
{
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        // Outer write transactions are begun untimed, so the timed part holds only the
        // validation's own transactions and statements; they are rolled back untimed after each
        // iteration.
        db::Transaction outer(p.raw, db::Transaction::Mode::Write), outerStock(p.rawStock, db::Transaction::Mode::Write);
        state.ResumeTiming();
        {
            db::Transaction t(p.raw), ts(p.rawStock);
            RawValidation(p.raw.handle(), invoice);
            if (stock)
                RawStockExit(p.rawStock.handle(), invoice);
            ts.commit();
            t.commit();
        }
        state.PauseTiming();
        outerStock.rollback();
        outer.rollback();
        state.ResumeTiming();
    }
}

void BM_RawValidateInvoice50Lines(benchmark::State& state)
{
    RawValidate(state, program().plainInvoice, false);
}

void BM_RawValidateWithStockExit(benchmark::State& state)
{
    RawValidate(state, program().stockInvoice, true);
}

} // namespace

// Five repetitions with aggregates only; the ratios at the end are made from their medians.
#define ACTION(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
// Start-up and login windows are costly, so their iterations are set to a fixed count instead of
// letting the library choose.
ACTION(BM_StartupToLogin)->Iterations(5);
ACTION(BM_RawStartup);
ACTION(BM_PasswordToMainWindow)->Iterations(5);
ACTION(BM_PasswordCheckAlone);
ACTION(BM_SwitchClient);
ACTION(BM_RawSwitchClient);
ACTION(BM_SearchClient);
ACTION(BM_RawSearchClient);
ACTION(BM_CancelSearch);
ACTION(BM_RawCancelSearch);
ACTION(BM_OpenSettings)->Iterations(3);
ACTION(BM_RawOpenSettings);
ACTION(BM_InvoicesPage)->Iterations(3);
ACTION(BM_RawInvoicesPage);
ACTION(BM_WriteRightAfterTheInvoiceList)->Iterations(5);
ACTION(BM_RawWriteRightAfterTheInvoiceList);
ACTION(BM_SortInvoicesByDate);
ACTION(BM_SortInvoicesByTotal);
ACTION(BM_RawSortInvoicesByDate);
// Three benchmarks per sort column: click on a list just opened, settings reopened sorted, and the
// raw first rows.
#define SORTED_LIST_BENCHES(Name)                                                                                   \
    ACTION(BM_SortPartlyReadBy##Name)->Iterations(5);                                                              \
    ACTION(BM_OpenSettingsSortedBy##Name)->Iterations(3);                                                          \
    ACTION(BM_RawSortedFirstRowsBy##Name)
SORTED_LIST_BENCHES(Date);
SORTED_LIST_BENCHES(Number);
SORTED_LIST_BENCHES(Client);
SORTED_LIST_BENCHES(Total);
ACTION(BM_PeriodTotalsOfAYear);
ACTION(BM_RawPeriodTotalsOfAYear);
ACTION(BM_ValidateInvoice50Lines)->Iterations(10);
ACTION(BM_RawValidateInvoice50Lines);
ACTION(BM_ValidateWithStockExit)->Iterations(5);
ACTION(BM_RawValidateWithStockExit);
ACTION(BM_ValidateWithStockExitTraced)->Iterations(5);
ACTION(BM_RawReplayValidateWithStockExit);
ACTION(BM_PeriodTotalsOfAYearTraced);
ACTION(BM_RawReplayPeriodTotalsOfAYear);

int main(int argc, char** argv)
{
    // A platform already set in the environment is kept; otherwise the windows are made offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --scale and --profile are read before QApplication and benchmark::Initialize see the
    // arguments.
    gScale = bench::TakeScale(argc, argv);
    // --profile: the statements of the heaviest actions timed one by one, then exit.
    const bool profile = bench::TakeFlag(argc, argv, "--profile");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Generating the firm and starting the program here keeps that work out of every benchmark's
    // timing.
    program(); // the firm is generated and the program started before any timing
    if (profile) {
        // Where the three heaviest actions spend their time, statement by statement.
        std::printf("\n== Switch onto the busiest client\n");
        MakeTracedSwitchClient().profile(stdout);
        std::printf("\n== Validate a 50-line invoice without stock\n");
        MakeTracedValidation(program().plainInvoice).profile(stdout);
        std::printf("\n== Validate a 50-line invoice with its stock exit\n");
        MakeTracedValidation(program().stockInvoice).profile(stdout);
        std::printf("\n== Period totals of a year\n");
        WithSettingsOpen([&](TNomenclatoare& w) {
            gSettings = &w;
            w.PageControl1->setActivePageIndex(TNomenclatoare::PageTotals);
            w.wwDBMonthCalendar2->setDate(kYearTo);
            ReadOpenListsWhole();
            tracedPeriodTotals().profile(stdout);
            w.PageControl1->setActivePageIndex(TNomenclatoare::PagePriceList);
        });
        std::fflush(stdout);
        program().dir.remove(); // the generated firm: _Exit runs no destructor
        std::_Exit(0);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScale %dx. Ratios of CPU time (the program's action / the raw SQL it needs, same run; medians):\n",
                gScale);
    // Each of the program's actions against its raw counterpart; both click sorts are set against
    // the raw read by date.
    const char* pairs[][2] = {
        {"BM_StartupToLogin", "BM_RawStartup"},
        {"BM_PasswordToMainWindow", "BM_PasswordCheckAlone"},
        {"BM_SwitchClient", "BM_RawSwitchClient"},
        {"BM_SearchClient", "BM_RawSearchClient"},
        {"BM_CancelSearch", "BM_RawCancelSearch"},
        {"BM_OpenSettings", "BM_RawOpenSettings"},
        {"BM_InvoicesPage", "BM_RawInvoicesPage"},
        {"BM_WriteRightAfterTheInvoiceList", "BM_RawWriteRightAfterTheInvoiceList"},
        {"BM_SortInvoicesByDate", "BM_RawSortInvoicesByDate"},
        {"BM_SortInvoicesByTotal", "BM_RawSortInvoicesByDate"},
        {"BM_SortPartlyReadByDate", "BM_RawSortedFirstRowsByDate"},
        {"BM_SortPartlyReadByNumber", "BM_RawSortedFirstRowsByNumber"},
        {"BM_SortPartlyReadByClient", "BM_RawSortedFirstRowsByClient"},
        {"BM_SortPartlyReadByTotal", "BM_RawSortedFirstRowsByTotal"},
        {"BM_OpenSettingsSortedByDate", "BM_RawSortedFirstRowsByDate"},
        {"BM_OpenSettingsSortedByClient", "BM_RawSortedFirstRowsByClient"},
        {"BM_PeriodTotalsOfAYear", "BM_RawPeriodTotalsOfAYear"},
        {"BM_ValidateInvoice50Lines", "BM_RawValidateInvoice50Lines"},
        {"BM_ValidateWithStockExit", "BM_RawValidateWithStockExit"},
        {"BM_ValidateWithStockExitTraced", "BM_RawReplayValidateWithStockExit"},
        {"BM_PeriodTotalsOfAYearTraced", "BM_RawReplayPeriodTotalsOfAYear"},
    };
    for (const auto& p : pairs)
        reporter.ratio(p[0], p[1]);
    std::fflush(stdout);
    // The program's windows and data module go with the process: their order of
    // destruction at exit is the start-up's, not this benchmark's concern.
    program().dir.remove(); // the generated firm
    // _Exit skips the destructors of the windows and the data module, which is why the firm's
    // folder was removed by hand just above.
    std::_Exit(0);
}
