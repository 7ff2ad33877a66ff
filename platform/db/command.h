#pragma once
// A prepared statement with bound parameters. Named parameters (":pic") are found
// ignoring case; positional ones count from 0 in order of first appearance.
// Values are always bound, never pasted into the statement's text.
#include <QString>
#include <QVariant>
#include <QStringList>

struct sqlite3_stmt;

namespace db {

class Connection;

class Command {
public:
    Command(Connection& connection, QString sql = {}, QString purpose = {});
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void setPurpose(const QString& purpose) { purpose_ = purpose; }
    Connection& connection() const { return *connection_; }

    // Parameter names in order of first appearance, without the leading ":".
    QStringList parameterNames();
    Command& bind(const QString& name, const QVariant& value);
    Command& bind(int position, const QVariant& value);
    void clearBindings();

    // Runs the statement to its end; returns the rows it changed.
    int execute();
    // Runs a query and returns the first column of its first row (invalid when no row).
    QVariant scalar();
    qint64 lastInsertId() const;

    // Row-by-row reading for the dataset layer.
    bool step();              // true while a row is available
    void reset();             // rewinds, keeps bindings
    int columnCount();
    QString columnName(int i);
    QString columnDeclaredType(int i);
    QString columnTable(int i);
    QString columnOrigin(int i);
    QVariant column(int i) const;
    sqlite3_stmt* statement(); // prepared on first use

private:
    void prepare();
    void beforeWrite(); // waits for the file's check and for the lists being read
    void fail(int rc) const;

    Connection* connection_;
    QString sql_;
    QString purpose_;
    sqlite3_stmt* stmt_ = nullptr;
    bool stepped_ = false;
    QStringList names_; // of the prepared statement, read once: a row of 20 values binds by name 20 times
    QStringList foldedNames_; // the same, case-folded: a bind by name compares each once
    bool namesRead_ = false;
};

} // namespace db
