#include "platform/db/connection.h"

#include "common/suite_paths.h"
#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/file_system.h"
#include "platform/db/sql_functions.h"
#include "platform/db/table_info.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

#include <unordered_map>

namespace db {

struct Connection::Reused {
    std::unordered_map<QString, std::unique_ptr<Command>> byText;
};

namespace {

// SQLite would take an empty file for a new database and write one into it, and a
// foreign file is only found out once a statement runs: both are refused before the
// file is opened, so that it stays as it is.
void requireDatabaseFile(const QString& path, const QString& purpose)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(purpose, QStringLiteral("Fisierul '%1' nu poate fi citit.").arg(path));
    if (file.size() == 0)
        throw DbError(purpose, QStringLiteral("Fisierul '%1' este gol: nu este o baza de date.").arg(path));
    static const QByteArray header("SQLite format 3\0", 16);
    if (file.read(header.size()) != header)
        throw DbError(purpose, QStringLiteral("Fisierul '%1' nu este o baza de date.").arg(path));
}

// On a network share the computers are serialised by the share's file locks on the
// database and its rollback journal; WAL's shared-memory index would be each computer's
// own. A file left in WAL mode (by a program on the computer that holds the share) is
// switched back, which SQLite does only when no other connection has it open; while one
// has, the file is not used at all rather than written beside that connection.
void useRollbackJournal(sqlite3* h, const QString& path, const QString& purpose)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, "PRAGMA journal_mode=DELETE;", -1, &st, nullptr);
    QByteArray mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            mode = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            rc = SQLITE_OK;
        }
    }
    const QString engine = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || (rc == SQLITE_OK && mode != "delete"))
        throw DbError(purpose, QStringLiteral("Fisierul '%1' se afla pe un disc din retea si este deschis in modul WAL "
                                              "de alt program. Nu poate fi folosit in siguranta pana cand toate "
                                              "programele care il folosesc, de pe toate calculatoarele, sunt inchise.")
                                   .arg(path));
    if (rc != SQLITE_OK)
        throw DbError(purpose, engine);
}

} // namespace

Connection::Connection(QString name) : name_(std::move(name)) {}

Connection::~Connection()
{
    close();
}

void Connection::open()
{
    open(suite::DataSourceOf(connectionString_));
}

void Connection::open(const QString& path)
{
    close();
    const QString purpose = QStringLiteral("Deschiderea bazei de date %1").arg(path);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw DbError(purpose, QStringLiteral("Fisierul '%1' nu a fost gasit.").arg(path));
    requireDatabaseFile(path, purpose);
    sqlite3* h = nullptr;
    // A connection is used by the thread that opened it only: SQLite's own locking of
    // every call would cost a lock per value read, which on a list of thousands of rows
    // is a good part of the read.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("eroare necunoscuta");
        sqlite3_close_v2(h);
        throw DbError(purpose, msg);
    }
    sqlite3_busy_timeout(h, BusyTimeoutMs);
    sqlite3_extended_result_codes(h, 1);
    handle_ = h;
    path_ = path;
    KeepTableInfo(h);
    try {
        // Reading the schema proves the file is a database before anything writes to it
        // (switching the journal mode rewrites the header).
        const int schema = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if ((schema & 0xff) == SQLITE_NOTADB || (schema & 0xff) == SQLITE_CORRUPT)
            throw DbError(purpose, QStringLiteral("Fisierul '%1' nu este o baza de date.").arg(path));
        if (schema != SQLITE_OK)
            throw DbError(purpose, QString::fromUtf8(sqlite3_errmsg(h)));
        // 16 MB of page cache instead of 2: a busy firm's client list sorted by name no
        // longer spills to temporary files, and its pages stay read between reopens.
        executeScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA cache_size=-16000;"), purpose);
        if (CurrentFileSystemProbe().kindOf(path) == FileSystemKind::Network)
            useRollbackJournal(h, path, purpose);
        else
            executeScript(QStringLiteral("PRAGMA journal_mode=WAL;"), purpose);
        RegisterSqlFunctions(h);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    // A statement left unfinalized would keep the file open after the close.
    while (!pending_.empty())
        pending_.back()->drop();
    reused_.reset(); // the statements belong to the handle being closed
    if (handle_) {
        ForgetTableInfo(handle_);
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

void Connection::refreshPlannerStatistics() noexcept
{
    if (!handle_ || hasPendingReads())
        return;
    sqlite3_busy_timeout(handle_, 0);
    sqlite3_exec(handle_, "PRAGMA analysis_limit=400; ANALYZE;", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle_, BusyTimeoutMs);
}

void Connection::executeScript(const QString& sql, const QString& purpose)
{
    // Scripts begin and end transactions and change the schema: none may run under a reader.
    finishPendingReads();
    char* err = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DbError(purpose, msg);
    }
}

void Connection::addPendingRead(PendingRead* r)
{
    if (std::find(pending_.begin(), pending_.end(), r) == pending_.end())
        pending_.push_back(r);
}

void Connection::removePendingRead(PendingRead* r)
{
    pending_.erase(std::remove(pending_.begin(), pending_.end(), r), pending_.end());
}

void Connection::finishPendingReads()
{
    // Each reader removes itself when it reaches its end or fails.
    while (!pending_.empty()) {
        PendingRead* r = pending_.back();
        try {
            r->finish();
        } catch (...) {
            removePendingRead(r);
            throw;
        }
        removePendingRead(r);
    }
}

qint64 Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(handle());
}

Command& Connection::reused(const QString& sql, const QString& purpose)
{
    if (!reused_)
        reused_ = std::make_unique<Reused>();
    std::unique_ptr<Command>& c = reused_->byText[sql];
    if (!c)
        c = std::make_unique<Command>(*this, sql, purpose);
    c->reset();
    return *c;
}

sqlite3* Connection::handle() const
{
    if (!handle_)
        throw DbError(QStringLiteral("Conexiunea %1").arg(name_), QStringLiteral("Conexiunea nu este deschisa."));
    return handle_;
}

} // namespace db
