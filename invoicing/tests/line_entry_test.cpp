// Lines added from the price list and from stock: prices and values by document and
// invoice type, line numbers, percentage lines, the stock layer a line remembers, and
// the typed values that must stop an add before anything is written.
#include "dm_fixture.h"
#include "invoicing/arithmetic/document_arithmetic.h"
#include "invoicing/lines/line_entry_append.h"
#include "invoicing/arithmetic/line_entry_prices.h"

#include <string>

namespace invoicing::testing {
namespace {

using suite::Currency;

Currency Money(const char* value)
{
    return Currency::fromValue(std::stold(value));
}

// Products of the sub-category "Routere" (current at start) used below.
const char* kProducts = R"(
INSERT INTO ListaProduse (id, id_sort, DenPr, Serie, UM, Cantit, Pret, cotaTVA, moneda) VALUES
  (6, 1, 'Serviciu 10.01', 'S10', 'ora', 1, 10.01, 19, 'RON'),
  (7, 1, 'Discount fidelitate', 'D10', '%', 1, 0, 19, 'RON');
)";

class LineEntryTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        firm_ = std::string(kFirm) + kProducts;
        start(firm_.c_str());
        goToClient("ALFA SRL"); // current invoice 1 (proforma, RON, lines NC 1 and 2 of 100 + 19)
        dm->OpenWarehouseStock(); // as the window does when it shows the stock layers
    }
    void chooseProduct(const QString& name)
    {
        ASSERT_TRUE(dm->adoProdSort.locate("DenPr", {name})) << name.toStdString();
    }
    void openDeliveryNotes()
    {
        dm->adoNrProf.close();
        dm->adoNrProf.setParam("pic", 1);
        dm->adoNrProf.open();
    }
    void setInvoiceType(int tipFact)
    {
        dm->adoNrFAct.edit();
        dm->adoNrFAct.fieldByName("TipFact").setValue(tipFact);
        dm->adoNrFAct.post();
    }
    static Currency field(const db::DataSet& ds, const char* name) { return ds.fieldByName(name).asCurrency(); }
    LineAmounts current(const db::DataSet& lines) const
    {
        return {field(lines, "PretUnitar"), field(lines, "Valoare"), field(lines, "ValoareTVA")};
    }
    PriceListEntry priceEntry(const char* q = "1", const char* d = "0") const
    {
        return {q, d, QStringLiteral("Martie"), QStringLiteral("2024"), QStringLiteral("Ion")};
    }
    int lineCount() const
    {
        return suite->count("ServCumparate") + suite->count("ProdusePeProforma") + suite->count("ServiciiComandate");
    }

    std::string firm_;
};

TEST(LineEntryPrices, DiscountMarkupAndName)
{
    struct Case {
        const char* p;
        qint64 discount;
        const char* expected;
    };
    for (const Case& c : {Case{"10.01", 5, "9.5095"}, Case{"10.01", 100, "0"}, Case{"10.01", 50, "5.005"},
                          Case{"100", 0, "100"}, Case{"19.99", 15, "16.9915"}})
        EXPECT_EQ(DiscountedPrice(Money(c.p), c.discount), Money(c.expected)) << c.p << " -" << c.discount;

    struct Markup {
        const char* cost;
        long double markup;
        const char* expected;
    };
    for (const Markup& c : {Markup{"80", 15, "92"}, Markup{"90", 25, "112.5"}, Markup{"10.01", 15, "11.51"},
                            Markup{"3.333", 10, "3.67"}, Markup{"80", 0, "80"}})
        EXPECT_EQ(ProposedSalePrice(Money(c.cost), c.markup), Money(c.expected)) << c.cost;

    EXPECT_EQ(PeriodLineName("Abonament", "Martie", "2024"), "Abonament pe Martie/2024");
    EXPECT_TRUE(IsPercentageUnit("%"));
    EXPECT_TRUE(IsPercentageUnit("% din total"));
    EXPECT_FALSE(IsPercentageUnit(""));
}

