// Deleting a client behind the access code: one client of many leaves its documents, the
// last client takes every document table with it.
#include "client_register_fixture.h"

#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/clients/client_delete.h"
#include "invoicing/clients/client_list.h"
#include "platform/widgets/typed_edit.h"

#include <QPushButton>
#include <QTest>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

const QStringList kDocumentTables = {"ServCumparate",    "Facturi",      "Clienti",          "Incasari",
                                     "Proforme",         "ProdusePeProforma", "Avize",       "ProdusePeAvize",
                                     "Comenzi",          "ServiciiComandate", "ProdusePeGarantie", "Garantii",
                                     "Contracte",        "ServiciipeContract", "LuniGratuite"};

class DeleteClientTest : public ClientRegisterTest {
protected:
    // "Sterge clientul curent" with `code` typed in the access-code dialog.
    void deleteCurrent(const QString& code)
    {
        runner.onNextModal([this, code](QDialog&) {
            QTest::keyClicks(pswd.edParola, code);
            QTest::mouseClick(pswd.BitBtn1, Qt::LeftButton);
        });
        Stergeclient1Click(*dm, pswd);
    }
    TfrmPswd pswd;
};

} // namespace

// The list shows one client (a search, a filter of the grid pack); the table holds
// others: that client alone goes, its invoices stay.
TEST_F(DeleteClientTest, AListNarrowedToOneRowDeletesThatClientAlone)
{
    struct Case {
        const char* what;
        std::function<void()> narrow;
        QString gone;
        QStringList shownAfter;
    };
    const Case cases[] = {
        {"search", [&] { SearchClients(*dm, "ETA S"); }, "BETA SRL", {}},
        {"grid filter",
         [&] {
             ShowAllClients(*dm);
             dm->adoClienti.setFilter("Cumparator = 'GAMMA*'");
             dm->adoClienti.setFiltered(true);
         },
         "GAMMA SRL", {"ALFA SRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = suite->count("Clienti");
        const int invoices = suite->count("Facturi");
        c.narrow();
        ASSERT_EQ(listed(), QStringList{c.gone});
        dialogs.answer(sys::Answer::Yes);
        deleteCurrent("wexo");
        EXPECT_EQ(dialogs.lastText(), DeleteClientQuestion(c.gone));
        EXPECT_EQ(suite->count("Clienti"), before - 1);
        EXPECT_EQ(suite->count("Clienti", QStringLiteral("Cumparator = '%1'").arg(c.gone)), 0);
        EXPECT_EQ(suite->count("Facturi"), invoices);
        EXPECT_EQ(listed(), c.shownAfter);
    }
    EXPECT_EQ(suite->count("Clienti", "Cumparator = 'ALFA SRL'"), 1);
}

// A wrong code ends the action without a word; "No" ends it after the question; an
// empty list asks nothing.
TEST_F(DeleteClientTest, WrongCodeNoOrEmptyListDeleteNothing)
{
    struct Case {
        const char* what;
        QString code;
        bool asked;
    };
    const Case cases[] = {{"code in other letters", "WEXO", false},
                          {"code with a blank", "wexo ", false},
                          {"right code, answered No", "wexo", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        if (c.asked)
            dialogs.answer(sys::Answer::No);
        deleteCurrent(c.code);
        // A wrong code is told; the right one leads to the question.
        EXPECT_EQ(dialogs.texts().size(), 1);
        if (!c.asked)
            EXPECT_EQ(dialogs.texts(), QStringList{WrongAccessCodeText});
        EXPECT_EQ(suite->count("Clienti"), 3);
    }

    SearchClients(*dm, "nimeni");
    ASSERT_TRUE(listed().isEmpty());
    Stergeclient1Click(*dm, pswd); // neither the code nor the question
    EXPECT_EQ(suite->count("Clienti"), 3);
}

// Deleting the only client empties the fifteen document tables in one go and shows an
// empty register; settings, price list, employees and service calls stay.
TEST_F(DeleteClientTest, TheLastClientTakesEveryDocumentTable)
{
    suite->exec("DELETE FROM Clienti WHERE id <> 2;"
         "INSERT INTO Avize (id) VALUES (1); INSERT INTO ProdusePeAvize (id) VALUES (1);"
         "INSERT INTO InterventiiService (id, id_cump) VALUES (1, 2);");
    dm->adoClienti.requery();
    ASSERT_EQ(listed(), QStringList{"BETA SRL"});
    for (const QString& t : kDocumentTables)
        if (t != "Clienti") {
            ASSERT_GT(suite->count(t), 0) << t.toStdString();
        }
    const int products = suite->count("ListaProduse");

    dialogs.answer(sys::Answer::Yes);
    deleteCurrent("wexo");

    ASSERT_EQ(WipeStatements().size(), 15);
    for (const QString& t : kDocumentTables)
        EXPECT_EQ(suite->count(t), 0) << t.toStdString();
    EXPECT_EQ(suite->count("Setari"), 1);
    EXPECT_EQ(suite->count("ListaProduse"), products);
    EXPECT_EQ(suite->count("Angajati"), 1);
    EXPECT_EQ(suite->count("InterventiiService"), 1);

    EXPECT_TRUE(dm->adoClienti.active());
    EXPECT_TRUE(dm->adoClienti.isEmpty());
    EXPECT_EQ(windows.panels[0], "Clienti:0");
    EXPECT_EQ(windows.panels[2], "Client curent:--");
    for (const char* c : {"BitBtn5", "BitBtn6", "BitBtn9", "BitBtn2", "BitBtn8", "BitBtn11", "wwDBNavigator3"})
        EXPECT_EQ(windows.mainEnabled(c), 0) << c;
}

// A statement that fails half way leaves every table as it was.
TEST_F(DeleteClientTest, AFailedWipeLeavesTheDocuments)
{
    suite->exec("DELETE FROM Clienti WHERE id <> 2; DROP TABLE LuniGratuite;");
    dm->adoClienti.requery();
    const int invoices = suite->count("Facturi");
    dialogs.answer(sys::Answer::Yes);
    EXPECT_ANY_THROW(deleteCurrent("wexo"));
    EXPECT_EQ(suite->count("Facturi"), invoices);
    EXPECT_EQ(suite->count("Clienti"), 1);
    EXPECT_EQ(listed(), QStringList{"BETA SRL"});
}
