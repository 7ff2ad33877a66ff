// The main window as the program starts it, driven through real input: clicks on the
// lists' rows and titles, keys to the product list, the stock card's popup, the menus.
#include "stock_program.h"

#include "platform/testing/grid_input.h"
#include "platform/testing/type_text.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include <QAction>
#include "platform/widgets/date_time_picker.h"
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QFont>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace stock::testing {
namespace {

// Helpers over StockProgramTest's running program: its main window frm, the data module dm, the
// suite and the dialog recorders.
class MainWindowTest : public StockProgramTest {
protected:
    // The click lands 5 pixels into the column's header section at half its height. This keeps it
    // on that title and off the border shared with the neighbouring section.
    void clickTitle(widgets::DBGrid* grid, const char* field)
    {
        QHeaderView* header = grid->horizontalHeader();
        const int section = grid->columnIndex(QString::fromUtf8(field));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // The value in the dataset's current record, which is the row every grid bound to that dataset
    // shows as current.
    QString current(db::DataSet& ds, const char* field) const { return ds.fieldByName(field).asString(); }
    // All product names, in the order the product grid shows them.
    QStringList products() const
    {
        QStringList names;
        for (int r = 0; r < frm->wwDBGrid2->model()->rowCount(); ++r)
            names << frm->wwDBGrid2->cellText(r, QStringLiteral("Denumire"));
        return names;
    }
};

TEST_F(MainWindowTest, StartsOnTheFirstWarehouseWithTheCardFootersAndTheMonthTotals)
{
    EXPECT_EQ(frm->windowTitle(), "Kestova - gestiune de stocuri");
    EXPECT_EQ(products(), QStringList({"Adeziv", "AJUSTARE", "AJUSTARE 2", "cablu utp", "Surub M6"}));
    // The card footers start on the first product of the first warehouse: Adeziv, with 7,5 in
    // stock and a value of 75,13.
    EXPECT_EQ(frm->wwDBGrid3->columnFooter("StocCant"), "7,5");
    EXPECT_EQ(frm->wwDBGrid3->columnFooter("STOCVALORIC"), "75,13");
    // At start the totals are those of today's month.
    EXPECT_EQ(frm->Label2->text(), dm->MonthTotalsText(QDate::currentDate()));

    // Changing the date recomputes the totals, here for March 2024.
    frm->datacal->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(frm->Label2->text(), "    Luna 3; Total NIR= 169,50;  Total BC=29,75");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(MainWindowTest, AClickedWarehouseIsCurrentInEveryListShowingIt)
{
    // Another window's list of the warehouses, on the same dataset.
    widgets::DataSource otherSource(&dm->adoSort);
    widgets::DBGrid other;
    other.setDataSource(&otherSource);
    other.addColumn(QStringLiteral("Denumire"));

    clickRow(frm->wwDBGrid1, 2); // "Raft"
    EXPECT_EQ(current(dm->adoSort, "Denumire"), "Raft");
    EXPECT_EQ(other.currentIndex().row(), 2);
    EXPECT_EQ(products(), QStringList({"Banda"}));

    // The empty warehouse has no products, so the card's dataset is closed and the card shows no
    // rows.
    clickRow(frm->wwDBGrid1, 1); // "Depozit gol"
    EXPECT_EQ(products(), QStringList());
    EXPECT_FALSE(dm->adoFisa.active());
    EXPECT_EQ(frm->wwDBGrid3->model()->rowCount(), 0);
}

TEST_F(MainWindowTest, AClickedProductShowsItsStockCardWithItsColours)
{
    clickRow(frm->wwDBGrid2, 3); // "cablu utp"
    EXPECT_EQ(current(dm->adoMat, "Denumire"), "cablu utp");
    widgets::DBGrid* card = frm->wwDBGrid3;
    ASSERT_EQ(card->model()->rowCount(), 3);
    EXPECT_EQ(card->cellText(0, "Act"), "NIR");
    EXPECT_EQ(card->cellText(1, "DATA"), "20.03.2024");
    EXPECT_EQ(card->cellText(0, "Pret"), "7,00");
    EXPECT_EQ(frm->wwDBGrid3->columnFooter("StocCant"), "1");
    EXPECT_EQ(frm->wwDBGrid3->columnFooter("STOCVALORIC"), "3,00") << "its latest movement's 3 lei, with two decimals";

    // The model's data for a role at a row and a named column, which is how the grid colours and
    // emboldens cells.
    const auto role = [&](int row, const char* field, int r) {
        return card->model()->data(card->model()->index(row, card->columnIndex(field)), r);
    };
    EXPECT_EQ(role(0, "Cantit_In", Qt::BackgroundRole).value<QColor>(), QColor(255, 185, 220));
    EXPECT_EQ(role(1, "Cantit_Out", Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
    EXPECT_TRUE(role(0, "Act", Qt::FontRole).value<QFont>().bold());  // "NIR"
    EXPECT_FALSE(role(1, "Act", Qt::FontRole).value<QFont>().bold()); // "FF"
    EXPECT_FALSE(role(0, "Pret", Qt::FontRole).value<QFont>().bold());
}

TEST_F(MainWindowTest, TitleClicksOnTheProductListAlternateStartingDescending)
{
    // The first click on a title sorts descending, whatever the column; each further click flips
    // the order. For example, CodM descending puts id 5, "AJUSTARE 2", first.
    const struct Click {
        const char* field;
        const char* first; // the first product after the click
    } clicks[] = {
        {"Denumire", "Surub M6"}, // descending
        {"Denumire", "Adeziv"},   // ascending
        {"CodM", "AJUSTARE 2"},   // descending again, whatever the column: id 5
        {"CodM", "Surub M6"},     // ascending: id 1
    };
    for (const Click& c : clicks) {
        clickTitle(frm->wwDBGrid2, c.field);
        EXPECT_EQ(products().value(0), QString::fromUtf8(c.first)) << c.field;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(MainWindowTest, KeysInTheProductListPositionItByTypeAhead)
{
    frm->wwDBGrid2->setFocus();
    // Typed letters build a search text, and the current product becomes the first name that
    // starts with it.
    QTest::keyClicks(frm->wwDBGrid2, "cab");
    EXPECT_EQ(current(dm->adoMat, "Denumire"), "cablu utp");
    QTest::keyClick(frm->wwDBGrid2, Qt::Key_Backspace);
    // Backspace shortens the search to "ca" and Space adds nothing to it, so the row stays on
    // "cablu utp".
    QTest::keyClick(frm->wwDBGrid2, Qt::Key_Space);
    EXPECT_EQ(frm->typeAhead()->searchText(), "ca");
    EXPECT_EQ(current(dm->adoMat, "Denumire"), "cablu utp");
    // Escape drops the search, so "S" starts a new one.
    QTest::keyClick(frm->wwDBGrid2, Qt::Key_Escape);
    QTest::keyClicks(frm->wwDBGrid2, "S");
    EXPECT_EQ(current(dm->adoMat, "Denumire"), "Surub M6");
    EXPECT_EQ(frm->typeAhead()->searchText(), "S");
}

TEST_F(MainWindowTest, ModificaMakesTheCardEditableAndTheNavigatorsCancelEndsIt)
{
    widgets::DBGrid* card = frm->wwDBGrid3;
    EXPECT_TRUE(card->isReadOnly());
    EXPECT_TRUE(card->rowSelect());
    EXPECT_FALSE(frm->wwDBNavigator1->isVisible());

    // Choosing "Modifica" from the row's popup makes the card editable by cell and shows the
    // navigator.
    sys::ChooseMenuEntry(sys::RightClickRow(card, 0), "Modifica");
    EXPECT_FALSE(card->isReadOnly());
    EXPECT_FALSE(card->rowSelect());
    EXPECT_TRUE(frm->wwDBNavigator1->isVisible());

    dm->adoFisa.edit();
    dm->adoFisa.fieldByName("cod").setAsString("AD-1");
    // Posting stores the change in TestProduse and hides the navigator, while the card stays
    // editable.
    QTest::mouseClick(frm->wwDBNavigator1->button(widgets::NavButton::Post), Qt::LeftButton);
    EXPECT_EQ(suite->scalar("select cod from TestProduse where id = 1").toString(), "AD-1");
    EXPECT_FALSE(frm->wwDBNavigator1->isVisible()); // hidden after the post, the card still editable
    EXPECT_FALSE(card->isReadOnly());

    sys::ChooseMenuEntry(sys::RightClickRow(card, 0), "Modifica");
    dm->adoFisa.edit();
    // Cancel ends editing: the card is read-only and row-selecting again.
    QTest::mouseClick(frm->wwDBNavigator1->button(widgets::NavButton::Cancel), Qt::LeftButton);
    EXPECT_TRUE(card->isReadOnly());
    EXPECT_TRUE(card->rowSelect());
    EXPECT_FALSE(frm->wwDBNavigator1->isVisible());
}

// The main window's lists are for choosing: a click on a cell, "8" and Enter change
// nothing in the warehouses, the products or the stock card until "Modifica".
TEST_F(MainWindowTest, TheListsTakeNoTypedKeyAndTheCardOnlyAfterModifica)
{
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid1, "Denumire");
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid2, "Denumire");
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid3, frm->wwDBGrid3->fieldNames().first());
    // No stored name gained the typed "8".
    EXPECT_EQ(suite->scalar("select count(*) from CPS where Denumire like '%8%'").toInt(), 0);
    EXPECT_EQ(suite->scalar("select count(*) from dep_Mat where Denumire like '%8%'").toInt(), 0);
}

TEST_F(MainWindowTest, EveryEntryOfTheMainWindowOpensItsWindow)
{
    // An empty list means every menu and toolbar entry of the window has a handler plugged in.
    EXPECT_EQ(frm->unpluggedHandlers(), QStringList());
}

TEST_F(MainWindowTest, TheWipeFromTheMenuEmptiesTheCardAndTheMonthTotals)
{
    frm->datacal->setDate(QDate(2024, 3, 5));
    // The answers are given in the order the questions come: Yes to the first and No to the
    // second.
    dialogs.answer(sys::Answer::Yes);
    dialogs.answer(sys::Answer::No);
    frm->menuAction("Operatii > Sterge baza!")->trigger();
    EXPECT_EQ(suite->count("TestProduse"), 0);
    // Only the movements are wiped; the five products remain.
    EXPECT_EQ(products().size(), 5);
    EXPECT_EQ(frm->wwDBGrid3->model()->rowCount(), 0);
    EXPECT_EQ(frm->wwDBGrid3->columnFooter("StocCant"), "0");
    EXPECT_EQ(frm->wwDBGrid3->columnFooter("STOCVALORIC"), "0,00");
    EXPECT_EQ(frm->Label2->text(), "    Luna 3; Total NIR=0 ; Total BC=0");
}

// The working date of the reports takes the date typed, or refuses a day the month lacks
// with the month's totals left as they were.
TEST_F(MainWindowTest, TheWorkingDateTakesTheDateTypedOrRefusesAnImpossibleOne)
{
    frm->datacal->setDate(QDate(2024, 3, 5));
    const QString march = frm->Label2->text();
    ASSERT_TRUE(march.contains("Luna 3;")) << march.toStdString();
    QWidget* box = frm->datacal;
    box->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects the whole date text, so the typed date replaces it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    sys::TypeText(box, QStringLiteral("31/02/2024"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{"Data 31/02/2024 nu exista: februarie 2024 are 29 de zile."});
    // A refused date stays in the box as typed, and the month's totals do not change.
    EXPECT_EQ(frm->datacal->findChild<QLineEdit*>()->text(), "31/02/2024");
    EXPECT_EQ(frm->Label2->text(), march);

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    sys::TypeText(box, QStringLiteral("29/02/2024"));
    QTest::keyClick(box, Qt::Key_Return);
    // 2024 is a leap year, so 29/02/2024 is taken and the totals move to February.
    EXPECT_EQ(frm->datacal->date(), QDate(2024, 2, 29));
    EXPECT_TRUE(frm->Label2->text().contains("Luna 2;")) << frm->Label2->text().toStdString();
}

TEST_F(MainWindowTest, TheAboutBoxNamesTheProgramAndClosesWithOk)
{
    QString shown;
    // The handler gathers every label's text, then clicks OK so that the menu's trigger returns.
    modals.onNextModal([&](QDialog& d) {
        for (QLabel* l : d.findChildren<QLabel*>())
            shown += l->text() + '\n';
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frm->menuAction("Despre")->trigger();
    EXPECT_TRUE(shown.contains("Kestova")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Versiunea")) << shown.toStdString();
}

} // namespace
} // namespace stock::testing
