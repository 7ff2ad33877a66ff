// The cash-sheet dialogs opened from the main window as the program starts them, driven
// through real clicks and keys.
#include "cashbook_fixture.h"

#include "cashbook/printing/sheet_printing.h"
#include "cashbook/sheets/add_operation_dialog.h"
#include "cashbook/sheets/new_sheet_dialog.h"
#include "cashbook/sheets/opening_balance_dialog.h"
#include "cashbook/sheets/period_dialog.h"
#include "cashbook/sheets/sheet_code_dialog.h"
#include "cashbook/sheets/sheet_dialogs.h"
#include "cashbook/sheets/sheet_list_dialog.h"
#include "cashbook/shell/main_window.h"
#include "cashbook/shell/startup.h"
#include "platform/reports/report.h"
#include "platform/system/window_runner.h"
#include "platform/testing/grid_input.h"
#include "platform/testing/test_windows.h"
#include "platform/testing/type_text.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace cashbook::testing {
namespace {

class SheetDialogsTest : public CashBookProgramTest {
protected:
    // With fixed days: the new sheet on 6 March 2024, the period up to 31 March 2024.
    void startDialogs()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        SheetDialogs& d = program->dialogs();
        d.frmFisaNoua().today = [] { return QDate(2024, 3, 6); };
        d.frmPerioada().today = [] { return QDate(2024, 3, 31); };
        adOp = &d.frmAdOp();
    }

    Tdm& dataModule() const { return program->dataModule(); }
    int sheets() { return scalar("SELECT count(*) FROM FiseRC").toInt(); }

    // Replaces what an edit holds by typing.
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }

    // Fills the add-operation dialog and presses its "+".
    void addOperation(const QString& act, const QString& in, const QString& out, const QString& text = {})
    {
        type(adOp->edNrAct, act);
        type(adOp->edExplicatii, text);
        type(adOp->edIncasari, in);
        type(adOp->edPlati, out);
        click(adOp->OK);
    }

    // "Adauga fisa noua" of the toolbar; `script` acts on the new-sheet dialog.
    void newSheet(std::function<void(TfrmFisaNoua&)> script)
    {
        modals.onNextModal([script](QDialog& d) { script(static_cast<TfrmFisaNoua&>(d)); });
        click(frm->wwDBNavigator3->customButton("wwDBNavigator3NewSheet"));
    }

    static void moveDay(TfrmFisaNoua& d, Qt::Key key)
    {
        auto* view = d.wwData->findChild<QTableView*>("qt_calendar_calendarview");
        ASSERT_TRUE(view);
        QTest::keyClick(view, key);
    }

    sys::TestWindows modals;
    TfrmAdOp* adOp = nullptr;
};

