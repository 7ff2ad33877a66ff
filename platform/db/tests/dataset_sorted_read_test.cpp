// A sorted list too long to read before it shows takes its order from SQL and reads the
// first rows only; the order must be the one the rows get when they are sorted in memory
// (a list read whole, a filter on a sorted list), row for row, ties included.
#include "dataset_fixture.h"

#include "platform/db/command.h"

#include <algorithm>
#include <functional>

using dstest::DbFixture;

namespace {

// Copies of each value, enough for the list not to be read at once.
constexpr int Copies = 25;

class SortedRead : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // Every column holds NULLs and ties; texts mix letter case and Romanian letters
        // with either mark; yes/no holds -1 as some older files do.
        cnc.executeScript(
            "CREATE TABLE Lista (id INTEGER PRIMARY KEY AUTOINCREMENT, Nume VARCHAR(40), Nota TEXT, "
            "Data DATETIME TEXT, Suma CURRENCY, Curs REAL, Nr INTEGER, Achitat INTEGER NOT NULL DEFAULT 0);");
        const char* names[] = {"ştefan", "Ștefan", "ŞTEFAN", "Stefan", "", nullptr, "Ăla", "ala", "Âla", "îna",
                               "Ina", "ţara", "Țara", "ß", "ss", "SS", "Zeta", "zeta", "Client 10", "client 9"};
        const char* dates[] = {"2024-03-01 00:00:00", nullptr, "2023-12-31 23:59:59", "2024-03-01 00:00:00",
                               "2024-10-27 03:30:00"};
        const QVariant sums[] = {19.99, 20, QVariant(), -5, 0, 19.99, 1000000.5};
        const QVariant rates[] = {4.97, QVariant(), 5, -1.5, 4.97};
        const QVariant numbers[] = {3, QVariant(), -2, 3, 0, 17};
        const int paid[] = {0, 1, -1, 0};
        db::Command insert(cnc, "INSERT INTO Lista (Nume, Nota, Data, Suma, Curs, Nr, Achitat) "
                                "VALUES (:n, :t, :d, :s, :c, :r, :a)");
        int k = 0;
        for (int copy = 0; copy < Copies; ++copy) {
            for (const char* name : names) {
                // The other columns cycle at other lengths, so that rows equal in one
                // column differ in the others.
                const QVariant text = name ? QVariant(QString::fromUtf8(name)) : QVariant();
                insert.bind("n", text);
                insert.bind("t", k % 3 == 0 ? QVariant() : text);
                insert.bind("d", dates[k % 5] ? QVariant(QString::fromLatin1(dates[k % 5])) : QVariant());
                insert.bind("s", sums[k % 7]);
                insert.bind("c", rates[k % 5]);
                insert.bind("r", numbers[k % 6]);
                insert.bind("a", paid[k % 4]);
                insert.execute();
                ++k;
            }
        }
        rowCount = k;
    }

    // The ids in the dataset's order (every row).
    static std::vector<qint64> ids(db::DataSet& ds)
    {
        std::vector<qint64> out;
        const int f = ds.fieldByName("id").index();
        for (int r = 1; r <= ds.recordCount(); ++r)
            out.push_back(ds.valueAt(r, f).toLongLong());
        return out;
    }

    // Opened with only its first rows read.
    std::unique_ptr<db::DataSet> openPart(const QString& sort = {})
    {
        auto ds = query("adoLista", "select * from Lista");
        ds->setSort(sort);
        ds->open();
        EXPECT_TRUE(ds->moreToRead()) << sort.toStdString();
        EXPECT_LT(ds->rowsRead(), rowCount);
        return ds;
    }

    int rowCount = 0;
};

