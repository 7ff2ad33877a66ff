// The mass run of contract billing ("Adauga proforma din contract tuturor clientilor
// nedecablati") on the busy firm of busy_firm.h, 2,000 of its clients ticked with a
// contract of three services each, against the same reads and writes on the raw sqlite3
// API in the same run. Every client is billed in a transaction of its own, committed, as
// the program does; the proformas made are deleted after each run, outside the timed part.
// Run build/bin/bench_contract_billing; the ratio follows the table.
#include "bench/busy_firm.h"
#include "invoicing/contracts/contract_actions.h"
#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/system/scripted_dialogs.h"

#include "ratio_reporter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace invoicing;

namespace {

// Prepares a copy of the busy firm in which the lowest-id clients carry a contract, then times the
// program's contract-billing command against a hand-written sqlite3 sequence doing the same reads
// and writes, and prints their ratio. firm() builds everything once: the suite databases, the
// contracts GiveContracts writes through its own sqlite3 handle, the scripted dialogs, the data
// module, and ContractActions with windows that answer without a user. Both benchmarks note the
// highest invoice id before they start, and after each run they delete, untimed, every invoice
// above it, so each repetition bills from the same state.
constexpr int kContractClients = 2000;
// Each contract gets this many services; GiveContracts runs one INSERT per service over the rows
// of Contracte.
constexpr int kServices = 3;

// Runs a statement and ends the process with the SQL and SQLite's message on any failure, so a
// failed setup or transaction step stops the run.
void Exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        std::exit(1);
    }
}

// The state both benchmarks share, built once by firm() and never deleted; ContractActions is
// built on *dm, and the dialogs are installed before dm starts.
struct Firm {
    QTemporaryDir dir;
    QString produse;
    std::unique_ptr<sys::ScriptedDialogs> dialogs;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ContractActions> actions;
    // Counts finished runs of the program's mass run; askMonth turns it into the month it answers.
    int month = 0;
};

// The clients with the lowest ids get a contract with three services and are ticked; the
// rest stay as the busy firm made them, unticked.
void GiveContracts(const QString& produse)
{
    sqlite3* h = nullptr;
    // A separate handle, opened and closed here before the data module starts, so the contracts
    // are committed to the file before the data module opens it.
    sqlite3_open(produse.toUtf8().constData(), &h);
    Exec(h, "BEGIN");
    // Unticks every client first, so after the next statement exactly kContractClients clients are
    // ticked.
    Exec(h, "UPDATE Clienti SET \"check\" = 0");
    // Ticks the kContractClients lowest ids, sets their Stare to 1 and clears Aplatitpanape; the
    // raw run's client query accepts Stare 1, and each ticked client gets a contract below, so the
    // raw run bills each of them too.
    const QByteArray tick = QStringLiteral("UPDATE Clienti SET \"check\" = 1, Stare = 1, Aplatitpanape = NULL "
                                           "WHERE id IN (SELECT id FROM Clienti ORDER BY id LIMIT %1)")
                                .arg(kContractClients)
                                .toUtf8();
    Exec(h, tick.constData());
    // One contract per ticked client, its Nr made of 'C' and the client id (client 17 gets C17),
    // with fixed dates and moneda RON.
    Exec(h, "INSERT INTO Contracte (id_cump, Nr, data, DataStart, moneda) SELECT id, 'C' || id, "
            "'2025-01-01 00:00:00', '2025-01-01 00:00:00', 'RON' FROM Clienti WHERE \"check\" = 1");
    // Each pass adds one service to each row of Contracte; QString::arg fills both %2 marks with
    // the same price, so price and value match: pass 0 gives 'Serviciu 1' at 25.5, pass 1
    // 'Serviciu 2' at 35.5, pass 2 'Serviciu 3' at 45.5, each with quantity 1, CotaTVA 19 and
    // TVALei 0.
    for (int s = 0; s < kServices; ++s) {
        const QByteArray services =
            QStringLiteral("INSERT INTO ServiciipeContract (id_contract, id_client, Servicii, UM, Cantitate, "
                           "PretUnitarLei, ValoareLei, TVALei, CotaTVA) SELECT id, id_cump, 'Serviciu %1', 'luna', "
                           "1, %2, %2, 0, 19 FROM Contracte")
                .arg(s + 1)
                .arg(25.5 + s * 10)
                .toUtf8();
        Exec(h, services.constData());
    }
    // The settings are changed inside the same transaction as the contracts, so they are committed
    // together.
    Exec(h, "UPDATE Setari SET PlatitorTVA = 1, cotaTVA = 19, Factproforma = 0");
    Exec(h, "COMMIT");
    sqlite3_close(h);
}

