// The cash book's user actions through the programs' own code, each against the statements it
// ran replayed straight through sqlite3 in the same run:
//   - Incoming: a cash payment (booked into the cash book): the payment dialog opened on an
//     unpaid invoice, Save clicked (the payment stored, then booked on the day's sheet and the
//     book re-chained from that day), the lists shown again;
//   - Cash book: "Reindexare" from the sheet a month back, and from the first sheet.
// On a book of ten years of daily sheets of 30 operations (1x) and of forty years (4x: the same
// days' work, four times as old), with the 4,000 supplier invoices of the busy firm. The
// statements of one untimed run of each action are traced (with their values) and replayed as
// the raw side; pragmas are left out. Medians of 5 repetitions; the ratios follow the table.
// Run build/bin/bench_cash_actions.
#include "bench/busy_firm.h"
#include "cashbook/data/data_module.h"
#include "cashbook/sheets/sheet_actions.h"
#include "incoming/data/data_module.h"
#include "incoming/data/payment_records.h"
#include "incoming/payments/payment_dialog.h"
#include "incoming/payments/payment_wiring.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/system/dialogs.h"
#include "platform/system/scripted_dialogs.h"
#include "platform/system/window_runner.h"

#include "ratio_reporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <cstring>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kYears1x = 10;

// Statements a connection runs, with their bound values, noted on their first step.
class Trace {
public:
    Trace(sqlite3* h, std::vector<std::pair<sqlite3*, std::string>>& into, sqlite3* replayOn)
        : h_(h), into_(into), replayOn_(replayOn)
    {
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &Trace::note, this);
    }
    ~Trace() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }

private:
    static int note(unsigned, void* self, void* stmt, void*)
    {
        auto* t = static_cast<Trace*>(self);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql && std::strncmp(sql, "PRAGMA", 6) != 0)
            t->into_.emplace_back(t->replayOn_, sql);
        sqlite3_free(sql);
        return 0;
    }
    sqlite3* h_;
    std::vector<std::pair<sqlite3*, std::string>>& into_;
    sqlite3* replayOn_;
};

// A traced statement with its literal values taken out again as parameters, so that the raw
// side prepares each statement's text once and binds, as the program does.
struct Shaped {
    std::string sql;
    std::vector<std::string> values; // bound as text (SQLite compares by affinity) ...
    std::vector<bool> numeric;       // ... or as numbers
};

