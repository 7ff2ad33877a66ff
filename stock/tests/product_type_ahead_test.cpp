// The product list's type-ahead: which keys build the search text and where the list goes.
#include "stock_firm.h"

#include "stock/products/product_type_ahead.h"

namespace stock::testing {
namespace {

TEST_F(StockDataModuleTest, TypeAheadKeysBuildTheSearchTextAndPositionTheList)
{
    struct Step {
        QChar key;
        const char* text;    // the search text after the key
        const char* product; // the product current after it
    };
    // The list by name: Adeziv, AJUSTARE, AJUSTARE 2, cablu utp, Surub M6.
    const Step steps[] = {
        {u'c', "c", "cablu utp"},
        {u'A', "cA", "cablu utp"},      // letter case ignored
        {u'\b', "c", "cablu utp"},      // Backspace: shorter, the list stays
        {u' ', "c", "cablu utp"},       // space: nothing
        {u'-', "c", "cablu utp"},       // punctuation: nothing
        {QChar(0x1b), "", "cablu utp"}, // Escape: cleared, the list stays
        {u'a', "a", "Adeziv"},
        {u'j', "aj", "AJUSTARE"},
        {u'x', "ajx", "AJUSTARE"},      // no product begins so: the list stays, the text too
        {u'\b', "aj", "AJUSTARE"},
        {u'\b', "a", "AJUSTARE"},       // Backspace never moves the list
        {u'\b', "", "AJUSTARE"},
        {u'\b', "", "AJUSTARE"},        // nothing left to drop
        {u'S', "S", "Surub M6"},
    };
    ProductTypeAhead typeAhead(dm->adoMat, QStringLiteral("Denumire"));
    for (const Step& s : steps) {
        typeAhead.keyPress(s.key);
        EXPECT_EQ(typeAhead.searchText(), QString::fromUtf8(s.text)) << "after key " << int(s.key.unicode());
        EXPECT_EQ(value(dm->adoMat, "Denumire"), QString::fromUtf8(s.product)) << "after key " << int(s.key.unicode());
    }
}

TEST_F(StockDataModuleTest, TypeAheadStartsOverOnAListItCannotSearchAndKeepsItsTextAcrossWarehouses)
{
    ProductTypeAhead typeAhead(dm->adoMat, QStringLiteral("Denumire"));
    typeAhead.keyPress(u'b');
    goToWarehouse(3);
    EXPECT_EQ(typeAhead.searchText(), "b"); // a change of warehouse keeps it
    typeAhead.keyPress(u'a');
    EXPECT_EQ(value(dm->adoMat, "Denumire"), "Banda");

    goToWarehouse(2); // no products
    typeAhead.keyPress(u'b');
    EXPECT_EQ(typeAhead.searchText(), "");

    goToWarehouse(1);
    dm->adoMat.edit(); // a row being edited is not searched
    typeAhead.keyPress(u'c');
    EXPECT_EQ(typeAhead.searchText(), "");
    dm->adoMat.cancel();

    dm->adoMat.close();
    typeAhead.keyPress(u'c');
    EXPECT_EQ(typeAhead.searchText(), "");
}

} // namespace
} // namespace stock::testing
