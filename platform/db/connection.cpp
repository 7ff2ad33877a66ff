#include "platform/db/connection.h"

#include "common/suite_paths.h"
#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/journal_mode.h"
#include "platform/db/sql_functions.h"
#include "platform/db/table_info.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

#include <unordered_map>

namespace db {

struct Connection::Reused {
    std::unordered_map<QString, std::unique_ptr<Command>> byText;
};

// A check of the whole file, due, running in a thread of its own or done.
struct Connection::IntactCheck {
    QString path;
    std::function<void(const QString&)> reportDamage; // used on the owner's thread only
    std::mutex mutex;
    std::condition_variable finished;
    enum class State { Due, Running, Done } state = State::Due;
    QString refusal;           // empty: intact
    sqlite3* reader = nullptr; // the thread's connection while it reads, to interrupt it
    std::thread thread;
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

// A file that this computer may not write (its permissions, a read-only disk or share) is
// opened by SQLite for reading only, and the first write would fail with SQLite's own
// words. It is not used at all: nothing of it changes (no journal mode, no side files).
[[noreturn]] void RefuseReadOnly(const QString& path, const QString& purpose)
{
    throw DbError(purpose, QStringLiteral("Fisierul '%1' nu poate fi scris (este numai pentru citire). Programul nu "
                                          "il foloseste, ca sa nu schimbe nimic in el. Dati drept de scriere "
                                          "asupra fisierului si porniti din nou programul.")
                               .arg(path));
}

QString DamagedFileMessage(const QString& path)
{
    return QStringLiteral("Fisierul bazei de date '%1' este deteriorat: o parte din el nu mai poate fi citita. "
                          "Programul nu il foloseste, ca sa nu scrie nimic pe jumatate. Inlocuiti-l cu ultima "
                          "copie de siguranta si porniti din nou programul.")
        .arg(path);
}

} // namespace

QString EngineMessage(sqlite3* h, int rc)
{
    const int code = rc != 0 ? rc : (h ? sqlite3_extended_errcode(h) : SQLITE_ERROR);
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
        return DamagedFileMessage(file ? QString::fromUtf8(file) : QString());
    }
    QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
    if (msg.isEmpty())
        msg = QString::fromUtf8(sqlite3_errstr(code));
    return msg;
}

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
        // SQLite knows it as soon as the file is open, before anything is read or written.
        if (sqlite3_db_readonly(h, "main") == 1)
            RefuseReadOnly(path, purpose);
        // Reading the schema proves the file is a database before anything writes to it
        // (switching the journal mode rewrites the header).
        const int schema = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if ((schema & 0xff) == SQLITE_NOTADB)
            throw DbError(purpose, QStringLiteral("Fisierul '%1' nu este o baza de date.").arg(path));
        if (schema != SQLITE_OK)
            throw DbError(purpose, EngineMessage(h, schema));
        // 16 MB of page cache instead of 2: a busy firm's client list sorted by name no
        // longer spills to temporary files, and its pages stay read between reopens.
        executeScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA cache_size=-16000;"), purpose);
        lock_ = std::make_unique<OpenDatabaseLock>(path);
        ChooseJournalMode(h, path, purpose, *lock_);
        RegisterSqlFunctions(h);
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA journal_mode;", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW)
            wal_ = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
        sqlite3_finalize(mode);
    } catch (...) {
        close();
        throw;
    }
}

namespace {

QString CheckPurpose(const QString& path)
{
    return QStringLiteral("Verificarea bazei de date %1").arg(path);
}

// Reads the whole file as SQLite checks it: empty when it is intact, else why it is refused.
QString WholeFileRefusal(sqlite3* h, const QString& path)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, "PRAGMA quick_check(1)", -1, &st, nullptr);
    QString verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || (rc == SQLITE_ROW && verdict != QLatin1String("ok")))
        return DamagedFileMessage(path);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return EngineMessage(h, rc);
    return {};
}

} // namespace

void Connection::requireIntact(qint64 sizeLimit)
{
    if (QFileInfo(path_).size() > sizeLimit)
        return;
    const QString refusal = WholeFileRefusal(handle(), path_);
    if (!refusal.isEmpty())
        throw DbError(CheckPurpose(path_), refusal);
}

void Connection::deferIntactCheck(qint64 sizeLimit, std::function<void(const QString&)> reportDamage)
{
    handle(); // throws when closed
    if (QFileInfo(path_).size() > sizeLimit)
        return;
    check_ = std::make_shared<IntactCheck>();
    check_->path = path_;
    check_->reportDamage = std::move(reportDamage);
    checkPassed_ = false;
}

void Connection::startIntactCheck()
{
    if (!check_ || checkPassed_)
        return;
    const std::shared_ptr<IntactCheck> c = check_;
    std::lock_guard<std::mutex> lock(c->mutex);
    if (c->state != IntactCheck::State::Due)
        return;
    c->state = IntactCheck::State::Running;
    c->thread = std::thread([c] {
        sqlite3* h = nullptr;
        QString refusal;
        const int rc = sqlite3_open_v2(c->path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(h, BusyTimeoutMs);
            RegisterSqlFunctions(h); // the indexes ordered by the program's own collations
            {
                std::lock_guard<std::mutex> l(c->mutex);
                c->reader = h;
            }
            refusal = WholeFileRefusal(h, c->path);
            std::lock_guard<std::mutex> l(c->mutex);
            c->reader = nullptr;
        } else {
            refusal = EngineMessage(h, rc);
        }
        sqlite3_close_v2(h);
        {
            std::lock_guard<std::mutex> l(c->mutex);
            c->refusal = refusal;
            c->state = IntactCheck::State::Done;
        }
        c->finished.notify_all();
        if (!refusal.isEmpty() && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [c] {
                    if (c->reportDamage)
                        c->reportDamage(DbError(CheckPurpose(c->path), c->refusal).text());
                },
                Qt::QueuedConnection);
    });
}

