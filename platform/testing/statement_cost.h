#pragma once
// What the statements a connection runs while the cost lives (its list readers' too) cost
// SQLite: the engine's steps (every row a statement walks, counted or skipped, not only the
// rows it returns) and the rows it returns. An action whose cost follows what it changes runs
// as many steps on a big book as on a small one; one that counts or scans the whole book
// does not. Pragmas (the layer's look at a table's declaration) are left out.
#include "platform/db/connection.h"

#include <set>
#include <sqlite3.h>
#include <strings.h>

namespace sys {

class StatementCost {
public:
    explicit StatementCost(db::Connection& c) : c_(c)
    {
        // The statements kept prepared from earlier runs start from nothing.
        for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s))
            sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
        c_.setTrace(SQLITE_TRACE_PROFILE | SQLITE_TRACE_ROW, &StatementCost::note, this);
    }
    ~StatementCost() { c_.setTrace(0, nullptr, nullptr); }
    StatementCost(const StatementCost&) = delete;
    StatementCost& operator=(const StatementCost&) = delete;

    long long steps = 0; // the engine's steps, summed over every run that ended
    long long rows = 0;  // the rows returned
    long runs = 0;       // the statements run

    // The steps so far, with those of the statements still being read (a list read in parts).
    long long stepsSoFar() const
    {
        long long n = steps;
        for (sqlite3_stmt* st : live_)
            n += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
        return n;
    }

private:
    static int note(unsigned type, void* self, void* stmt, void*)
    {
        auto* cost = static_cast<StatementCost*>(self);
        auto* st = static_cast<sqlite3_stmt*>(stmt);
        const char* sql = sqlite3_sql(st);
        if (sql && strncasecmp(sql, "PRAGMA", 6) == 0)
            return 0;
        if (type == SQLITE_TRACE_ROW) {
            ++cost->rows;
            cost->live_.insert(st);
        } else {
            cost->live_.erase(st);
            cost->steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
            ++cost->runs;
        }
        return 0;
    }
    db::Connection& c_;
    std::set<sqlite3_stmt*> live_;
};

} // namespace sys
