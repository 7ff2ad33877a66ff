#include "platform/db/create_database.h"

#include "platform/db/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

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

} // namespace

bool CreateDatabaseIfMissing(const QString& schemaPath, const QString& dbPath)
{
    if (QFileInfo::exists(dbPath) && HoldsTables(dbPath))
        return false;
    const QString purpose = QStringLiteral("Crearea bazei de date %1").arg(dbPath);
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw DbError(purpose, QStringLiteral("Schema '%1' nu poate fi citita.").arg(schemaPath));
    const QByteArray sql = schema.readAll();

    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    const QString temp = dbPath + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(temp.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("eroare necunoscuta");
        sqlite3_close_v2(h);
        throw DbError(purpose, msg);
    }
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
