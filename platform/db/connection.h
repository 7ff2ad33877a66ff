#pragma once
// One open SQLite database file. A connection never creates a file: a missing
// database is an error naming the file, as the programs expect at start-up. Nor does
// it write to a file that is not a database: an empty or foreign file is refused by
// name before SQLite opens it, and so is a file this computer may not write.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

// What the engine said about the last failure on `h` (`rc`, or the handle's own code), in
// words the user can act on where there is something to do: a damaged file is named, with
// what to do about it.
QString EngineMessage(sqlite3* h, int rc = 0);

// A statement still being read on a connection: a dataset reads a big result in parts
// and keeps its statement between them. A statement stepping on the connection itself is
// read to its end before anything writes on it: it would otherwise see the write half-way
// (rows twice or lost), and a rollback would abort it. One stepping on a list reader (see
// Connection::takeListReader) reads the file as it was when it started and never holds up
// a write.
class PendingRead {
public:
    virtual ~PendingRead() = default;
    virtual void finish() = 0; // read the rest now
    virtual void drop() = 0;   // the connection closes: the statement goes, unread
    virtual bool holdsWrites() const { return true; } // false: it steps on a list reader
};

class Command;
class OpenDatabaseLock;

class Connection {
public:
    explicit Connection(QString name = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return name_; }

    // Full or short form; the data source is read from it when the connection opens.
    void setConnectionString(const QString& cs) { connectionString_ = cs; }
    const QString& connectionString() const { return connectionString_; }

    void open();                     // the data source of the connection string
    void open(const QString& path);  // an explicit file
    void close();
    // Brings the query planner's statistics up to date (a bounded ANALYZE): with them
    // SQLite reads a joined list sorted by a name through the name's index instead of
    // sorting every row. Skipped, never waited for, when another workstation writes.
    void refreshPlannerStatistics() noexcept;
    bool isOpen() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }

    // Reads the whole file as SQLite checks it (every page of every table and index) and
    // refuses a damaged one in the user's words, before anything is written to it. A file
    // above `sizeLimit` bytes is not read (reading it would cost seconds at every start):
    // a damaged page there is met where it is read, named with the same words.
    void requireIntact(qint64 sizeLimit);
    // The largest file checked whole when a program starts: years of a small shop's books
    // (the busy firm's stock file is 49 MB; at four times, 198 MB take seconds to read).
    static constexpr qint64 StartCheckLimit = 64LL * 1024 * 1024;
    // The largest file a program reads whole before its first window shows: a few
    // milliseconds of reading. A bigger one is read after it (see startIntactCheck).
    static constexpr qint64 CheckedAtOnceLimit = 2LL * 1024 * 1024;

    // The same check, due but not run yet: every write on this connection waits for its
    // verdict (running it at once when it has not started) and a damaged file refuses
    // every write, so nothing is written into it. `reportDamage` receives the refusal's
    // text when the check started by startIntactCheck finds damage. Not due above
    // `sizeLimit`, like requireIntact.
    void deferIntactCheck(qint64 sizeLimit, std::function<void(const QString&)> reportDamage);
    // Starts the due check on a connection of its own in another thread (the program's
    // window keeps answering while the file is read); the damage is reported on this
    // thread, from its event loop.
    void startIntactCheck();
    bool writesWaitForCheck() const { return check_ != nullptr && !checkPassed_; }
    // Runs before every write into the file (the same places as finishPendingReads, but
    // for a desk's own temporary tables): waits for a due check, throws when it refused.
    void awaitIntactCheck();

    // Runs one or more statements without parameters (schema scripts, pragmas).
    void executeScript(const QString& sql, const QString& purpose = {});

    qint64 lastInsertId() const;

    // Statements still being read (see PendingRead). finishPendingReads runs before every
    // write (Command::execute/step of a writing statement, scripts, transactions, posts) and
    // reads to their end those that step on this connection itself.
    void addPendingRead(PendingRead* r);
    void removePendingRead(PendingRead* r);
    void finishPendingReads();
    bool hasPendingReads() const { return !pending_.empty(); }
    sqlite3* handle() const; // throws when closed

    // A list read in parts steps on a connection of its own to the same file (a list
    // reader), so that a write on this one never waits for the rest of the list: in WAL
    // mode the reader keeps the file as it was when its statement started (rows neither
    // lost nor doubled by the write) and does not hold the write up. Null when `sql` must
    // be read here: inside a transaction (it must see what the transaction wrote), in the
    // rollback journal (the reader's lock would hold the commit up) or over this
    // connection's own temporary tables. Each reader carries one statement at a time, so
    // a new one sees everything committed; give it back once the statement is finalized.
    sqlite3* takeListReader(const QString& sql);
    void giveBackListReader(sqlite3* reader);

    // Traces the statements of this connection and of its list readers (sqlite3_trace_v2's
    // mask and callback); a null callback stops it.
    using TraceCallback = int (*)(unsigned, void*, void*, void*);
    void setTrace(unsigned mask, TraceCallback callback, void* context);

    // The statement of this text, prepared on its first use and kept until the connection
    // closes: a rule that runs the same few statements many times in a row (a stock exit
    // over many layers) pays for compiling each once. The caller reads it to its end or
    // resets it, since a statement left half-read keeps a read open on the file.
    Command& reused(const QString& sql, const QString& purpose = {});

    // Busy timeout used when another program holds a write lock.
    static constexpr int BusyTimeoutMs = 8000;

private:
    QString name_;
    QString connectionString_;
    QString path_;
    sqlite3* handle_ = nullptr;
    std::unique_ptr<OpenDatabaseLock> lock_; // held while open: see journal_mode.h
    std::vector<PendingRead*> pending_;
    bool wal_ = false;
    struct ListReader {
        sqlite3* handle = nullptr;
        bool busy = false;
    };
    std::vector<ListReader> readers_;
    unsigned traceMask_ = 0;
    TraceCallback traceCallback_ = nullptr;
    void* traceContext_ = nullptr;
    bool readsTemporaryTable(const QString& sql);
    struct Reused;
    std::unique_ptr<Reused> reused_;
    struct IntactCheck;
    std::shared_ptr<IntactCheck> check_; // due, running or refusing; null when none is due
    bool checkPassed_ = false;
    void stopIntactCheck() noexcept;
};

} // namespace db
