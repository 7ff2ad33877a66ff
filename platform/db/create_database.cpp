#include "platform/db/create_database.h"

#include "platform/db/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

bool CreateDatabaseIfMissing(const QString& schemaPath, const QString& dbPath)
{
    if (QFileInfo::exists(dbPath))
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
    if (!QFile::rename(temp, dbPath)) {
        QFile::remove(temp);
        throw DbError(purpose, QStringLiteral("Fisierul nu a putut fi mutat in '%1'.").arg(dbPath));
    }
    return true;
}

} // namespace db
