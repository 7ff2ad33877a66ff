// The main window started as the program starts it, driven through real clicks.
#include "cashbook_fixture.h"

#include "cashbook/printing/sheet_printing.h"
#include "cashbook/sheets/add_operation_dialog.h"
#include "cashbook/sheets/sheet_dialogs.h"
#include "cashbook/sheets/sheet_list_dialog.h"
#include "cashbook/shell/main_window.h"
#include "ledgers/cash/cash_ledger.h"
#include "cashbook/shell/startup.h"
#include "platform/reports/report.h"
#include "platform/system/window_runner.h"
#include "platform/testing/grid_input.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace cashbook::testing {
namespace {

class MainWindow : public CashBookProgramTest {
protected:
    // Collects the labels of the sheet controls that are enabled, always in the same order: the
    // operations navigator, the Reindexare button, then the preview and print buttons of the third
    // navigator. An empty list means every sheet control is off.
    QStringList sheetControlsEnabled() const
    {
        QStringList on;
        if (frm->wwDBNavigator1->isEnabled())
            on << "operatii";
        if (frm->Button3->isEnabled())
            on << "Reindexare";
        // The preview and print buttons are looked up by their ctl names, which are converted from
        // UTF-8 because customButton is called with a QString here.
        for (const char* b : {ctl::PreviewSheet, ctl::PrintSheet})
            if (frm->wwDBNavigator3->customButton(QString::fromUtf8(b))->isEnabled())
                on << b;
        return on;
    }
};

// The result expected when every sheet control is on. QStringList equality compares position by
// position, so this order must match the order of the checks in sheetControlsEnabled.
const QStringList AllSheetControls = {"operatii", "Reindexare", ctl::PreviewSheet, ctl::PrintSheet};

TEST_F(MainWindow, OpensOnTheLatestSheetAndMovesBetweenSheets)
{
    // There are two sheets on consecutive days. Startup should land on b, the later one, and not
    // on a, which was added first.
    const qint64 a = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    const qint64 b = rows.addSheet(QDate(2024, 3, 5), 1150.0, 2);
    rows.addOperation(a, 1, 200.0, 50.0, "ziua intai");
    rows.addOperation(b, 1, 0.0, 30.0, "ziua a doua");
    // If startProgram failed an assertion inside, the test stops here rather than driving a window
    // that may not exist.
    ASSERT_NO_FATAL_FAILURE(startProgram());

    EXPECT_EQ(frm->windowTitle(), "Registrul de Casa");
    EXPECT_EQ(program->dataModule().CurrentSheetId(), b);
    EXPECT_EQ(frm->wwDBGrid1->cellText(0, "explicatii"), "ziua a doua");
    // The opening balance is shown with a dot for thousands and a comma for decimals.
    EXPECT_EQ(frm->edSold->text(), "1.150,00");
    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 2");
    // The rest of panel 0 depends on today's date, so only its prefix is checked.
    EXPECT_TRUE(frm->StatusBar1->panelText(0).startsWith("Data curenta: "));
    EXPECT_EQ(sheetControlsEnabled(), AllSheetControls);

    // Moving with Prior on the sheet navigator also changes what the operations grid and the edits
    // show, as the next three checks confirm.
    click(frm->wwDBNavigator2->button(widgets::NavButton::Prior));
    EXPECT_EQ(program->dataModule().CurrentSheetId(), a);
    EXPECT_EQ(frm->wwDBGrid1->cellText(0, "explicatii"), "ziua intai");
    // This matches the 1 given as sheet a's third addSheet argument.
    EXPECT_EQ(frm->edNrpoz->text(), "1");
}

TEST_F(MainWindow, WithoutSheetsTheSheetControlsAreOffAndDeletingTheLastTurnsThemOff)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_TRUE(sheetControlsEnabled().isEmpty());
    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 0");
    // Destroying the program closes its window, so the same database can be seeded again and
    // started a second time.
    program.reset();

