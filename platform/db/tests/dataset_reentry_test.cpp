// Handlers that requery, close, reopen or post their own or another dataset while the
// action that fired them is still running.
#include "dataset_fixture.h"

#include "platform/db/db_error.h"

using dstest::DbFixture;

namespace {

// Adds nothing to DbFixture; each test uses its query, table and scalar helpers on the Clienti and
// Facturi tables it provides.
class DataSetReentry : public DbFixture {};

TEST_F(DataSetReentry, AfterPostRequeriesItsOwnDataSetAndFindsThePostedRow)
{
    auto p = query("adoProdSort", "select * from Clienti order by Cumparator");
    // The id is read before the requery because the requery reloads the rows. Locating by that id
    // brings the posted row back as current, so the checks below see id 5 at position 2 of the
    // Cumparator order rather than wherever the reload left the cursor.
    p->afterPost = [](db::DataSet& d) {
        const QVariant id = d.fieldByName("id").value();
        d.requery();
        d.locate("id", {id});
    };
    p->open();
    p->append();
    p->fieldByName("Cumparator").setValue("Beta Nou");
    p->post();
    EXPECT_EQ(p->state(), db::DataSetState::Browse);
    EXPECT_EQ(p->fieldByName("id").asInteger(), 5);
    EXPECT_EQ(p->recNo(), 2) << "in the statement's order after the requery";
    // Editing the same row again shows that the requery inside AfterPost left the dataset usable.
    // The second post moves the row to its new sorted place.
    p->edit();
    p->fieldByName("Cumparator").setValue("Zeta");
    p->post();
    EXPECT_EQ(p->recNo(), 4) << "binary order: 'Zeta' before 'beta srl'";
    EXPECT_EQ(scalar("select Cumparator from Clienti where id=5").toString(), "Zeta");
}

TEST_F(DataSetReentry, AfterScrollReopensADetailWhoseEventsPostTheMaster)
{
    auto clienti = query("adoClienti", "select * from Clienti order by id");
    auto facturi = query("adoNrFAct", "Select * from Facturi Where id_cump =:pic");
    // The invoice list's after-open writes the number of invoices into the client.
    facturi->afterOpen = [&](db::DataSet& f) {
        // This runs inside clienti's own AfterScroll, through facturi's open. The master is edited
        // and posted while its scroll is still in progress, and must still end in Browse.
        clienti->edit();
        clienti->fieldByName("Stare").setValue(f.recordCount());
        clienti->post();
    };
    // This fires at the open and after each next, so rows 1, 2 and 3 each get their invoice count
    // written. Row 4 is never current, so this handler never writes its Stare.
    clienti->afterScroll = [&](db::DataSet& c) {
        facturi->close();
        facturi->setParam("pic", c.fieldByName("id").value());
        facturi->open();
    };
    clienti->open();
    clienti->next();
    clienti->next();
    EXPECT_EQ(clienti->recNo(), 3);
    EXPECT_EQ(clienti->fieldByName("id").asInteger(), 3);
    EXPECT_EQ(clienti->state(), db::DataSetState::Browse);
    EXPECT_EQ(scalar("select group_concat(Stare) from Clienti").toString(), "2,1,1,1");
}

TEST_F(DataSetReentry, AHandlerOfTheSameEventDoesNotReenterItself)
{
    auto c = table("c", "Clienti");
    int scrolls = 0;
    // Both requery and first would scroll again. The counts of 1 after open and 2 after last show
    // that these nested scrolls do not call the handler. The recNo of 1 after last shows that
    // first() from inside the handler decides the final row.
    c->afterScroll = [&](db::DataSet& d) {
        ++scrolls;
        d.requery(); // would fire AfterScroll again
        d.first();
    };
    c->open();
    EXPECT_EQ(scrolls, 1);
    c->last();
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(c->recNo(), 1);
}

TEST_F(DataSetReentry, HandlersThatCloseOrReopenTheirDataSetStopTheAction)
{
    // setup installs one handler on an open dataset, and act runs the action that fires it.
    // activeAfter is whether the dataset should still be open once the action returns without
    // throwing.
    struct Case {
        const char* what;
        std::function<void(db::DataSet&)> setup;
        std::function<void(db::DataSet&)> act;
        bool activeAfter;
    } cases[] = {
        {"before scroll closes", [](db::DataSet& d) { d.beforeScroll = [](db::DataSet& x) { x.close(); }; },
         [](db::DataSet& d) { d.next(); }, false},
        {"before scroll reopens",
         [](db::DataSet& d) {
             d.beforeScroll = [](db::DataSet& x) {
                 x.close();
                 x.open();
             };
         },
         [](db::DataSet& d) { d.next(); }, true},
        {"after scroll closes", [](db::DataSet& d) { d.afterScroll = [](db::DataSet& x) { x.close(); }; },
         [](db::DataSet& d) { d.last(); }, false},
        {"new record closes", [](db::DataSet& d) { d.onNewRecord = [](db::DataSet& x) { x.close(); }; },
         [](db::DataSet& d) { d.insert(); }, false},
        {"before delete requeries", [](db::DataSet& d) { d.beforeDelete = [](db::DataSet& x) { x.requery(); }; },
         [](db::DataSet& d) { d.deleteRecord(); }, true},
        {"after delete closes", [](db::DataSet& d) { d.afterDelete = [](db::DataSet& x) { x.close(); }; },
         [](db::DataSet& d) { d.deleteRecord(); }, false},
    };
    for (const Case& k : cases) {
        // The fixture's setup is rerun for each case, so each starts from what SetUp builds rather
        // than from the previous case's deleted row or closed dataset.
        SetUp();
        auto c = table("c", "Clienti");
        c->open();
        k.setup(*c);
        EXPECT_NO_THROW(k.act(*c)) << k.what;
        EXPECT_EQ(c->active(), k.activeAfter) << k.what;
        // Only an open dataset can be checked for Browse state and readable fields, even in the
        // cases where the handler closed and reopened it.
        if (c->active()) {
            EXPECT_EQ(c->state(), db::DataSetState::Browse) << k.what;
            EXPECT_NO_THROW(c->fieldByName("Cumparator").asString()) << k.what;
        }
    }
}

TEST_F(DataSetReentry, PendingChangeSurvivesAnotherDataSetRequeryingIt)
{
    auto c = table("c", "Clienti");
    auto other = table("o", "Facturi");
    // c is still in Edit when this requery runs. The checks show that the pending Zona change is
    // posted, both in the dataset and in the table, rather than dropped.
    other->afterScroll = [&](db::DataSet&) { c->requery(); };
    c->open();
    other->open();
    c->edit();
    c->fieldByName("Zona").setValue("Vest");
    other->next();
    EXPECT_EQ(c->state(), db::DataSetState::Browse);
    EXPECT_EQ(c->fieldByName("Zona").asString(), "Vest");
    EXPECT_EQ(scalar("select Zona from Clienti where id=1").toString(), "Vest");
}

TEST_F(DataSetReentry, BeforePostThatRequeriesItsOwnDataSetPostsOnce)
{
    auto c = table("c", "Clienti");
    int afterPosts = 0;
    // The dataset requeries itself while in Insert. The checks expect exactly one Vest row
    // written, one AfterPost call, and a count of 5 rows, which is the original four plus the new
    // one.
    c->beforePost = [](db::DataSet& d) { d.requery(); };
    c->afterPost = [&](db::DataSet&) { ++afterPosts; };
    c->open();
    c->append();
    c->fieldByName("Zona").setValue("Vest");
    EXPECT_NO_THROW(c->post());
    EXPECT_EQ(c->state(), db::DataSetState::Browse);
    EXPECT_EQ(afterPosts, 1);
    EXPECT_EQ(scalar("select count(*) from Clienti where Zona='Vest'").toInt(), 1);
    EXPECT_EQ(c->recordCount(), 5);
}

TEST_F(DataSetReentry, NewRecordThatPostsItselfAndInsertsADetail)
{
    // A guarantee is numbered and saved by its own new-record handler, which then adds
    // its first product row.
    auto garantii = table("Garantii", "Clienti");
    auto produse = table("ProdusepeGarantii", "Facturi");
    produse->setMaster(garantii.get(), "id", "id_cump");
    // Posting inside OnNewRecord gives the guarantee its id, 5, before the detail insert.
    // produse's insert then takes id_cump from the master through setMaster.
    garantii->onNewRecord = [&](db::DataSet& g) {
        g.fieldByName("Cumparator").setValue("Garantie 1");
        g.post();
        produse->insert();
    };
    produse->onNewRecord = [](db::DataSet& p) { p.fieldByName("nf").setValue(900); };
    garantii->open();
    produse->open();
    garantii->insert();
    EXPECT_EQ(garantii->state(), db::DataSetState::Browse);
    EXPECT_EQ(garantii->fieldByName("id").asInteger(), 5);
    // The detail insert made from the handler stays pending until the explicit post below.
    EXPECT_EQ(produse->state(), db::DataSetState::Insert);
    EXPECT_EQ(produse->fieldByName("id_cump").asInteger(), 5);
    produse->post();
    EXPECT_EQ(scalar("select id_cump from Facturi where nf=900").toInt(), 5);
}

} // namespace
