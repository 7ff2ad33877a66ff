#pragma once
// The raw side of an action's benchmark, taken from the action itself: its statements are
// recorded as it runs (sqlite3_trace_v2: each run of a statement with its bound values, and
// the rows it stepped), then replayed on plain sqlite3 connections to the same files, each
// statement compiled once and bound with the values it ran with, stepped as far as the
// action stepped it, every column read. The ratio
// of the two is what the programs' layers cost above SQLite doing the same reads and writes.
//
// Also the benchmarks' common switch: `--scale N` runs them on the busy firm N times over.
#include "bench/busy_firm.h"
#include "bench/raw_sql.h"
#include "platform/db/connection.h"
#include "platform/db/sql_functions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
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

// Takes a flag such as "--profile" out of the arguments; whether it was there.
inline bool TakeFlag(int& argc, char** argv, const char* flag)
{
    int out = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) != 0)
            argv[out++] = argv[i];
    const bool found = out != argc;
    argc = out;
    return found;
}

class StatementTrace {
public:
    // A value bound to a statement, as SQLite wrote it into the expanded text.
    struct Value {
        int type = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        std::string text;       // the literal's contents (text unquoted, blob as bytes)
        std::string parameter;  // as written in the statement: "?", "?2", ":name"
    };
    struct Statement {
        std::size_t connection; // index into files
        std::string sql;        // as prepared, with its parameters
        std::vector<Value> values; // bound, in the order the parameters appear in `sql`
        std::string expanded;   // with its values written in (when the values could not be read back)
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
            s->connection = c;
            files.push_back(c->path().toStdString());
            // Its list readers too: a list read in parts steps on one of them.
            c->setTrace(SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &StatementTrace::note, s.get());
            sources_.push_back(std::move(s));
        }
    }

    void stop()
    {
        for (auto& s : sources_)
            s->connection->setTrace(0, nullptr, nullptr);
        sources_.clear();
        running_.clear();
    }

    std::vector<Statement> statements;
    std::vector<std::string> files;