    seed.open(suite->path("Dum_Trel/db/rc.db"));
    const qint64 only = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    rows.addOperation(only, 1, 10.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_EQ(sheetControlsEnabled(), AllSheetControls);
    // The data set's delete is called directly. Once the only sheet is gone, the controls turn off
    // and the grid empties.
    program->dataModule().Fise.deleteRecord(); // as the sheet list's navigator deletes
    EXPECT_TRUE(sheetControlsEnabled().isEmpty());
    EXPECT_EQ(frm->wwDBGrid1->model()->rowCount(), 0);
}

TEST_F(MainWindow, TheButtonsRecalculateAndReindex)
{
    const qint64 a = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    // Sheet b is stored with an opening of 0 and a 9 in its third field. Reindexing must overwrite
    // both from sheet a.
    const qint64 b = rows.addSheet(QDate(2024, 3, 5), 0.0, 9);
    // Sheet a's operations are numbered 4 and 9 on purpose, so that renumbering shows up in the
    // grid.
    rows.addOperation(a, 4, 200.0, 0.0);
    rows.addOperation(a, 9, 0.0, 50.0);
    rows.addOperation(b, 1, 0.0, 30.0);
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // The program opens on the latest sheet, so First is needed to reach a.
    click(frm->wwDBNavigator2->button(widgets::NavButton::First));
    ASSERT_EQ(program->dataModule().CurrentSheetId(), a);

    click(frm->wwDBNavigator1->customButton("wwDBNavigator1Recalc"));
    // The row stored as number 9 becomes 2 after recalculation.
    EXPECT_EQ(frm->wwDBGrid1->cellText(1, "nrcrt"), "2");
    // 1.000 + 200 - 50 = 1.150.
    EXPECT_EQ(frm->edTotal->text(), "1.150,00");

    // Button3 is the Reindexare control, the one sheetControlsEnabled labels that way.
    click(frm->Button3);
    // One message is shown per sheet rewritten, and only b follows a.
    EXPECT_EQ(dialogs.texts(), QStringList({"Se recalculeaza fisa din: 05.03.2024"}));
    EXPECT_EQ(program->dataModule().CurrentSheetId(), b);
    // Sheet b opens with a's closing 1.150 in place of its stored 0.
    EXPECT_EQ(frm->edSold->text(), "1.150,00");
    // The stored 9 is replaced by 2, which is sheet a's 1 plus one.
    EXPECT_EQ(frm->edNrpoz->text(), "2");
    // 1.150 - 30 = 1.120.
    EXPECT_EQ(frm->edTotal->text(), "1.120,00");

    // From the last sheet it does nothing.
    dialogs.clear();
    // Sheet b is now current and is the last sheet, so there is nothing after it to rewrite.
    click(frm->Button3);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// What is typed into an open cell of the operations is taken before the window's own
// navigator buttons act, as before the standard ones: the recalculation sums the amount
// typed, the daily sheet's preview lists the text typed.
TEST_F(MainWindow, TheNavigatorsOwnButtonsTakeWhatIsTypedInAnOpenCell)
{
    const qint64 s = rows.addSheet(QDate(2024, 3, 5), 1200.0, 1);
    rows.addOperation(s, 1, 50.0, 0.0, "incasare");
    rows.addOperation(s, 2, 0.0, 30.0, "plata");
    ASSERT_NO_FATAL_FAILURE(startProgram());
    QStringList shown;
    // The preview is replaced by a hook that keeps the prepared pages as text, so no window opens.
    program->printing().show = [&](reports::Report& r) { shown << r.prepared().dump(); };

    // TypeIntoCell opens the editor on row 1's plati cell and types 45 without leaving the cell.
    sys::TypeIntoCell(frm->wwDBGrid1, 1, "plati", "45");
    ASSERT_EQ(frm->wwDBGrid1->cellText(1, "plati"), "30,00"); // still only in the open cell
    click(frm->wwDBNavigator1->customButton("wwDBNavigator1Recalc"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The database holds 45, so the typed value was posted before the recalculation summed the
    // sheet.
    EXPECT_DOUBLE_EQ(scalar("SELECT plati FROM FISE_OPER WHERE nrcrt = 2").toDouble(), 45);
    EXPECT_EQ(frm->edPlati->text(), "45,00");
    EXPECT_EQ(frm->edTotal->text(), "1.205,00"); // 1.200 + 50 - 45

    // This replaces row 0's "incasare" in the open editor only.
    sys::TypeIntoCell(frm->wwDBGrid1, 0, "explicatii", "chirie martie");
    click(frm->wwDBNavigator3->customButton(QString::fromUtf8(ctl::PreviewSheet)));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("chirie martie")) << shown[0].toStdString();
    // The old text is missing from the preview, which proves the typed text was posted before the
    // report was prepared.
    EXPECT_FALSE(shown[0].contains("incasare")) << shown[0].toStdString();
}

TEST_F(MainWindow, TheMenuHasTheTwelveMonthsAndTheDialogEntriesWaitForTheirDialogs)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    for (const char* m : {"Ian", "Febr", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August", "Septembrie",
                          "Octombrie", "Noiembrie", "Decembrie"})
        EXPECT_TRUE(frm->menuAction(QStringLiteral("Listare/Luna/") + m)) << m;
    for (const char* entry : {"Program/Fisa Noua", "Program/Iesire", "Editare/Sold fisa curenta",
                              "Editare/Nomenclator Fise", "Editare/Cod Fisa", "Editare/Raport fisa",
                              "Editare/Raport Fisa Lunara", "Listare/Fisa curenta", "Listare/Perioada", "Despre"})
        EXPECT_TRUE(frm->menuAction(QString::fromUtf8(entry))) << entry;

    // The program installs every dialog at start; a window without them keeps the entries off.
    for (const char* name : {action::NewSheet, action::OpeningBalance, action::SheetList, action::SheetCode,
                             action::Period})
        EXPECT_TRUE(frm->action(name)->isEnabled()) << name;
    // This window is built directly, without the program's startup, so no dialog handler is
    // installed in it.
    TfrmRC bare;
    QAction* period = bare.action(action::Period);
    ASSERT_TRUE(period);
    EXPECT_FALSE(period->isEnabled());
    int opened = 0;
    // installAction binds the handler and enables the action, as the next check shows.
    bare.installAction(action::Period, [&] { ++opened; });
    EXPECT_TRUE(period->isEnabled());
    period->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindow, TheMenuEntriesReachTheTemplatesAndTheMonthListing)
{
    // The sheet falls in February of the current year. The month listing takes its year from
    // today, and here today is not overridden.
    rows.addOperation(rows.addSheet(QDate(QDate::currentDate().year(), 2, 3), 100.0, 1), 1, 10.0, 0.0, "februarie");
    ASSERT_NO_FATAL_FAILURE(startProgram());
    SheetPrinting& printing = program->printing();
    QStringList designed, shown;
    // The design hook records the template path instead of opening a designer.
    printing.design = [&](const QString& path) { designed << path; };
    printing.show = [&](reports::Report& r) { shown << r.prepared().dump(); };

    frm->menuAction("Editare/Raport fisa")->trigger();
    frm->menuAction("Editare/Raport Fisa Lunara")->trigger();
    // Each entry reaches its own template, in the order the entries were triggered.
    EXPECT_EQ(designed, QStringList({suite->path("Dum_Trel/raport/fisa.prt"),
                                     suite->path("Dum_Trel/raport/fisalunara.prt")}));

    frm->menuAction("Listare/Luna/Febr")->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("februarie"));
    // March has no sheet, so there is no second preview, only the NoSheetsInPeriod message.
    frm->menuAction("Listare/Luna/Martie")->trigger();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(NoSheetsInPeriod)}));

    frm->menuAction("Listare/Fisa curenta")->trigger();
    ASSERT_EQ(shown.size(), 2);
    // The only sheet is current, so its header names 3 February.
    EXPECT_TRUE(shown[1].contains("din ziua 3 luna 2"));
}

} // namespace
} // namespace cashbook::testing

