/*
 * Tests TestSuiteFolder against real SQLite files: its layout, databases built from one or several
 * scripts, settings kept inside the root and undone, failures on a bad or missing script, and the
 * source tree's own schemas. Tables lists what was built so each test compares it with the tables
 * it expects.
 */
#include "platform/system/settings_store.h"
#include "platform/testing/test_suite_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Open and write are unchecked; a failure would show later as a schema error.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
}

// On a missing file the read-only open fails, st stays null and the list is empty; SQLite's own
// tables are left out and names come sorted.
QStringList Tables(const QString& dbPath)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(dbPath.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                       -1, &st, nullptr);
    QStringList out;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    return out;
}

// The suite's folders, databases made from their scripts (several scripts into one), and the
// settings kept inside the folder; all of it gone afterwards.
TEST(TestSuiteFolder, BuildsFoldersDatabasesAndPrivateSettings)
{
    QTemporaryDir schemas;
    const QString a = WriteFile(schemas, "a.sql", "CREATE TABLE Clienti (codf INTEGER PRIMARY KEY);");
    const QString b = WriteFile(schemas, "b.sql", "CREATE TABLE FacturiIntrate (id INTEGER PRIMARY KEY);");
    QString root;
    {
        // Kestova runs a then b, so it gets both tables; rc.db was not asked for, so it must not
        // exist.
        sys::TestSuiteFolder suite({{{a}, "Belmisk/db/produse.db"}, {{a, b}, "Kestova/db/baza.db"}});
        root = suite.root();
        EXPECT_TRUE(root.endsWith('/'));
        for (const char* folder : {"Belmisk/db", "Kestova/db", "Ostrela", "Dum_Trel/db"})
            EXPECT_TRUE(QDir(suite.path(folder)).exists()) << folder;
        EXPECT_EQ(suite.path("Belmisk"), root + "Belmisk/");
        EXPECT_EQ(Tables(suite.path("Belmisk/db/produse.db")), QStringList{"Clienti"});
        EXPECT_EQ(Tables(suite.path("Kestova/db/baza.db")), (QStringList{"Clienti", "FacturiIntrate"}));
        EXPECT_FALSE(QFile::exists(suite.path("Dum_Trel/db/rc.db")));
        EXPECT_TRUE(sys::Settings().filePath().startsWith(root));
    }
    // Once the suite is gone the root is removed and the settings file is the default again.
    EXPECT_FALSE(QDir(root).exists());
    EXPECT_EQ(sys::Settings().filePath(), sys::DefaultSettingsFile());
}

TEST(TestSuiteFolder, BadSchemaIsAnError)
{
    QTemporaryDir schemas;
    const QString bad = WriteFile(schemas, "bad.sql", "CREATE TABLE (;");
    // One script SQLite cannot parse, and one that does not exist, which fails while reading.
    EXPECT_ANY_THROW(sys::TestSuiteFolder({{{bad}, "Dum_Trel/db/rc.db"}}));
    EXPECT_ANY_THROW(sys::TestSuiteFolder({{{schemas.filePath("none.sql")}, "Dum_Trel/db/rc.db"}}));
}

// The suite's own schemas, as far as they exist in the source tree, make working databases.
TEST(TestSuiteFolder, SuiteSchemasOfTheSourceTreeBuild)
{
    // SUITE_SOURCE_DIR must be defined at build time; with no schema yet the list is empty and
    // nothing is checked.
    const auto specs = sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR);
    sys::TestSuiteFolder suite(specs);
    for (const sys::DatabaseSpec& spec : specs)
        EXPECT_FALSE(Tables(suite.path(spec.target)).isEmpty()) << spec.target.toStdString();
}

} // namespace
