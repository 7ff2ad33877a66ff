/*
 * Checks the order in which a dataset fires its handler events and observer notifications. The
 * fixture's EventLog records "name:Event" strings, and a local Recorder records observer
 * notifications. Each table-driven test rebuilds the database with SetUp, opens a dataset, clears
 * the log, runs one action, strips the dataset's name prefix and compares the events that action
 * fired. Other tests check that disableControls nests and that each field assignment runs the
 * validate and change callbacks in order.
 */
#include "dataset_fixture.h"

#include "platform/db/db_error.h"

using dstest::DbFixture;
using dstest::EventLog;

namespace {

class DataSetEvents : public DbFixture {};

// The documented order of events, action by action, on an open client table at its first row.
TEST_F(DataSetEvents, FireInTheDocumentedOrder)
{
    // One action: a label for failure messages, a lambda run on the open dataset, and the expected
    // space-joined events without the "c:" prefix. An empty string means the action must fire
    // nothing, as for prior at the first row or refresh.
    struct Case {
        const char* action;
        std::function<void(db::DataSet&)> run;
        const char* expected;
    } cases[] = {
        {"open", [](db::DataSet&) {}, "BeforeOpen AfterOpen AfterScroll"},
        {"next", [](db::DataSet& d) { d.next(); }, "BeforeScroll AfterScroll"},
        {"prior at the first row", [](db::DataSet& d) { d.prior(); }, ""},
        {"first", [](db::DataSet& d) { d.first(); }, "BeforeScroll AfterScroll"},
        {"last then next", [](db::DataSet& d) { d.last(); d.next(); }, "BeforeScroll AfterScroll"},
        {"edit", [](db::DataSet& d) { d.edit(); }, "BeforeEdit AfterEdit"},
        {"edit assign post",
         [](db::DataSet& d) {
             d.edit();
             d.fieldByName("Zona").setValue("X");
             d.post();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost"},
        {"post of an unchanged row",
         [](db::DataSet& d) {
             d.edit();
             d.post();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost"},
        {"edit assign next",
         [](db::DataSet& d) {
             d.edit();
             d.fieldByName("Zona").setValue("X");
             // Leaving a changed row by scrolling posts it before the scroll. The next case leaves
             // an unchanged row and gets cancel events instead, although an explicit post of an
             // unchanged row still posts.
             d.next();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll"},
        {"edit unchanged next",
         [](db::DataSet& d) {
             d.edit();
             d.next();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel BeforeScroll AfterScroll"},
        {"edit cancel",
         [](db::DataSet& d) {
             d.edit();
             d.cancel();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel"},
        {"insert", [](db::DataSet& d) { d.insert(); }, "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"},
        {"insert cancel",
         [](db::DataSet& d) {
             d.insert();
             d.cancel();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel AfterScroll"},
        {"append assign post",
         [](db::DataSet& d) {
             d.append();
             d.fieldByName("Cumparator").setValue("Nou");
             d.post();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforePost AfterPost"},
        {"edit then insert",
         [](db::DataSet& d) {
             d.edit();
             d.fieldByName("Zona").setValue("X");
             // Inserting while a changed row is being edited posts that row first, then runs the
             // whole insert sequence.
             d.insert();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"},
        {"delete", [](db::DataSet& d) { d.deleteRecord(); }, "BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        {"delete of an unposted insert",
         [](db::DataSet& d) {
             d.insert();
             // Deleting a row that was never posted fires the cancel events rather than the delete
             // ones, plus a final AfterScroll for the row the cursor returns to.
             d.deleteRecord();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel AfterScroll"},
        {"locate", [](db::DataSet& d) { d.locate("Cumparator", {"Gama SA"}); }, "BeforeScroll AfterScroll"},
        {"requery", [](db::DataSet& d) { d.requery(); }, "AfterScroll"},
        {"refresh", [](db::DataSet& d) { d.refresh(); }, ""},
        {"close", [](db::DataSet& d) { d.close(); }, "BeforeClose AfterClose"},
    };
    for (const Case& k : cases) {
        SetUp(); // a fresh database for each action
        // Rebuilt inside the loop so each action starts on a new file with the four seed rows at
        // the first row.
        auto c = table("c", "Clienti");
        EventLog log;
        log.watch(*c);
        c->open();
        // Open's events are taken before the action so that each action is judged on its own
        // events.
        const QString opened = log.take();
        k.run(*c);
        QString got = log.take();
        // The "open" case runs nothing, so it is compared against the events captured during open.
        if (QString(k.action) == "open")
            got = opened;
        got.replace("c:", "");
        EXPECT_EQ(got.toStdString(), k.expected) << k.action;
    }
}

TEST_F(DataSetEvents, OpeningAnEmptyDataSetFiresNoScroll)
{
    // No row has a negative id, so open has no current row and fires no AfterScroll.
    auto e = query("e", "select * from Clienti where id < 0");
    EventLog log;
    log.watch(*e);
    e->open();
    EXPECT_EQ(log.take(), "e:BeforeOpen e:AfterOpen");
}

// An AfterScroll that closes what it opened for the current row must hear that the last
// row went, however it went.
TEST_F(DataSetEvents, LeavingTheDataSetEmptyStillFiresAfterScroll)
{
    // Same layout as the first test, plus the SQL that decides how many rows the dataset starts
    // with: one row, or none.
    struct Case {
        const char* action;
        const char* sql;
        std::function<void(db::DataSet&)> run;
        const char* expected;
    } cases[] = {
        {"delete of the last row", "select * from Clienti where id = 1",
         [](db::DataSet& d) { d.deleteRecord(); }, "BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        {"cancelled insert into an empty dataset", "select * from Clienti where id < 0",
         [](db::DataSet& d) {
             d.insert();
             d.cancel();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel AfterScroll"},
        {"unposted insert deleted from an empty dataset", "select * from Clienti where id < 0",
         [](db::DataSet& d) {
             d.insert();
             d.deleteRecord();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel AfterScroll"},
        {"requery that comes back empty", "select * from Clienti where id = 1",
         [this](db::DataSet& d) {
             // Deletes the only row through the connection, not through the dataset, so the
             // requery returns nothing. Its lone AfterScroll matches the non-empty requery case.
             cnc.executeScript("DELETE FROM Clienti WHERE id = 1", "test");
             d.requery();
         },
         "AfterScroll"},
    };
    for (const Case& k : cases) {
        SetUp(); // a fresh database for each action
        auto c = query("c", k.sql);
        EventLog log;
        log.watch(*c);
        c->open();
        // Discards open's events so only the action's events are compared.
        log.take();
        k.run(*c);
        EXPECT_TRUE(c->isEmpty()) << k.action;
        EXPECT_EQ(log.take().replace("c:", "").toStdString(), k.expected) << k.action;
    }
}

TEST_F(DataSetEvents, ObserversHearChangesUntilControlsAreDisabled)
{
    // Maps each DataEvent to a name by its integer value, so the array depends on the enum's
    // declaration order. A ":field" suffix is added when the event carries a field.
    struct Recorder : db::DataSetObserver {
        QStringList seen;
        void dataSetEvent(db::DataSet&, db::DataEvent e, db::Field* f) override
        {
            static const char* names[] = {"Opened", "Closed", "Scrolled", "RowChanged", "DataChanged", "StateChanged", "UpdateRecord"};
            seen << QString(names[static_cast<int>(e)]) + (f ? ":" + f->fieldName() : QString());
        }
    } rec;
    auto c = table("c", "Clienti");
    c->addObserver(&rec);
    c->open();
    c->next();
    c->edit();
    c->fieldByName("Zona").setValue("X");
    c->post();
    // Assigning Zona reports RowChanged with that field. Post reports UpdateRecord, then a state
    // change back to browsing, then a RowChanged without a field.
    EXPECT_EQ(rec.seen, (QStringList{"Opened", "Scrolled", "StateChanged", "RowChanged:Zona", "UpdateRecord",
                                     "StateChanged", "RowChanged"}));
    rec.seen.clear();
    // The disable calls nest. After one enable the controls stay disabled and nothing has been
    // heard. The second enable delivers one DataChanged and one Scrolled for the whole loop rather
    // than one per row.
    c->disableControls();
    c->disableControls();
    for (c->first(); !c->eof(); c->next()) {
    }
    c->enableControls();
    EXPECT_TRUE(c->controlsDisabled());
    EXPECT_TRUE(rec.seen.isEmpty());
    c->enableControls();
    EXPECT_EQ(rec.seen, (QStringList{"DataChanged", "Scrolled"}));
    // Once removed, the observer hears nothing from next, so the list keeps its two entries.
    c->removeObserver(&rec);
    c->next();
    EXPECT_EQ(rec.seen.size(), 2);
}

TEST_F(DataSetEvents, ValidateAndChangeFireOnEveryAssignmentInOrder)
{
    auto c = table("c", "Clienti");
    QStringList seen;
    // Handlers are set through fieldDefaults before open. Each assignment runs validate, then
    // change, and the new value is already readable through asString; after clear it reads as the
    // empty string.
    c->fieldDefaults("Stare").onValidate = [&](db::Field& f) { seen << "validate " + f.asString(); };
    c->fieldDefaults("Stare").onChange = [&](db::Field& f) { seen << "change " + f.asString(); };
    c->open();
    c->edit();
    c->fieldByName("Stare").setValue(5);
    c->fieldByName("Stare").setAsString("6");
    c->fieldByName("Stare").clear();
    EXPECT_EQ(seen, (QStringList{"validate 5", "change 5", "validate 6", "change 6", "validate ", "change "}));
}

} // namespace