namespace cashbook::testing {
namespace {

// "Reindexare" also sets the sheet it starts from: a sheet last summed by the incoming-
// invoices program's old rule (Incasari without the opening balance) prints adding up
// afterwards, and the status bar follows sheets the other program added meanwhile.
TEST_F(MainWindow, ReindexSetsItsBaseSheetAndTheCountFollowsTheOtherProgram)
{
    // The fields are opening 1.200, receipts 50, payments 180, closing 1.070 and position 1. The
    // receipts value of 50 leaves out the opening balance.
    const qint64 a = rows.addSheet(QDate(2024, 3, 5), cash::testing::StoredSheet{1200.0, 50.0, 180.0, 1070.0, 1});
    const qint64 b = rows.addSheet(QDate(2024, 3, 6), 0.0, 2);
    rows.addOperation(a, 1, 50.0, 0.0);
    rows.addOperation(a, 2, 0.0, 180.0);
    rows.addOperation(b, 1, 0.0, 70.0);
    ASSERT_NO_FATAL_FAILURE(startProgram());
    click(frm->wwDBNavigator2->button(widgets::NavButton::First));
    // Read as the cash book means it, whichever program wrote it.
    EXPECT_EQ(frm->edIncasari->text(), "1.250,00");
    // Reindexare from a rewrites a too: its receipts become 1.250, while its closing of 1.070
    // stays.
    click(frm->Button3);
    EXPECT_DOUBLE_EQ(stored(a).incasari.toDouble(), 1250);
    EXPECT_DOUBLE_EQ(stored(a).total.toDouble(), 1070);
    EXPECT_DOUBLE_EQ(stored(b).sold.toDouble(), 1070);
    // Sheet b has no receipts, so its receipts are just the opening of 1.070, and its closing is
    // 1.070 - 70 = 1.000.
    EXPECT_DOUBLE_EQ(stored(b).incasari.toDouble(), 1070);
    EXPECT_DOUBLE_EQ(stored(b).total.toDouble(), 1000);

    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 2");
    // A separate connection adds a third sheet. The window learns of it only when it is activated
    // again.
    db::Connection other;
    other.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
    cash::testing::CashRows(other).addSheet(QDate(2024, 3, 7), 1000.0, 3);
    sys::Activate(frm);
    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 3");
}

} // namespace
} // namespace cashbook::testing

