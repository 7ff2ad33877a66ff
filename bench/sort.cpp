// Client-side sort of a dataset against SQLite's own ORDER BY on the same 100,000 rows:
// by a date with real time stamps (ten years, to the second) and by a Romanian name
// ignoring case. Run build/bin/bench_sort; the ratios are printed after the table.
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include "ratio_reporter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kRows = 100000;

struct Firm {
    QTemporaryDir dir;
    db::Connection cnc{QStringLiteral("cnc")};
    std::unique_ptr<db::DataSet> invoices;
};

// Names as a firm's clients are written: mixed case, with and without diacritics, both
// forms of ş and ţ.
std::string clientName(std::mt19937& rng)
{
    const char* first[] = {"Ştefan", "ștefan", "STEFAN", "Ţurcanu", "Țurcanu", "ionescu", "Ionescu", "Ălbuş",
                           "Andrei", "bălan", "Bălan", "Îndrumar", "Zamfir", "popescu", "Popescu", "Şerban"};
    const char* kind[] = {" SRL", " srl", " SA", " PFA", " II", ""};
    return std::string(first[rng() % 16]) + " " + std::to_string(rng() % 5000) + kind[rng() % 6];
}

Firm& firm()
{
    static Firm* f = [] {
        auto* fm = new Firm;
        const QString path = fm->dir.path() + QStringLiteral("/produse.db");
        sqlite3* h = nullptr;
        sqlite3_open(path.toUtf8().constData(), &h);
        sqlite3_exec(h,
                     "CREATE TABLE Facturi (id INTEGER PRIMARY KEY AUTOINCREMENT, nf INTEGER, data DATETIME, "
                     "Cumparator VARCHAR(100), Total CURRENCY); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Facturi (nf, data, Cumparator, Total) VALUES (?,?,?,?)", -1, &st, nullptr);
        std::mt19937 rng(42);
        auto pick = [&](unsigned k) { return static_cast<unsigned>(rng() % k); };
        for (int i = 1; i <= kRows; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "%04u-%02u-%02u %02u:%02u:%02u", 2017 + pick(10), 1 + pick(12),
                          1 + pick(28), 7 + pick(12), pick(60), pick(60));
            const std::string name = clientName(rng);
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, static_cast<double>(rng() % 1000000) / 100.0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        fm->cnc.open(path);
        fm->invoices = std::make_unique<db::DataSet>(QStringLiteral("adoToateFacturile"), &fm->cnc);
        fm->invoices->setSql(QStringLiteral("select * from Facturi"));
        fm->invoices->open();
        return fm;
    }();
    return *f;
}

// SQLite sorts and hands out every row, as a query with that ORDER BY would.
void rawOrderBy(benchmark::State& state, const char* sql)
{
    sqlite3* h = firm().cnc.handle();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        std::int64_t n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
}

// The dataset's rows are already read; the sort is what a click on a column header costs.
void dataSetSort(benchmark::State& state, const QString& sort)
{
    db::DataSet& ds = *firm().invoices;
    for (auto _ : state) {
        ds.setSort(sort);
        state.PauseTiming();
        ds.setSort(QString());
        state.ResumeTiming();
    }
}

void BM_RawOrderByDate(benchmark::State& state)
{
    rawOrderBy(state, "select * from Facturi order by data");
}

void BM_DataSetSortByDate(benchmark::State& state)
{
    dataSetSort(state, QStringLiteral("[data] ASC"));
}

void BM_RawOrderByNameRocase(benchmark::State& state)
{
    rawOrderBy(state, "select * from Facturi order by Cumparator COLLATE ROCASE");
}

void BM_RawOrderByNameNocase(benchmark::State& state)
{
    rawOrderBy(state, "select * from Facturi order by Cumparator COLLATE NOCASE");
}

void BM_DataSetSortByName(benchmark::State& state)
{
    dataSetSort(state, QStringLiteral("[Cumparator] ASC"));
}

} // namespace

BENCHMARK(BM_RawOrderByDate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DataSetSortByDate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawOrderByNameRocase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawOrderByNameNocase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DataSetSortByName)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    firm(); // the rows are made and read before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of CPU time (dataset sort / SQLite ORDER BY in the same run, target <= 3x):\n");
    reporter.ratio("BM_DataSetSortByDate", "BM_RawOrderByDate");
    reporter.ratio("BM_DataSetSortByName", "BM_RawOrderByNameRocase");
    reporter.ratio("BM_DataSetSortByName", "BM_RawOrderByNameNocase");
    benchmark::Shutdown();
    firm().dir.remove(); // the generated firm, kept for the whole run
    return 0;
}
