// The line-entry window driven as a user does: a price-list line and a stock line added
// to an invoice through the window's own controls, with the data module reaching the
// window by its controls' names.
#include "main_window_fixture.h"
#include "invoicing/lines/line_entry_wiring.h"
#include "platform/testing/grid_input.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/page_control.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QApplication>
#include <QTest>
#include "platform/system/settings_store.h"

namespace invoicing::testing {
namespace {

// The data module on the small firm, reaching the line-entry window through the real windows port.
class LineEntryWindowTest : public DataModuleOn<WidgetWindows> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start());
        goToClient("ALFA SRL");
        frm = std::make_unique<TfrmAdauga>(*dm);
        windows.setWindow(Window::LineEntry, frm.get());
        frm->now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    }
    void TearDown() override
    {
        frm.reset();
        dm.reset();
    }
    // With LINE_ENTRY_SHOTS set to a folder, each page is saved there as a picture.
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("LINE_ENTRY_SHOTS");
        if (!folder.isEmpty())
            frm->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<TfrmAdauga> frm;
};

TEST_F(LineEntryWindowTest, AddsPriceListAndStockLinesToInvoice)
{
    frm->LineEntryMode = LineEntryMode::Invoice;
    frm->setWindowTitle("Adauga produse pe factura 0");
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));

    // Showing: the period boxes name the current month, the stock page offers the first layer.
    EXPECT_EQ(frm->wwLuna->currentText(), "Martie");
    EXPECT_EQ(frm->wwAn->currentText(), "2024");
    EXPECT_EQ(frm->pret->text(), "92,00"); // 80 + 15%
    EXPECT_TRUE(frm->btAdaugaStoc->isEnabled());

    // Page "Servicii": the second product of "Routere" (2 pieces at 150), discount 10.
    ASSERT_EQ(frm->wwDBGrid2->cellText(1, "DenPr"), "Router wifi");
    // Prices and quantities with the program's separators and decimals, not raw numbers.
    EXPECT_EQ(frm->wwDBGrid2->cellText(1, "Pret"), "150,00");
    EXPECT_EQ(frm->wwDBGrid2->cellText(1, "PretUTVA"), "178,50");
    EXPECT_EQ(frm->wwDBGrid2->cellText(1, "Cantit"), "2");
    ASSERT_TRUE(frm->wwDBGrid2->selectRow(1));
    EXPECT_EQ(frm->edCantitS->text(), "2"); // the product's quantity
    frm->rgDisc->setEditText("10");
    shoot("servicii");
    frm->btAdauga->click();
    EXPECT_EQ(dialogs.lastText(), "Serviciu adaugat");
    EXPECT_EQ(suite->scalar("select Denumire from ServCumparate where id_fact=1 and NC=3").toString(),
              "Router wifi pe Martie/2024");
    EXPECT_EQ(suite->scalar("select PretUnitar from ServCumparate where id_fact=1 and NC=3").toDouble(), 135.0);
    EXPECT_EQ(suite->scalar("select Valoare from ServCumparate where id_fact=1 and NC=3").toDouble(), 270.0);

    // Page "Stocuri": the second layer (90), markup changed to 20: the price follows.
    frm->pages->setActivePageIndex(1);
    ASSERT_TRUE(frm->wwDBGrid4->selectRow(1));
    EXPECT_EQ(frm->pret->text(), "103,50"); // 90 + 15%
    frm->edAdaos->setText("20");
    EXPECT_EQ(frm->pret->text(), "108,00");
    frm->edCantit->setText("3");
    shoot("stocuri");
    const int messages = dialogs.texts().size();
    frm->btAdaugaStoc->click();
    EXPECT_EQ(dialogs.texts().size(), messages); // a stock line is added without a message
    EXPECT_EQ(suite->scalar("select Valoare from ServCumparate where id_fact=1 and NC=4").toDouble(), 324.0);
    EXPECT_EQ(suite->scalar("select id_actin from ServCumparate where id_fact=1 and NC=4").toInt(), 11);
    // Totals: 200 + 270 + 324 and their VAT at 19%.
    EXPECT_EQ(suite->scalar("select Valoare from Facturi where id=1").toDouble(), 794.0);
    EXPECT_EQ(suite->scalar("select Total from Facturi where id=1").toDouble(), 944.86);

    // More than the layer holds: refused, nothing more written.
    frm->edCantit->setText("4");
    frm->btAdaugaStoc->click();
    EXPECT_EQ(dialogs.lastText(), "Cantitatea scoasa>Cantitatea stoc");
    EXPECT_EQ(suite->count("ServCumparate", "id_fact=1"), 4);

    frm->BitBtn2->click();
    EXPECT_FALSE(frm->isVisible());
}

