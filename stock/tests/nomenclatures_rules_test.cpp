// The nomenclatures' rules on the data module: what a new product must hold before it is
// stored, and which suppliers may be deleted.
#include "stock_firm.h"

#include "platform/db/dataset_helpers.h"
#include "stock/nomenclatures/new_product.h"

namespace stock::testing {
namespace {

using NomenclatureRules = StockDataModuleTest;

// Every refusal stores nothing. The lists are read again after `sql`, as a user sees
// them, unless the change is another workstation's (made after the user chose).
TEST_F(NomenclatureRules, ARefusedProductStoresNothing)
{
    const NewProductEntry good{"Vopsea", "L", "V1", "12,5", "15"};
    const auto with = [&](auto change) {
        NewProductEntry e = good;
        change(e);
        return e;
    };
    const struct Case {
        const char* name;
        NewProductEntry entry;
        const char* sql;
        bool seenByUser;
        const char* message;
    } cases[] = {
        {"no supplier", good, "DELETE FROM dep_Furn", true, "Introduceti furnizorul"},
        {"no warehouse", good, "DELETE FROM CPS", true, "Introduceti magazia"},
        {"empty name", with([](auto& e) { e.name = "  "; }), "", true, "Introduceti denumirea produsului"},
        {"empty price", with([](auto& e) { e.purchasePrice = ""; }), "", true, "Introduceti pretul de intrare"},
        {"price with the other separator", with([](auto& e) { e.purchasePrice = "12.5"; }), "", true,
         "Schimbati separatorul zecimal la pret"},
        {"price that is no number", with([](auto& e) { e.purchasePrice = "12,5 lei"; }), "", true,
         "Campul \"Pret_in\" trebuie sa contina un numar."},
        {"price of letters", with([](auto& e) { e.purchasePrice = "abc"; }), "", true,
         "Campul \"Pret_in\" trebuie sa contina un numar."},
        {"exit price of letters", with([](auto& e) { e.exitPrice = "abc"; }), "", true,
         "Campul \"Pret_iesire\" trebuie sa contina un numar."},
        {"a NUL in the code", with([](auto& e) { e.code = QString("V") + QChar(0) + "1"; }), "", true,
         "Textul din campul \"Cod\" contine caracterul nul (cod 0), care nu este permis."},
        {"price too large for an amount", with([](auto& e) { e.purchasePrice = "99999999999999999999"; }), "", true,
         "Valoarea 99999999999999999999 nu este permisa pentru campul Pret_in (depaseste domeniul permis)."},
        {"exit price with the other separator", with([](auto& e) { e.exitPrice = "15.5"; }), "", true,
         "Schimbati separatorul zecimal la pretul de iesire"},
        {"warehouse deleted meanwhile", good, "DELETE FROM CPS WHERE cod = 1", false, "Magazia aleasa nu mai exista"},
        {"supplier deleted meanwhile", good, "DELETE FROM dep_Furn WHERE CODF = 4", false,
         "Furnizorul ales nu mai exista"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        ASSERT_EQ(value(dm->ADODepFurn, "CODF"), "4"); // the first product's supplier
        suite->exec(QString::fromUtf8(c.sql));
        if (c.seenByUser) {
            dm->adoSort.requery();
            dm->ADODepFurn.requery();
        }
        const int shown = dialogs.texts().size();
        EXPECT_FALSE(AddProduct(*dm, c.entry));
        EXPECT_EQ(dialogs.texts().mid(shown), QStringList({c.message}));
        EXPECT_EQ(suite->scalar("select count(*) from dep_Mat where Denumire = 'Vopsea'").toInt(), 0);
    }
}

TEST_F(NomenclatureRules, ANewProductStoresItsBoxesAndHandsBackItsPrices)
{
    const std::optional<NewProduct> p = AddProduct(*dm, {"Vopsea", "", "", " 12,5", ""});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 7);
    EXPECT_EQ(p->name, "Vopsea");
    EXPECT_EQ(p->purchasePrice, suite::Currency::fromValue(12.5));
    EXPECT_EQ(p->exitPrice, suite::Currency{}) << "an empty exit price hands back 0";
    EXPECT_EQ(suite->scalar("select CODF || '/' || CAPSP || '/' || pret || '/' || stocinit || '/' || "
                            "ifnull(pretiesire, 'null') || '/' || ifnull(UM, 'null') || '/' || ifnull(COD, 'null') "
                            "from dep_Mat where CODM = 7")
                  .toString(),
              "4/1/12.5/0.0/null/null/null");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A supplier stays while anything names it, and the user is told what; the incoming
// invoices count once their table exists.
TEST_F(NomenclatureRules, ASupplierInUseIsNotDeleted)
{
    // The suite's databases hold the incoming-invoices table; a stock database of its own
    // (the stock program alone) does not.
    const char* invoices = "INSERT INTO FacturiIntrate (id_cump) VALUES (6), (6);";
    const char* noInvoices = "DROP TABLE FacturiIntrate;";
    const struct Case {
        const char* name;
        int codf;
        bool withInvoices;
        const char* message; // none: deleted
    } cases[] = {
        {"products", 1, false, "Furnizorul ALFA FURNIZOR nu poate fi sters: il folosesc 3 produse."},
        {"a product and a receipt", 4, false, "Furnizorul PATRU SRL nu poate fi sters: il folosesc 1 produs, 1 NIR."},
        {"incoming invoices", 6, true, "Furnizorul FACTURI SRL nu poate fi sters: il folosesc 2 facturi intrate."},
        {"nothing, without the invoices table", 7, false, nullptr},
        {"nothing, with the invoices table", 7, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        suite->exec("INSERT INTO dep_Furn (CODF, Denumire) VALUES (6, 'FACTURI SRL'), (7, 'LIBER');");
        suite->exec(c.withInvoices ? invoices : noInvoices);
        dm->ADODepFurn.requery();
        ASSERT_TRUE(dm->ADODepFurn.locate("CODF", {c.codf}));
        const int shown = dialogs.texts().size();
        dm->ADODepFurn.deleteRecord();
        const bool kept = suite->scalar(QString("select count(*) from dep_Furn where CODF = %1").arg(c.codf)).toInt() == 1;
        EXPECT_EQ(kept, c.message != nullptr);
        EXPECT_EQ(dialogs.texts().mid(shown), c.message ? QStringList({c.message}) : QStringList());
        EXPECT_EQ(dm->ADODepFurn.locate("CODF", {c.codf}), kept) << "the list shows what is stored";
    }
}


// A shop's first warehouse, supplier and product: the product lists show the product at
// once (the main window's and the nomenclatures' "Produse" page read dm.adoMat).
TEST_F(NomenclatureRules, ABrandNewShopSeesItsFirstProductsAtOnce)
{
    start("");
    EXPECT_FALSE(db::HasRows(dm->adoSort));
    dm->adoSort.append();
    dm->adoSort.fieldByName("Denumire").setValue("Magazie");
    dm->adoSort.post();
    dm->ADODepFurn.append();
    dm->ADODepFurn.fieldByName("Denumire").setValue("ALFA");
    dm->ADODepFurn.post();
    ASSERT_TRUE(AddProduct(*dm, {"Vopsea", "L", "V1", "12,5", "15"}));
    ASSERT_TRUE(AddProduct(*dm, {"Cuie", "KG", "C1", "8", ""}));
    ASSERT_TRUE(dm->adoMat.active());
    EXPECT_EQ(dm->adoMat.recordCount(), 2);
    EXPECT_TRUE(dm->adoMat.locate("Denumire", {"Cuie"}));
    EXPECT_TRUE(dm->adoMat.locate("Denumire", {"Vopsea"}));
}

TEST_F(NomenclatureRules, ASupplierNeedsAName)
{
    const int before = suite->count("dep_Furn");
    dm->ADODepFurn.append();
    dm->ADODepFurn.fieldByName("Localitate").setValue("Cluj");
    dm->ADODepFurn.post();
    EXPECT_EQ(dialogs.texts(), QStringList({"Nu ati completat Denumirea!"}));
    EXPECT_EQ(suite->count("dep_Furn"), before);
    dm->ADODepFurn.fieldByName("Denumire").setValue("  ");
    dm->ADODepFurn.post();
    EXPECT_EQ(suite->count("dep_Furn"), before);
    dm->ADODepFurn.fieldByName("Denumire").setValue("DELTA");
    dm->ADODepFurn.post();
    EXPECT_EQ(suite->count("dep_Furn"), before + 1);
}

// A receipt whose goods are still in stock is not deleted from the issued receipts list:
// its layers would be left without it.
TEST_F(NomenclatureRules, AReceiptWhoseGoodsAreInStockIsNotDeleted)
{
    suite->exec("INSERT INTO NIR (id, nr, data, id_furn, id_magazie) VALUES (2, 7, '2024-05-01 00:00:00', 1, 1)");
    dm->adoNIRemise.open();
    ASSERT_TRUE(dm->adoNIRemise.locate("id", {1}));
    dm->adoNIRemise.deleteRecord();
    EXPECT_EQ(dialogs.texts(), QStringList({"NIR-ul 1 nu poate fi sters: marfa intrata cu el este inca in stoc."}));
    EXPECT_EQ(suite->count("NIR"), 2);
    EXPECT_EQ(suite->count("StareActuala"), 1);
    ASSERT_TRUE(dm->adoNIRemise.locate("id", {2}));
    dm->adoNIRemise.deleteRecord(); // nothing of it is in stock
    EXPECT_EQ(suite->count("NIR"), 1);
    EXPECT_EQ(dm->adoNIRemise.recordCount(), 1);
}

} // namespace
} // namespace stock::testing
