// What the window shows after each kind of write is the book as stored: the sheet list (every
// sheet's figures and position), the current sheet's footer and the number of sheets, whether
// the list was read again from the day written or whole because the incoming-invoices program
// wrote meanwhile; and what a write costs follows what it changes, not the age of the book.
#include "cashbook_fixture.h"

#include "cashbook/sheets/add_operation_dialog.h"
#include "cashbook/sheets/new_sheet_dialog.h"
#include "cashbook/sheets/sheet_dialogs.h"
#include "cashbook/sheets/sheet_list_dialog.h"
#include "cashbook/shell/main_window.h"
#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/cash_writer.h"
#include "platform/testing/grid_input.h"
#include "platform/testing/statement_cost.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/status_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace cashbook::testing {
namespace {

class BookChanges : public CashBookProgramTest {
protected:
    Tdm& dm() const { return program->dataModule(); }

    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // "+" of the operations, one operation typed and added, the dialog closed.
    void addOperation(const QString& in, const QString& out)
    {
        click(frm->wwDBNavigator1->customButton("wwDBNavigator1Add"));
        TfrmAdOp& d = program->dialogs().frmAdOp();
        ASSERT_TRUE(d.isVisible());
        type(d.edNrAct, "7");
        type(d.edIncasari, in);
        type(d.edPlati, out);
        click(d.OK);
        click(d.Inchide);
    }

