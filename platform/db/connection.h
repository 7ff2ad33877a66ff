#pragma once
// One open SQLite database file. A connection never creates a file: a missing
// database is an error naming the file, as the programs expect at start-up.
#include <QString>
#include <memory>

struct sqlite3;

namespace db {

class Command;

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
    bool isOpen() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }

    // Runs one or more statements without parameters (schema scripts, pragmas).
    void executeScript(const QString& sql, const QString& purpose = {});

    qint64 lastInsertId() const;
    sqlite3* handle() const; // throws when closed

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
    struct Reused;
    std::unique_ptr<Reused> reused_;
};

} // namespace db