private:
    struct Source {
        StatementTrace* trace;
        std::size_t index;
        db::Connection* connection;
    };

    // The values SQLite wrote into `expanded` where `sql` has its parameters (?, ?NNN, :name,
    // @name, $name; literals and comments copied alike). False when the two do not line up.
    static bool ReadValues(const std::string& sql, const std::string& expanded, std::vector<Value>& out)
    {
        std::size_t i = 0, j = 0;
        const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        while (i < sql.size()) {
            const char c = sql[i];
            if (c == '\'' || c == '"' || c == '`' || c == '[') { // a literal or a quoted name: copied
                const char close = c == '[' ? ']' : c;
                std::size_t k = i + 1;
                while (k < sql.size() && !(sql[k] == close && (k + 1 >= sql.size() || sql[k + 1] != close || close == ']')))
                    k += (sql[k] == close && close != ']') ? 2 : 1;
                const std::size_t n = k + 1 - i;
                if (expanded.compare(j, n, sql, i, n) != 0)
                    return false;
                i += n;
                j += n;
                continue;
            }
            const bool param = c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < sql.size() && isName(sql[i + 1]));
            if (!param) {
                if (j >= expanded.size() || expanded[j] != c)
                    return false;
                ++i;
                ++j;
                continue;
            }
            const std::size_t start = i;
            for (++i; i < sql.size() && isName(sql[i]);)
                ++i;
            Value v;
            v.parameter = sql.substr(start, i - start);
            if (expanded.compare(j, 4, "NULL") == 0) {
                j += 4;
            } else if (expanded[j] == '\'') {
                v.type = SQLITE_TEXT;
                for (++j; j < expanded.size(); ++j) {
                    if (expanded[j] == '\'') {
                        if (j + 1 < expanded.size() && expanded[j + 1] == '\'') {
                            v.text += '\'';
                            ++j;
                            continue;
                        }
                        break;
                    }
                    v.text += expanded[j];
                }
                ++j;
            } else if ((expanded[j] == 'x' || expanded[j] == 'X') && j + 1 < expanded.size() && expanded[j + 1] == '\'') {
                v.type = SQLITE_BLOB;
                for (j += 2; j + 1 < expanded.size() && expanded[j] != '\''; j += 2)
                    v.text += static_cast<char>(std::stoi(expanded.substr(j, 2), nullptr, 16));
                ++j;
            } else {
                std::size_t k = j;
                while (k < expanded.size() && (std::isdigit(static_cast<unsigned char>(expanded[k])) || expanded[k] == '-' ||
                                               expanded[k] == '+' || expanded[k] == '.' || expanded[k] == 'e' ||
                                               expanded[k] == 'E' || expanded[k] == 'I' || expanded[k] == 'n' ||
                                               expanded[k] == 'f'))
                    ++k;
                if (k == j)
                    return false;
                v.text = expanded.substr(j, k - j);
                v.type = v.text.find_first_of(".eEI") == std::string::npos ? SQLITE_INTEGER : SQLITE_FLOAT;
                j = k;
            }
            out.push_back(std::move(v));
        }
        return j == expanded.size();
    }

    static int note(unsigned kind, void* ctx, void* p, void* x)
    {
        auto* s = static_cast<Source*>(ctx);
        StatementTrace& t = *s->trace;
        auto* st = static_cast<sqlite3_stmt*>(p);
        if (kind == SQLITE_TRACE_STMT) {
            if (std::strncmp(static_cast<const char*>(x), "--", 2) == 0)
                return 0; // a trigger's statement: part of the one that fired it
            char* expanded = sqlite3_expanded_sql(st);
            Statement rec{s->index, sqlite3_sql(st), {}, expanded ? expanded : sqlite3_sql(st), 0};
            sqlite3_free(expanded);
            if (!ReadValues(rec.sql, rec.expanded, rec.values))
                rec.sql.clear(); // replayed from its expanded text
            t.statements.push_back(std::move(rec));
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
        for (auto& [key, st] : prepared_)
            sqlite3_finalize(st);
        for (sqlite3* h : handles_)
            sqlite3_close_v2(h);
    }
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;

    // Every statement of the trace in order, each stepped as far as the action stepped it.
    std::int64_t run() const
    {
        std::int64_t sum = 0;
        for (const StatementTrace::Statement& s : trace_.statements)
            sum += runOne(s);
        return sum;
    }

    // Where the time goes: the trace replayed once with each statement timed (CPU), the
    // times summed per statement text, the `top` dearest printed with their runs, rows and
    // query plans.
    void profile(std::FILE* out, std::size_t top = 15) const
    {
        struct Cost {
            std::size_t connection = 0;
            std::string sql;
            long runs = 0, rows = 0;
            double ms = 0;
        };
        std::map<std::pair<std::size_t, std::string>, Cost> costs;
        double total = 0;
        for (const StatementTrace::Statement& s : trace_.statements) {
            const double t0 = CpuMs();
            benchmark::DoNotOptimize(runOne(s));
            const double ms = CpuMs() - t0;
            total += ms;
            Cost& c = costs[{s.connection, s.sql.empty() ? s.expanded : s.sql}];
            c.connection = s.connection;
            c.sql = s.sql.empty() ? s.expanded : s.sql;
            ++c.runs;
            c.rows += s.rows;
            c.ms += ms;
        }
        std::vector<Cost> sorted;
        for (auto& [key, c] : costs)
            sorted.push_back(c);
        std::sort(sorted.begin(), sorted.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
        std::fprintf(out, "%zu statements, %zu distinct, %.2f ms CPU\n", trace_.statements.size(), sorted.size(), total);
        for (std::size_t i = 0; i < sorted.size() && i < top; ++i) {
            const Cost& c = sorted[i];
            std::fprintf(out, "%8.2f ms %5ld runs %7ld rows  [%zu] %s\n", c.ms, c.runs, c.rows, c.connection, c.sql.c_str());
            sqlite3_stmt* st = nullptr;
            const std::string eqp = "EXPLAIN QUERY PLAN " + c.sql;
            if (sqlite3_prepare_v2(handles_[c.connection], eqp.c_str(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    std::fprintf(out, "             %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            sqlite3_finalize(st);
        }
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
    static double CpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

    // One statement of the trace: compiled once and bound when its values were read back,
    // else run from its text; stepped as far as the action stepped it.
    std::int64_t runOne(const StatementTrace::Statement& s) const
    {
        std::int64_t sum = 0;
        sqlite3* h = handles_[s.connection];
        // A statement with parameters is compiled once and bound, as the programs' reused
        // statements are; one whose values could not be read back runs from its text.
        sqlite3_stmt* st = nullptr;
        const bool bound = !s.sql.empty();
        if (bound) {
            sqlite3_stmt*& kept = prepared_[{s.connection, s.sql}];
            if (!kept && sqlite3_prepare_v2(h, s.sql.c_str(), -1, &kept, nullptr) != SQLITE_OK)
                fail(h, s.sql);
            st = kept;
            int last = 0; // a bare "?" takes the number after the largest given so far
            for (const StatementTrace::Value& v : s.values) {
                int k = 0;
                if (v.parameter == "?")
                    k = last + 1;
                else if (v.parameter[0] == '?')
                    k = std::atoi(v.parameter.c_str() + 1);
                else
                    k = sqlite3_bind_parameter_index(st, v.parameter.c_str());
                last = std::max(last, k);
                switch (v.type) {
                case SQLITE_INTEGER: sqlite3_bind_int64(st, k, std::stoll(v.text)); break;
                case SQLITE_FLOAT: sqlite3_bind_double(st, k, std::strtod(v.text.c_str(), nullptr)); break;
                case SQLITE_TEXT: sqlite3_bind_text(st, k, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC); break;
                case SQLITE_BLOB: sqlite3_bind_blob(st, k, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC); break;
                default: sqlite3_bind_null(st, k); break;
                }
            }
        } else if (sqlite3_prepare_v2(h, s.expanded.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            fail(h, s.expanded);
        }
        const int n = sqlite3_column_count(st);
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += ReadRow(st, n);
            if (++rows >= s.rows)
                break;
        }
        if (bound)
            sqlite3_reset(st);
        else
            sqlite3_finalize(st);
        return sum;
    }

    [[noreturn]] static void fail(sqlite3* h, const std::string& sql)
    {
        std::fprintf(stderr, "replay: %s: %s\n", sql.c_str(), sqlite3_errmsg(h));
        std::abort();
    }

    const StatementTrace& trace_;
    std::vector<sqlite3*> handles_;
    mutable std::map<std::pair<std::size_t, std::string>, sqlite3_stmt*> prepared_;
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

    // Records the action once, then prints where its replay spends its time (see
    // RawReplay::profile), after one replay that warms the page cache.
    void profile(std::FILE* out, std::size_t top = 15)
    {
        record();
        RawReplay replay(*trace);
        for (int pass = 0; pass < 2; ++pass) {
            if (writes)
                replay.begin();
            if (pass == 0)
                benchmark::DoNotOptimize(replay.run());
            else
                replay.profile(out, top);
            if (writes)
                replay.rollback();
        }
    }

    // The action run once (untimed) with its statements recorded.
    void record()
    {
        if (before)
            before();
        trace->start(connections);
        run();
        trace->stop();
        if (after)
            after();
    }

    // Records the action once (untimed), then times its replay.
    void measureRaw(benchmark::State& state)
    {
        record();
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
