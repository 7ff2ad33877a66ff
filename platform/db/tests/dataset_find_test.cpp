/*
 * Tests the dataset's in-memory search and ordering over the fixture's Clienti rows. It covers
 * locate and lookup by one or several semicolon-separated fields, bookmarks, sorts given as
 * "[Field] ASC/DESC" lists, and filter expressions. The ids helper reads the id of every visible
 * row in current order, so each case states its expectation as a comma-joined id list. Refused
 * sorts and filters raise DbError, whose purpose names the feature, and leave the previous setting
 * in force.
 */
#include "dataset_fixture.h"

#include "platform/db/command.h"
#include "platform/db/db_error.h"

#include <algorithm>
#include <ctime>

using dstest::DbFixture;

namespace {

class DataSetFind : public DbFixture {
protected:
    // Reads rows 1 to recordCount through valueAt, which follows the current sort and filter
    // without moving the cursor.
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
        // Every case starts from row 2, so a found row is told apart from a cursor that never
        // moved.
        c->setRecNo(2);
        const bool found = c->locate(k.fields, k.values, k.options);
        EXPECT_EQ(found, k.id != 0) << k.fields << " " << k.values.first().toString().toStdString();
        EXPECT_EQ(c->fieldByName("id").asInteger(), k.id ? k.id : 2) << k.fields;
    }
    // Two fields with one value, and an unknown field, are errors. A value that cannot match the
    // field's type, such as text for Stare, is simply not found.
    EXPECT_THROW(c->locate("Zona;Stare", {"Nord"}), db::DbError);
    EXPECT_THROW(c->locate("NuExista", {1}), db::DbError);
}

TEST_F(DataSetFind, LookupReadsAnotherRowWithoutMovingTheCursor)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setRecNo(2);
    // Lookup searches the whole dataset and returns a field of the matching row. No Nord row has
    // Activ false, and an id of 99 gives an invalid QVariant, which converts to 0.
    EXPECT_EQ(c->lookup("id", {3}, "Cumparator").toString(), "Gama SA");
    EXPECT_EQ(c->lookup("Zona;Activ", {"Nord", false}, "id").toInt(), 0) << "no such row";
    EXPECT_FALSE(c->lookup("id", {99}, "Cumparator").isValid());
    EXPECT_EQ(c->recNo(), 2);
    c->edit();
    // Changes the id of row 2 from 2 to 7. The lookup after the post finds the row under its new
    // id.
    c->fieldByName("id").setValue(7);
    c->post();
    EXPECT_EQ(c->lookup("id", {7}, "Cumparator").toString(), "beta srl") << "the index follows changed rows";
}

TEST_F(DataSetFind, BookmarksSurviveSortAndFilterButNotADelete)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->setRecNo(3);
    // Bookmarks are taken in table order: Gama SA at row 3, Alfa SRL at row 1.
    const db::Bookmark gama = c->bookmark();
    c->first();
    const db::Bookmark alfa = c->bookmark();
    c->setSort("[Cumparator] DESC");
    c->last();
    // The descending sort moved the cursor and Gama SA's position, yet the bookmark still finds
    // that row.
    c->gotoBookmark(gama);
    EXPECT_EQ(c->fieldByName("Cumparator").asString(), "Gama SA");
    c->setFilter("Zona = 'Nord'");
    c->setFiltered(true);
    // Filtering Zona = 'Nord' keeps ids 1 and 3, so Alfa's bookmark stays valid. Deleting that row
    // invalidates it, and a default Bookmark is never valid.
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
    // The last accepted sort was the empty one, so after the three refusals sort() still reads "".
    EXPECT_EQ(c->sort(), "") << "a refused sort leaves the last one";
    c->addCalculatedField("Calc", db::FieldType::String);
    // A calculated field cannot be sorted on.
    EXPECT_THROW(c->setSort("[Calc] ASC"), db::DbError);
}

// Dates sort by their wall-clock time as stored, whatever the local zone makes of it:
// an hour skipped or repeated by a DST change, a day's last second, a date without time.
// NULL dates come first; equal dates follow their id in the sort's direction.
TEST_F(DataSetFind, SortByDateFollowsTheStoredTimeAcrossDaysAndDstChanges)
{
    // The zone is saved and set to one with DST, then restored at the end. It must be restored
    // only after the sorts, because they must not depend on it.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    cnc.executeScript(R"(CREATE TABLE Zile (id INTEGER PRIMARY KEY, data DATETIME);
        INSERT INTO Zile (id, data) VALUES (1, '2024-03-31 04:10:00'), (2, '2024-03-31 03:30:00'),
            (3, '2024-03-31 02:59:59'), (4, NULL), (5, '2024-10-27 03:30:00'), (6, '2024-10-27 03:10:00'),
            (7, '2024-10-27 04:00:00'), (8, '2024-10-26 23:59:59'), (9, '2024-10-27 00:00:00'),
            (10, '2024-03-31 03:30:00'), (11, NULL), (12, '2023-12-31 23:59:59'), (13, '2024-01-01 00:00:00');)");
    // In Bucharest's zone, 03:30 on 2024-03-31 falls in the skipped hour, and 03:10 and 03:30 on
    // 2024-10-27 fall in the repeated hour. Sorting by the stored text gives 6 before 5 before 7,
    // even though converting through the zone would make those times ambiguous.
    auto z = table("Zile", "Zile");
    z->open();
    const struct {
        const char* sort;
        const char* ids;
    } cases[] = {
        {"[data] ASC", "4,11,12,13,3,2,10,1,8,9,6,5,7"},
        {"[data] DESC", "7,5,6,9,8,1,10,2,3,13,12,11,4"},
        {"[data] DESC, [id] DESC", "7,5,6,9,8,1,10,2,3,13,12,11,4"},
    };
    for (const auto& k : cases) {
        z->setSort(k.sort);
        EXPECT_EQ(ids(*z).toStdString(), k.ids) << k.sort;
    }
    EXPECT_EQ(z->fieldByName("data").dataType(), db::FieldType::DateTime);
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
}

