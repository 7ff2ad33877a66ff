/*
 * Gives the dataset tests a fresh SQLite database for each SetUp call and a recorder for dataset
 * events. DbFixture writes a new numbered file in its temporary folder, opens the shared
 * connection cnc on it and runs kSchema. Every test's expected ids and values rest on the schema's
 * four Clienti, four Facturi and two Note rows. The query and table helpers build datasets bound
 * to cnc that are not yet opened, and scalar reads a value directly from SQLite, without a
 * dataset. EventLog installs a handler for each dataset event and returns what it recorded as one
 * line.
 */
#pragma once
// A small firm's database in a temporary folder, for the dataset tests.
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <memory>

namespace dstest {

// Clienti ids run 1 to 4 in insert order. Row 4 has a NULL Zona, row 3 a NULL CUI and a NULL
// DataIn, row 2 a NULL Nota, and row 4 an empty Nota, covering the NULL cases that sorts, filters
// and locate are tested on.
inline const char* kSchema = R"(
CREATE TABLE Clienti (id INTEGER PRIMARY KEY AUTOINCREMENT, Cumparator VARCHAR(100), CUI VARCHAR(20),
    Sold CURRENCY, DataIn DATETIME TEXT, Activ INTEGER NOT NULL DEFAULT 0, Stare INTEGER, Nota TEXT, Zona VARCHAR(20));
CREATE TABLE Facturi (id INTEGER PRIMARY KEY AUTOINCREMENT, id_cump INTEGER, nf INTEGER, data DATETIME,
    Total CURRENCY, Cumparator VARCHAR(100), Achitata INTEGER NOT NULL DEFAULT 0, Curs REAL);
CREATE TABLE Note (Text1 VARCHAR(20), Numar INTEGER);
INSERT INTO Clienti (Cumparator, CUI, Sold, DataIn, Activ, Stare, Nota, Zona) VALUES
    ('Alfa SRL', 'RO1', 120.5, '2024-01-15 00:00:00', 1, 0, 'client vechi', 'Nord'),
    ('beta srl', 'RO2', 0, '2024-02-01 10:30:00', 0, 4, NULL, 'Sud'),
    ('Gama SA', NULL, -35.25, NULL, 1, 9, 'datornic', 'Nord'),
    ('Delta', 'RO4', 1000, '2023-12-31 00:00:00', 0, 1, '', NULL);
INSERT INTO Facturi (id_cump, nf, data, Total, Cumparator, Achitata, Curs) VALUES
    (1, 101, '2024-03-01 00:00:00', 100.0, 'Alfa SRL', 1, 4.97),
    (1, 0, '2024-03-05 00:00:00', 19.9999, 'Alfa SRL', 0, 4.97),
    (2, 102, '2024-03-07 00:00:00', 250.0, 'beta srl', 0, NULL),
    (3, 103, '2024-04-01 00:00:00', 10.0, 'Gama SA', 0, 5.0);
INSERT INTO Note (Text1, Numar) VALUES ('a', 1), ('b', 2);
)";

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The counter gives each SetUp call its own file. Tests that call SetUp again inside a
        // loop get a new database instead of the one they changed.
        path = tmp.path() + QStringLiteral("/produse%1.db").arg(++files);
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        // A database file, not an empty one: connections refuse an empty file.
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        cnc.open(path);
        cnc.executeScript(QString::fromUtf8(kSchema), QStringLiteral("schema"));
    }

    // A value straight from the database, bypassing datasets.
    QVariant scalar(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        // A failed prepare leaves st null. The row check then skips reading, and sqlite3_finalize
        // accepts a null statement.
        sqlite3_prepare_v2(cnc.handle(), sql.toUtf8().constData(), -1, &st, nullptr);
        QVariant v;
        // Only the first column of the first row is read. A NULL, a blob or no row leaves v
        // invalid.
        if (st && sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = QVariant::fromValue<qint64>(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_TEXT: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); break;
            default: break;
            }
        }
        sqlite3_finalize(st);
        return v;
    }

    std::unique_ptr<db::DataSet> query(const QString& name, const QString& sql)
    {
        // The dataset holds a pointer to cnc, so it must not be used after the fixture's
        // connection is gone. It is returned closed, so the caller can still set sort, filter or
        // handlers before open.
        auto ds = std::make_unique<db::DataSet>(name, &cnc);
        ds->setSql(sql);
        return ds;
    }

    std::unique_ptr<db::DataSet> table(const QString& name, const QString& t)
    {
        auto ds = std::make_unique<db::DataSet>(name, &cnc);
        ds->setTableName(t);
        return ds;
    }

    // Declared before cnc, so the connection is destroyed before the folder and its database files
    // are removed.
    QTemporaryDir tmp;
    int files = 0;
    QString path;
    db::Connection cnc{QStringLiteral("cnc")};
};

// Records the events of datasets as "name:Event" lines.
class EventLog {
public:
    void watch(db::DataSet& ds)
    {
        const QString n = ds.name();
        // Each handler captures the log's address and the dataset name. The log must therefore
        // outlive any event the dataset fires.
        auto add = [this, n](const char* e) { return [this, n, e](db::DataSet&) { lines << n + ":" + e; }; };
        // Assignment replaces any handler already set on the dataset, so watching it again
        // overwrites rather than adds.
        ds.beforeOpen = add("BeforeOpen");
        ds.afterOpen = add("AfterOpen");
        ds.beforeClose = add("BeforeClose");
        ds.afterClose = add("AfterClose");
        ds.beforeScroll = add("BeforeScroll");
        ds.afterScroll = add("AfterScroll");
        ds.beforeInsert = add("BeforeInsert");
        ds.onNewRecord = add("OnNewRecord");
        ds.afterInsert = add("AfterInsert");
        ds.beforeEdit = add("BeforeEdit");
        ds.afterEdit = add("AfterEdit");
        ds.beforePost = add("BeforePost");
        ds.afterPost = add("AfterPost");
        ds.beforeCancel = add("BeforeCancel");
        ds.afterCancel = add("AfterCancel");
        ds.beforeDelete = add("BeforeDelete");
        ds.afterDelete = add("AfterDelete");
    }
    QString take()
    {
        // Joining and clearing at once makes each call return only the events since the previous
        // call, or an empty string if there were none.
        const QString s = lines.join(QLatin1Char(' '));
        lines.clear();
        return s;
    }
    QStringList lines;
};

} // namespace dstest
