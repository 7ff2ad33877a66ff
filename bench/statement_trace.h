#pragma once
// The raw side of an action's benchmark, taken from the action itself: its statements are
// recorded as it runs (sqlite3_trace_v2: each run of a statement with its bound values, and
// the rows it stepped), then replayed on plain sqlite3 connections to the same files, each
// statement prepared, stepped as far as the action stepped it, every column read. The ratio
// of the two is what the programs' layers cost above SQLite doing the same reads and writes.
//
// Also the benchmarks' common switch: `--scale N` runs them on the busy firm N times over.
#include "bench/busy_firm.h"
#include "platform/db/connection.h"
#include "platform/db/sql_functions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bench {

// Takes "--scale N" (or --scale=N) out of the arguments; 1 when absent.
inline int TakeScale(int& argc, char** argv)
{
    int scale = 1;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            scale = std::atoi(argv[i] + 8);
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    return scale < 1 ? 1 : scale;
}

class StatementTrace {
public:
    struct Statement {
        std::size_t connection; // index into files
        std::string sql;        // with its values
        long rows = 0;          // rows the action stepped
    };

    StatementTrace() = default;
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;
    ~StatementTrace() { stop(); }

    // Records what `connections` run from now until stop(); what was recorded before is dropped.
    void start(const std::vector<db::Connection*>& connections)
    {
        stop();
        statements.clear();
        files.clear();
        sources_.clear();
        for (db::Connection* c : connections) {
            auto s = std::make_unique<Source>();
            s->trace = this;
            s->index = files.size();
            s->handle = c->handle();
            files.push_back(c->path().toStdString());
            sqlite3_trace_v2(s->handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &StatementTrace::note, s.get());
            sources_.push_back(std::move(s));
        }
    }

    void stop()
    {
        for (auto& s : sources_)
            sqlite3_trace_v2(s->handle, 0, nullptr, nullptr);
        sources_.clear();
        running_.clear();
    }

    std::vector<Statement> statements;
    std::vector<std::string> files;

private:
    struct Source {
        StatementTrace* trace;
        std::size_t index;
        sqlite3* handle;
    };

    static int note(unsigned kind, void* ctx, void* p, void* x)
    {
        auto* s = static_cast<Source*>(ctx);
        StatementTrace& t = *s->trace;
        auto* st = static_cast<sqlite3_stmt*>(p);
        if (kind == SQLITE_TRACE_STMT) {
            if (std::strncmp(static_cast<const char*>(x), "--", 2) == 0)
                return 0; // a trigger's statement: part of the one that fired it
            char* sql = sqlite3_expanded_sql(st);
            t.statements.push_back({s->index, sql ? sql : sqlite3_sql(st), 0});
            sqlite3_free(sql);
            t.running_[st] = t.statements.size() - 1;
        } else if (kind == SQLITE_TRACE_ROW) {
            auto it = t.running_.find(st);
            if (it != t.running_.end())
                ++t.statements[it->second].rows;
        }
        return 0;
    }

    std::vector<std::unique_ptr<Source>> sources_;
    std::unordered_map<sqlite3_stmt*, std::size_t> running_;
};

// Plain sqlite3 connections on the trace's files, with the SQL functions and collation the
// statements name; replays a trace.
class RawReplay {
public:
    explicit RawReplay(const StatementTrace& trace) : trace_(trace)
    {
        for (const std::string& f : trace.files) {
            sqlite3* h = nullptr;
            if (sqlite3_open_v2(f.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s: cannot open\n", f.c_str());
                std::abort();
            }
            sqlite3_busy_timeout(h, 8000);
            sqlite3_exec(h, "PRAGMA cache_size=-16000", nullptr, nullptr, nullptr);
            db::RegisterSqlFunctions(h);
            handles_.push_back(h);
        }
    }
    ~RawReplay()
    {
        for (sqlite3* h : handles_)
            sqlite3_close_v2(h);
    }
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;

    // Every statement of the trace in order, each stepped as far as the action stepped it.
    std::int64_t run() const
    {
        std::int64_t sum = 0;
        for (const StatementTrace::Statement& s : trace_.statements) {
            sqlite3* h = handles_[s.connection];
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, s.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "replay: %s: %s\n", s.sql.c_str(), sqlite3_errmsg(h));
                std::abort();
            }
            const int n = sqlite3_column_count(st);
            long rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int i = 0; i < n; ++i)
                    switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
                    case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(st, i)); break;
                    case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i); break;
                    default: break;
                    }
                if (++rows >= s.rows)
                    break;
            }
            sqlite3_finalize(st);
        }
        return sum;
    }

    // For an action that writes: an outer transaction on every file, rolled back after.
    void begin() const
    {
        for (sqlite3* h : handles_)
            sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    void rollback() const
    {
        for (sqlite3* h : handles_)
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    std::size_t statementCount() const { return trace_.statements.size(); }

private:
    const StatementTrace& trace_;
    std::vector<sqlite3*> handles_;
};

// A user action measured through the program and again as its replayed trace.
struct TracedAction {
    std::vector<db::Connection*> connections;
    std::function<void()> before; // untimed, before each run (an outer transaction, the cursor put back)
    std::function<void()> run;    // the action
    std::function<void()> after;  // untimed, after each run (the outer transaction rolled back)
    bool writes = false;          // the replay runs in an outer transaction rolled back after
    std::unique_ptr<StatementTrace> trace = std::make_unique<StatementTrace>();

    void measure(benchmark::State& state)
    {
        for (auto _ : state) {
            state.PauseTiming();
            if (before)
                before();
            state.ResumeTiming();
            run();
            state.PauseTiming();
            if (after)
                after();
            state.ResumeTiming();
        }
    }

    // Records the action once (untimed), then times its replay.
    void measureRaw(benchmark::State& state)
    {
        if (before)
            before();
        trace->start(connections);
        run();
        trace->stop();
        if (after)
            after();
        RawReplay replay(*trace);
        for (auto _ : state) {
            if (writes) {
                state.PauseTiming();
                replay.begin();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(replay.run());
            if (writes) {
                state.PauseTiming();
                replay.rollback();
                state.ResumeTiming();
            }
        }
        state.counters["statements"] = static_cast<double>(replay.statementCount());
    }
};

} // namespace bench
