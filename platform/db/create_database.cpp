#include "platform/db/create_database.h"

#include "platform/db/db_error.h"
#include "platform/db/sql_functions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <algorithm>
#include <vector>

namespace db {

namespace {

// A database file that holds no table yet: a placeholder laid out before its program's
// schema existed (another program opens it at start). It is still to be created.
bool HoldsTables(const QString& dbPath)
{
    if (QFileInfo(dbPath).size() == 0)
        return false;
    sqlite3* h = nullptr;
    bool tables = true; // anything unreadable is left alone
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            tables = sqlite3_column_int(st, 0) > 0;
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    return tables;
}

// The tables and indexes the schema script declares, as (type, name, table, statement) in
// the script's order, read by running the script on an empty in-memory database rather
// than by parsing its text.
struct SchemaObject {
    QByteArray type, name, table, sql;
};

std::vector<SchemaObject> ObjectsOf(const QByteArray& schemaSql)
{
    std::vector<SchemaObject> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        (RegisterSqlFunctions(h), true) && sqlite3_exec(h, schemaSql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h,
                               "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('table', 'index') "
                               "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 3))});
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    return out;
}

bool Exists(sqlite3* h, const char* type, const QByteArray& name)
{
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_STATIC);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

// An existing database made by an older schema lacks the tables and indexes added since
// (a program's tables added to another program's database, indexes that keep the lists of
// a firm with years of data fast). Only missing tables, missing indexes and the planner's
// statistics are added; existing tables and their rows are never touched. One write
// transaction: a failure leaves the file as it was.
int BringSchemaUpToDate(const QByteArray& schemaSql, const QString& dbPath, const QString& purpose)
{
    const auto wanted = ObjectsOf(schemaSql);
    if (wanted.empty())
        return 0;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        return 0; // unreadable files are left alone, as when creating
    }
    if (sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        return 0; // not a database we can read: left alone, as when creating
    }
    sqlite3_busy_timeout(h, 8000);
    RegisterSqlFunctions(h); // indexes may sort text the suite's way (ROCASE)
    int added = 0;
    char* err = nullptr;
    int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, &err);
    // Tables come before their indexes in the script's order.
    for (const auto& object : wanted) {
        if (rc != SQLITE_OK)
            break;
        if (Exists(h, object.type.constData(), object.name) ||
            (object.type == "index" && !Exists(h, "table", object.table)))
            continue;
        rc = sqlite3_exec(h, object.sql.constData(), nullptr, nullptr, &err);
        added += rc == SQLITE_OK;
    }
    // Statistics for the planner, so that new indexes are also used (bounded: milliseconds).
    // A schema without indexes that added nothing leaves the file as it was.
    const bool indexed = std::any_of(wanted.begin(), wanted.end(), [](const SchemaObject& o) { return o.type == "index"; });
    if (rc == SQLITE_OK && (added > 0 || indexed))
        rc = sqlite3_exec(h, "PRAGMA analysis_limit=400; ANALYZE;", nullptr, nullptr, &err);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, &err);
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    if (rc != SQLITE_OK)
        throw DbError(purpose, msg);
    return added;
}

} // namespace

bool CreateDatabaseIfMissing(const QString& schemaPath, const QString& dbPath)
{
    const QString purpose = QStringLiteral("Crearea bazei de date %1").arg(dbPath);
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw DbError(purpose, QStringLiteral("Schema '%1' nu poate fi citita.").arg(schemaPath));
    const QByteArray sql = schema.readAll();
    if (QFileInfo::exists(dbPath) && HoldsTables(dbPath)) {
        BringSchemaUpToDate(sql, dbPath, QStringLiteral("Actualizarea bazei de date %1").arg(dbPath));
        return false;
    }

    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    const QString temp = dbPath + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(temp.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("eroare necunoscuta");
        sqlite3_close_v2(h);
        throw DbError(purpose, msg);
    }
    RegisterSqlFunctions(h);
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err);
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close_v2(h);
    if (rc != SQLITE_OK) {
        QFile::remove(temp);
        throw DbError(purpose, msg);
    }
    // Only an empty placeholder can be in the way here (see HoldsTables).
    QFile::remove(dbPath);
    QFile::remove(dbPath + QStringLiteral("-wal"));
    QFile::remove(dbPath + QStringLiteral("-shm"));
    if (!QFile::rename(temp, dbPath)) {
        QFile::remove(temp);
        throw DbError(purpose, QStringLiteral("Fisierul nu a putut fi mutat in '%1'.").arg(dbPath));
    }
    return true;
}

} // namespace db
