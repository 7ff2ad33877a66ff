#pragma once
// The statements a connection runs while the log lives (its list readers' too), noted on
// their first step; pragmas (the layer's look at a table's declaration) are left out.
#include "platform/db/connection.h"

#include <QStringList>
#include <sqlite3.h>

namespace sys {

class StatementLog {
public:
    explicit StatementLog(db::Connection& c) : c_(c) { c_.setTrace(SQLITE_TRACE_STMT, &StatementLog::note, this); }
    ~StatementLog() { c_.setTrace(0, nullptr, nullptr); }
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
    db::Connection& c_;
};

} // namespace sys