// A negative quantity typed for an invoice that is no storno would turn the goods into a
// return at validation: the window asks first, and No writes nothing. On an invoice that
// already holds returned goods (a storno) it is not asked again.
TEST_F(LineEntryWindowTest, ANegativeQuantityOnAnInvoiceThatIsNoStornoIsAskedFirst)
{
    frm->LineEntryMode = LineEntryMode::Invoice;
    frm->show();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    const QString lines = QStringLiteral("id_fact = 1");
    const int before = suite->count("ServCumparate", lines);
    auto type = [](QLineEdit* box, const QString& text) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
    };

    struct Case {
        int page;
        sys::Answer answer;
        int added;
    };
    const Case cases[] = {{1, sys::Answer::No, 0}, {0, sys::Answer::No, 0}, {1, sys::Answer::Yes, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        frm->pages->setActivePageIndex(c.page);
        type(c.page == 1 ? frm->edCantit : frm->edCantitS, "-2");
        dialogs.clear();
        dialogs.answer(c.answer);
        const int count = suite->count("ServCumparate", lines);
        QTest::mouseClick(c.page == 1 ? frm->btAdaugaStoc : frm->btAdauga, Qt::LeftButton);
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first(), kNegativeQuantityQuestion);
        EXPECT_EQ(suite->count("ServCumparate", lines), count + c.added);
    }
    EXPECT_EQ(suite->count("ServCumparate", lines + " and Cantitate = -2 and id_magazie > 0"), 1);

    // The invoice now returns goods: another negative line is not asked about.
    dialogs.clear();
    QTest::mouseClick(frm->btAdaugaStoc, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(suite->count("ServCumparate", lines), before + 2);
}

// The stock layers are not read when the program starts but when the window shows them,// The stock layers are not read when the program starts but when the window shows them,
// and they follow the warehouse the user clicks; "Adauga produsul curent de pe stoc" is
// enabled only while the warehouse has layers.
TEST_F(LineEntryWindowTest, StockLayersAreReadWhenShownAndFollowTheWarehouse)
{
    EXPECT_FALSE(dm->adoMat.active()) << "no window has shown the layers yet";

    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    ASSERT_TRUE(dm->adoMat.active());
    EXPECT_EQ(dm->adoMat.recordCount(), 2);
    EXPECT_TRUE(frm->btAdaugaStoc->isEnabled());

    frm->pages->setActivePageIndex(1);
    auto clickWarehouse = [&](int row) {
        widgets::DBGrid* grid = frm->wwDBGrid3;
        const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    };
    clickWarehouse(1); // a warehouse without stock
    EXPECT_EQ(dm->adoSort.recNo(), 2);
    EXPECT_TRUE(dm->adoMat.isEmpty());
    EXPECT_FALSE(frm->btAdaugaStoc->isEnabled());
    clickWarehouse(0);
    EXPECT_EQ(dm->adoMat.recordCount(), 2);
    EXPECT_TRUE(frm->btAdaugaStoc->isEnabled());
}

