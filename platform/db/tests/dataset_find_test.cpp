#include "dataset_fixture.h"

#include "platform/db/db_error.h"

using dstest::DbFixture;

namespace {

class DataSetFind : public DbFixture {
protected:
    QString ids(db::DataSet& d)
    {
        QStringList out;
        for (int r = 1; r <= d.recordCount(); ++r)
            out << d.valueAt(r, d.fieldByName("id").index()).toString();
        return out.join(',');
    }
};

TEST_F(DataSetFind, LocateMatchesExactlyIgnoringCaseOrByPrefix)
{
    auto c = query("adoClienti", "select * from Clienti order by id");
    c->open();
    struct Case {
        const char* fields;
        QVariantList values;
        int options;
        int id; // 0: not found, cursor stays
    } cases[] = {
        {"Cumparator", {"Gama SA"}, 0, 3},
        {"Cumparator", {"gama sa"}, 0, 0},
        {"Cumparator", {"gama sa"}, db::LocateCaseInsensitive, 3},
        {"Cumparator", {"Be"}, db::LocatePartialKey | db::LocateCaseInsensitive, 2},
        {"Cumparator", {"Be"}, db::LocatePartialKey, 0},
        {"Zona;Activ", {"Nord", true}, 0, 1},
        {"Zona;Stare", {"Nord", 9}, 0, 3},
        {"Sold", {"-35,25"}, 0, 3},
        {"Sold", {1000}, 0, 4},
        {"DataIn", {QDate(2024, 1, 15)}, 0, 1},
        {"CUI", {QVariant()}, 0, 3},
        {"Stare", {"nu e numar"}, 0, 0},
    };
    for (const Case& k : cases) {
        c->setRecNo(2);
        const bool found = c->locate(k.fields, k.values, k.options);
        EXPECT_EQ(found, k.id != 0) << k.fields << " " << k.values.first().toString().toStdString();
        EXPECT_EQ(c->fieldByName("id").asInteger(), k.id ? k.id : 2) << k.fields;
    }
    EXPECT_THROW(c->locate("Zona;Stare", {"Nord"}), db::DbError);
    EXPECT_THROW(c->locate("NuExista", {1}), db::DbError);
}

TEST_F(DataSetFind, LookupReadsAnotherRowWithoutMovingTheCursor)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setRecNo(2);
    EXPECT_EQ(c->lookup("id", {3}, "Cumparator").toString(), "Gama SA");
    EXPECT_EQ(c->lookup("Zona;Activ", {"Nord", false}, "id").toInt(), 0) << "no such row";
    EXPECT_FALSE(c->lookup("id", {99}, "Cumparator").isValid());
    EXPECT_EQ(c->recNo(), 2);
    c->edit();
    c->fieldByName("id").setValue(7);
    c->post();
    EXPECT_EQ(c->lookup("id", {7}, "Cumparator").toString(), "beta srl") << "the index follows changed rows";
}

TEST_F(DataSetFind, BookmarksSurviveSortAndFilterButNotADelete)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setRecNo(3);
    const db::Bookmark gama = c->bookmark();
    c->first();
    const db::Bookmark alfa = c->bookmark();
    c->setSort("[Cumparator] DESC");
    c->last();
    c->gotoBookmark(gama);
    EXPECT_EQ(c->fieldByName("Cumparator").asString(), "Gama SA");
    c->setFilter("Zona = 'Nord'");
    c->setFiltered(true);
    EXPECT_TRUE(c->bookmarkValid(alfa));
    c->gotoBookmark(alfa);
    EXPECT_EQ(c->fieldByName("id").asInteger(), 1);
    c->deleteRecord();
    EXPECT_FALSE(c->bookmarkValid(alfa));
    EXPECT_THROW(c->gotoBookmark(alfa), db::DbError);
    EXPECT_FALSE(c->bookmarkValid(db::Bookmark{}));
}

TEST_F(DataSetFind, SortOrdersRowsByOneOrSeveralFields)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    struct Case {
        const char* sort;
        const char* ids;
    } cases[] = {
        {"[Cumparator] ASC", "1,2,4,3"}, // letter case ignored
        {"[Cumparator] DESC", "3,4,2,1"},
        {"Sold", "3,2,1,4"},
        {"[Zona] ASC, [Stare] DESC", "4,3,1,2"}, // NULL first
        {"[Activ] DESC, [id] DESC", "3,1,4,2"},
        {"DataIn DESC", "2,1,4,3"},
        {"", "1,2,3,4"},
    };
    for (const Case& k : cases) {
        c->setSort(k.sort);
        EXPECT_EQ(ids(*c).toStdString(), k.ids) << k.sort;
    }
    const char* bad[] = {"[NuExista] ASC", "[Cumparator] UP", "[Cumparator ASC"};
    for (const char* b : bad) {
        try {
            c->setSort(b);
            ADD_FAILURE() << b;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.purpose().contains("Sortarea")) << e.text().toStdString();
        }
    }
    EXPECT_EQ(c->sort(), "") << "a refused sort leaves the last one";
    c->addCalculatedField("Calc", db::FieldType::String);
    EXPECT_THROW(c->setSort("[Calc] ASC"), db::DbError);
}