TEST_F(SheetDialogsTest, TheFirstSheetIsWrittenWithItsFirstOperationAndTheRowsCountOn)
{
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    dialogs.answerInput(QStringLiteral("750,5"));
    newSheet([&](TfrmFisaNoua& d) {
        EXPECT_EQ(d.StaticText1->text(), "Nu exista fisa pt aceasta data!");
        EXPECT_EQ(d.Button1->text(), "Introduce fisa pentru data de mai sus");
        QTest::mouseClick(d.Button1, Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].text, "Introduceti soldul initial (de ex: 1000)");
    ASSERT_TRUE(adOp->isVisible());
    EXPECT_EQ(adOp->sheetDay->text(), "Fisa din: 06.03.2024");
    EXPECT_EQ(adOp->edNrcrt->text(), "1");
    EXPECT_FALSE(adOp->Inchide->isVisible());
    EXPECT_EQ(sheets(), 0) << "no sheet before its first operation";

    addOperation("12", "200.5", "50", "incasare");
    EXPECT_EQ(sheets(), 1);
    const qint64 sheet = dataModule().CurrentSheetId();
    EXPECT_DOUBLE_EQ(stored(sheet).sold.toDouble(), 750.5);
    EXPECT_DOUBLE_EQ(stored(sheet).total.toDouble(), 901.0);
    EXPECT_EQ(frm->edTotal->text(), "901,00");
    EXPECT_EQ(frm->wwDBGrid1->cellText(0, "explicatii"), "incasare");
    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 1");
    EXPECT_TRUE(frm->Button3->isEnabled()) << "the sheet controls are usable at once";
    EXPECT_EQ(adOp->edNrcrt->text(), "2");
    EXPECT_EQ(adOp->edIncasari->text(), "0");
    EXPECT_TRUE(adOp->edNrAct->text().isEmpty());
    EXPECT_TRUE(adOp->Inchide->isVisible());

    // An amount that is not a number writes nothing.
    addOperation("13", "", "10");
    EXPECT_EQ(dialogs.texts().last(), "Posible erori datorate separatorului zecimal");
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER").toInt(), 1);
    EXPECT_DOUBLE_EQ(stored(sheet).total.toDouble(), 901.0);

    addOperation("13", "0", "1,25", "plata");
    EXPECT_EQ(adOp->edNrcrt->text(), "3");
    EXPECT_EQ(frm->edTotal->text(), "899,75");
    click(adOp->Inchide);
    EXPECT_FALSE(adOp->isVisible());

    // "+" of the operations continues after the sheet's last row.
    click(frm->wwDBNavigator1->customButton("wwDBNavigator1Add"));
    EXPECT_EQ(adOp->edNrcrt->text(), "3");
    EXPECT_EQ(adOp->sheetDay->text(), "Fisa din: 06.03.2024");
}

// A text holding a NUL (pasted: no key types one) would be cut at it in the books: it is
// refused with the message naming its box, which gets the focus; nothing is written and the
// row number stays.
TEST_F(SheetDialogsTest, AnOperationTextWithANulIsRefusedNamingItsBox)
{
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    dialogs.answerInput(QStringLiteral("100"));
    newSheet([&](TfrmFisaNoua& d) { QTest::mouseClick(d.Button1, Qt::LeftButton); });
    addOperation("1", "10", "0", "prima");
    ASSERT_EQ(scalar("SELECT count(*) FROM FISE_OPER").toInt(), 1);
    const QString nul = QString("12") + QChar(0) + "34";
    const struct {
        QLineEdit* TfrmAdOp::*box;
        const char* message;
    } cases[] = {
        {&TfrmAdOp::edNrAct, "Textul pentru campul Nr Act Casa contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmAdOp::edNrAnexa, "Textul pentru campul Nr Anexa contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmAdOp::edExplicatii, "Textul pentru campul Explicatii contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmAdOp::edNrcrt, "Textul pentru campul Nr Crt contine caracterul nul (cod 0), care nu este permis."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        type(adOp->edNrcrt, QStringLiteral("2"));
        type(adOp->edNrAct, QStringLiteral("2"));
        type(adOp->edNrAnexa, {});
        type(adOp->edExplicatii, QStringLiteral("a doua"));
        QLineEdit* box = adOp->*c.box;
        sys::PasteText(box, nul);
        ASSERT_EQ(box->text(), nul);
        adOp->edPlati->setFocus();
        click(adOp->OK);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(adOp->focusWidget(), box);
        EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER").toInt(), 1);
        EXPECT_TRUE(adOp->isVisible());
    }
    // Without it the same operation goes in.
    dialogs.clear();
    type(adOp->edNrcrt, QStringLiteral("2"));
    type(adOp->edNrAnexa, {});
    addOperation("2", "5", "0", "a doua");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT explicatii FROM FISE_OPER WHERE nrcrt = 2").toString(), "a doua");
}

// The buttons stay where they are: after the first "+", a second click on the same spot
// (or a double click on "+") lands on "+" again, which adds nothing more from the form it
// just emptied; closing with an operation typed and not added asks first.
TEST_F(SheetDialogsTest, TheAddButtonStaysUnderThePointerAndClosingAsksForATypedOperation)
{
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    dialogs.answerInput(QStringLiteral("100"));
    newSheet([&](TfrmFisaNoua& d) { QTest::mouseClick(d.Button1, Qt::LeftButton); });
    ASSERT_TRUE(adOp->isVisible());
    QWindow* window = adOp->windowHandle();
    ASSERT_TRUE(window);
    const QPoint plus = adOp->OK->geometry().center();
    auto operations = [this] { return scalar("SELECT count(*) FROM FISE_OPER").toInt(); };

    type(adOp->edNrAct, "1");
    type(adOp->edIncasari, "10");
    QTest::mouseClick(window, Qt::LeftButton, {}, plus);
    ASSERT_EQ(operations(), 1);
    ASSERT_TRUE(adOp->Inchide->isVisible());
    EXPECT_EQ(adOp->OK->geometry().center(), plus);
    EXPECT_EQ(adOp->childAt(plus), adOp->OK);

    // A second click on the same spot.
    QTest::mouseClick(window, Qt::LeftButton, {}, plus);
    EXPECT_TRUE(adOp->isVisible());
    EXPECT_EQ(operations(), 1);

    // A double click on "+": the operation typed is added once, the dialog stays.
    type(adOp->edNrAct, "2");
    type(adOp->edPlati, "4");
    QTest::mouseDClick(window, Qt::LeftButton, {}, plus);
    EXPECT_TRUE(adOp->isVisible());
    EXPECT_EQ(operations(), 2);
    EXPECT_EQ(adOp->edNrcrt->text(), "3");

    // Closing with a typed operation asks: No keeps the dialog and what was typed.
    type(adOp->edExplicatii, "chirie");
    dialogs.clear();
    dialogs.answer(sys::Answer::No);
    click(adOp->Inchide);
    EXPECT_EQ(dialogs.lastText(), "Operatia scrisa nu a fost adaugata. Inchideti fara sa o adaugati?");
    EXPECT_TRUE(adOp->isVisible());
    EXPECT_EQ(adOp->edExplicatii->text(), "chirie");
    dialogs.answer(sys::Answer::No);
    QTest::keyClick(adOp->edExplicatii, Qt::Key_Escape);
    EXPECT_TRUE(adOp->isVisible());
    EXPECT_EQ(dialogs.texts().size(), 2);
    dialogs.answer(sys::Answer::Yes);
    type(adOp->edNrAnexa, "A7");
    type(adOp->edIncasari, "15");
    click(adOp->Inchide);
    EXPECT_FALSE(adOp->isVisible());
    EXPECT_EQ(operations(), 2);

    // The operation closed without adding it does not come back with the next one.
    click(frm->wwDBNavigator1->customButton("wwDBNavigator1Add"));
    ASSERT_TRUE(adOp->isVisible());
    EXPECT_EQ(adOp->edNrcrt->text(), "3");
    for (QLineEdit* e : {adOp->edNrAct, adOp->edNrAnexa, adOp->edExplicatii})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(adOp->edIncasari->text(), "0");
    EXPECT_EQ(adOp->edPlati->text(), "0");
    dialogs.clear();
    QTest::keyClick(adOp->edNrAct, Qt::Key_Escape);
    EXPECT_FALSE(adOp->isVisible());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << "nothing typed, nothing to ask";
}

TEST_F(SheetDialogsTest, TheOpeningBalanceBoxCancelledOrNotANumberMakesNoSheet)
{
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    const struct {
        std::optional<QString> typed;
        int messages;
    } cases[] = {{std::nullopt, 0}, {QStringLiteral("o mie"), 1}};
    for (const auto& c : cases) {
        dialogs.clear();
        dialogs.answerInput(c.typed);
        newSheet([](TfrmFisaNoua& d) {
            QTest::mouseClick(d.Button1, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays for another try";
            d.reject();
        });
        EXPECT_FALSE(adOp->isVisible());
        EXPECT_EQ(sheets(), 0);
        EXPECT_EQ(int(dialogs.texts().size()), 1 + c.messages) << "the input box and the refusal";
    }
}

TEST_F(SheetDialogsTest, ADayWithASheetIsRefusedAndTheNextDayOpensWithThePreviousTotal)
{
    const qint64 a = rows.addSheet(QDate(2024, 3, 6), 1000.0, 1);
    rows.addOperation(a, 1, 300.0, 0.0);
    rows.exec("UPDATE FiseRC SET Total = 1300");
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    newSheet([&](TfrmFisaNoua& d) {
        EXPECT_EQ(d.StaticText1->text(), "Exista fisa introdusa 1");
        EXPECT_FALSE(d.Button1->isEnabled());
        moveDay(d, Qt::Key_Right);
        EXPECT_EQ(d.wwData->date(), QDate(2024, 3, 7));
        EXPECT_EQ(d.StaticText1->text(), "Nu exista fisa pt aceasta data!");
        ASSERT_TRUE(d.Button1->isEnabled());
        QTest::mouseClick(d.Button1, Qt::LeftButton); // no input box: a sheet comes before
    });
    addOperation("1", "0", "100");
    const qint64 b = dataModule().CurrentSheetId();
    EXPECT_NE(b, a);
    EXPECT_DOUBLE_EQ(stored(b).sold.toDouble(), 1300.0);
    EXPECT_EQ(stored(b).nrpoz.toLongLong(), 2);
    EXPECT_EQ(frm->edSold->text(), "1.300,00");
    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 2");
}

TEST_F(SheetDialogsTest, TheOpeningBalanceIsSetOnlyFromANumber)
{
    const qint64 s = rows.addSheet(QDate(2024, 3, 6), cash::testing::StoredSheet{100.0, 150.0, 0.0, 150.0, 1});
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    frm->action(action::OpeningBalance)->trigger();
    TfrmSold& d = program->dialogs().frmSold();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.Edit1->text(), "---");
    const struct {
        const char* typed;
        const char* message; // nullptr: stored
        double sold;
        double total; // the sheet has no operations: re-summed, it closes with its opening
    } cases[] = {
        {"---", "Nu ati introdus suma.", 100.0, 150.0},
        {"o suta", "Suma trebuie sa fie un numar (de ex: 1000 sau 1000,50).", 100.0, 150.0},
        {"1234.5", nullptr, 1234.5, 1234.5},
        {"99,25", nullptr, 99.25, 99.25},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        type(d.Edit1, QString::fromUtf8(c.typed));
        click(d.Button1);
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.typed;
        EXPECT_DOUBLE_EQ(stored(s).sold.toDouble(), c.sold) << c.typed;
        EXPECT_DOUBLE_EQ(stored(s).total.toDouble(), c.total) << "re-summed in the same write";
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(frm->edSold->text(), "99,25");
}

TEST_F(SheetDialogsTest, TheSheetListDeletesASheetWithItsOperationsAndTheCodeIsKeptToTenCharacters)
{
    const qint64 a = rows.addSheet(QDate(2024, 3, 5), 100.0, 1);
    const qint64 b = rows.addSheet(QDate(2024, 3, 6), 100.0, 2);
    rows.addOperation(b, 1, 5.0, 0.0);
    rows.addOperation(b, 2, 5.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(startDialogs());

    frm->action(action::SheetList)->trigger();
    TfrmTabFise& list = program->dialogs().frmTabFise();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.wwDBGrid1->model()->rowCount(), 2);
    dialogs.answer(sys::Answer::Ok);
    click(list.wwDBNavigator1->button(widgets::NavButton::Delete)); // the latest sheet is current
    EXPECT_EQ(sheets(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER").toInt(), 0);
    EXPECT_EQ(dataModule().CurrentSheetId(), a);
    click(list.Button1);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(frm->StatusBar1->panelText(1), "Nr total de fise: 1");

    frm->action(action::SheetCode)->trigger();
    TfrmFooter& code = program->dialogs().frmFooter();
    ASSERT_TRUE(code.isVisible());
    type(code.wwDBEdit1, QStringLiteral("RC-2024-0001-X"));
    click(code.Button1);
    EXPECT_FALSE(code.isVisible());
    EXPECT_EQ(scalar("SELECT footer FROM FooterRC").toString(), "RC-2024-00");
}

// A sheet's day is carried by its operations: the sheet list takes no day typed into its
// "Data" cell, neither one the book cannot hold (31.12.9999 has no next day to end the day's
// lookup) nor its last day; nothing is written.
TEST_F(SheetDialogsTest, TheSheetListTakesNoTypedDay)
{
    rows.addSheet(QDate(2024, 3, 5), 100.0, 1);
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    frm->action(action::SheetList)->trigger();
    TfrmTabFise& list = program->dialogs().frmTabFise();
    ASSERT_TRUE(list.isVisible());
    const struct {
        const char* typed;
        const char* message; // empty: taken
        const char* stored;
    } cases[] = {
        {"31.12.9999", "", "2024-03-05"},
        {"31.12.1899", "", "2024-03-05"},
        {"31.12.9998", "", "2024-03-05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        // A click on the cell through the list's window (which brings it to the front),
        // then the date typed key by key and Enter.
        widgets::DBGrid* grid = list.wwDBGrid1;
        const QPoint cell = grid->visualRect(grid->model()->index(0, grid->columnIndex("Data"))).center();
        QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(&list, cell));
        for (const QChar k : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, sys::WindowFocus(grid), Qt::Key_unknown, QString(k), Qt::NoModifier);
        QTest::keyClick(sys::WindowFocus(grid), Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its text over once its key handling ends
        EXPECT_EQ(dialogs.texts().join('\n').toStdString(), c.message);
        if (dataModule().Fise.state() != db::DataSetState::Browse)
            click(list.wwDBNavigator1->button(widgets::NavButton::Cancel));
        EXPECT_EQ(scalar("SELECT substr(Data, 1, 10) FROM FiseRC").toString().toStdString(), c.stored);
        EXPECT_EQ(sheets(), 1);
    }
}

TEST_F(SheetDialogsTest, ThePeriodStartsAMonthBackAndListsItsOperations)
{
    rows.addOperation(rows.addSheet(QDate(2024, 2, 29), 100.0, 1), 1, 10.0, 0.0, "bisect");
    rows.addOperation(rows.addSheet(QDate(2024, 2, 28), 100.0, 1), 1, 10.0, 0.0, "prea devreme");
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    QStringList shown;
    program->printing().show = [&](reports::Report& r) { shown << r.prepared().dump(); };

    frm->action(action::Period)->trigger();
    TfrmPerioada& d = program->dialogs().frmPerioada();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.wwDataS->date(), QDate(2024, 2, 29));
    EXPECT_EQ(d.wwDataE->date(), QDate(2024, 3, 31));
    EXPECT_EQ(d.wwDataS->text(), "29/02/2024");
    // Back to the window after another one: the period starts again a month back.
    d.wwDataS->setDate(QDate(2024, 1, 15));
    sys::Activate(&d);
    EXPECT_EQ(d.wwDataS->date(), QDate(2024, 2, 29));
    click(d.BitBtn1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("bisect"));
    EXPECT_FALSE(shown[0].contains("prea devreme"));
    EXPECT_FALSE(d.isVisible());

    // A period without operations: the message, no preview.
    frm->action(action::Period)->trigger();
    d.wwDataS->setFocus();
    d.wwDataS->setDate(QDate(2024, 3, 1));
    click(d.BitBtn1);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(NoSheetsInPeriod)}));
}

} // namespace
} // namespace cashbook::testing