// Numbers typed into the boxes that are no finite value, or whose line would not fit an
// amount, are refused naming the box; nothing is written.
TEST_F(LineEntryWindowTest, HostileNumbersTypedIntoTheBoxesAreRefusedByName)
{
    frm->LineEntryMode = LineEntryMode::Invoice;
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    ASSERT_TRUE(frm->wwDBGrid2->selectRow(1));
    const auto typeInto = [](QWidget* box, const QString& text) {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    struct Case {
        int page;
        QLineEdit* box;
        QString typed;
        QString tooLargeFor; // empty: not a number at all
    };
    const Case cases[] = {
        {0, frm->edCantitS, "inf", {}},
        {0, frm->edCantitS, "-inf", {}},
        {0, frm->edCantitS, "nan", {}},
        {0, frm->edCantitS, "1e400", "Cantitate"},
        {0, frm->edCantitS, "1e308", "Cantitate"}, // the line's value would not fit
        {0, frm->rgDisc->lineEdit(), "-1000000000000000000", "Discount %"},
        {1, frm->pret, "100000000000000000000", "PretVanzare"}, // the price box takes digits only
        {1, frm->edAdaos, "1e400", "Adaos %"},
    };
    const int lines = suite->count("ServCumparate");
    const QVariant total = suite->scalar("select Total from Facturi where id=1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        frm->pages->setActivePageIndex(c.page);
        frm->edCantitS->setText("1");
        frm->rgDisc->setEditText("0");
        frm->edCantit->setText("1");
        frm->edAdaos->setText("15");
        typeInto(c.box, c.typed);
        ASSERT_EQ(c.box->text(), c.typed);
        dialogs.clear();
        QTest::mouseClick(c.page == 0 ? frm->btAdauga : frm->btAdaugaStoc, Qt::LeftButton);
        // The price box shows its amount with two decimals once it is left.
        const QString expected = c.tooLargeFor.isEmpty()
            ? QStringLiteral("'%1' nu este un numar valid").arg(c.typed)
            : QStringLiteral("Valoarea %1 nu este permisa pentru campul %2 (depaseste domeniul permis).")
                  .arg(c.box->text(), c.tooLargeFor);
        EXPECT_EQ(dialogs.texts(), QStringList{expected});
        EXPECT_EQ(suite->count("ServCumparate"), lines);
        EXPECT_EQ(suite->scalar("select Total from Facturi where id=1"), total);
        EXPECT_NE(dm->adoPrCump.state(), db::DataSetState::Insert);
    }

    // A markup whose price would not fit leaves the price box empty rather than stale.
    frm->pages->setActivePageIndex(1);
    frm->edAdaos->setText("15");
    EXPECT_EQ(frm->pret->text(), "92,00");
    dialogs.clear();
    typeInto(frm->edAdaos, "1e300");
    EXPECT_EQ(frm->pret->text(), "");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Title clicks on the product and stock grids share one direction: descending first.
// A double click on a product adds it; Escape in the product grid closes the window.
TEST_F(LineEntryWindowTest, ProductGridTitlesDoubleClickAndEscape)
{
    frm->show();
    // The price list, which selects whole rows, is for choosing: typing changes no product.
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid2, "DenPr");
    frm->wwDBGrid2->clickTitle("DenPr");
    EXPECT_EQ(dm->adoProdSort.sort(), "[DenPr] DESC");
    frm->wwDBGrid4->clickTitle("Pret");
    EXPECT_EQ(dm->adoMat.sort(), "[Pret] ASC");
    frm->wwDBGrid2->clickTitle("Nimic");
    EXPECT_EQ(dialogs.lastText(), "Eroare la sortare:Nimic");

    const int lines = suite->count("ServCumparate", "id_fact=1");
    frm->wwDBGrid2->doubleClickRow(0);
    EXPECT_EQ(dialogs.lastText(), "Serviciu adaugat");
    EXPECT_EQ(suite->count("ServCumparate", "id_fact=1"), lines + 1);

    QTest::keyClick(frm->wwDBGrid2, Qt::Key_Escape);
    EXPECT_FALSE(frm->isVisible());
}

} // namespace
} // namespace invoicing::testing

