// The nomenclatures and the new-product window as the program starts them, driven
// through real input: clicks on the lists' rows, typing into the boxes, the navigators'
// buttons.
#include "stock_program.h"

#include "platform/testing/grid_input.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"
#include "stock/nomenclatures/new_product_dialog.h"
#include "stock/nomenclatures/nomenclatures_window.h"
#include "stock/receipts/nir_line_editor.h"
#include "platform/widgets/money_edit.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace stock::testing {
namespace {

class NomenclaturesWindowTest : public StockProgramTest {
protected:
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void fill(TfrmPrNou& w, const QString& name, const QString& price, const QString& exitPrice = {})
    {
        type(w.edDen, name);
        type(w.edPret, price);
        type(w.edpret_iesire, exitPrice);
    }
    static void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    TfrmPrNou* newProductWindow() const { return frm->findChild<TfrmPrNou*>(); }
    TfrmNom* nomenclatures() const { return frm->findChild<TfrmNom*>(); }
    void showPage(int page) const
    {
        QTabBar* tabs = nomenclatures()->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }
    int stored(const QString& sql) const { return suite->scalar(sql).toInt(); }

};

// The toolbar's "Produs nou": the warehouse and supplier are chosen by a click; a price
// that cannot be read stores nothing; once mended, the product is stored and, though
// another product of the warehouse has the same name, it is the one made current.
TEST_F(NomenclaturesWindowTest, ANewProductOfADuplicateNameIsTheOneSelected)
{
    press(frm->toolbarButton("ToolButton1"));
    TfrmPrNou* w = newProductWindow();
    ASSERT_TRUE(w && w->isVisible());
    clickRow(w->wwDBGrid1, 2); // "Raft", which holds "Banda" (6)
    clickRow(w->wwDBGrid2, 2); // "ZETA"
    fill(*w, "Banda", "2.5", "3");
    type(w->edCOD, "B2");
    press(w->BitBtn1);
    EXPECT_EQ(dialogs.texts(), QStringList({"Schimbati separatorul zecimal la pret"}));
    EXPECT_EQ(stored("select count(*) from dep_Mat"), 6);
    EXPECT_TRUE(w->isVisible());

    // A name the warehouse already holds is asked about first.
    type(w->edPret, "2,5");
    dialogs.answer(sys::Answer::Yes);
    press(w->BitBtn1);
    EXPECT_EQ(dialogs.texts().value(1), "Magazia are deja un produs cu denumirea \"Banda\". Il adaugati totusi?");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored("select count(*) from dep_Mat where Denumire = 'Banda' and CODM = 7 and CAPSP = 3 and "
                     "CODF = 5 and pret = 2.5 and pretiesire = 3 and COD = 'B2' and UM = 'BUC'"),
              1);
    EXPECT_EQ(dm->adoToateMat.fieldByName("CODM").asInteger(), 7);
    EXPECT_EQ(dialogs.texts().size(), 2);

    // The menu's entry shows it too, empty: nothing of the last product is offered again,
    // and Enter in a box stores nothing.
    frm->menuAction("Operatii > Produs nou")->trigger();
    EXPECT_TRUE(w->isVisible());
    for (QLineEdit* box : {w->edDen, w->edCOD, w->edPret, w->edpret_iesire})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(w->edUM->text(), "BUC");
    type(w->edPret, "2,5");
    QTest::keyClick(w->edPret, Qt::Key_Return);
    EXPECT_EQ(stored("select count(*) from dep_Mat"), 7);

    // A name already there answered No: nothing stored, the window stays.
    fill(*w, "banda ", "2,5");
    dialogs.answer(sys::Answer::No);
    press(w->BitBtn1);
    EXPECT_EQ(stored("select count(*) from dep_Mat"), 7);
    EXPECT_TRUE(w->isVisible());
}

// The receipt line editor's entry: the product added, its prices as numbers; nothing when
// the window is closed.
TEST_F(NomenclaturesWindowTest, TheModalEntryReturnsTheProductAdded)
{
    modals.onNextModal([&](QDialog& d) {
        auto& w = static_cast<TfrmPrNou&>(d);
        fill(w, "Vopsea", "10,25", "12");
        press(w.BitBtn1);
    });
    const std::optional<NewProduct> p = AddProductModal(*dm, frm);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 7);
    EXPECT_EQ(p->name, "Vopsea");
    EXPECT_EQ(p->purchasePrice, suite::Currency::fromValue(10.25));
    EXPECT_EQ(p->exitPrice, suite::Currency::fromValue(12));

    modals.onNextModal([&](QDialog& d) {
        auto& w = static_cast<TfrmPrNou&>(d);
        fill(w, "Diluant", "3");
        press(w.BitBtn2);
    });
    EXPECT_FALSE(AddProductModal(*dm, frm));
    EXPECT_EQ(stored("select count(*) from dep_Mat"), 7);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// "Produs nou" of the receipt line editor: the product added becomes the editor's
