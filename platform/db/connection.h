#pragma once
// One open SQLite database file. A connection never creates a file: a missing
// database is an error naming the file, as the programs expect at start-up. Nor does
// it write to a file that is not a database: an empty or foreign file is refused by
// name before SQLite opens it.
#include <QString>

struct sqlite3;

namespace db {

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

    // Busy timeout used when another program holds a write lock.
    static constexpr int BusyTimeoutMs = 8000;

private:
    QString name_;
    QString connectionString_;
    QString path_;
    sqlite3* handle_ = nullptr;
};

} // namespace db
