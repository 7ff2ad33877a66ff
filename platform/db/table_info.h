#pragma once
// Tables' declarations as the dataset layer reads them (PRAGMA table_info: which whole-number
// column is a Yes/No one, which is the key), kept per open connection until the schema
// changes: datasets ask at every open, detail datasets at every move of their master.
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace db {

struct TableColumn {
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue;
    int pk = 0;
};

// A table's columns, read once (none when there is no such table, asked again next time).
// `reread` reads the table again: a dataset that meets a column the kept declaration lacks
// (another workstation changed the table).
const std::vector<TableColumn>& TableInfo(sqlite3* h, const QString& table, bool reread = false);

// A connection just opened starts keeping declarations: any statement it prepares that
// creates, alters or drops a table or a view lets go of them. A connection closing forgets them.
void KeepTableInfo(sqlite3* h);
void ForgetTableInfo(sqlite3* h);

// The temporary tables and views a kept connection has created since it opened (dropped
// ones too): statements that name one must run on that connection.
QStringList TemporaryTablesOf(sqlite3* h);

} // namespace db
