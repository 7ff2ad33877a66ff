// Re-chaining a cash book (daily sheets of 30 operations each) as "Reindexare" does, from its
// first sheet and from the sheet a month back, against the same work written on the raw sqlite3
// API: the sheets from the base on, then per sheet the sum of its operations and one update. On
// ten years of sheets (1x) and forty (4x). Every run is rolled back, so each starts from the same
// book. Medians of 5. Run build/bin/bench_cash_rechain; the ratios follow the table.
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include "busy_firm.h"
#include "ratio_reporter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Owns one generated book: the temporary folder holding rc.db, the connection the suite side
// re-chains through, and the two sheet ids that runs start from.
struct Book {
    QTemporaryDir dir;
    QString path;
    db::Connection rc{QStringLiteral("cnc")};
    qint64 firstSheet = 0, monthBack = 0;
};

// Generates `sheets` daily sheets, chains the whole book once so every run starts from a chained
// book, then picks the earliest sheet (by Data, then idFisa) and the 31st newest (OFFSET 30 skips
// the 30 latest); with 30 sheets or fewer, monthBack stays 0.
std::unique_ptr<Book> MakeBook(int sheets)
{
    auto bk = std::make_unique<Book>();
    bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), bk->dir.path());
    bk->path = bk->dir.path() + QStringLiteral("/Dum_Trel/db/rc.db");
    bench::FillCashBook(bk->path, sheets);
    bk->rc.open(bk->path);
    cash::RechainAll(bk->rc);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(bk->rc.handle(), "SELECT idFisa FROM FiseRC ORDER BY Data, idFisa LIMIT 1", -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW)
        bk->firstSheet = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    sqlite3_prepare_v2(bk->rc.handle(), "SELECT idFisa FROM FiseRC ORDER BY Data DESC, idFisa DESC LIMIT 1 OFFSET 30",
                       -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW)
        bk->monthBack = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return bk;
}

// The transaction is scoped to one iteration, so opening and ending it are part of the timed work,
// as is the ROLLBACK on the raw side.
void Rechain(benchmark::State& state, Book& b, qint64 base)
{
    size_t sheets = 0;
    for (auto _ : state) {
        db::Transaction undo(b.rc, db::Transaction::Mode::Write);
        sheets = cash::RechainFrom(b.rc, base).size();
        benchmark::DoNotOptimize(sheets);
    }
    // Reports the count returned by the last iteration plus one; for example, 30 returned shows as
    // 31.
    state.counters["sheets"] = double(sheets + 1);
}