TEST_F(SortedRead, SqlOrdersEveryTypeAsTheRowsSortInMemory)
{
    const char* sorts[] = {"[Nume] ASC",  "[Nume] DESC", "[Nota] ASC",     "[Nota] DESC", "[Data] ASC",
                           "[Data] DESC", "[Suma] ASC",  "[Suma] DESC",    "[Curs] ASC",  "[Curs] DESC",
                           "[Nr] ASC",    "[Nr] DESC",   "[Achitat] ASC", "[Achitat] DESC",
                           "[Achitat] DESC, [Nume] ASC", "[Data] ASC, [Suma] DESC"};
    // Read whole first, then sorted: the order made in memory.
    auto whole = query("adoLista", "select * from Lista");
    whole->open();
    ASSERT_EQ(whole->recordCount(), rowCount);
    for (const char* sort : sorts) {
        SCOPED_TRACE(sort);
        whole->setSort(sort);
        const std::vector<qint64> inMemory = ids(*whole);
        // Sorted at the open and sorted by a later click, both before the rest is read.
        auto atOpen = openPart(sort);
        auto clicked = openPart();
        clicked->setSort(sort);
        EXPECT_TRUE(clicked->moreToRead());
        EXPECT_EQ(ids(*atOpen), inMemory);
        EXPECT_EQ(ids(*clicked), inMemory);
    }

    // The rule itself, on the names: NULL first, letter case ignored, equal names by id
    // in the sort's direction, so that descending is ascending turned round.
    whole->setSort("[Nume] ASC");
    std::vector<qint64> asc = ids(*whole);
    whole->first();
    EXPECT_TRUE(whole->fieldByName("Nume").isNull());
    whole->setRecNo(Copies + 1);
    EXPECT_EQ(whole->fieldByName("Nume").asString(), "");
    whole->setSort("[Nume] DESC");
    std::reverse(asc.begin(), asc.end());
    EXPECT_EQ(ids(*whole), asc);
    whole->setSort("[Achitat] ASC");
    whole->first();
    EXPECT_FALSE(whole->fieldByName("Achitat").asBoolean()) << "-1 is yes, after every no";
}