void Connection::awaitIntactCheck()
{
    if (!check_ || checkPassed_)
        return;
    IntactCheck& c = *check_;
    std::unique_lock<std::mutex> lock(c.mutex);
    if (c.state == IntactCheck::State::Due) {
        // Not started (no window has shown yet): read here, before the write.
        c.state = IntactCheck::State::Done;
        lock.unlock();
        const QString refusal = WholeFileRefusal(handle(), path_);
        lock.lock();
        c.refusal = refusal;
    }
    c.finished.wait(lock, [&] { return c.state == IntactCheck::State::Done; });
    const QString refusal = c.refusal;
    lock.unlock();
    if (!refusal.isEmpty())
        throw DbError(CheckPurpose(path_), refusal);
    if (c.thread.joinable())
        c.thread.join();
    checkPassed_ = true;
}

void Connection::stopIntactCheck() noexcept
{
    if (!check_)
        return;
    check_->reportDamage = nullptr; // a report still on its way finds nobody
    {
        std::lock_guard<std::mutex> lock(check_->mutex);
        if (check_->reader)
            sqlite3_interrupt(check_->reader);
    }
    if (check_->thread.joinable())
        check_->thread.join();
    check_.reset();
    checkPassed_ = false;
}

void Connection::close()
{
    stopIntactCheck();
    // A statement left unfinalized would keep the file open after the close.
    while (!pending_.empty())
        pending_.back()->drop();
    reused_.reset(); // the statements belong to the handle being closed
    for (ListReader& r : readers_)
        sqlite3_close_v2(r.handle);
    readers_.clear();
    wal_ = false;
    if (handle_) {
        ForgetTableInfo(handle_);
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    lock_.reset(); // after the file: the others may change its mode now
}

void Connection::refreshPlannerStatistics() noexcept
{
    if (!handle_ || hasPendingReads() || writesWaitForCheck())
        return;
    sqlite3_busy_timeout(handle_, 0);
    sqlite3_exec(handle_, "PRAGMA analysis_limit=400; ANALYZE;", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle_, BusyTimeoutMs);
}

void Connection::executeScript(const QString& sql, const QString& purpose)
{
    // Scripts begin and end transactions and change the schema: none may run under a reader.
    awaitIntactCheck();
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
    // Each reader removes itself when it reaches its end or fails. Those on list readers
    // stay: the write does not touch what they read.
    for (;;) {
        auto it = std::find_if(pending_.rbegin(), pending_.rend(), [](PendingRead* r) { return r->holdsWrites(); });
        if (it == pending_.rend())
            return;
        PendingRead* r = *it;
        try {
            r->finish();
        } catch (...) {
            removePendingRead(r);
            throw;
        }
        removePendingRead(r);
    }
}

bool Connection::readsTemporaryTable(const QString& sql)
{
    const QStringList names = TemporaryTablesOf(handle_);
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& name) { return sql.contains(name, Qt::CaseInsensitive); });
}

sqlite3* Connection::takeListReader(const QString& sql)
{
    if (!handle_ || !wal_ || !sqlite3_get_autocommit(handle_) || readsTemporaryTable(sql))
        return nullptr;
    for (ListReader& r : readers_)
        if (!r.busy) {
            // A statement is compiled from the schema the connection last read, which it
            // checks against the file only once it steps: another connection's change of a
            // table would leave "select *" with the old columns.
            sqlite3_trace_v2(r.handle, 0, nullptr, nullptr);
            const bool current =
                sqlite3_exec(r.handle, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (traceCallback_)
                sqlite3_trace_v2(r.handle, traceMask_, traceCallback_, traceContext_);
            if (!current)
                return nullptr;
            r.busy = true;
            return r.handle;
        }
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path_.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(h);
        return nullptr;
    }
    sqlite3_busy_timeout(h, BusyTimeoutMs);
    sqlite3_extended_result_codes(h, 1);
    // It only reads: a slip that wrote through it would bypass the transactions' rules.
    if (sqlite3_exec(h, "PRAGMA query_only=1; PRAGMA foreign_keys=OFF; PRAGMA cache_size=-8000;", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        return nullptr;
    }
    RegisterSqlFunctions(h);
    if (traceCallback_)
        sqlite3_trace_v2(h, traceMask_, traceCallback_, traceContext_);
    readers_.push_back({h, true});
    return h;
}

void Connection::giveBackListReader(sqlite3* reader)
{
    for (ListReader& r : readers_)
        if (r.handle == reader)
            r.busy = false;
}

void Connection::setTrace(unsigned mask, TraceCallback callback, void* context)
{
    traceMask_ = callback ? mask : 0;
    traceCallback_ = callback;
    traceContext_ = callback ? context : nullptr;
    sqlite3_trace_v2(handle(), traceMask_, traceCallback_, traceContext_);
    for (ListReader& r : readers_)
        sqlite3_trace_v2(r.handle, traceMask_, traceCallback_, traceContext_);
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