TEST_F(DataSetFind, SortKeepsTheCurrentRowAndSurvivesARequery)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setRecNo(2);
    c->setSort("[Sold] DESC");
    EXPECT_EQ(c->fieldByName("id").asInteger(), 2);
    EXPECT_EQ(c->recNo(), 3);
    cnc.executeScript("insert into Clienti (Cumparator, Sold) values ('Nou', 500)");
    c->requery();
    EXPECT_EQ(ids(*c), "4,5,1,2,3");
    EXPECT_EQ(c->fieldByName("id").asInteger(), 2);
}

TEST_F(DataSetFind, FilterKeepsTheRowsItsExpressionAccepts)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setFiltered(true);
    struct Case {
        const char* filter;
        const char* ids;
    } cases[] = {
        {"Zona = 'Nord'", "1,3"},
        {"zona='nord'", "1,3"},
        {"Zona <> 'Nord'", "2"},
        {"Zona = null", "4"},
        {"Zona is not null and Activ = true", "1,3"},
        {"STARE =1 or STARE=0 or (STARE>=4 and STARE <9)", "1,2,4"},
        {"not (Stare > 1)", "1,4"},
        {"Cumparator = 'a%'", "1"},
        {"Cumparator = '*SRL'", "1,2"},
        {"Cumparator like '%a%'", "1,2,3,4"},
        {"Cumparator <> '*srl'", "3,4"},
        {"Sold < 0", "3"},
        {"Sold >= '120,5'", "1,4"},
        {"Sold > 100.25", "1,4"},
        {"DataIn >= #2024-01-15#", "1,2"},
        {"DataIn < '01.01.2024'", "4"},
        {"Nota = ''", "4"},
        {"Nota is null", "2"},
        {"5 > Stare and 1 < id", "2,4"},
        {"", "1,2,3,4"},
    };
    for (const Case& k : cases) {
        c->setFilter(k.filter);
        EXPECT_EQ(ids(*c).toStdString(), k.ids) << k.filter;
    }
    c->setFiltered(false);
    c->setFilter("Zona = 'Sud'");
    EXPECT_EQ(ids(*c), "1,2,3,4") << "off until filtered";
    c->setFiltered(true);
    EXPECT_EQ(ids(*c), "2");
    c->close();
    c->open();
    EXPECT_EQ(ids(*c), "2") << "the filter stays on after a reopen";
}

TEST_F(DataSetFind, SortAndFilterSetWhileClosedApplyAtOpen)
{
    auto c = query("adoClienti", "select * from Clienti");
    c->setSort("[Sold] DESC");
    c->setFilter("Activ = false");
    c->setFiltered(true);
    c->open();
    EXPECT_EQ(ids(*c), "4,2");
    c->close();
    c->setFilter("NuExista = 1");
    EXPECT_THROW(c->open(), db::DbError);
    EXPECT_FALSE(c->active());
    c->setFiltered(false);
    c->setSql("select id, Cumparator from Clienti");
    c->open();
    EXPECT_EQ(ids(*c), "1,2,3,4") << "the sort on a column no longer read is dropped";
    EXPECT_EQ(c->sort(), "");
}

TEST_F(DataSetFind, FilterTextIsParsedNeverRun)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setFilter("Zona = 'Nord'");
    c->setFiltered(true);
    const char* bad[] = {
        "Zona = 'Nord",
        "Zona = 'x'; drop table Clienti",
        "Zona = 'x') or (1",
        "NuExista = 1",
        "Stare = 'abc'",
        "Zona",
        "Zona > null",
        "(Zona = 'x'",
        "Zona = 'x' and",
    };
    for (const char* b : bad) {
        try {
            c->setFilter(b);
            ADD_FAILURE() << b;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.purpose().contains("Filtrul")) << e.text().toStdString();
        }
        EXPECT_EQ(c->filter(), "Zona = 'Nord'") << "a refused filter leaves the last one";
        EXPECT_EQ(ids(*c), "1,3");
    }
    c->setFilter("Cumparator = 'O''Brien''; drop table Clienti; --'");
    EXPECT_TRUE(c->isEmpty());
    EXPECT_EQ(scalar("select count(*) from Clienti").toInt(), 4);
}

} // namespace