namespace cashbook::testing {
namespace {

// The cash book's own deletions, through the window: a row picked with the mouse on the
// grid and the navigator's "-", a sheet deleted from the sheet list.
class OwnDeletions : public MainWindow {
protected:
    // This clicks a cell in column 3 of the row to make that row current. It queues an Ok for the
    // confirmation before pressing Delete, because the confirmation is asked during the click.
    void deleteRow(int row)
    {
        widgets::DBGrid* grid = frm->wwDBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 3)).center());
        dialogs.answer(sys::Answer::Ok);
        click(frm->wwDBNavigator1->button(widgets::NavButton::Delete));
    }
};

TEST_F(OwnDeletions, AnOperationDeletedInTheGridReSumsItsSheetAndChainsTheLaterOnes)
{
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // showSheet makes the day sheet current before the grid is read.
    showSheet(day);
    ASSERT_EQ(frm->wwDBGrid1->cellText(1, "explicatii"), "minus");
    // Row 1 is "minus", the payment, so the sheet keeps only the 50 receipt.
    deleteRow(1);
    EXPECT_EQ(frm->wwDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(frm->wwDBGrid1->cellText(0, "explicatii"), "plus");
    // 1.200 + 50 - 0 = 1.250, shown at once and carried into 10.03.
    EXPECT_EQ(frm->edPlati->text(), "0,00");
    EXPECT_EQ(frm->edIncasari->text(), "1.250,00");
    EXPECT_EQ(frm->edTotal->text(), "1.250,00");
    EXPECT_DOUBLE_EQ(stored(day).total.toDouble(), 1250);
    EXPECT_DOUBLE_EQ(stored(later).sold.toDouble(), 1250);
    // The later sheet's closing becomes 1.250 + 10.
    EXPECT_DOUBLE_EQ(stored(later).total.toDouble(), 1260);
    // The later sheet's position is left at 3.
    EXPECT_EQ(stored(later).nrpoz.toInt(), 3);
}

TEST_F(OwnDeletions, ASheetDeletedFromTheListChainsTheNextToTheOneBefore)
{
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    frm->action(action::SheetList)->trigger();
    TfrmTabFise& list = program->dialogs().frmTabFise();
    dialogs.answer(sys::Answer::Ok);
    // The day sheet is current, so it is the one deleted from the list.
    click(list.wwDBNavigator1->button(widgets::NavButton::Delete));
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER WHERE fidfisa = ?", {day}).toInt(), 0);
    // 10.03 opens with 01.03's closing 1.200 and is the second sheet now.
    EXPECT_DOUBLE_EQ(stored(later).sold.toDouble(), 1200);
    EXPECT_DOUBLE_EQ(stored(later).total.toDouble(), 1210);
    // With one sheet gone before it, the later sheet moves to position 2.
    EXPECT_EQ(stored(later).nrpoz.toInt(), 2);
}

TEST_F(OwnDeletions, AnOpeningTypedIntoTheSheetReSumsItAndChainsTheLaterOnes)
{
    // "Report / Sold ziua precedenta" typed on 05.03 (1.200 chained) as 1.500: the sheet
    // closes 1.500 + 50 - 30 = 1.520 and 10.03 opens with it, once the row is left.
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    frm->edSold->setFocus();
    frm->edSold->selectAll();
    // selectAll makes the typed 1500 replace the shown balance rather than being appended to it.
    QTest::keyClicks(frm->edSold, "1500");
    QTest::keyClick(frm->edSold, Qt::Key_Return);
    // Next leaves the row. The test expects the write and the re-chaining to have happened by
    // then, not on Return alone.
    click(frm->wwDBNavigator2->button(widgets::NavButton::Next));
    EXPECT_DOUBLE_EQ(stored(day).sold.toDouble(), 1500);
    EXPECT_DOUBLE_EQ(stored(day).total.toDouble(), 1520);
    EXPECT_DOUBLE_EQ(stored(later).sold.toDouble(), 1520);
    EXPECT_DOUBLE_EQ(stored(later).total.toDouble(), 1530);
    EXPECT_EQ(program->dataModule().CurrentSheetId(), later);
    EXPECT_EQ(frm->edTotal->text(), "1.530,00");
}

TEST_F(OwnDeletions, ASupplierPaymentsOperationIsNotDeletedFromTheCashBook)
{
    // The payment and its operation go together, from the incoming-invoices program: the
    // cash book refuses, naming it, and changes nothing.
    seedChainedBook(true);
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    const cash::testing::StoredSheet before = stored(day);
    ASSERT_EQ(frm->wwDBGrid1->cellText(2, "nractcasa"), "CH 9");
    // Both the grid deletion and the sheet-list deletion below are tried, and each must be
    // refused.
    deleteRow(2);
    frm->action(action::SheetList)->trigger();
    dialogs.answer(sys::Answer::Ok);
    click(program->dialogs().frmTabFise().wwDBNavigator1->button(widgets::NavButton::Delete));
    const QString refusal = "Operatia cu actul de casa CH 9 (15,00 lei) este plata unei facturi de furnizor, "
                            "inregistrata din programul de facturi intrate. Ea se modifica sau se sterge numai "
                            "impreuna cu plata ei, din programul de facturi intrate.";
    EXPECT_TRUE(dialogs.texts().contains(refusal));
    // The sheet-list refusal is the same text with "Fisa nu poate fi stearsa. " in front.
    EXPECT_TRUE(dialogs.texts().contains("Fisa nu poate fi stearsa. " + refusal));
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER WHERE fidfisa = ?", {day}).toInt(), 3);
    EXPECT_DOUBLE_EQ(stored(day).total.toDouble(), before.total.toDouble());
    // 1.205 is 1.200 + 50 - 30 - 15, the opening the later sheet already had.
    EXPECT_DOUBLE_EQ(stored(later).sold.toDouble(), 1205);
}


// The main window maps before the cash-sheet dialogs are made: they are made once it has
// painted, or at the first call that reaches them.
TEST(CashBookStartup, MakesTheSheetDialogsAfterTheMainWindowShows)
{
    // This counts live widgets that are the add-operation dialog or the sheet list. It should be 0
    // before the dialogs are made and 2 after.
    const auto made = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += dynamic_cast<TfrmAdOp*>(w) || dynamic_cast<TfrmTabFise*>(w) ? 1 : 0;
        return n;
    };
    // Each pass builds its own suite folder, dialog recorder and program. In the second pass, the
    // check for 0 also shows that the first pass's dialogs are gone.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the main window shown" : "the dialogs reached first");
        sys::TestSuiteFolder suite(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        sys::TestDialogs dialogs;
        CashBookStartup program(suite.path(QStringLiteral("Dum_Trel")));
        EXPECT_EQ(made(), 0);
        if (shown) {
            program.show();
            // show() alone must not make the dialogs. They come only after the window is exposed.
            EXPECT_EQ(made(), 0);
            TfrmRC* frm = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TfrmRC*>(w))
                    frm = f;
            ASSERT_NE(frm, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
            // qWaitFor keeps processing events until both dialogs exist or it times out.
            EXPECT_TRUE(QTest::qWaitFor([&] { return made() == 2; }));
            frm->hide();
        } else {
            // Calling dialogs() makes both dialogs at once, without the window ever being shown.
            program.dialogs();
            EXPECT_EQ(made(), 2);
        }
        EXPECT_EQ(made(), 2);
        // Startup must show no message box in either order.
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    }
}

} // namespace
} // namespace cashbook::testing
