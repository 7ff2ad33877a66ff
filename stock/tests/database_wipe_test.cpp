// "Sterge baza!": two questions, then everything deleted at once or nothing.
#include "stock_firm.h"

#include "stock/maintenance/database_wipe.h"

namespace stock::testing {
namespace {

// These tables must be empty after any wipe the user confirms, whatever the answer to the products
// question.
const QStringList kDocuments = {"StareActuala", "TestProduse", "TMPTable", "tmpFact", "Tmp_Stocuri", "NIR"};
// No wipe may change the row counts of these tables.
const QStringList kKept = {"BC_TMP", "CPS", "dep_Furn", "Clasa", "Retete", "Ingrediente"};

class DatabaseWipeTest : public StockDataModuleTest {
protected:
    void SetUp() override
    {
        StockDataModuleTest::SetUp();
        // These rows give the listed tables content, so the counts show whether a wipe emptied or
        // kept them.
        suite->exec("INSERT INTO TMPTable (codProdus) VALUES (3); INSERT INTO tmpFact (Denumire) VALUES ('x');"
                    "INSERT INTO Tmp_Stocuri (Material) VALUES ('x'); INSERT INTO Clasa (Clasa) VALUES ('c');"
                    "INSERT INTO Retete (Reteta, id_clasa) VALUES ('r', 1);"
                    "INSERT INTO Ingrediente (id_reteta, cod_mat) VALUES (1, 3);");
        // dep_Mat is counted apart: it is emptied only when the second question is answered Yes.
        for (const QString& t : kDocuments + kKept + QStringList{"dep_Mat"})
            before[t] = suite->count(t);
    }
    std::map<QString, int> before;
};

TEST_F(DatabaseWipeTest, BothAnswersDecideWhatGoesAndTheRestStays)
{
    struct Case {
        sys::Answer products;
        bool productsGo;
    } cases[] = {{sys::Answer::No, false}, {sys::Answer::Yes, true}};
    for (const Case& c : cases) {
        // The fixture already ran SetUp() once. Calling it again gives each answer a firm
        // untouched by the previous case's wipe.
        SetUp(); // a fresh firm for each answer
        // The answers are queued in the order the wipe asks: first the documents question, then
        // the products question.
        dialogs.answer(sys::Answer::Yes);
        dialogs.answer(c.products);
        EXPECT_TRUE(WipeStockDatabase(*dm));
        for (const QString& t : kDocuments)
            EXPECT_EQ(suite->count(t), 0) << t.toStdString();
        for (const QString& t : kKept)
            EXPECT_EQ(suite->count(t), before[t]) << t.toStdString();
        EXPECT_EQ(suite->count("dep_Mat"), c.productsGo ? 0 : before["dep_Mat"]);
        // The lists are read again: the card of the current product is now empty.
        EXPECT_EQ(dm->adoMat.isEmpty(), c.productsGo);
        EXPECT_TRUE(!dm->adoFisa.active() || dm->adoFisa.isEmpty());
        // With the products gone, no product is current and the footer is empty. With the products
        // kept, the current product's card has no movements left, so its quantity shows "0".
        EXPECT_EQ(windows.cardFooter("StocCant"), c.productsGo ? "" : "0");
    }
}

TEST_F(DatabaseWipeTest, NoToTheFirstQuestionDeletesNothingAndAsksNoMore)
{
    dialogs.answer(sys::Answer::No);
    EXPECT_FALSE(WipeStockDatabase(*dm));
    // The wipe asks exactly one question before stopping when the first answer is No.
    EXPECT_EQ(dialogs.texts(), QStringList({"Stergi nir-urile si bc-urile?"}));
    for (const auto& [table, rows] : before)
        EXPECT_EQ(suite->count(table), rows) << table.toStdString();
}

TEST_F(DatabaseWipeTest, AFailureHalfWayDeletesNothing)
{
    // A table the wipe reaches late is gone: the deletes before it are undone.
    suite->exec("DROP TABLE Tmp_Stocuri");
    dialogs.answer(sys::Answer::Yes);
    dialogs.answer(sys::Answer::Yes);
    // The failure comes out of WipeStockDatabase() as an exception rather than as a false result.
    EXPECT_ANY_THROW(WipeStockDatabase(*dm));
    for (const QString& t : {QStringLiteral("StareActuala"), QStringLiteral("TestProduse"), QStringLiteral("dep_Mat")})
        EXPECT_EQ(suite->count(t), before[t]) << t.toStdString();
}

} // namespace
} // namespace stock::testing
