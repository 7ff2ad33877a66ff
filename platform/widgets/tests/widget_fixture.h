/*
 * Builds, for each test, a SQLite file in a temporary folder from ClientSchema, then opens the
 * clients dataset on it through conn, with dsClienti attached to that dataset. SetUp's order
 * matters: the table has to exist before conn opens the file, and the dataset gets its connection,
 * name, SQL and field defaults before open(). TearDown clears the global shell and settings folder
 * that SetUp points at this fixture's objects.
 */
#pragma once
// A small client table in a temporary database, the scripted dialogs, shell and window
// runner, and a settings folder of its own: what the data-aware control tests share.
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/system/settings_store.h"
#include "platform/system/shell.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/data_source.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace widgets::testing {

// Five clients, read back ordered by Cumparator; the rows mix a negative, a zero and a large Sold,
// NULL DataContract and Intelegeri, Activ as the texts '0' and '1', and Achitat as 0 or 1.
inline const char* ClientSchema = R"(
CREATE TABLE Clienti (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cumparator VARCHAR(100),
  Sediul VARCHAR(100),
  Telefon VARCHAR(30),
  Sold CURRENCY,
  Stare TINYINT,
  Activ VARCHAR(1),
  Achitat INTEGER NOT NULL DEFAULT 0,
  DataContract TEXT,
  Intelegeri TEXT
);
INSERT INTO Clienti (Cumparator, Sediul, Telefon, Sold, Stare, Activ, Achitat, DataContract, Intelegeri) VALUES
 ('Alfa SRL', 'Brasov, str. Lunga 1', '0268111111', 125, 0, '1', 1, '2024-01-15 00:00:00', 'plata lunara'),
 ('Beta Prod', 'Sibiu, str. Noua 4', '0269222222', 0, 1, '0', 0, NULL, NULL),
 ('Betonul SA', 'Cluj, bd. Eroilor 9', '0264333333', -4.5, 2, '1', 0, '2023-06-30 00:00:00', NULL),
 ('Delta Com', 'Arad, str. Mica 12', '0257444444', 9999, 0, '0', 1, NULL, NULL),
 ('Gama Serv', 'Deva, str. Mare 3', '0254555555', 1, 9, '1', 0, '2022-02-01 00:00:00', NULL);
)";

class ClientTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("produse.db"));
        sqlite3* h = nullptr;
        // A separate handle creates the file and runs every statement of the schema, and it is
        // closed before conn opens the same file.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, ClientSchema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        sys::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
        sys::SetShell(&shell);
        conn.open(path);
        clients.setConnection(&conn);
        clients.setName(QStringLiteral("adoClienti"));
        clients.setSql(QStringLiteral("select * from Clienti order by Cumparator"));
        // Achitat is stored as an integer but is given to the dataset as Boolean.
        clients.fieldDefaults(QStringLiteral("Achitat")).setDataType(db::FieldType::Boolean);
        clients.fieldDefaults(QStringLiteral("Sold")).displayFormat = QStringLiteral("0.00");
        clients.open();
        dsClienti.setDataSet(&clients);
    }
    void TearDown() override
    {
        // Reset before the members are destroyed, since the registered shell is a member and would
        // otherwise stay registered after it is gone.
        sys::SetShell(nullptr);
        sys::SetSettingsFolder({});
    }

    // A value as it is stored now, read with a statement of its own.
    QVariant stored(const QString& column, const QString& client)
    {
        sqlite3* h = conn.handle();
        sqlite3_stmt* st = nullptr;
        // The column name goes into the SQL text and the client is bound as a parameter; no
        // matching row or an SQL NULL gives a null QVariant, and any other value gives its text.
        const QByteArray sql = QStringLiteral("select %1 from Clienti where Cumparator = ?").arg(column).toUtf8();
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        const QByteArray name = client.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        QVariant v;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    }

    // Declared first, so destroyed last: the dataset and the connection go before the folder
    // holding the database is removed.
    QTemporaryDir dir;
    QString path;
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    sys::RecordingShell shell;
    db::Connection conn{QStringLiteral("cnc")};
    db::DataSet clients;
    DataSource dsClienti;
};

} // namespace widgets::testing