// Discount 5 on 10.01: an invoice keeps the unit price at four decimals, a delivery
// note and an order round it to the document's currency.
TEST_F(LineEntryTest, DiscountedPriceListLineOnEachDocument)
{
    openDeliveryNotes();
    struct Case {
        LineEntryMode mode;
        db::DataSet* lines;
        LineAmounts expected;
    };
    const Case cases[] = {
        {LineEntryMode::Invoice, &dm->adoPrCump, {Money("9.5095"), Money("9.51"), Money("1.81")}},
        {LineEntryMode::DeliveryNote, &dm->adoPrProforma, {Money("9.51"), Money("9.51"), Money("1.81")}},
        {LineEntryMode::Order, &dm->adoPrComandate, {Money("9.51"), Money("9.51"), Money("1.81")}},
    };
    for (const Case& c : cases) {
        chooseProduct("Serviciu 10.01");
        const int before = lineCount();
        ASSERT_TRUE(AppendPriceListLine(*dm, c.mode, priceEntry("1", "5"))) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(lineCount(), before + 1);
        EXPECT_EQ(dialogs.lastText(), "Serviciu adaugat");
        c.lines->last(); // the order's lists are read again after its totals
        EXPECT_EQ(current(*c.lines), c.expected) << int(c.mode);
        EXPECT_EQ(c.lines->fieldByName("Denumire").asString(), "Serviciu 10.01 pe Martie/2024");
        EXPECT_EQ(c.lines->fieldByName("UM").asString(), "ora");
        EXPECT_EQ(c.lines->fieldByName("Serie").asString(), "S10");
        EXPECT_EQ(c.lines->fieldByName("categorie").asString(), "Routere");
        EXPECT_EQ(c.lines->fieldByName("cotaTVA").asInteger(), 19);
    }
    EXPECT_EQ(dm->adoPrComandate.fieldByName("Cumparator").asString(), "Ion");
    EXPECT_EQ(dm->adoPrCump.fieldByName("id_produs_lista").asInteger(), 6);
    // The order's totals follow its new line (60 + 5.4 before).
    EXPECT_EQ(suite->scalar("select Valoare from Comenzi where id=1").toDouble(), 69.51);
    // The invoice's stored totals include the new line; the main window may edit and delete lines.
    EXPECT_EQ(field(dm->adoNrFAct, "Total"), Money("249.32"));
    EXPECT_EQ(windows.mainEnabled(ctl::DeleteInvoiceLine), 1);
    EXPECT_FALSE((windows.readOnly[{Window::Main, QString(ctl::InvoiceLineGrid)}]));
}

// NC is the invoice's largest number + 1: a gap left by a deleted line is not filled,
// and the first line of an empty invoice is 1.
TEST_F(LineEntryTest, LineNumbersFollowTheLargest)
{
    db::Command(dm->cnc, "update ServCumparate set NC = 5 where id = 2").execute();
    db::Command(dm->cnc, "delete from ServCumparate where id = 1").execute();
    EXPECT_EQ(NextLineNumber(dm->cnc, 1), 6);
    EXPECT_EQ(NextLineNumber(dm->cnc, 3), 1); // no lines

    dm->adoPrCump.requery();
    chooseProduct("Router");
    ASSERT_TRUE(AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry()));
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {3}));
    ASSERT_TRUE(AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry()));
    EXPECT_EQ(suite->scalar("select NC from ServCumparate where id_fact=1 order by id desc").toInt(), 6);
    EXPECT_EQ(suite->scalar("select NC from ServCumparate where id_fact=3").toInt(), 1);
}

