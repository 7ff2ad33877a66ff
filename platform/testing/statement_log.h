#pragma once
// The statements a connection runs while the log lives, noted on their first step;
// pragmas (the layer's look at a table's declaration) are left out.
#include <QStringList>
#include <sqlite3.h>

namespace sys {

class StatementLog {
public:
    explicit StatementLog(sqlite3* h) : h_(h) { sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &StatementLog::note, this); }
    ~StatementLog() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList statements;

private:
    static int note(unsigned, void* self, void* stmt, void*)
    {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        if (!sql.trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive))
            static_cast<StatementLog*>(self)->statements << sql;
        return 0;
    }
    sqlite3* h_;
};

} // namespace sys
