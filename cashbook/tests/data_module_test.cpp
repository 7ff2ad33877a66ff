// The data module on a real suite folder: its start, the operations following the
// current sheet, a sheet deleted with all of its operations, and the sheet controls.
#include "cashbook_fixture.h"

#include "platform/db/command.h"
#include "platform/testing/damaged_file.h"
#include "platform/testing/read_only_file.h"

namespace cashbook::testing {
namespace {

using Cases = CashBookTest;

// Sheet a's operations are inserted with number 2 before number 1, so "vanzare" (number 1) coming
// first proves the list is ordered by number, not by insertion. a, the earlier date, is current
// after start.
TEST_F(Cases, StartsOnTheSheetsAndTheOperationsFollowTheCurrentSheet)
{
    const qint64 a = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    const qint64 b = rows.addSheet(QDate(2024, 3, 5), 1200.0, 2);
    rows.addOperation(a, 2, 0.0, 50.0, "chirie");
    rows.addOperation(a, 1, 200.0, 0.0, "vanzare");
    rows.addOperation(b, 1, 5.0, 0.0, "avans");
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_TRUE(dm->cnc.isOpen());
    EXPECT_TRUE(dm->cncF.isOpen());
    EXPECT_TRUE(dm->setari.active());
    EXPECT_EQ(dm->setari.recordCount(), 1) << "the sheet code's row comes with the database";
    ASSERT_EQ(dm->Fise.recordCount(), 2);
    EXPECT_EQ(dm->CurrentSheetId(), a);
    ASSERT_EQ(dm->Oper.recordCount(), 2);
    EXPECT_EQ(dm->Oper.fieldByName("explicatii").asString(), "vanzare") << "by number";
    // Moving the sheet list to b must requery the operations: b has only "avans".
    dm->Fise.next();
    ASSERT_EQ(dm->Oper.recordCount(), 1);
    EXPECT_EQ(dm->Oper.fieldByName("explicatii").asString(), "avans");
    EXPECT_EQ(dm->Fise.fieldByName("Data").asDateTime().date(), QDate(2024, 3, 5));
    // A clean start shows no message box at all.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(Cases, OperationTypesComeFromTheStockDatabaseWhenItHasThem)
{
    // The types' table belongs to the incoming-invoices program; a stock database without
    // it yet gives an empty list and no error box at every start.
    db::Connection baza;
    baza.open(suite->path("Kestova/db/baza.db"));
    // Without CatFactIn the start still succeeds: Categ stays inactive and no error box appears.
    baza.executeScript("DROP TABLE IF EXISTS CatFactIn;");
    baza.close();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(dm->Categ.active());
    EXPECT_TRUE(dialogs.texts().isEmpty());

    baza.open(suite->path("Kestova/db/baza.db"));
    baza.executeScript("CREATE TABLE CatFactIn (id INTEGER PRIMARY KEY AUTOINCREMENT, CategorieFacturi VARCHAR(80));"
                       "INSERT INTO CatFactIn (CategorieFacturi) VALUES ('Marfa'), ('Utilitati');");
    baza.close();
    // The first module is destroyed before start() makes a new one, so the second start reads the
    // recreated table with its two rows.
    dm.reset();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(dm->Categ.active());
    EXPECT_EQ(dm->Categ.recordCount(), 2);
}

TEST_F(Cases, AMissingDatabaseShowsOneErrorAndTheProgramGoesOn)
{
    // The seeding connection is closed before rc.db is removed.
    seed.close();
    QFile::remove(suite->path("Dum_Trel/db/rc.db"));
    Tdm module;
    // With the file gone, DataModuleCreate returns false after exactly one error box naming rc.db.
    // Fise stays inactive and CurrentSheetId reports 0 with no current sheet.
    EXPECT_FALSE(module.DataModuleCreate(exeFolder()));
    ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains("rc.db")) << dialogs.lastText().toStdString();
    EXPECT_FALSE(module.Fise.active());
    EXPECT_EQ(module.CurrentSheetId(), 0);
}

// A database this computer may not write: one error at start naming it in Romanian, the
// sheets closed, and the file exactly as it was (see sys::ReadOnlyFile for root).
TEST_F(Cases, AReadOnlyDatabaseIsNamedAtStartAndLeftAsItWas)
{
    seed.close();
    // Each pass makes one of the two databases unwritable in turn. Dialogs are cleared per pass,
    // so the single-box count and lastText belong to that file alone.
    for (const char* file : {"Dum_Trel/db/rc.db", "Kestova/db/baza.db"}) {
        SCOPED_TRACE(file);
        dialogs.clear();
        const QString path = suite->path(QString::fromUtf8(file));
        sys::ReadOnlyFile readOnly(path);
        Tdm module;
        EXPECT_FALSE(module.DataModuleCreate(exeFolder()));
        ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
        EXPECT_TRUE(dialogs.lastText().contains("Fisierul '" + path + "' nu poate fi scris (este numai pentru citire)"))
            << dialogs.lastText().toStdString();
        EXPECT_FALSE(module.Fise.active());
        EXPECT_TRUE(readOnly.unchanged()) << readOnly.neighbours().join(' ').toStdString();
    }
}

// A database with a damaged page: one error at start naming it in Romanian, with what to
// do, and the sheets closed (nothing works on it).
TEST_F(Cases, ADamagedDatabaseIsRefusedAtStartInRomanian)
{
    seed.close();
    for (const char* file : {"Dum_Trel/db/rc.db", "Kestova/db/baza.db"}) {
        SCOPED_TRACE(file);
        dialogs.clear();
        const QString path = suite->path(QString::fromUtf8(file));
        // A good copy is kept beside the file so it can be put back once this pass ends.
        ASSERT_TRUE(QFile::copy(path, path + ".bun"));
        ASSERT_TRUE(sys::DamagePage(path, 2));
        {
            // The module lives in its own block, so it is destroyed before the damaged file is
            // removed and the copy renamed back. This leaves an intact database for the next pass.
            Tdm module;
            EXPECT_FALSE(module.DataModuleCreate(exeFolder()));
            ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
            EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
            EXPECT_TRUE(dialogs.lastText().contains("Fisierul bazei de date '" + path + "' este deteriorat"))
                << dialogs.lastText().toStdString();
            // The user sees the Romanian message, never the database library's English "malformed"
            // text.
            EXPECT_FALSE(dialogs.lastText().contains("malformed")) << dialogs.lastText().toStdString();
            EXPECT_FALSE(module.Fise.active());
        }
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(path + ".bun", path));
    }
}

TEST_F(Cases, ADeletedSheetTakesAllOfItsOperationsAndOnlyThose)
{
    const qint64 a = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    const qint64 b = rows.addSheet(QDate(2024, 3, 5), 1000.0, 2);
    // More operations than a list reads at its open: those not read yet go too.
    seed.executeScript("BEGIN");
    // The BEGIN/COMMIT around these inserts makes them one transaction instead of 1500.
    for (int i = 1; i <= 1500; ++i)
        rows.addOperation(b, i, 1.0, 0.0);
    seed.executeScript("COMMIT");
    rows.addOperation(a, 1, 3.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(start());
    dm->Fise.last();
    ASSERT_EQ(dm->CurrentSheetId(), b);

    // Deleting b must remove all 1500 of its rows from FISE_OPER, read or not, and keep a's single
    // operation. It must also make a current with Oper following it, and leave Reindex enabled
    // because a sheet remains.
    dm->Fise.deleteRecord();
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER WHERE fidfisa = ?", {b}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM FISERC WHERE idFisa = ?", {b}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER WHERE fidfisa = ?", {a}).toInt(), 1);
    ASSERT_EQ(dm->Fise.recordCount(), 1);
    EXPECT_EQ(dm->CurrentSheetId(), a);
    EXPECT_EQ(dm->Oper.recordCount(), 1) << "the operations follow the sheet left current";
    EXPECT_TRUE(windows.enabled(ctl::Reindex));
}

TEST_F(Cases, DeletingTheLastSheetDisablesTheSheetControls)
{
    const qint64 only = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    rows.addOperation(only, 1, 3.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(start());
    // SetSheetControls is called directly so each of the four controls is first recorded as
    // enabled while a sheet exists.
    dm->SetSheetControls();
    for (const char* c : {ctl::OperationNavigator, ctl::Reindex, ctl::PreviewSheet, ctl::PrintSheet})
        EXPECT_TRUE(windows.enabled(c)) << c;

    dm->Fise.deleteRecord();
    EXPECT_TRUE(dm->Fise.isEmpty());
    EXPECT_TRUE(dm->Oper.isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER").toInt(), 0);
    for (const char* c : {ctl::OperationNavigator, ctl::Reindex, ctl::PreviewSheet, ctl::PrintSheet}) {
        // wasSet is needed because enabled() also returns false for a control never touched; this
        // proves the delete actively disabled each one.
        EXPECT_TRUE(windows.wasSet(c)) << c;
        EXPECT_FALSE(windows.enabled(c)) << c;
    }
}

TEST_F(Cases, AFailedSheetDeleteLeavesTheSheetAndItsOperations)
{
    const qint64 a = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    rows.addOperation(a, 1, 3.0, 0.0);
    rows.addOperation(a, 2, 4.0, 0.0);
    // The trigger aborts any delete on FiseRC. The sheet's delete must throw and both of its
    // operations must still be stored, so the operations' removal does not survive the failed
    // sheet delete.
    seed.executeScript("CREATE TRIGGER keep BEFORE DELETE ON FiseRC BEGIN SELECT RAISE(ABORT, 'refuzat'); END");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_ANY_THROW(dm->Fise.deleteRecord());
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER WHERE fidfisa = ?", {a}).toInt(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM FISERC").toInt(), 1);
}

} // namespace
} // namespace cashbook::testing
