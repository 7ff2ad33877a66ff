// The data module's start-up and the events that make the products, the stock card, its
// footers, the supplier and the line editor's boxes follow the warehouse and product.
#include "stock_firm.h"

#include "platform/db/dataset_helpers.h"
#include "platform/testing/read_only_file.h"

#include <QFile>

namespace stock::testing {
namespace {

QStringList Column(db::DataSet& ds, const char* field)
{
    QStringList out;
    if (!ds.active())
        return out;
    for (int r = 1; r <= ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldByName(QString::fromUtf8(field)).index()).toString();
    return out;
}

TEST_F(StockDataModuleTest, StartsOnTheFirstWarehouseItsProductsByNameAndTheFirstProductsCard)
{
    EXPECT_EQ(value(dm->adoSort, "Denumire"), "Magazie centrala");
    EXPECT_EQ(Column(dm->adoMat, "Denumire"),
              QStringList({"Adeziv", "AJUSTARE", "AJUSTARE 2", "cablu utp", "Surub M6"}));
    // Adeziv's movements in id order, its date as day text, values per kind of row.
    EXPECT_EQ(Column(dm->adoFisa, "Act"), QStringList({"NIR", "BC"}));
    EXPECT_EQ(Column(dm->adoFisa, "DATA"), QStringList({"01.03.2024", "31.03.2024"}));
    EXPECT_EQ(Column(dm->adoFisa, "PRETTOTALTVA"), QStringList({"119", "0"}));
    EXPECT_EQ(Column(dm->adoFisa, "PRETIESIRETVA").at(0), "0");
    EXPECT_TRUE(dm->setari.active());
    EXPECT_FALSE(dm->adoToateMat.active()) << "the line editor's list waits for the editor";
    EXPECT_EQ(dm->adoSA.recordCount(), 1);
    // The supplier list stands on the product's supplier.
    EXPECT_EQ(value(dm->ADODepFurn, "Denumire"), "PATRU SRL");
}

TEST_F(StockDataModuleTest, CardFootersShowTheLatestRunningQuantityAndTheValueRoundedToTwoDecimals)
{
    struct Case {
        int product;
        const char* quantity;
        const char* value;
    } cases[] = {
        {3, "7,5", "75,13"}, // the voucher's totals, not the receipt's; 75.125 rounds half up
        {1, "0", "0,00"},    // no movements; the quantity keeps its own form, the value two decimals
        {4, "2", "1005,00"},
    };
    for (const Case& c : cases) {
        goToProduct(c.product);
        EXPECT_EQ(windows.cardFooter("StocCant"), c.quantity) << c.product;
        EXPECT_EQ(windows.cardFooter("STOCVALORIC"), c.value) << c.product;
    }
    goToProduct(1);
    EXPECT_TRUE(dm->adoFisa.active());
    EXPECT_TRUE(dm->adoFisa.isEmpty());
}

TEST_F(StockDataModuleTest, AWarehouseWithoutProductsClosesTheCardTheLineEditorsListAndEmptiesItsBoxes)
{
    windows.open.insert(Window::ReceiptLineEditor);
    goToWarehouse(3);
    EXPECT_EQ(windows.text(Window::ReceiptLineEditor, ctl::LineProductName), "Banda");
    EXPECT_EQ(Column(dm->adoToateMat, "Denumire"), QStringList({"Banda"}));

    goToWarehouse(2);
    EXPECT_TRUE(dm->adoMat.active());
    EXPECT_TRUE(dm->adoMat.isEmpty());
    EXPECT_FALSE(dm->adoFisa.active());
    EXPECT_FALSE(dm->adoToateMat.active());
    for (const char* box : {ctl::LineProductName, ctl::LineUnit, ctl::LineCode})
        EXPECT_EQ(windows.text(Window::ReceiptLineEditor, box), "") << box;
    // The footers no longer speak of the last product shown.
    EXPECT_EQ(windows.cardFooter("StocCant"), "");

    goToWarehouse(1);
    EXPECT_TRUE(dm->adoFisa.active());
    EXPECT_EQ(windows.cardFooter("StocCant"), "7,5");
}

// A move to another warehouse reads the line editor's list only while the editor shows;
// a hidden editor gets the list of the product's warehouse when it shows.
TEST_F(StockDataModuleTest, TheHiddenLineEditorsListIsReadWhenTheEditorShows)
{
    const QStringList central = {"Adeziv", "AJUSTARE", "AJUSTARE 2", "cablu utp", "Surub M6"};
    goToWarehouse(3);
    EXPECT_FALSE(dm->adoToateMat.active());
    dm->OpenLineEditorProducts();
    EXPECT_EQ(Column(dm->adoToateMat, "Denumire"), QStringList({"Banda"}));
    goToWarehouse(1);
    EXPECT_EQ(Column(dm->adoToateMat, "Denumire"), QStringList({"Banda"})) << "read again while hidden";
    dm->OpenLineEditorProducts();
    EXPECT_EQ(Column(dm->adoToateMat, "Denumire"), central);

    // Shown again on the same warehouse, the list keeps the row the user stood on.
    ASSERT_TRUE(dm->adoToateMat.locate(QStringLiteral("CODM"), {3}));
    dm->OpenLineEditorProducts();
    EXPECT_EQ(dm->adoToateMat.fieldByName("CODM").asInteger(), 3);

    // A shown editor follows the warehouse at once.
    windows.open.insert(Window::ReceiptLineEditor);
    goToWarehouse(3);
    EXPECT_EQ(Column(dm->adoToateMat, "Denumire"), QStringList({"Banda"}));
}

TEST_F(StockDataModuleTest, TheLineEditorsListFillsTheEditorsBoxesAndEnablesItsAddButton)
{
    windows.open.insert(Window::ReceiptLineEditor);
    dm->OpenLineEditorProducts(); // the editor shows
    ASSERT_TRUE(dm->adoToateMat.locate(QStringLiteral("CODM"), {3}));
    EXPECT_EQ(windows.text(Window::ReceiptLineEditor, ctl::LineProductName), "Adeziv");
    EXPECT_EQ(windows.text(Window::ReceiptLineEditor, ctl::LineUnit), "KG");
    EXPECT_EQ(windows.text(Window::ReceiptLineEditor, ctl::LineCode), "AD");
    EXPECT_EQ(windows.text(Window::ReceiptLineEditor, ctl::LineUnitPrice), "10,00");
    EXPECT_EQ(windows.text(Window::ReceiptLineEditor, ctl::LineExitPrice), "12,50");
    EXPECT_TRUE(windows.enabled.at({Window::ReceiptLineEditor, QString::fromUtf8(ctl::LineAdd)}));
}

TEST_F(StockDataModuleTest, TheSupplierListFallsBackOnSupplierFourWhenNoProductNamesOne)
{
    goToProduct(2);
    EXPECT_EQ(value(dm->ADODepFurn, "Denumire"), "ZETA");
    // An empty product list names no supplier: the list stands on CODF 4.
    goToWarehouse(2);
    dm->adoMatAfterScroll();
    EXPECT_EQ(value(dm->ADODepFurn, "CODF"), "4");
}

TEST_F(StockDataModuleTest, AStockLayerAddedByHandIsPrefilledFromTheCardRowAndTheProduct)
{
    goToProduct(3);
    dm->adoFisa.first(); // the receipt row
    db::Reopen(dm->adoSTOCA, QStringLiteral("idp"), 3);
    dm->adoSTOCA.append();
    EXPECT_EQ(value(dm->adoSTOCA, "cantit_in"), "10");
    EXPECT_EQ(value(dm->adoSTOCA, "id_produs_in"), "3");
    EXPECT_EQ(value(dm->adoSTOCA, "cod"), "AD");
    EXPECT_EQ(value(dm->adoSTOCA, "idnir"), "1");
    EXPECT_EQ(value(dm->adoSTOCA, "keyin"), "1");
    EXPECT_EQ(value(dm->adoSTOCA, "COTATVA"), "19");
    EXPECT_EQ(dm->adoSTOCA.fieldByName("pret").asCurrency(), suite::Currency::fromValue(10));
    EXPECT_EQ(dm->adoSTOCA.fieldByName("prettotal").asCurrency(), suite::Currency::fromValue(100));
    dm->adoSTOCA.post();
    EXPECT_EQ(suite->scalar("select count(*) from StareActuala where id_produs_in = 3 and keyin = 1").toInt(), 2);
}

TEST_F(StockDataModuleTest, AnEditedStockLayerIsWrittenBackByItsKey)
{
    db::Reopen(dm->adoSTOCA, QStringLiteral("idp"), 3);
    dm->adoSTOCA.edit();
    dm->adoSTOCA.fieldByName("cantit_in").setAsFloat(6);
    dm->adoSTOCA.post();
    EXPECT_EQ(suite->scalar("select cantit_in from StareActuala where id = 1").toDouble(), 6);

    // A quantity the ledger cannot keep to the thousandth is refused where it is typed.
    dm->adoSTOCA.edit();
    EXPECT_THROW(dm->adoSTOCA.fieldByName("cantit_in").setAsString("6,1234"), db::AbortSilently);
    EXPECT_EQ(dialogs.texts(), QStringList{"Cantitatea din campul \"cantit_in\" poate avea cel mult 3 zecimale."});
    EXPECT_EQ(dm->adoSTOCA.fieldByName("cantit_in").asFloat(), 6);
}

// A database missing at start: one error naming it, nothing created, the lists closed.
class MissingDatabase : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingDatabase, ShowsOneErrorCreatesNoFileAndLeavesTheListsClosed)
{
    StockSuite suite;
    const QString missing = suite.path(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(QFile::remove(missing));
    sys::TestDialogs dialogs;
    FakeWindows windows;
    Tdm dm;
    dm.setWindows(&windows);
    EXPECT_FALSE(dm.DataModuleCreate(suite.exeFolder()));
    ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QFileInfo(missing).fileName())) << dialogs.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    for (db::DataSet* ds : {&dm.ADODepFurn, &dm.adoFisa, &dm.adoSort, &dm.adoMat, &dm.setari})
        EXPECT_FALSE(ds->active()) << ds->name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(StockStart, MissingDatabase,
                         ::testing::Values("Kestova/db/baza.db", "Belmisk/db/produse.db"));

// A database this computer may not write: one error at start naming it in Romanian, the
// lists closed, and the file exactly as it was (see sys::ReadOnlyFile for root).
class ReadOnlyDatabase : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadOnlyDatabase, IsNamedAtStartAndLeftAsItWas)
{
    StockSuite suite;
    const QString path = suite.path(QString::fromUtf8(GetParam()));
    sys::ReadOnlyFile readOnly(path);
    sys::TestDialogs dialogs;
    FakeWindows windows;
    Tdm dm;
    dm.setWindows(&windows);
    EXPECT_FALSE(dm.DataModuleCreate(suite.exeFolder()));
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains("Fisierul '" + path + "' nu poate fi scris (este numai pentru citire)"))
        << dialogs.lastText().toStdString();
    for (db::DataSet* ds : {&dm.ADODepFurn, &dm.adoFisa, &dm.adoSort, &dm.adoMat, &dm.setari})
        EXPECT_FALSE(ds->active()) << ds->name().toStdString();
    EXPECT_TRUE(readOnly.unchanged()) << readOnly.neighbours().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(StockStart, ReadOnlyDatabase,
                         ::testing::Values("Kestova/db/baza.db", "Belmisk/db/produse.db"));

} // namespace
} // namespace stock::testing