    // Every sheet the list holds, in its order, with the figures the window shows, equals the
    // book as stored (Incasari as the cash book means it: opening + receipts).
    void expectListIsTheBook(const char* what)
    {
        SCOPED_TRACE(what);
        db::Connection c;
        c.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        db::Command q(c, QStringLiteral("SELECT idFisa, Sold, Sold + (SELECT IFNULL(sum(incasari), 0) FROM FISE_OPER "
                                        "WHERE fidfisa = idFisa), PLati, Total, nrpoz FROM FiseRC ORDER BY Data, idFisa"));
        db::DataSet& list = dm().Fise;
        list.readMore(1 << 20);
        const char* fields[] = {"idFisa", "Sold", "Incasari", "PLati", "Total", "nrpoz"};
        int row = 0;
        while (q.step()) {
            ++row;
            ASSERT_LE(row, list.rowsRead()) << "a sheet of the book is not in the list";
            for (int f = 0; f < 6; ++f) {
                const QVariant shown = list.valueAt(row, list.fieldByName(QString::fromUtf8(fields[f])).index());
                EXPECT_NEAR(shown.toDouble(), q.column(f).toDouble(), 0.001) << fields[f] << " of row " << row;
            }
        }
        EXPECT_EQ(list.rowsRead(), row) << "the list holds a sheet the book has not";
        EXPECT_EQ(frm->StatusBar1->panelText(1), QStringLiteral("Nr total de fise: %1").arg(row));
    }
    // The footer of the current sheet (`sold` null: its edit has the focus and shows what
    // was typed).
    void expectFooter(const char* sold, const char* incasari, const char* plati, const char* total)
    {
        if (sold)
            EXPECT_EQ(frm->edSold->text(), sold);
        EXPECT_EQ(frm->edIncasari->text(), incasari);
        EXPECT_EQ(frm->edPlati->text(), plati);
        EXPECT_EQ(frm->edTotal->text(), total);
    }

};

TEST_F(BookChanges, AnOperationAddedOnADayBeforeTheLastShowsTheDayAndTheLaterSheetsAsStored)
{
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    addOperation("100", "0");
    // 05.03: 1.200 + 150 - 30 = 1.320; 10.03 opens with it and closes 1.330.
    expectFooter("1.200,00", "1.350,00", "30,00", "1.320,00");
    expectListIsTheBook("an operation added on 05.03");
    EXPECT_DOUBLE_EQ(stored(later).total.toDouble(), 1330);
}

TEST_F(BookChanges, ANewSheetWithItsFirstOperationIsShownAtTheEndOfTheList)
{
    sys::TestWindows modals;
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    program->dialogs().frmFisaNoua().today = [] { return QDate(2024, 3, 12); };
    modals.onNextModal([](QDialog& d) { QTest::mouseClick(static_cast<TfrmFisaNoua&>(d).Button1, Qt::LeftButton); });
    click(frm->wwDBNavigator3->customButton("wwDBNavigator3NewSheet"));
    TfrmAdOp& d = program->dialogs().frmAdOp();
    ASSERT_TRUE(d.isVisible());
    type(d.edNrAct, "8");
    type(d.edPlati, "130");
    click(d.OK);
    click(d.Inchide);
    // 12.03 opens with 10.03's 1.230 and pays 130.
    expectFooter("1.230,00", "1.230,00", "130,00", "1.100,00");
    expectListIsTheBook("a new sheet");
}

TEST_F(BookChanges, AnOperationEditedOrDeletedInTheGridShowsTheBookAsStored)
{
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    // "minus" paid 30, typed as 45 into its cell, taken by "Recalculeaza fisa": 05.03
    // closes 1.205.
    sys::TypeIntoCell(frm->wwDBGrid1, 1, "plati", "45");
    click(frm->wwDBNavigator1->customButton("wwDBNavigator1Recalc"));
    expectFooter("1.200,00", "1.250,00", "45,00", "1.205,00");
    expectListIsTheBook("an operation edited");

    // "plus" picked with the mouse and deleted with "-": 1.200 - 45 = 1.155.
    QTest::mouseClick(frm->wwDBGrid1->viewport(), Qt::LeftButton, {},
                      frm->wwDBGrid1->visualRect(frm->wwDBGrid1->model()->index(0, 3)).center());
    dialogs.answer(sys::Answer::Ok);
    click(frm->wwDBNavigator1->button(widgets::NavButton::Delete));
    expectFooter("1.200,00", "1.200,00", "45,00", "1.155,00");
    expectListIsTheBook("an operation deleted");
}

TEST_F(BookChanges, ASheetDeletedOrAnOpeningTypedShowsTheBookAsStored)
{
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    // "Report / Sold ziua precedenta" typed as 1.500, left for the next sheet: 10.03 opens
    // with 1.500 + 50 - 30 = 1.520.
    frm->edSold->setFocus();
    frm->edSold->selectAll();
    QTest::keyClicks(frm->edSold, "1500");
    QTest::keyClick(frm->edSold, Qt::Key_Return);
    click(frm->wwDBNavigator2->button(widgets::NavButton::Next));
    expectFooter(nullptr, "1.530,00", "0,00", "1.530,00");
    expectListIsTheBook("an opening typed");

    // 05.03 deleted from the sheet list: 10.03 opens with 01.03's 1.200 again.
    showSheet(day);
    frm->action(action::SheetList)->trigger();
    dialogs.answer(sys::Answer::Ok);
    TfrmTabFise& list = program->dialogs().frmTabFise();
    click(list.wwDBNavigator1->button(widgets::NavButton::Delete));
    click(list.Button1); // "Inchide" writes the number of sheets
    showSheet(later);
    expectFooter(nullptr, "1.210,00", "0,00", "1.210,00");
    expectListIsTheBook("a sheet deleted");
}

TEST_F(BookChanges, ASheetTheIncomingProgramAddedMeanwhileIsShownWithTheNextWrite)
{
    seedChainedBook();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    showSheet(day);
    {
        // A supplier paid 40 in cash on 07.03, booked by the other program: its sheet opens
        // with 05.03's 1.220, and 10.03 opens with 1.180.
        db::Connection other;
        other.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        cash::BookWrite w(other);
        cash::Operation paid;
        paid.plati = suite::Currency::fromValue(40);
        paid.paymentId = 9;
        w.addOperation(w.addSheet(QDate(2024, 3, 7), cash::FrontOpening::Stated, {}), paid);
        w.commit();
    }
    addOperation("5", "0");
    // 05.03 closes 1.225, 07.03 1.185, 10.03 1.195.
    expectFooter("1.200,00", "1.255,00", "30,00", "1.225,00");
    expectListIsTheBook("a sheet added by the other program, then an operation");
    click(frm->wwDBNavigator2->button(widgets::NavButton::Last));
    expectFooter("1.185,00", "1.195,00", "0,00", "1.195,00");
}

// A new operation through "Adauga Operatie" reads and writes as much on a book of 400 days as
// on one of 40: the list is read again from the day written, not whole.
TEST_F(BookChanges, ANewOperationCostsTheSameOnABookTenTimesAsOld)
{
    auto addDays = [this](int days) {
        // Days before 01.03.2024 with two operations each, that take as much as they bring: the
        // book still opens 01.03 with 1.000.
        rows.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO FiseRC (Data, Sold) SELECT date('2024-03-01', '-' || i || ' days'), "
                                 "1000 FROM n WHERE date('2024-03-01', '-' || i || ' days') NOT IN "
                                 "(SELECT Data FROM FiseRC)"),
                  {days});
        rows.exec(QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, incasari, plati, datacrt) "
                                 "SELECT idFisa, k, 10 * k, 10 * k, Data FROM FiseRC, (SELECT 1 AS k UNION ALL SELECT 2) "
                                 "WHERE idFisa NOT IN (SELECT fidfisa FROM FISE_OPER)"));
        cash::RechainAll(seed);
    };
    seedChainedBook();
    long long steps[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        addDays(run == 0 ? 40 : 400);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_EQ(dm().CurrentSheetId(), later);
        click(frm->wwDBNavigator1->customButton("wwDBNavigator1Add"));
        TfrmAdOp& d = program->dialogs().frmAdOp();
        type(d.edNrAct, "7");
        type(d.edIncasari, "25");
        {
            sys::StatementCost cost(dm().cnc);
            click(d.OK);
            steps[run] = cost.steps;
        }
        EXPECT_EQ(frm->edTotal->text(), "1.255,00"); // 1.220 + 10 + 25
        expectListIsTheBook("after the new operation");
        // The operation goes again, so that the second book ends as the first.
        program.reset();
        seed.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        rows.exec(QStringLiteral("DELETE FROM FISE_OPER WHERE nractcasa = '7'"));
        cash::RechainAll(seed);
    }
    EXPECT_GT(steps[0], 0);
    EXPECT_EQ(steps[0], steps[1]);
}

} // namespace
} // namespace cashbook::testing