Shaped Shape(const std::string& expanded)
{
    Shaped out;
    const auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < expanded.size();) {
        const char c = expanded[i];
        if (c == '\'') {
            std::string v;
            size_t j = i + 1;
            for (; j < expanded.size(); ++j) {
                if (expanded[j] == '\'') {
                    if (j + 1 < expanded.size() && expanded[j + 1] == '\'') {
                        v += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                v += expanded[j];
            }
            out.sql += '?';
            out.values.push_back(v);
            out.numeric.push_back(false);
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && (i == 0 || !identifier(expanded[i - 1]))) {
            size_t j = i;
            while (j < expanded.size() && (std::isdigit(static_cast<unsigned char>(expanded[j])) || expanded[j] == '.' ||
                                           expanded[j] == 'e' || expanded[j] == 'E'))
                ++j;
            out.sql += '?';
            out.values.push_back(expanded.substr(i, j - i));
            out.numeric.push_back(true);
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

// The traced statements as the raw side runs them: each text prepared once, then bound.
class RawReplay {
public:
    RawReplay() = default;
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;
    ~RawReplay()
    {
        for (auto& [key, st] : prepared_)
            sqlite3_finalize(st);
    }
    void add(sqlite3* h, const std::string& expanded) { steps_.push_back({h, Shape(expanded)}); }
    size_t size() const { return steps_.size(); }

    // Runs every statement, reading every column of every row.
    void run()
    {
        for (const auto& [h, s] : steps_) {
            sqlite3_stmt*& st = prepared_[{h, s.sql}];
            if (!st && sqlite3_prepare_v2(h, s.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s: %s\n", s.sql.c_str(), sqlite3_errmsg(h));
                std::abort();
            }
            for (size_t i = 0; i < s.values.size(); ++i) {
                if (s.numeric[i])
                    sqlite3_bind_double(st, int(i + 1), std::strtod(s.values[i].c_str(), nullptr));
                else
                    sqlite3_bind_text(st, int(i + 1), s.values[i].c_str(), -1, SQLITE_STATIC);
            }
            const int n = sqlite3_column_count(st);
            std::int64_t sum = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < n; ++i)
                    switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
                    case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(st, i)); break;
                    case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i); break;
                    default: break;
                    }
            benchmark::DoNotOptimize(sum);
            sqlite3_reset(st);
        }
    }

private:
    std::vector<std::pair<sqlite3*, Shaped>> steps_;
    std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*> prepared_;
};

struct Firm {
    QTemporaryDir dir;
    QString root;
    int years = 0;
    sys::ScriptedDialogs dialogs;
    sys::ScriptedWindowRunner windows;
    std::unique_ptr<incoming::Tdm> incoming;
    incoming::TfrmPlata* paymentDialog = nullptr;
    std::unique_ptr<cashbook::Tdm> cashBook;
    sqlite3* rawBaza = nullptr;
    sqlite3* rawRc = nullptr;
    qint64 supplier = 0, invoice = 0, firstSheet = 0, monthBack = 0;
    QDate lastDay;
    std::vector<std::pair<sqlite3*, std::string>> payTrace, bookTrace, monthTrace, firstTrace;
    RawReplay payRaw, bookRaw, monthRaw, firstRaw;
    qint64 booked = 0;

    QString path(const char* relative) const { return QDir(root).filePath(QString::fromUtf8(relative)); }
};

qint64 Scalar(db::Connection& c, const char* sql)
{
    db::Command q(c, QString::fromUtf8(sql));
    return q.scalar().toLongLong();
}

std::unique_ptr<Firm> MakeFirm(int years)
{
    auto f = std::make_unique<Firm>();
    f->years = years;
    f->root = f->dir.path();
    bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), f->root);
    QDir().mkpath(f->path("Ostrela"));
    {
        // The incoming-invoices program's tables in the stock database, as the layout adds them.
        db::Connection baza;
        baza.open(f->path("Kestova/db/baza.db"));
        QFile schema(QStringLiteral(SUITE_SOURCE_DIR "/incoming/schema/baza.sql"));
        schema.open(QIODevice::ReadOnly);
        baza.executeScript(QString::fromUtf8(schema.readAll()));
        for (int s = 1; s <= 40; ++s)
            baza.executeScript(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Furnizor %1', 0)").arg(s));
    }
    bench::FillIncomingInvoices(f->path("Kestova/db/baza.db"), 4000);
    bench::FillCashBook(f->path("Dum_Trel/db/rc.db"), 365 * years, 30);
    db::Connection rc;
    rc.open(f->path("Dum_Trel/db/rc.db"));
    cash::RechainAll(rc);
    f->firstSheet = Scalar(rc, "SELECT idFisa FROM FiseRC ORDER BY Data, idFisa LIMIT 1");
    f->monthBack = Scalar(rc, "SELECT idFisa FROM FiseRC ORDER BY Data DESC, idFisa DESC LIMIT 1 OFFSET 30");
    db::Command last(rc, QStringLiteral("SELECT Data FROM FiseRC ORDER BY Data DESC LIMIT 1"));
    f->lastDay = cash::StoredDay(last.scalar().toString());
    {
        // An unpaid invoice of the busiest supplier, with room for many payments of 1 leu.
        db::Connection baza;
        baza.open(f->path("Kestova/db/baza.db"));
        f->supplier = Scalar(baza, "SELECT id_cump FROM FacturiIntrate GROUP BY id_cump ORDER BY count(*) DESC LIMIT 1");
        baza.executeScript(QStringLiteral("UPDATE FacturiIntrate SET Bifat = 0, SumaTotala = 1000000 WHERE id = "
                                          "(SELECT max(id) FROM FacturiIntrate WHERE id_cump = %1)")
                               .arg(f->supplier));
        f->invoice = Scalar(baza, QStringLiteral("SELECT max(id) FROM FacturiIntrate WHERE id_cump = %1")
                                      .arg(f->supplier)
                                      .toUtf8()
                                      .constData());
    }

    sys::SetDialogs(&f->dialogs);
    sys::SetWindows(&f->windows);
    f->incoming = std::make_unique<incoming::Tdm>();
    if (!f->incoming->DataModuleCreate(f->path("Ostrela"))) {
        std::fprintf(stderr, "the incoming program cannot start: %s\n", qPrintable(f->dialogs.texts().join(" / ")));
        std::exit(1);
    }
    f->paymentDialog = incoming::InstallPaymentDialog(*f->incoming, nullptr);
    f->paymentDialog->today = [day = f->lastDay] { return day; };
    f->incoming->adoClienti.locate(QStringLiteral("codf"), {f->supplier});
    f->incoming->adoNrFactIN.locate(QStringLiteral("id"), {f->invoice});
    f->cashBook = std::make_unique<cashbook::Tdm>();
    if (!f->cashBook->DataModuleCreate(f->path("Dum_Trel"))) {
        std::fprintf(stderr, "the cash book cannot start\n");
        std::exit(1);
    }
    sqlite3_open(f->path("Kestova/db/baza.db").toUtf8().constData(), &f->rawBaza);
    sqlite3_open(f->path("Dum_Trel/db/rc.db").toUtf8().constData(), &f->rawRc);
    for (sqlite3* h : {f->rawBaza, f->rawRc}) {
        sqlite3_busy_timeout(h, 5000);
        sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA cache_size=-16000;", nullptr, nullptr, nullptr);
    }
    return f;
}

