// Re-chaining a cash book of ten years (3,650 daily sheets of 30 operations each) from its
// first sheet, as "Reindexare" does, against the same work written on the raw sqlite3 API:
// per sheet the sum of its operations and one update. Every run is rolled back, so each
// starts from the same book. Run build/bin/bench_cash_rechain; the ratio follows the table.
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
#include <vector>

namespace {

struct Book {
    QTemporaryDir dir;
    QString path;
    db::Connection rc{QStringLiteral("cnc")};
    qint64 firstSheet = 0;
};

Book& book()
{
    static Book* b = [] {
        auto* bk = new Book;
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), bk->dir.path());
        bk->path = bk->dir.path() + QStringLiteral("/Dum_Trel/db/rc.db");
        bench::FillCashBook(bk->path);
        bk->rc.open(bk->path);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(bk->rc.handle(), "SELECT idFisa FROM FiseRC ORDER BY Data, idFisa LIMIT 1", -1, &q, nullptr);
        if (sqlite3_step(q) == SQLITE_ROW)
            bk->firstSheet = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
        return bk;
    }();
    return *b;
}

void BM_CashRechain(benchmark::State& state)
{
    Book& b = book();
    size_t sheets = 0;
    for (auto _ : state) {
        db::Transaction undo(b.rc, db::Transaction::Mode::Write);
        sheets = cash::RechainAfter(b.rc, b.firstSheet, cash::CashBookPolicy).size();
        benchmark::DoNotOptimize(sheets);
    }
    state.counters["sheets"] = double(sheets);
}

// The same reads and writes on the raw API: the sheets in order, then per sheet its
// operations summed in ten-thousandths and one update.
void BM_RawCashRechain(benchmark::State& state)
{
    Book& b = book();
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
    sqlite3_stmt* sheets = prepare("SELECT idFisa, Total, Sold, nrpoz FROM FiseRC ORDER BY Data, idFisa");
    sqlite3_stmt* ops = prepare("SELECT incasari, plati FROM FISE_OPER WHERE fidfisa = ?");
    sqlite3_stmt* upd =
        prepare("UPDATE FiseRC SET Sold = ?, nrpoz = ?, PLati = ?, Incasari = ?, Total = ? WHERE idFisa = ?");
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::vector<sqlite3_int64> ids;
        long long running = 0, position = 0;
        bool first = true;
        while (sqlite3_step(sheets) == SQLITE_ROW) {
            if (first) {
                running = llround(sqlite3_column_double(sheets, sqlite3_column_type(sheets, 1) == SQLITE_NULL ? 2 : 1) * 10000);
                position = sqlite3_column_int64(sheets, 3);
                first = false;
                continue;
            }
            ids.push_back(sqlite3_column_int64(sheets, 0));
        }
        sqlite3_reset(sheets);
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
    for (sqlite3_stmt* s : {sheets, ops, upd})
        sqlite3_finalize(s);
    sqlite3_close(h);
}

} // namespace

BENCHMARK(BM_CashRechain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCashRechain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    book(); // the generator runs before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of CPU time (suite / raw sqlite3 in the same run, target <= 3x):\n");
    reporter.ratio("BM_CashRechain", "BM_RawCashRechain");
    benchmark::Shutdown();
    return 0;
}
