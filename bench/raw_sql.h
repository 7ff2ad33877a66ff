#pragma once
// The raw side of the benchmarks: a statement run straight through sqlite3, every column
// of every row read, as a list that shows the rows needs at the least.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using Binds = std::vector<std::string>; // bound as text, in order (SQLite compares by affinity)

// Reads every column of the current row as a list showing it would (a sum, kept from the
// optimizer).
inline std::int64_t ReadRow(sqlite3_stmt* st, int columns)
{
    std::int64_t sum = 0;
    for (int i = 0; i < columns; ++i)
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
        case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(st, i)); break;
        case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i); break;
        default: break;
        }
    return sum;
}

// Prepares, binds, reads every column of every row, finalizes; aborts on a bad statement.
inline std::int64_t Walk(sqlite3* h, const char* sql, const Binds& binds = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h));
        std::abort();
    }
    for (std::size_t i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), binds[i].c_str(), -1, SQLITE_STATIC);
    const int n = sqlite3_column_count(st);
    std::int64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        sum += ReadRow(st, n);
    sqlite3_finalize(st);
    return sum;
}

} // namespace bench