namespace invoicing::testing {
namespace {

// The product grid's columns come back as the user left them, from the user's settings.
TEST_F(LineEntryWindowTest, ProductColumnLayoutIsKeptForTheUser)
{
    frm->show();
    const int column = frm->wwDBGrid2->columnIndex("DenPr");
    frm->wwDBGrid2->horizontalHeader()->resizeSection(column, 333);
    frm->hide(); // the layout is written when the grid is hidden
    EXPECT_TRUE(sys::Settings().readString("reg\\belmisk", "wwDBGrid2").has_value());
    TfrmAdauga again(*dm);
    EXPECT_EQ(again.wwDBGrid2->horizontalHeader()->sectionSize(column), 333);
}

} // namespace
} // namespace invoicing::testing

namespace invoicing::testing {
namespace {

// The main window's add buttons: each asks, then opens the window on its document.
TEST_F(LineEntryWindowTest, MainWindowButtonsOpenItOnTheirDocument)
{
    sys::TestWindows modal;
    TfrmMain frmMain;
    PlugMainWindow(frmMain, *dm, windows);
    ConnectLineEntryCallers(frmMain, *frm, *dm);
    NewInvoiceFlow invoices(*dm, &frmMain); // owns the invoice's own button
    invoices.install(frmMain);
    invoices.connections.ShowLineEntry = [&](int mode, const QString& caption) {
        OpenLineEntry(*frm, static_cast<LineEntryMode>(mode), caption);
    };
    dm->adoNrProf.close();
    dm->adoNrProf.setParam("pic", 1);
    dm->adoNrProf.open();

    struct Case {
        const char* handler;
        QString question;
        QString caption;
        LineEntryMode mode;
    };
    const Case cases[] = {
        {"wwDBNavigator2Button3Click", "Doriti sa (mai) adaugati servicii noi pe factura:  0 ?",
         "Adauga produse pe factura 0", LineEntryMode::Invoice},
        {"wwNavButton12Click", "Doriti sa (mai) adaugati servicii noi pe avizul:  1 ?", "Adauga produse pe avizul 1",
         LineEntryMode::DeliveryNote},
        {"wwNavButton1Click", "Doriti sa adaugati produse pe comanda1?", "Adauga produse pe comanda 1",
         LineEntryMode::Order},
    };
    for (const Case& c : cases) {
        dialogs.answer(sys::Answer::Yes);
        QString caption;
        LineEntryMode mode{};
        modal.onNextModal([&](QDialog& d) {
            caption = d.windowTitle();
            mode = frm->LineEntryMode;
            frm->btAdauga->click(); // the first product onto the document
            frm->BitBtn2->click();
        });
        frmMain.runAction(c.handler);
        EXPECT_TRUE(dialogs.texts().contains(c.question)) << c.handler;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(dialogs.lastText(), "Serviciu adaugat") << c.handler;
    }
    EXPECT_EQ(suite->count("ServCumparate", "id_fact=1"), 3);
    EXPECT_EQ(suite->count("ProdusePeProforma", "id_fact=1"), 3);
    EXPECT_EQ(suite->count("ServiciiComandate", "id_fact=1"), 2);

    // A numbered invoice takes no more lines.
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    frmMain.runAction("wwDBNavigator2Button3Click");
    EXPECT_EQ(dialogs.lastText(), "Nu puteti adauga servicii pe o factura deja emisa!");
    windows.setWindow(Window::Main, nullptr);
}

} // namespace
} // namespace invoicing::testing

namespace invoicing::testing {
namespace {

// Tab goes on from each list of the price-list page to the next control; it no longer
// walks the sub-categories, changing the one chosen at every press.
TEST_F(LineEntryWindowTest, TabLeavesTheListsWithoutChangingTheChoice)
{
    frm->show();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    for (widgets::DBGrid* g : {frm->wwDBGrid5, frm->wwDBGrid1, frm->wwDBGrid2}) {
        SCOPED_TRACE(g->objectName().toStdString());
        db::DataSet* ds = g->dataSet();
        const int row = ds->recNo();
        g->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), g);
        QTest::keyClick(g, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), g);
        EXPECT_EQ(ds->recNo(), row);
    }
}

} // namespace
} // namespace invoicing::testing