// The user's road: "+" on the payments of the current invoice opens the payment dialog; 1 leu
// in cash with document "CH 1", Save.
void PayInCash(Firm& f)
{
    sys::SetDialogs(&f.dialogs);
    sys::SetWindows(&f.windows);
    f.windows.onNextModal([](QDialog& d) {
        auto& dialog = static_cast<incoming::TfrmPlata&>(d);
        dialog.edSuma->setText(QStringLiteral("1"));
        dialog.wwDBEdit1->setText(QStringLiteral("CH 1"));
        dialog.BitBtn2->click();
    });
    f.incoming->adoPlatiIN.insert();
}

// What Save writes alone, without the dialog and the lists shown again: the payment stored
// (paid mark, balance), then booked on the day's sheet with the book re-chained from that day.
void StoreAndBook(Firm& f)
{
    f.booked = incoming::StorePayment(f.incoming->CNCF, {f.invoice, suite::Currency::fromValue(1), f.lastDay,
                                                        incoming::CashPaymentType, QStringLiteral("CH 1"), {}});
    if (incoming::PostPaymentToCashBook(f.incoming->CNCF, f.incoming->cncRC, f.booked,
                                        {QStringLiteral("F 1"), QStringLiteral("plata"), std::nullopt},
                                        incoming::OpeningBalanceBox(f.incoming->fs)) != incoming::CashBooking::Booked) {
        std::fprintf(stderr, "the payment was not booked\n");
        std::exit(1);
    }
}

void UndoBooking(Firm& f)
{
    incoming::DeletePayment(f.incoming->CNCF, f.incoming->cncRC, f.booked);
    f.dialogs.clear();
}

// Takes the payment out again (untimed), so that every run pays on the same book.
void Undo(Firm& f)
{
    const qint64 saved = f.paymentDialog->savedPayment();
    if (saved == 0) {
        std::fprintf(stderr, "the payment was not saved: %s\n", qPrintable(f.dialogs.texts().join(" / ")));
        std::exit(1);
    }
    incoming::DeletePayment(f.incoming->CNCF, f.incoming->cncRC, saved);
    f.incoming->reloadKeeping(f.supplier, f.invoice);
    f.dialogs.clear();
}

// The user moves to the sheet (untimed) and clicks "Reindexare".
void GoToSheet(Firm& f, qint64 sheet)
{
    f.cashBook->Fise.locate(QStringLiteral("idFisa"), {sheet});
}

std::vector<std::unique_ptr<Firm>>& Firms()
{
    static std::vector<std::unique_ptr<Firm>> firms;
    return firms;
}

void TraceActions(Firm& f)
{
    {
        Trace a(f.incoming->CNCF.handle(), f.payTrace, f.rawBaza), b(f.incoming->cncRC.handle(), f.payTrace, f.rawRc);
        PayInCash(f);
    }
    Undo(f);
    {
        Trace a(f.incoming->CNCF.handle(), f.bookTrace, f.rawBaza), b(f.incoming->cncRC.handle(), f.bookTrace, f.rawRc);
        StoreAndBook(f);
    }
    UndoBooking(f);
    GoToSheet(f, f.monthBack);
    {
        Trace a(f.cashBook->cnc.handle(), f.monthTrace, f.rawRc);
        cashbook::ReindexFromCurrentSheet(*f.cashBook);
    }
    GoToSheet(f, f.firstSheet);
    {
        Trace a(f.cashBook->cnc.handle(), f.firstTrace, f.rawRc);
        cashbook::ReindexFromCurrentSheet(*f.cashBook);
    }
    f.dialogs.clear();
    for (const auto& [trace, raw] : {std::pair{&f.payTrace, &f.payRaw}, std::pair{&f.bookTrace, &f.bookRaw},
                                     std::pair{&f.monthTrace, &f.monthRaw},
                                     std::pair{&f.firstTrace, &f.firstRaw}})
        for (const auto& [h, sql] : *trace)
            raw->add(h, sql);
    if (qEnvironmentVariableIsSet("SHOW_TRACE"))
        for (const auto* t : {&f.bookTrace, &f.monthTrace})
            for (const auto& [h, sql] : *t)
                std::printf("  %s %.160s\n", h == f.rawRc ? "rc  " : "baza", sql.c_str());
    std::printf("%dy: a cash payment runs %zu statements (its Save's writes %zu), Reindexare a month back %zu, from "
                "the first sheet %zu\n",
                f.years, f.payTrace.size(), f.bookTrace.size(), f.monthTrace.size(), f.firstTrace.size());
}

