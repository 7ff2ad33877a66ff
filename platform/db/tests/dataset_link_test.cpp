/*
 * Tests how datasets depend on one another: a detail that re-reads as its master moves, calculated
 * and lookup fields, and a registry that finds datasets by name. Each test builds datasets on the
 * fixture's connection with query or table, opens masters before details, and checks values
 * through column, which reads one field across every row without moving the cursor.
 */
#include "dataset_fixture.h"

#include "platform/db/db_error.h"

using dstest::DbFixture;
using dstest::EventLog;

namespace {

class DataSetLinks : public DbFixture {};

// Joins the display text of the field over rows 1 to recordCount with commas; the first client's
// two invoices give "101,0".
QString column(db::DataSet& d, const char* field)
{
    QStringList out;
    for (int r = 1; r <= d.recordCount(); ++r)
        out << d.displayTextAt(r, d.fieldByName(field).index());
    return out.join(',');
}

TEST_F(DataSetLinks, DetailFollowsItsMasterAndFillsTheLinkOnInsert)
{
    auto clienti = query("adoClienti", "select * from Clienti order by id");
    // The table detail is linked through its column id_cump, while the query detail below is
    // linked through its parameter pic; setMaster takes the master field, then the detail column
    // or parameter name.
    auto garantii = table("Garantii", "Facturi"); // a table detail
    auto facturi = query("adoNrFAct", "Select * from Facturi Where id_cump =:pic Order by id");
    garantii->setMaster(clienti.get(), "id", "id_cump");
    facturi->setMaster(clienti.get(), "id", "pic");
    EventLog log;
    log.watch(*garantii);
    clienti->open();
    garantii->open();
    facturi->open();
    EXPECT_EQ(column(*garantii, "nf"), "101,0");
    EXPECT_EQ(column(*facturi, "nf"), "101,0");
    // Clears the events raised while opening, so the next take shows only those of the scroll.
    log.take();
    clienti->next();
    EXPECT_EQ(column(*garantii, "nf"), "102");
    EXPECT_EQ(column(*facturi, "nf"), "102");
    EXPECT_EQ(log.take(), "Garantii:AfterScroll");
    // Client 4, the last one, has no invoices.
    clienti->last();
    EXPECT_TRUE(garantii->isEmpty());

    garantii->append();
    // Append copies the master's current id (4) into the link column, so the posted row belongs to
    // that client without the test setting it.
    EXPECT_EQ(garantii->fieldByName("id_cump").asInteger(), 4);
    garantii->fieldByName("nf").setValue(104);
    garantii->post();
    EXPECT_EQ(scalar("select id_cump from Facturi where nf=104").toInt(), 4);

    // A master with no row leaves its details empty; a closed detail stays closed.
    facturi->close();
    clienti->setSql("select * from Clienti where id < 0");
    clienti->open();
    EXPECT_TRUE(garantii->isEmpty());
    EXPECT_FALSE(facturi->active());
}

TEST_F(DataSetLinks, DetailWaitsWhileItsMasterHasControlsDisabled)
{
    auto clienti = table("Clienti", "Clienti");
    auto facturi = table("Facturi", "Facturi");
    facturi->setMaster(clienti.get(), "id", "id_cump");
    clienti->open();
    facturi->open();
    int reloads = 0;
    facturi->afterScroll = [&](db::DataSet&) { ++reloads; };
    // While controls are disabled, the master's moves do not reach the detail.
    clienti->disableControls();
    while (!clienti->eof())
        clienti->next();
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(facturi->recordCount(), 2) << "still the first client's invoices";
    clienti->enableControls();
    EXPECT_EQ(reloads, 0) << "client 4 has no invoice: nothing to scroll to";
    EXPECT_TRUE(facturi->isEmpty());
}

TEST_F(DataSetLinks, CalculatedFieldsAreComputedOncePerRowUntilItChanges)
{
    auto c = table("adoClienti", "Clienti");
    c->addCalculatedField("Eticheta", db::FieldType::String);
    int runs = 0;
    c->onCalcFields = [&](db::DataSet& d) {
        ++runs;
        d.fieldByName("Eticheta").setValue(d.fieldByName("Cumparator").asString() + "/" + d.fieldByName("Zona").asString());
    };
    c->open();
    // The second read over every row runs no calculation again: runs stays 4, one per row, and the
    // cursor stays on row 1.
    EXPECT_EQ(column(*c, "Eticheta"), "Alfa SRL/Nord,beta srl/Sud,Gama SA/Nord,Delta/");
    EXPECT_EQ(column(*c, "Eticheta"), "Alfa SRL/Nord,beta srl/Sud,Gama SA/Nord,Delta/");
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(c->recNo(), 1) << "other rows are calculated where the cursor is";
    c->edit();
    c->fieldByName("Zona").setValue("Vest");
    EXPECT_EQ(c->fieldByName("Eticheta").asString(), "Alfa SRL/Vest");
    c->post();
    EXPECT_EQ(c->fieldByName("Eticheta").asString(), "Alfa SRL/Vest");
    // 4 from opening, plus 1 when Zona changes during the edit, plus 1 at post, gives 6.
    EXPECT_EQ(runs, 6);
    EXPECT_THROW(c->fieldByName("Eticheta").setValue("x"), db::DbError) << "only while calculating";
    c->close();
    c->open();
    EXPECT_EQ(c->fieldByName("Eticheta").asString(), "Alfa SRL/Vest") << "the field survives a reopen";
}

TEST_F(DataSetLinks, LookupFieldShowsTheValueOfAnotherDataSet)
{
    auto clienti = table("Clienti", "Clienti");
    auto facturi = query("adoToateFacturile", "select * from Facturi order by id");
    // Arguments: the new field's name and type, the dataset searched, this dataset's key
    // (id_cump), the searched key (id) and the field whose value is shown.
    facturi->addLookupField("Client", db::FieldType::String, clienti.get(), "id_cump", "id", "Cumparator");
    facturi->open();
    EXPECT_TRUE(facturi->fieldByName("Client").isNull()) << "lookup dataset closed";
    clienti->open();
    EXPECT_EQ(column(*facturi, "Client"), "Alfa SRL,Alfa SRL,beta srl,Gama SA");
    clienti->setRecNo(3);
    clienti->edit();
    clienti->fieldByName("Cumparator").setValue("Gama Nou");
    clienti->post();
    facturi->last();
    // The lookup reads the searched dataset as it is now, so the value posted on client 3 shows at
    // once.
    EXPECT_EQ(facturi->fieldByName("Client").asString(), "Gama Nou");
    facturi->edit();
    EXPECT_THROW(facturi->fieldByName("Client").setValue("x"), db::DbError);
}

TEST_F(DataSetLinks, RegistryFindsDataSetsByNameOrModuleName)
{
    auto a = table("adoClienti", "Clienti");
    auto b = table("Fise", "Facturi");
    db::DataSetRegistry reg;
    reg.add(*a);
    reg.add(*b, "dm2");
    EXPECT_EQ(reg.find("adoClienti"), a.get());
    // A dataset added without a module name is found under "dm", and the lookup ignores case; a
    // bare name is searched in every module, while "dm.Fise" fails because Fise was added under
    // dm2.
    EXPECT_EQ(reg.find("dm.ADOCLIENTI"), a.get());
    EXPECT_EQ(reg.find("dm2.Fise"), b.get());
    EXPECT_EQ(reg.find("Fise"), b.get());
    EXPECT_EQ(reg.find("dm.Fise"), nullptr);
    EXPECT_EQ(reg.all().size(), 2);
}

} // namespace