Firm& firm()
{
    // Built on the first call only, by a lambda run once; the Firm is never deleted, so main
    // removes its folder itself.
    static Firm* f = [] {
        auto* fm = new Firm;
        // The suite databases are created and filled before GiveContracts edits produse.db and
        // before the data module opens the folder.
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), fm->dir.path());
        bench::FillSuiteFolder(fm->dir.path());
        fm->produse = fm->dir.path() + QStringLiteral("/Belmisk/db/produse.db");
        GiveContracts(fm->produse);
        fm->dialogs = std::make_unique<sys::ScriptedDialogs>();
        // Questions with no scripted answer go to a handler that does nothing; SetDialogs installs
        // these dialogs before the data module and the actions are made.
        fm->dialogs->setUnansweredHandler([](const QString&) {});
        sys::SetDialogs(fm->dialogs.get());
        fm->dm = std::make_unique<Tdm>();
        // If the data module fails to open the Belmisk folder, the benchmark ends at once instead
        // of timing a run with no data.
        if (!fm->dm->DataModuleCreate(fm->dir.path() + QStringLiteral("/Belmisk"))) {
            std::fprintf(stderr, "the data module did not start\n");
            std::exit(1);
        }
        ContractWindows w;
        w.askAccessCode = [] { return true; };
        // Answers the month prompt from the run count: month 0 gives 1, month 11 gives 12 and
        // month 12 wraps back to 1, so consecutive runs are given consecutive months.
        w.askMonth = [fm]() -> std::optional<PaidUntilChoice> {
            const int m = fm->month % 12 + 1;
            return PaidUntilChoice{m, QStringLiteral("Luna %1").arg(m), 2026, 5};
        };
        w.selectKind = [](BilledKind) {};
        // The kind selector is a no-op, and the command is always told that proformas are
        // selected.
        w.selectedKind = [] { return BilledKind::Proforma; };
        fm->actions = std::make_unique<ContractActions>(*fm->dm, std::move(w));
        return fm;
    }();
    return *f;
}

// Highest invoice id, or 0 when Facturi is empty because of coalesce; used as the mark above which
// a run's invoices lie.
qint64 LastInvoice(db::Connection& c)
{
    db::Command q(c, QStringLiteral("SELECT coalesce(max(id), 0) FROM Facturi"));
    return q.scalar().toLongLong();
}

qint64 InvoicesAfter(db::Connection& c, qint64 id)
{
    db::Command q(c, QStringLiteral("SELECT count(*) FROM Facturi WHERE id > :id"));
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toLongLong();
}

// Removes the ServCumparate lines of every invoice above the mark, then those invoices, leaving
// older ones; this relies on each invoice a run makes getting an id above the mark.
void DeleteAfter(db::Connection& c, qint64 id)
{
    db::Command lines(c, QStringLiteral("DELETE FROM ServCumparate WHERE id_fact > :id"));
    lines.bind(QStringLiteral("id"), id);
    lines.execute();
    db::Command invoices(c, QStringLiteral("DELETE FROM Facturi WHERE id > :id"));
    invoices.bind(QStringLiteral("id"), id);
    invoices.execute();
}

// The program's mass run: access code, confirmation, the list filtered, the month, the
// clients billed one by one, the lists read again, the report.
void BM_MassRun2000Clients(benchmark::State& state)
{
    Firm& f = firm();
    // Read once, so every iteration counts and deletes against the same mark.
    const qint64 before = LastInvoice(f.dm->cnc);
    for (auto _ : state) {
        // Queues an Ok for the confirmation the command asks for, before the command is called.
        f.dialogs->answer(sys::Answer::Ok);
        f.actions->Adaugaproformadincontracttuturoractivilorlazi1Click();
        state.PauseTiming();
        // A run that billed any number other than kContractClients stops the benchmark, so a
        // reported time stands for all 2,000 clients.
        if (const qint64 billed = InvoicesAfter(f.dm->cnc, before); billed != kContractClients) {
            std::fprintf(stderr, "billed %lld clients\n", billed);
            std::exit(1);
        }
        DeleteAfter(f.dm->cnc, before);
        // Clears the filter on adoClienti, untimed, so the next run starts from the unfiltered
        // list.
        f.dm->adoClienti.setFiltered(false);
        // The next run is asked for the following month.
        ++f.month;
        state.ResumeTiming();
    }
}