// product and its prices fill the line.
TEST_F(NomenclaturesWindowTest, TheLineEditorTakesTheNewProductAndItsPrices)
{
    TfrmNomAllProd* editor = frm->findChild<TfrmNomAllProd*>();
    ASSERT_TRUE(editor);
    editor->show();
    modals.onNextModal([&](QDialog& d) {
        auto& w = static_cast<TfrmPrNou&>(d);
        fill(w, "Vopsea lucioasa", "10,25", "12,5");
        press(w.BitBtn1);
    });
    press(editor->BitBtn2);
    EXPECT_EQ(dm->adoToateMat.fieldByName("Denumire").asString(), "Vopsea lucioasa");
    EXPECT_EQ(editor->edPretU->text(), "10,25");
    EXPECT_EQ(editor->edPretIesire->text(), "12,50");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// "Nomenclatoare" opens on the products; "-" deletes the current product after the
// question, leaving its movements; a supplier in use stays after the navigator's delete.
TEST_F(NomenclaturesWindowTest, ProductsAreDeletedAndSuppliersInUseKept)
{
    frm->menuAction("Operatii > Nomenclatoare")->trigger();
    TfrmNom* w = nomenclatures();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->PageControl1->activePageIndex(), TfrmNom::PageProducts);

    clickRow(w->wwDBGrid2, 0); // "Adeziv" (3), which has movements
    QToolButton* minus = w->wwDBNavigator2->customButton("Delete");
    dialogs.answer(sys::Answer::No);
    press(minus);
    EXPECT_EQ(stored("select count(*) from dep_Mat where CODM = 3"), 1);
    dialogs.answer(sys::Answer::Yes);
    press(minus);
    EXPECT_EQ(stored("select count(*) from dep_Mat where CODM = 3"), 0);
    EXPECT_EQ(stored("select count(*) from TestProduse where id_Produs_in = 3"), 2);
    EXPECT_EQ(w->wwDBGrid2->cellText(0, "Denumire"), "AJUSTARE");
    EXPECT_EQ(dialogs.texts(), QStringList(2, "Doriti sa stergeti produsul selectat?"));

    showPage(TfrmNom::PageSuppliers);
    clickRow(w->wwDBGrid3, 0); // "ALFA FURNIZOR"
    dialogs.answer(sys::Answer::Ok);
    press(w->wwDBNavigator3->button(widgets::NavButton::Delete));
    EXPECT_EQ(dialogs.texts().mid(2), QStringList({"Stergeti inregistrarea curenta?",
                                                   "Furnizorul ALFA FURNIZOR nu poate fi sters: il folosesc 3 produse."}));
    EXPECT_EQ(stored("select count(*) from dep_Furn"), 3);
    EXPECT_EQ(w->wwDBGrid3->model()->rowCount(), 3);
}

// What is typed into a cell of the warehouse or supplier list is saved by the navigator's
// ✔ clicked at once, the cell still open: a new warehouse keeps its name, an edited
// supplier its trade-register number.
TEST_F(NomenclaturesWindowTest, ThePostButtonSavesTheCellStillBeingTyped)
{
    frm->menuAction("Operatii > Nomenclatoare")->trigger();
    TfrmNom* w = nomenclatures();
    ASSERT_TRUE(w && w->isVisible());

    showPage(TfrmNom::PageWarehouses);
    press(w->wwDBNavigator1->button(widgets::NavButton::Insert));
    const int row = dm->adoSort.recNo() - 1;
    sys::TypeIntoCell(w->wwDBGrid1, row, "Denumire", "Magazie noua");
    press(w->wwDBNavigator1->button(widgets::NavButton::Post));
    EXPECT_EQ(stored("select count(*) from CPS where Denumire = 'Magazie noua'"), 1);
    EXPECT_EQ(stored("select count(*) from CPS where Denumire is null or Denumire = ''"), 0);
    EXPECT_EQ(dm->adoSort.state(), db::DataSetState::Browse);

    showPage(TfrmNom::PageSuppliers);
    clickRow(w->wwDBGrid3, 1); // "PATRU SRL"
    press(w->wwDBNavigator3->button(widgets::NavButton::Edit));
    sys::TypeIntoCell(w->wwDBGrid3, 1, "RegCom", "J22/7/2020");
    press(w->wwDBNavigator3->button(widgets::NavButton::Post));
    EXPECT_EQ(suite->scalar("select RegCom from dep_Furn where CODF = 4").toString(), "J22/7/2020");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

} // namespace
} // namespace stock::testing