// A percentage line (unit "%") takes q percent of the saved lines. Types 0-2 give it a
// unit price and VAT and count it in the totals; types 3 and 20 give it neither and
// leave it out of the totals; type 4 has no percentage rule but leaves it out too.
TEST_F(LineEntryTest, PercentageLineByInvoiceType)
{
    struct Case {
        int tipFact;
        LineAmounts line;
        const char* valoare;
        const char* tva;
        const char* total;
    };
    const Case cases[] = {
        {0, {Money("200"), Money("20"), Money("3.8")}, "220", "41.8", "261.8"},
        {3, {Money("0"), Money("20"), Money("0")}, "200", "38", "238"},
        {20, {Money("0"), Money("20"), Money("0")}, "200", "0", "200"},
        {4, {Money("0"), Money("0"), Money("0")}, "200", "38", "238"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipFact);
        start(firm_.c_str());
        goToClient("ALFA SRL");
        if (c.tipFact == 20) // what a type-20 invoice stores for its goods lines
            db::Command(dm->cnc, "update ServCumparate set ValoareTVA = 0 where id_fact = 1").execute();
        setInvoiceType(c.tipFact);
        chooseProduct("Discount fidelitate");
        ASSERT_TRUE(AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry("10")));
        EXPECT_EQ(current(dm->adoPrCump), c.line);
        EXPECT_EQ(dm->adoPrCump.fieldByName("NC").asInteger(), 3);
        const DocumentTotals stored{field(dm->adoNrFAct, "Valoare"), field(dm->adoNrFAct, "ValoareTVA"),
                                    field(dm->adoNrFAct, "Total")};
        EXPECT_EQ(stored, (DocumentTotals{Money(c.valoare), Money(c.tva), Money(c.total)}));
        EXPECT_EQ(suite->scalar("select Total from Facturi where id=1").toDouble(), std::stod(c.total));
    }
}

// A line without a unit is an ordinary line: it is part of the base of a percentage
// line and of the totals also where lines with unit "%" are left out.
TEST_F(LineEntryTest, LineWithoutUnitCountsInBaseAndTotals)
{
    db::Command(dm->cnc, "update ServCumparate set UM = NULL where id = 2").execute();
    setInvoiceType(3);
    chooseProduct("Discount fidelitate");
    ASSERT_TRUE(AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry("10")));
    EXPECT_EQ(field(dm->adoPrCump, "Valoare"), Money("20"));
    EXPECT_EQ(field(dm->adoNrFAct, "Valoare"), Money("200"));
    EXPECT_EQ(field(dm->adoNrFAct, "Total"), Money("238"));
}

// Stock lines: the price box rounded with the invoice's currency as it is when the line
// is added (not the decimals another document left behind), and the layer the goods
// come from: product, receipt movement and warehouse.
TEST_F(LineEntryTest, StockLineRemembersItsLayer)
{
    ASSERT_TRUE(dm->adoMat.locate("keyin", {11})); // 3 pieces at 90, exit price 110
    dm->MoneyDecimals = 4;                         // as a euro document left it
    ASSERT_TRUE(AppendStockLine(*dm, LineEntryMode::Invoice, {"2", "15", "10,2351"}))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dm->MoneyDecimals, 2);
    EXPECT_EQ(current(dm->adoPrCump), (LineAmounts{Money("10.24"), Money("20.48"), Money("3.89")}));
    struct Expect {
        const char* field;
        QVariant value;
    };
    for (const Expect& e : {Expect{"codm", 1}, Expect{"id_actin", 11}, Expect{"id_magazie", 1}, Expect{"NC", 3},
                            Expect{"Serie", "SW1"}, Expect{"Denumire", "Switch"}, Expect{"UM", "buc"},
                            Expect{"Cantitate", 2}})
        EXPECT_EQ(dm->adoPrCump.fieldByName(e.field).value().toString(), e.value.toString()) << e.field;
    EXPECT_EQ(dm->adoPrCump.fieldByName("cotaTVA").asInteger(), 19);
    EXPECT_TRUE(dialogs.texts().isEmpty()); // no confirmation for stock lines

    // On a delivery note the line takes the layer's exit price, not the price box.
    openDeliveryNotes();
    ASSERT_TRUE(AppendStockLine(*dm, LineEntryMode::DeliveryNote, {"3", "15", "10,2351"}));
    EXPECT_EQ(current(dm->adoPrProforma), (LineAmounts{Money("110"), Money("330"), Money("62.7")}));
    EXPECT_EQ(dm->adoPrProforma.fieldByName("id_actin").asInteger(), 11);
    EXPECT_EQ(dm->adoPrProforma.fieldByName("codm").asFloat(), 1.0);
}