namespace cashbook::testing {
namespace {

// Text typed into an amount box stays as typed and is refused when the operation is added;
// the row number the dialog proposed is taken under the write lock, so an operation another
// desk added meanwhile keeps its number and this one takes the next.
TEST_F(SheetDialogsTest, TypedAmountsAreCheckedAndTheProposedRowNumberIsTakenUnderTheLock)
{
    const qint64 sheet = rows.addSheet(QDate(2024, 3, 6), 1000.0, 1);
    rows.addOperation(sheet, 1, 10.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(startDialogs());
    click(frm->wwDBNavigator1->customButton("wwDBNavigator1Add"));
    ASSERT_TRUE(adOp->isVisible());
    EXPECT_EQ(adOp->edNrcrt->text(), "2");

    // Letters typed after the "0" the box starts with.
    dialogs.clear();
    type(adOp->edNrAct, "7");
    adOp->edIncasari->setFocus();
    QTest::keyClick(adOp->edIncasari, Qt::Key_End);
    QTest::keyClicks(adOp->edIncasari, "abc");
    click(adOp->OK);
    EXPECT_EQ(adOp->edIncasari->text(), "0abc") << "what was typed is shown, not dropped";
    EXPECT_EQ(dialogs.texts(), QStringList{"Posible erori datorate separatorului zecimal"});
    EXPECT_EQ(scalar("SELECT count(*) FROM FISE_OPER").toInt(), 1);

    // Another desk adds row 2 while this dialog proposes it.
    db::Connection other;
    other.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
    OperationInput theirs;
    theirs.nrcrt = 2;
    theirs.proposedNumber = true;
    theirs.incasari = suite::Currency::fromValue(5);
    EXPECT_EQ(AddOperation(other, sheet, theirs), 2);

    addOperation("8", "20", "0");
    EXPECT_EQ(scalar("SELECT nrcrt FROM FISE_OPER WHERE nractcasa = '8'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT nrcrt FROM FISE_OPER GROUP BY nrcrt HAVING count(*) > 1)").toInt(), 0);
    EXPECT_EQ(adOp->edNrcrt->text(), "4");
    EXPECT_DOUBLE_EQ(stored(sheet).total.toDouble(), 1035);

    // A number typed by hand is kept as typed.
    type(adOp->edNrcrt, "9");
    addOperation("9", "1", "0");
    EXPECT_EQ(scalar("SELECT nrcrt FROM FISE_OPER WHERE nractcasa = '9'").toInt(), 9);
    EXPECT_EQ(adOp->edNrcrt->text(), "10");
}

} // namespace
} // namespace cashbook::testing