// The same on raw sqlite3: per client its contract, its services, the header, the lines,
// the sums, the totals and the balance, each client in a transaction of its own.
void BM_RawMassRun2000Clients(benchmark::State& state)
{
    Firm& f = firm();
    sqlite3* h = nullptr;
    sqlite3_open(f.produse.toUtf8().constData(), &h);
    // Its own handle on produse.db beside the data module's connection; the busy timeout lets it
    // wait up to 8 seconds for a lock instead of failing at once.
    sqlite3_busy_timeout(h, 8000);
    // Prepares a statement or ends the process with SQLite's message; all ten are prepared once,
    // outside the loop, and finalized after it.
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
        return s;
    };
    // Ticked clients whose Stare is 0, 1 or 4 to 8, ordered by Cumparator; columns 1 to 7 are
    // copied into the invoice header in this order.
    sqlite3_stmt* clients = prepare("SELECT id, Cumparator, CUI, RegCom, Sediul, Judet, Cont, Banca, Aplatitpanape "
                                    "FROM Clienti WHERE \"check\" <> 0 AND (Stare = 1 OR Stare = 0 OR "
                                    "(Stare >= 4 AND Stare < 9)) ORDER BY Cumparator");
    // The client's newest contract by data, with the lower id first on a tie.
    sqlite3_stmt* contract =
        prepare("SELECT id, Nr, data, moneda FROM Contracte WHERE id_cump = ? ORDER BY data DESC, id LIMIT 1");
    sqlite3_stmt* services = prepare("SELECT Servicii, UM, Cantitate, PretUnitarLei, CotaTVA FROM "
                                     "ServiciipeContract WHERE id_contract = ? ORDER BY ID");
    // Parameters 1 to 13 are the client id, the seven client fields, both dates, moneda, Luna and
    // the contract Nr; TipFact, cotaTVA, Termenplata and nf are fixed in the text.
    sqlite3_stmt* header = prepare("INSERT INTO Facturi (id_cump, Cumparator, CUI_Cumparator, RegCom_Cumparator, "
                                   "SediulCumparator, judetulCumparator, ContulCumparator, BancaCumparator, TipFact, "
                                   "cotaTVA, Termenplata, data, DataExped, moneda, nf, Luna, contract) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, ?, 0, '19', '30', ?, ?, ?, 0, ?, ?)");
    sqlite3_stmt* line = prepare("INSERT INTO ServCumparate (Denumire, UM, Cantitate, PretUnitar, Valoare, "
                                 "ValoareTVA, id_fact, NC, categorie, serie, codm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                 "'', '', 0)");
    // Column 0 is the VAT sum, column 1 the value sum and column 2 their total; totals takes them
    // in the order value, VAT, total.
    sqlite3_stmt* sums = prepare("SELECT Sum(ValoareTVA), Sum(Valoare), Sum(Valoare+ValoareTVA) FROM ServCumparate "
                                 "WHERE id_fact = ?");
    sqlite3_stmt* totals = prepare("UPDATE Facturi SET Valoare = ?, ValoareTVA = ?, Total = ? WHERE id = ?");
    // invoiced and paid give the client's balance: the Total of its unticked invoices with nf not
    // negative, less the receipts on those same invoices.
    sqlite3_stmt* invoiced = prepare("SELECT Sum(Total) FROM Facturi WHERE id_cump = ? AND (bifat = 0 OR bifat IS "
                                     "NULL) AND nf >= 0");
    sqlite3_stmt* paid = prepare("SELECT Sum(Suma) FROM Incasari WHERE id_act IN (SELECT id FROM Facturi WHERE "
                                 "id_cump = ? AND nf >= 0 AND (bifat = 0 OR bifat IS NULL))");
    sqlite3_stmt* balance = prepare("UPDATE Clienti SET Sold = ? WHERE id = ?");
    // For statements run once per client: one step, then a reset so the statement can run again;
    // bindings survive the reset, so each parameter is bound anew before its next step.
    auto one = [](sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    const qint64 before = LastInvoice(f.dm->cnc);
    for (auto _ : state) {
        while (sqlite3_step(clients) == SQLITE_ROW) {
            const sqlite3_int64 client = sqlite3_column_int64(clients, 0);
            // BEGIN IMMEDIATE takes the write lock at once, and the COMMIT below runs whether or
            // not a contract was found, so each client is one transaction.
            Exec(h, "BEGIN IMMEDIATE");
            sqlite3_bind_int64(contract, 1, client);
            if (sqlite3_step(contract) == SQLITE_ROW) {
                const sqlite3_int64 c = sqlite3_column_int64(contract, 0);
                // Copies client columns 1 to 7 (Cumparator to Banca) into header parameters 2 to
                // 8; Aplatitpanape in column 8 is not used.
                for (int i = 0; i < 7; ++i)
                    sqlite3_bind_value(header, i + 2, sqlite3_column_value(clients, i + 1));
                sqlite3_bind_int64(header, 1, client);
                sqlite3_bind_text(header, 9, "2026-05-02 10:00:00", -1, SQLITE_STATIC);
                sqlite3_bind_text(header, 10, "2026-05-02 10:00:00", -1, SQLITE_STATIC);
                sqlite3_bind_value(header, 11, sqlite3_column_value(contract, 3));
                sqlite3_bind_text(header, 12, " pe Mai/2026", -1, SQLITE_STATIC);
                sqlite3_bind_value(header, 13, sqlite3_column_value(contract, 1));
                one(header);
                // The new invoice's id, which the lines, sums and totals below refer to.
                const sqlite3_int64 invoice = sqlite3_last_insert_rowid(h);
                sqlite3_bind_int64(services, 1, c);
                int nc = 0;
                while (sqlite3_step(services) == SQLITE_ROW) {
                    // Each line takes the contract price times 0.95: for the first service 25.5 ×
                    // 0.95 = 24.225, quantity 1, so Valoare 24.225 and ValoareTVA 24.225 × 19 /
                    // 100 = 4.60275.
                    const double pu = sqlite3_column_double(services, 3) * 0.95;
                    const double q = sqlite3_column_double(services, 2);
                    sqlite3_bind_value(line, 1, sqlite3_column_value(services, 0));
                    sqlite3_bind_value(line, 2, sqlite3_column_value(services, 1));
                    sqlite3_bind_double(line, 3, q);
                    sqlite3_bind_double(line, 4, pu);
                    sqlite3_bind_double(line, 5, pu * q);
                    sqlite3_bind_double(line, 6, pu * q * sqlite3_column_double(services, 4) / 100);
                    sqlite3_bind_int64(line, 7, invoice);
                    // NC numbers the lines from 1 within each invoice.
                    sqlite3_bind_int(line, 8, ++nc);
                    one(line);
                }
                sqlite3_reset(services);
                sqlite3_bind_int64(sums, 1, invoice);
                // The sums are read before the reset, which would discard the row: with three
                // services Valoare is 24.225 + 33.725 + 43.225 = 101.175, VAT 19.22325 and Total
                // 120.39825.
                sqlite3_step(sums);
                sqlite3_bind_double(totals, 1, sqlite3_column_double(sums, 1));
                sqlite3_bind_double(totals, 2, sqlite3_column_double(sums, 0));
                sqlite3_bind_double(totals, 3, sqlite3_column_double(sums, 2));
                sqlite3_reset(sums);
                sqlite3_bind_int64(totals, 4, invoice);
                one(totals);
                sqlite3_bind_int64(invoiced, 1, client);
                sqlite3_step(invoiced);
                const double in = sqlite3_column_double(invoiced, 0);
                sqlite3_reset(invoiced);
                sqlite3_bind_int64(paid, 1, client);
                sqlite3_step(paid);
                // SUM over no rows is NULL, which sqlite3_column_double reads as 0.0, so a client
                // with no receipts gets out = 0 and a balance equal to what it was invoiced.
                const double out = sqlite3_column_double(paid, 0);
                sqlite3_reset(paid);
                sqlite3_bind_double(balance, 1, in - out);
                sqlite3_bind_int64(balance, 2, client);
                one(balance);
            }
            // Reset for every client, whether or not a contract was found, so the next bind and
            // step start the query over.
            sqlite3_reset(contract);
            Exec(h, "COMMIT");
        }
        // Rewinds the client list for the next iteration; the new invoices are then deleted
        // untimed, but the balances the run wrote stay.
        sqlite3_reset(clients);
        state.PauseTiming();
        DeleteAfter(f.dm->cnc, before);
        state.ResumeTiming();
    }
    for (sqlite3_stmt* s : {clients, contract, services, header, line, sums, totals, invoiced, paid, balance})
        sqlite3_finalize(s);
    sqlite3_close(h);
}

} // namespace

// Each repetition is one whole run over 2,000 clients, and five repetitions report only their
// aggregates, which the ratio line uses.
BENCHMARK(BM_MassRun2000Clients)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawMassRun2000Clients)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so QApplication can start without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists before firm() starts the data module and installs the scripted
    // dialogs.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    firm(); // the firm is generated and the data module started before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of CPU time (the program's mass run / the raw SQL it needs, same run; medians):\n");
    reporter.ratio("BM_MassRun2000Clients", "BM_RawMassRun2000Clients");
    std::fflush(stdout);
    firm().dir.remove(); // the generated firm: _Exit runs no destructor
    std::_Exit(0);
}