void Register(Firm& f)
{
    const std::string scale = f.years == kYears1x ? "1x" : "4x";
    Firm* p = &f;
    benchmark::RegisterBenchmark(("Incoming_CashPayment/" + scale).c_str(), [p](benchmark::State& s) {
        for (auto _ : s) {
            PayInCash(*p);
            s.PauseTiming();
            Undo(*p);
            s.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(5);
    benchmark::RegisterBenchmark(("Raw_CashPayment/" + scale).c_str(), [p](benchmark::State& s) {
        for (auto _ : s) {
            p->payRaw.run();
            s.PauseTiming();
            // The replayed payment and its operation go; the replayed re-chaining wrote the
            // same figures as the program's run, which its own undo put back.
            sqlite3_exec(p->rawBaza, "DELETE FROM Achitari WHERE nrdoc = 'CH 1'", nullptr, nullptr, nullptr);
            sqlite3_exec(p->rawRc, "DELETE FROM FISE_OPER WHERE nractcasa = 'CH 1'", nullptr, nullptr, nullptr);
            s.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(5);
    benchmark::RegisterBenchmark(("Incoming_SaveAndBook/" + scale).c_str(), [p](benchmark::State& s) {
        for (auto _ : s) {
            StoreAndBook(*p);
            s.PauseTiming();
            UndoBooking(*p);
            s.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(5);
    benchmark::RegisterBenchmark(("Raw_SaveAndBook/" + scale).c_str(), [p](benchmark::State& s) {
        for (auto _ : s) {
            p->bookRaw.run();
            s.PauseTiming();
            sqlite3_exec(p->rawBaza, "DELETE FROM Achitari WHERE nrdoc = 'CH 1'", nullptr, nullptr, nullptr);
            sqlite3_exec(p->rawRc, "DELETE FROM FISE_OPER WHERE nractcasa = 'CH 1'", nullptr, nullptr, nullptr);
            s.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(5);
    for (const auto& [name, sheet, trace] :
         {std::tuple{std::string("MonthBack"), f.monthBack, &f.monthRaw},
          std::tuple{std::string("FirstSheet"), f.firstSheet, &f.firstRaw}}) {
        benchmark::RegisterBenchmark(("CashBook_Reindex" + name + "/" + scale).c_str(),
                                     [p, sheet = sheet](benchmark::State& s) {
                                         for (auto _ : s) {
                                             s.PauseTiming();
                                             sys::SetDialogs(&p->dialogs);
                                             GoToSheet(*p, sheet);
                                             p->dialogs.clear();
                                             s.ResumeTiming();
                                             cashbook::ReindexFromCurrentSheet(*p->cashBook);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(3);
        benchmark::RegisterBenchmark(("Raw_Reindex" + name + "/" + scale).c_str(), [trace = trace](benchmark::State& s) {
            for (auto _ : s)
                trace->run();
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int years : {kYears1x, 4 * kYears1x}) {
        Firms().push_back(MakeFirm(years));
        TraceActions(*Firms().back());
        Register(*Firms().back());
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of CPU time (program / raw sqlite3 replay of its statements, same run, medians of 5):\n");
    for (const char* scale : {"1x", "4x"})
        for (const auto& [a, b] : {std::pair{"Incoming_CashPayment/", "Raw_CashPayment/"},
                                   std::pair{"Incoming_SaveAndBook/", "Raw_SaveAndBook/"},
                                   std::pair{"CashBook_ReindexMonthBack/", "Raw_ReindexMonthBack/"},
                                   std::pair{"CashBook_ReindexFirstSheet/", "Raw_ReindexFirstSheet/"}})
            reporter.ratio((std::string(a) + scale).c_str(), (std::string(b) + scale).c_str());
    benchmark::Shutdown();
    Firms().clear();
    sys::SetDialogs(nullptr);
    sys::SetWindows(nullptr);
    return 0;
}