// The same reads and writes on the raw API: the base's day, the sheets from it on, then per
// sheet its operations summed in ten-thousandths and one update.
void RawRechain(benchmark::State& state, Book& b, qint64 base)
{
    // A second handle on the same file, apart from b.rc, so the raw side shares no statement cache
    // or state with the suite's connection.
    sqlite3* h = nullptr;
    sqlite3_open(b.path.toUtf8().constData(), &h);
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
        return s;
    };
    sqlite3_stmt* start = prepare("SELECT Data, Sold, nrpoz FROM FiseRC WHERE idFisa = ?");
    sqlite3_stmt* sheets = prepare("SELECT idFisa, Data FROM FiseRC WHERE Data >= ? ORDER BY Data, idFisa");
    sqlite3_stmt* ops = prepare("SELECT incasari, plati FROM FISE_OPER WHERE fidfisa = ?");
    sqlite3_stmt* upd =
        prepare("UPDATE FiseRC SET Sold = ?, nrpoz = ?, PLati = ?, Incasari = ?, Total = ? WHERE idFisa = ?");
    for (auto _ : state) {
        // BEGIN IMMEDIATE takes the write lock at once, like Mode::Write; the ROLLBACK below
        // discards every update so each iteration re-chains the same figures.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(start, 1, base);
        sqlite3_step(start);
        // The day is copied before the reset, which invalidates the column pointer; the copy must
        // also outlive the SQLITE_STATIC bind below, and it does until the iteration ends.
        const std::string day = reinterpret_cast<const char*>(sqlite3_column_text(start, 0));
        // Amounts are kept as integer ten-thousandths so the running sum does not drift over
        // thousands of sheets; for example, 1234.56 becomes 12345600.
        long long running = llround(sqlite3_column_double(start, 1) * 10000);
        // Starts one below the base's nrpoz; the pre-increment at the update gives the base its
        // own number back and numbers later sheets consecutively.
        long long position = sqlite3_column_int64(start, 2) - 1;
        sqlite3_reset(start);
        // The ids are collected and the query reset before any update, so no read of FiseRC is
        // still stepping while FiseRC is written.
        std::vector<sqlite3_int64> ids;
        sqlite3_bind_text(sheets, 1, day.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(sheets) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(sheets, 0));
        sqlite3_reset(sheets);
        // Each sheet gets Sold = opening, Incasari = opening + receipts, Total = closing, and the
        // closing carries on as the next opening. Example: opening 1000, receipts 250.5, payments
        // 100 gives Total 1150.5.
        for (sqlite3_int64 id : ids) {
            long long r = 0, p = 0;
            sqlite3_bind_int64(ops, 1, id);
            while (sqlite3_step(ops) == SQLITE_ROW) {
                r += llround(sqlite3_column_double(ops, 0) * 10000);
                p += llround(sqlite3_column_double(ops, 1) * 10000);
            }
            sqlite3_reset(ops);
            const long long total = running + r - p;
            sqlite3_bind_double(upd, 1, running / 10000.0);
            sqlite3_bind_int64(upd, 2, ++position);
            sqlite3_bind_double(upd, 3, p / 10000.0);
            sqlite3_bind_double(upd, 4, (running + r) / 10000.0);
            sqlite3_bind_double(upd, 5, total / 10000.0);
            sqlite3_bind_int64(upd, 6, id);
            sqlite3_step(upd);
            sqlite3_reset(upd);
            running = total;
        }
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The statements are finalized before the close, since sqlite3_close refuses a handle with
    // unfinalized statements.
    for (sqlite3_stmt* s : {start, sheets, ops, upd})
        sqlite3_finalize(s);
    sqlite3_close(h);
}

std::vector<std::unique_ptr<Book>>& Books()
{
    static std::vector<std::unique_ptr<Book>> books;
    return books;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The generator runs before any timing.
    const std::pair<const char*, int> scales[] = {{"1x", 3650}, {"4x", 4 * 3650}};
    // Each book is generated before any timing; the lambdas keep a raw Book pointer, which stays
    // valid because Books() holds the books until after the run.
    for (const auto& [scale, sheets] : scales) {
        Books().push_back(MakeBook(sheets));
        Book* b = Books().back().get();
        for (const auto& [name, base] : {std::pair{"FirstSheet", b->firstSheet}, std::pair{"MonthBack", b->monthBack}}) {
            const std::string suffix = std::string(name) + "/" + scale;
            benchmark::RegisterBenchmark(("BM_CashRechain" + suffix).c_str(),
                                         [b, base = base](benchmark::State& s) { Rechain(s, *b, base); })
                ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
            benchmark::RegisterBenchmark(("BM_RawCashRechain" + suffix).c_str(),
                                         [b, base = base](benchmark::State& s) { RawRechain(s, *b, base); })
                ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios are printed only after every benchmark has run, pairing the suite and raw entries
    // by their shared name suffix.
    std::printf("\nRatio of CPU time (suite / raw sqlite3 in the same run, medians of 5, target <= 2x):\n");
    for (const char* suffix : {"FirstSheet/1x", "MonthBack/1x", "FirstSheet/4x", "MonthBack/4x"})
        reporter.ratio((std::string("BM_CashRechain") + suffix).c_str(),
                       (std::string("BM_RawCashRechain") + suffix).c_str());
    benchmark::Shutdown();
    // Clearing the books after Shutdown closes each connection and deletes each temporary folder
    // with its databases.
    Books().clear();
    return 0;
}
