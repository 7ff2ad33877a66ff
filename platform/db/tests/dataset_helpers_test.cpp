#include "dataset_fixture.h"

#include "platform/db/dataset_helpers.h"

#include <functional>

using dstest::DbFixture;

namespace {

class DataSetHelpers : public DbFixture {};

// ValueOf answers null rather than raising wherever a data module may ask before the
// dataset has a row to show; a new row, even of an empty dataset, is a row.
TEST_F(DataSetHelpers, ValueOfIsNullWhereThereIsNoRowToRead)
{
    struct Case {
        const char* name;
        const char* where; // rows of Clienti the dataset reads
        std::function<void(db::DataSet&)> setUp;
        const char* field;
        QVariant value;
        bool hasRows;
    };
    const Case cases[] = {
        {"closed", "id = 1", [](db::DataSet& ds) { ds.close(); }, "Cumparator", {}, false},
        {"empty", "id = 0", [](db::DataSet&) {}, "Cumparator", {}, false},
        {"unknown field", "id = 1", [](db::DataSet&) {}, "Lipsa", {}, true},
        {"current row", "id = 1", [](db::DataSet&) {}, "Cumparator", QString("Alfa SRL"), true},
        {"new row of an empty dataset", "id = 0",
         [](db::DataSet& ds) {
             ds.insert();
             ds.fieldByName("Cumparator").setValue("Nou");
         },
         "Cumparator", QString("Nou"), true},
        {"new row among others", "id = 1",
         [](db::DataSet& ds) {
             ds.append();
             ds.fieldByName("Cumparator").setValue("Nou");
         },
         "Cumparator", QString("Nou"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = query("adoClienti", QString("select * from Clienti where %1").arg(c.where));
        ds->open();
        c.setUp(*ds);
        EXPECT_EQ(db::ValueOf(*ds, c.field), c.value);
        EXPECT_EQ(db::HasRows(*ds), c.hasRows);
    }
}

// EnsureEditing leaves an insert alone: turning it into an edit would lose the new row.
TEST_F(DataSetHelpers, EnsureEditingKeepsAnEditOrInsertUnderWay)
{
    auto ds = table("Clienti", "Clienti");
    ds->open();
    int edits = 0;
    ds->beforeEdit = [&](db::DataSet&) { ++edits; };

    db::EnsureEditing(*ds);
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
    ds->fieldByName("Cumparator").setValue("Alfa Impex");
    db::EnsureEditing(*ds);
    EXPECT_EQ(edits, 1) << "an edit under way is not started again";
    EXPECT_EQ(ds->fieldByName("Cumparator").asString(), "Alfa Impex");
    ds->post();

    ds->append();
    db::EnsureEditing(*ds);
    EXPECT_EQ(ds->state(), db::DataSetState::Insert);
    EXPECT_EQ(edits, 1);
}

} // namespace
