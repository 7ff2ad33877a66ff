#include "platform/db/table_info.h"

#include <QHash>
#include <QStringList>
#include <sqlite3.h>

#include <unordered_map>

namespace db {

namespace {

struct Schema {
    std::unordered_map<QString, std::vector<TableColumn>> tables; // by lower-case name
    QStringList temporary; // names of temporary tables and views ever created
};

// Per open connection; a connection is used by the thread that opened it, and every program
// opens its connections from its one thread.
std::unordered_map<sqlite3*, Schema>& Kept()
{
    static std::unordered_map<sqlite3*, Schema> kept;
    return kept;
}

// Called by SQLite as it prepares each statement: one that changes tables or views makes
// the connection forget their declarations.
int WatchSchema(void* schema, int action, const char* name, const char*, const char*, const char*)
{
    auto& s = *static_cast<Schema*>(schema);
    if ((action == SQLITE_CREATE_TEMP_TABLE || action == SQLITE_CREATE_TEMP_VIEW) && name &&
        !s.temporary.contains(QString::fromUtf8(name), Qt::CaseInsensitive))
        s.temporary << QString::fromUtf8(name);
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        s.tables.clear();
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

std::vector<TableColumn> ReadTable(sqlite3* h, const QString& table)
{
    std::vector<TableColumn> out;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(table).remove(QLatin1Char('"'))).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return t ? QString::fromUtf8(t) : QString();
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({text(1), text(2), sqlite3_column_int(st, 3) != 0, text(4), sqlite3_column_int(st, 5)});
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

void KeepTableInfo(sqlite3* h)
{
    Schema& s = Kept()[h];
    s = {};
    sqlite3_set_authorizer(h, WatchSchema, &s);
}

QStringList TemporaryTablesOf(sqlite3* h)
{
    auto conn = Kept().find(h);
    return conn == Kept().end() ? QStringList() : conn->second.temporary;
}

void ForgetTableInfo(sqlite3* h)
{
    Kept().erase(h);
}

const std::vector<TableColumn>& TableInfo(sqlite3* h, const QString& table, bool reread)
{
    static const std::vector<TableColumn> none;
    auto conn = Kept().find(h);
    if (conn == Kept().end()) { // a handle opened outside Connection: read every time
        thread_local std::vector<TableColumn> fresh;
        fresh = ReadTable(h, table);
        return fresh;
    }
    auto& tables = conn->second.tables;
    const QString key = table.toLower();
    auto it = tables.find(key);
    if (it != tables.end() && !reread)
        return it->second;
    std::vector<TableColumn> out = ReadTable(h, table);
    if (out.empty()) {
        tables.erase(key);
        return none;
    }
    return tables[key] = std::move(out);
}

} // namespace db