// A type-3 invoice's stock line carries as VAT the difference between the layer's exit
// price and the sale price; types 4, 10 and 20 carry none.
TEST_F(LineEntryTest, StockLineVatByInvoiceType)
{
    const StockInvoiceLineInput base{Money("92"), Money("100"), 2, 19, 0, false, {}, 2};
    struct Case {
        int tipFact;
        const char* vat;
    };
    for (const Case& c : {Case{0, "34.96"}, Case{1, "34.96"}, Case{3, "8"}, Case{4, "0"}, Case{10, "0"}, Case{20, "0"}}) {
        StockInvoiceLineInput in = base;
        in.tipFact = c.tipFact;
        const LineAmounts a = StockInvoiceLine(in);
        EXPECT_EQ(a.valoare, Money("184")) << c.tipFact;
        EXPECT_EQ(a.valoareTva, Money(c.vat)) << c.tipFact;
    }
    // A price-list line on a type-3 invoice: the unit discount as VAT, 0 without one.
    InvoiceLineInput pl{Money("10.01"), 5, 1, 19, 3, false, {}, 2};
    EXPECT_EQ(PriceListInvoiceLine(pl).valoareTva, Money("0.5"));
    pl.discount = 0;
    EXPECT_EQ(PriceListInvoiceLine(pl).valoareTva, Money("0"));
}

// Whatever stops an add shows its message and leaves no line anywhere.
TEST_F(LineEntryTest, RefusedAddsWriteNothing)
{
    openDeliveryNotes();
    ASSERT_TRUE(dm->adoMat.locate("keyin", {11})); // 3 in stock
    struct Case {
        const char* what;
        std::function<bool()> add;
        QString message;
    };
    const Case cases[] = {
        {"quantity not a number", [&] { return AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry("doi")); },
         "'doi' nu este un numar valid"},
        {"discount not whole", [&] { return AppendPriceListLine(*dm, LineEntryMode::DeliveryNote, priceEntry("1", "5,5")); },
         "'5,5' nu este un numar intreg valid"},
        {"stock quantity", [&] { return AppendStockLine(*dm, LineEntryMode::Invoice, {"1x", "15", "92"}); },
         "'1x' nu este un numar valid"},
        {"markup", [&] { return AppendStockLine(*dm, LineEntryMode::Invoice, {"1", "abc", "92"}); },
         "'abc' nu este un numar valid"},
        {"sale price", [&] { return AppendStockLine(*dm, LineEntryMode::Invoice, {"1", "15", ""}); },
         "'' nu este un numar valid"},
        {"above the layer", [&] { return AppendStockLine(*dm, LineEntryMode::Invoice, {"3,5", "15", "92"}); },
         "Cantitatea scoasa>Cantitatea stoc"},
        {"stock onto an order", [&] { return AppendStockLine(*dm, LineEntryMode::Order, {"1", "15", "92"}); },
         "Produsele de pe stoc se adauga doar pe facturi si avize!"},
    };
    const int before = lineCount();
    const int lines = dm->adoPrCump.recordCount();
    for (const Case& c : cases) {
        EXPECT_FALSE(c.add()) << c.what;
        EXPECT_EQ(dialogs.lastText(), c.message) << c.what;
        EXPECT_EQ(dm->adoPrCump.state(), db::DataSetState::Browse) << c.what;
    }
    EXPECT_EQ(lineCount(), before);
    EXPECT_EQ(dm->adoPrCump.recordCount(), lines);

    // A percentage line with nothing to take a share of (type 3: only "%" lines count out).
    db::Command(dm->cnc, "update ServCumparate set UM = '%' where id_fact = 1").execute();
    setInvoiceType(3);
    chooseProduct("Discount fidelitate");
    EXPECT_FALSE(AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry("10")));
    EXPECT_EQ(dialogs.lastText(), "Factura nu are produse salvate la care sa se aplice procentul!");

    // A client without invoices.
    goToClient("GAMMA SRL");
    EXPECT_FALSE(AppendPriceListLine(*dm, LineEntryMode::Invoice, priceEntry()));
    EXPECT_EQ(dialogs.lastText(), "Nu aveti introdusa factura!");
    EXPECT_EQ(lineCount(), before);
}

} // namespace
} // namespace invoicing::testing