TEST_F(SortedRead, ActionsOnASortedListNotReadWhole)
{
    struct Case {
        const char* what;
        std::function<void(db::DataSet&)> check;
    } cases[] = {
        {"the first rows come in order and the rest follows",
         [&](db::DataSet& ds) {
             EXPECT_TRUE(ds.fieldByName("Data").isNull());
             EXPECT_EQ(ds.recNo(), 1);
             EXPECT_EQ(ds.recordCount(), rowCount);
             ds.last();
             EXPECT_EQ(ds.fieldByName("id").asInteger(),
                       scalar("select id from Lista order by Data desc, id desc limit 1").toLongLong());
         }},
        {"an edit stays where it was and writes once",
         [&](db::DataSet& ds) {
             ds.setRecNo(40);
             const qint64 id = ds.fieldByName("id").asInteger();
             const std::vector<qint64> before = ids(ds);
             ds.setRecNo(40);
             ds.edit();
             ds.fieldByName("Data").setAsDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
             ds.post();
             EXPECT_EQ(ds.recNo(), 40);
             EXPECT_EQ(ds.fieldByName("id").asInteger(), id);
             EXPECT_EQ(ids(ds), before);
             EXPECT_EQ(scalar(QStringLiteral("select Data from Lista where id = %1").arg(id)).toString(),
                       "2030-01-01 00:00:00");
         }},
        {"a requery keeps the sort and the current row",
         [&](db::DataSet& ds) {
             ds.setRecNo(100);
             const qint64 id = ds.fieldByName("id").asInteger();
             ds.requery();
             EXPECT_EQ(ds.sort(), "[Data] ASC");
             EXPECT_EQ(ds.fieldByName("id").asInteger(), id);
             EXPECT_EQ(ds.recNo(), 100);
         }},
        {"a delete takes one row",
         [&](db::DataSet& ds) {
             ds.setRecNo(3);
             const qint64 id = ds.fieldByName("id").asInteger();
             std::vector<qint64> want = ids(ds);
             ds.setRecNo(3);
             ds.deleteRecord();
             want.erase(want.begin() + 2);
             EXPECT_EQ(ids(ds), want);
             EXPECT_EQ(scalar(QStringLiteral("select count(*) from Lista where id = %1").arg(id)).toInt(), 0);
         }},
        {"an insert goes in and is counted",
         [&](db::DataSet& ds) {
             ds.insert();
             ds.fieldByName("Nume").setAsString("Nou");
             ds.post();
             EXPECT_EQ(ds.fieldByName("Nume").asString(), "Nou");
             EXPECT_EQ(ds.recordCount(), scalar("select count(*) from Lista").toInt());
         }},
        {"locate and bookmarks reach rows not read yet",
         [&](db::DataSet& ds) {
             ASSERT_TRUE(ds.locate("id", {rowCount}));
             const int at = ds.recNo();
             const db::Bookmark b = ds.bookmark();
             ds.first();
             ds.gotoBookmark(b);
             EXPECT_EQ(ds.recNo(), at);
             EXPECT_EQ(ds.fieldByName("id").asInteger(), rowCount);
         }},
        {"a filter on it keeps the sort's order",
         [&](db::DataSet& ds) {
             auto whole = query("w", "select * from Lista");
             whole->open();
             whole->setFilter("[Nume] = 'ala'");
             whole->setFiltered(true);
             whole->setSort("[Data] ASC");
             ds.setFilter("[Nume] = 'ala'");
             ds.setFiltered(true);
             EXPECT_EQ(ids(ds), ids(*whole));
             EXPECT_GE(ds.recordCount(), Copies);
         }},
        {"no sort brings back the statement's order",
         [&](db::DataSet& ds) {
             ds.setSort("");
             auto plain = query("p", "select * from Lista");
             plain->open();
             EXPECT_EQ(ids(ds), ids(*plain));
         }},
        {"a sort of the rows read whole is made in memory and keeps the row",
         [&](db::DataSet& ds) {
             ds.last();
             const qint64 id = ds.fieldByName("id").asInteger();
             ds.setSort("[Nume] DESC");
             EXPECT_EQ(ds.fieldByName("id").asInteger(), id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ds = openPart("[Data] ASC");
        c.check(*ds);
    }
}

} // namespace

// A filter on a list not read whole is applied as the rows are read: the first rows it
// lets through show at once, the rest follow, and the list is the one a filter on the
// rows read whole gives, in the same order, sorted or not.
TEST_F(SortedRead, AFilterOnAListNotReadWholeShowsItsFirstMatchesWithoutReadingTheRest)
{
    struct Case {
        const char* filter;
        const char* sort;
    } cases[] = {
        {"[Nr] >= 0", ""},               // most rows
        {"[Nr] >= 0", "[Nume] DESC"},
        {"[Nume] = 'ala'", ""},          // one row in twenty
        {"[Nume] like 'ş%' or [Nume] = 'Zeta'", "[Suma] ASC"},
        {"not ([Nr] > 0) and [Curs] <> 5", "[Data] DESC"},
        {"[Nota] is null and [Achitat] = true", ""},
        {"[Nume] = 'nimeni'", "[Nume] ASC"}, // nothing
    };
    auto whole = query("adoLista", "select * from Lista");
    whole->open();
    ASSERT_EQ(whole->recordCount(), rowCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.sort);
        whole->setFiltered(false);
        whole->setSort(c.sort);
        whole->setFilter(c.filter);
        whole->setFiltered(true);
        const std::vector<qint64> want = ids(*whole);

        // Put on after the open, and on at the open.
        auto later = openPart(c.sort);
        later->setFilter(c.filter);
        later->setFiltered(true);
        auto atOpen = query("adoLista", "select * from Lista");
        atOpen->setSort(c.sort);
        atOpen->setFilter(c.filter);
        atOpen->setFiltered(true);
        atOpen->open();
        for (db::DataSet* ds : {later.get(), atOpen.get()}) {
            if (want.size() > 300) {
                EXPECT_TRUE(ds->moreToRead());
                EXPECT_LT(ds->rowsRead(), static_cast<int>(want.size()));
            }
            EXPECT_EQ(ds->recNo(), want.empty() ? 0 : 1);
            EXPECT_EQ(ids(*ds), want);
        }
    }
}

TEST_F(SortedRead, TakingOffOrChangingAFilterReadAsTheRowsCameBringsBackTheOthers)
{
    auto ds = openPart();
    ds->setFilter("[Nr] >= 0");
    ds->setFiltered(true);
    ASSERT_TRUE(ds->moreToRead());
    ds->setRecNo(30);
    const qint64 id = ds->fieldByName("id").asInteger();

    // Changed: the new filter's rows, from the first.
    ds->setFilter("[Nr] = 17");
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->recordCount(), scalar("select count(*) from Lista where Nr = 17").toInt());

    // Back, then off: every row again, on the row that was current.
    ds->setFilter("[Nr] >= 0");
    ASSERT_TRUE(ds->locate("id", {id}));
    ds->setFiltered(false);
    EXPECT_EQ(ds->fieldByName("id").asInteger(), id);
    EXPECT_EQ(ds->recordCount(), rowCount);

    // An edit that takes a row out of the filter keeps it in view until the list is read
    // again, as with a filter on rows read whole.
    ds->setFilter("[Nr] >= 0");
    ds->setFiltered(true);
    ds->first();
    const qint64 edited = ds->fieldByName("id").asInteger();
    ds->edit();
    ds->fieldByName("Nr").setAsInteger(-100);
    ds->post();
    EXPECT_EQ(ds->fieldByName("id").asInteger(), edited);
    ds->requery();
    EXPECT_FALSE(ds->locate("id", {edited}));
    EXPECT_EQ(ds->recordCount(), scalar("select count(*) from Lista where Nr >= 0").toInt());
}