// Texts sort ignoring case by Qt's folding, taken once per row: Romanian letters with
// either mark (ş ș, ţ ț stay distinct letters), letters that fold to others, empty and NULL.
// Equal texts follow their id, so that the descending order is the ascending one turned round.
TEST_F(DataSetFind, SortByTextIgnoresCaseLikeQtsFolding)
{
    const char* names[] = {"ştefan", "Ștefan", "ŞTEFAN", "ștefan", "Stefan", "", "Ăla", "ala", "Âla", "îna",
                           "Îna", "Ina", "ţara", "Țara", "Tara", "ß", "SS", "ss", "K", "k", "ſ",
                           "s", "Zeta", "zeta", "a", "A", "B", "_", "Client 10", "client 9"};
    // The NULL row takes id 1, so each name gets its position plus 2. That is expected.size() + 1
    // at the moment it is appended.
    cnc.executeScript("CREATE TABLE Nume (id INTEGER PRIMARY KEY, Cumparator VARCHAR(100));"
                      "INSERT INTO Nume (Cumparator) VALUES (NULL);");
    QList<std::pair<QString, int>> expected{{QString(), 1}};
    db::Command insert(cnc, "INSERT INTO Nume (Cumparator) VALUES (:n)");
    for (const char* n : names) {
        insert.bind("n", QString::fromUtf8(n));
        insert.execute();
        expected.append({QString::fromUtf8(n).toCaseFolded(), static_cast<int>(expected.size()) + 1});
    }
    // NULL first, then folded texts by code unit, equal ones by id.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        if (a.first.isNull() || b.first.isNull())
            return a.first.isNull() && !b.first.isNull();
        return a.first < b.first;
    });
    QStringList asc, desc;
    for (const auto& e : expected)
        asc << QString::number(e.second);
    // The expected descending list is the ascending one reversed exactly, so among equal texts the
    // higher id comes first.
    for (auto it = asc.crbegin(); it != asc.crend(); ++it)
        desc << *it;
    auto c = table("Nume", "Nume");
    c->open();
    c->setSort("[Cumparator] ASC");
    EXPECT_EQ(ids(*c), asc.join(','));
    c->setSort("[Cumparator] DESC");
    EXPECT_EQ(ids(*c), desc.join(','));
}

TEST_F(DataSetFind, SortKeepsTheCurrentRowAndSurvivesARequery)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    // Row 2 holds id 2 with Sold 0. Sorted by Sold descending (1000, 120.5, 0, -35.25), that row
    // moves to position 3 and stays current.
    c->setRecNo(2);
    c->setSort("[Sold] DESC");
    EXPECT_EQ(c->fieldByName("id").asInteger(), 2);
    EXPECT_EQ(c->recNo(), 3);
    // The new row gets id 5 and Sold 500. The requery keeps the sort, giving 4,5,1,2,3, and keeps
    // the cursor on id 2.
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
        {"Cumparator like '%l%a%'", "1,4"},
        {"Cumparator like '%a%a%'", "1,3"},
        {"Cumparator like 'g%a'", "3"},
        {"Cumparator like 'delt%ta'", ""}, // the start and the end may not overlap
        {"Cumparator like 'a%' escape '\\'", "1"},
        {"Cumparator like '%\\%%' escape '\\'", ""}, // an escaped '%' is itself
        {"Cumparator like 'alfa\\*' escape '\\'", ""},
        {"Cumparator like '%\\ %' escape '\\'", "1,2,3"},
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
    // Setting a filter while filtering is off changes nothing until setFiltered(true). The filter
    // then survives close and open.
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
    // Activ false keeps ids 2 (Sold 0) and 4 (Sold 1000). The descending sort gives 4,2 once open
    // applies both.
    c->setSort("[Sold] DESC");
    c->setFilter("Activ = false");
    c->setFiltered(true);
    c->open();
    EXPECT_EQ(ids(*c), "4,2");
    c->close();
    // A filter naming an unknown field is only checked at open, which then throws and leaves the
    // dataset inactive.
    c->setFilter("NuExista = 1");
    EXPECT_THROW(c->open(), db::DbError);
    EXPECT_FALSE(c->active());
    c->setFiltered(false);
    // The new SQL no longer reads Sold, so open drops the sort instead of failing.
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
    // Each text is either malformed, names an unknown field, compares a number field with text,
    // orders against null, or gives escape more than one character or none. Each must be refused
    // with the Filtrul purpose.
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
        "Zona like 'x' escape 'ab'",
        "Zona like 'x' escape",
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
    // Doubled quotes keep the whole text one literal, so no row matches and the table still holds
    // its four rows.
    c->setFilter("Cumparator = 'O''Brien''; drop table Clienti; --'");
    EXPECT_TRUE(c->isEmpty());
    EXPECT_EQ(scalar("select count(*) from Clienti").toInt(), 4);
}

} // namespace
