// A dataset over a big result shows its first rows before the rest is read: everything
// that needs the other rows must still see every row once, in order, and writes on the
// connection must not meet a statement still stepping.
#include "dataset_fixture.h"

#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <QSet>
#include <functional>

using dstest::DbFixture;

namespace {

constexpr int N = 3000;

class PartialRead : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        fill();
    }

    // n runs 1..N; every 7th row is "sapte"; amounts in whole lei.
    void fill()
    {
        cnc.executeScript(QStringLiteral(
            "DROP TABLE IF EXISTS Mare;"
            "CREATE TABLE Mare (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, Nume VARCHAR(20), Suma CURRENCY);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
            "INSERT INTO Mare (n, Nume, Suma) SELECT i, CASE WHEN i % 7 = 0 THEN 'sapte' ELSE 'rand ' || i END, i "
            "FROM k;").arg(N));
    }

    // Opened, with only its first rows read.
    std::unique_ptr<db::DataSet> openBig(const QString& sql = QStringLiteral("select * from Mare order by id"))
    {
        auto ds = query("adoMare", sql);
        ds->open();
        EXPECT_LT(ds->rowsRead(), N);
        EXPECT_TRUE(ds->moreToRead());
        return ds;
    }

    // The n of every row in the dataset's order, read through valueAt.
    static std::vector<qint64> allN(db::DataSet& ds)
    {
        std::vector<qint64> out;
        const int f = ds.fieldByName("n").index();
        for (int r = 1; r <= ds.recordCount(); ++r)
            out.push_back(ds.valueAt(r, f).toLongLong());
        return out;
    }

    static std::vector<qint64> oneToN(int count = N)
    {
        std::vector<qint64> v(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            v[static_cast<std::size_t>(i)] = i + 1;
        return v;
    }

    static qint64 n(db::DataSet& ds) { return ds.fieldByName("n").asInteger(); }
};

TEST_F(PartialRead, EveryActionSeesTheRowsNotReadYet)
{
    struct Case {
        const char* what;
        std::function<void(db::DataSet&)> check;
    } cases[] = {
        {"recordCount counts every row", [](db::DataSet& ds) { EXPECT_EQ(ds.recordCount(), N); }},
        {"last stands on the last row",
         [](db::DataSet& ds) {
             ds.last();
             EXPECT_EQ(n(ds), N);
             EXPECT_EQ(ds.recNo(), N);
             EXPECT_TRUE(ds.eof());
         }},
        {"setRecNo past the rows read",
         [](db::DataSet& ds) {
             ds.setRecNo(2500);
             EXPECT_EQ(n(ds), 2500);
             EXPECT_FALSE(ds.eof());
             ds.setRecNo(N);
             EXPECT_TRUE(ds.eof());
         }},
        {"moveBy and next walk on into them",
         [](db::DataSet& ds) {
             EXPECT_EQ(ds.moveBy(1000), 1000);
             EXPECT_EQ(n(ds), 1001);
             int seen = 1;
             for (ds.first(), ds.next(); !ds.eof(); ds.next())
                 EXPECT_EQ(n(ds), ++seen);
             EXPECT_EQ(seen, N);
             EXPECT_EQ(ds.moveBy(1), 0);
         }},
        {"valueAt reads a row without moving",
         [](db::DataSet& ds) {
             EXPECT_EQ(ds.valueAt(2999, ds.fieldByName("n").index()).toLongLong(), 2999);
             EXPECT_TRUE(ds.valueAt(N + 1, 0).isNull());
             EXPECT_EQ(ds.recNo(), 1);
         }},
        {"locate finds a row not read yet, and misses keep the cursor",
         [](db::DataSet& ds) {
             ds.next();
             EXPECT_FALSE(ds.locate("Nume", {"nimeni"}));
             EXPECT_EQ(ds.recNo(), 2);
             EXPECT_EQ(ds.recordCount(), N);
             ds.first();
             EXPECT_TRUE(ds.locate("n", {2800}));
             EXPECT_EQ(ds.recNo(), 2800);
         }},
        {"locate in the rows read reads no more",
         [](db::DataSet& ds) {
             const int read = ds.rowsRead();
             EXPECT_TRUE(ds.locate("Nume", {"sapte"}));
             EXPECT_EQ(n(ds), 7);
             EXPECT_EQ(ds.rowsRead(), read);
         }},
        {"lookup sees every row", [](db::DataSet& ds) { EXPECT_EQ(ds.lookup("n", {2990}, "Nume").toString(), "rand 2990"); }},
        {"a sort orders every row",
         [](db::DataSet& ds) {
             ds.setSort("[n] DESC");
             std::vector<qint64> want = oneToN();
             std::reverse(want.begin(), want.end());
             EXPECT_EQ(allN(ds), want);
         }},
        {"a filter keeps every match",
         [](db::DataSet& ds) {
             ds.setFilter("Nume = 'sapte'");
             ds.setFiltered(true);
             EXPECT_EQ(ds.recordCount(), N / 7);
             ds.last();
             EXPECT_EQ(n(ds), N / 7 * 7);
         }},
        {"a bookmark survives reading the rest",
         [](db::DataSet& ds) {
             ds.setRecNo(10);
             const db::Bookmark b = ds.bookmark();
             ds.last();
             ds.gotoBookmark(b);
             EXPECT_EQ(ds.recNo(), 10);
             EXPECT_TRUE(ds.bookmarkValid(b));
         }},
        {"requery keeps a row found past the first part",
         [](db::DataSet& ds) {
             ds.setRecNo(2000);
             ds.requery();
             EXPECT_EQ(n(ds), 2000);
             EXPECT_EQ(allN(ds), oneToN());
         }},
        {"an edit posts and the rest is still there once",
         [](db::DataSet& ds) {
             ds.setRecNo(5);
             ds.edit();
             ds.fieldByName("Nume").setAsString("cinci");
             ds.post();
             EXPECT_TRUE(ds.moreToRead()) << "the post waits for none of the rest";
             EXPECT_EQ(allN(ds), oneToN());
         }},
        {"a delete takes one row",
         [](db::DataSet& ds) {
             ds.setRecNo(3);
             ds.deleteRecord();
             std::vector<qint64> want = oneToN();
             want.erase(want.begin() + 2);
             EXPECT_EQ(allN(ds), want);
         }},
        {"an append goes after every row",
         [](db::DataSet& ds) {
             ds.append();
             ds.fieldByName("n").setAsInteger(N + 1);
             ds.post();
             EXPECT_EQ(ds.recNo(), ds.recordCount());
             EXPECT_EQ(allN(ds).back(), N + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ds = openBig();
        c.check(*ds);
    }
    EXPECT_EQ(scalar("select Nume from Mare where n = 5").toString(), "cinci");
    EXPECT_EQ(scalar("select count(*) from Mare where n = 3").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from Mare").toInt(), N);
}

// A write on the connection while a dataset is part-way waits for none of its rest: the
// lists are still part-way after it, and their rest comes as the file was when they opened
// (every row once, in order; the write's own rows, moves and deletions not among them).
TEST_F(PartialRead, WritesOnTheConnectionDoNotWaitForTheRestOfTheList)
{
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> write;
    } cases[] = {
        {"a command",
         [](db::Connection& c) { db::Command(c, "update Mare set n = n + 100000 where n > 100").execute(); }},
        {"a command stepped",
         [](db::Connection& c) { db::Command(c, "delete from Mare where n > 2000").step(); }},
        {"a script", [](db::Connection& c) { c.executeScript("update Mare set n = -n where n % 2 = 0"); }},
        {"a write transaction committed",
         [](db::Connection& c) {
             db::Transaction t(c, db::Transaction::Mode::Write);
             db::Command(c, "insert into Mare (n) values (0)").execute();
             db::Command(c, "delete from Mare where n between 2500 and 2600").execute();
             t.commit();
         }},
        {"a transaction rolled back",
         [](db::Connection& c) {
             db::Transaction t(c, db::Transaction::Mode::Write);
             db::Command(c, "delete from Mare").execute();
             t.rollback();
         }},
        {"another desk's write first, then this one's",
         [](db::Connection& c) {
             db::Connection desk;
             desk.open(c.path());
             db::Command(desk, "delete from Mare where n > 1000").execute();
             db::Transaction t(c, db::Transaction::Mode::Write);
             db::Command(c, "insert into Mare (n) values (0)").execute();
             t.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill();
        auto ds = openBig();
        auto other = openBig("select n, Nume from Mare order by n desc");
        const int read = ds->rowsRead();
        EXPECT_NO_THROW(c.write(cnc));
        EXPECT_EQ(ds->rowsRead(), read);
        EXPECT_TRUE(ds->moreToRead());
        EXPECT_TRUE(other->moreToRead());
        EXPECT_EQ(allN(*ds), oneToN());
        EXPECT_EQ(other->recordCount(), N);
        other->first();
        EXPECT_EQ(n(*other), N);
        // Opened again, it shows the write.
        ds->close();
        ds->open();
        EXPECT_EQ(allN(*ds) != oneToN(), std::string(c.what) != "a transaction rolled back");
    }
}

// A list opened inside a write transaction shows what the transaction wrote; it is read to
// its end before the transaction ends, and a later write meets no statement in progress.
TEST_F(PartialRead, AListOpenedInsideATransactionShowsItsWrites)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        fill();
        db::Transaction t(cnc, db::Transaction::Mode::Write);
        db::Command(cnc, "insert into Mare (n) values (0)").execute();
        auto ds = openBig("select * from Mare order by n");
        EXPECT_EQ(n(*ds), 0);
        if (commit)
            t.commit();
        else
            t.rollback();
        EXPECT_FALSE(ds->moreToRead());
        std::vector<qint64> expected = oneToN();
        expected.insert(expected.begin(), 0);
        EXPECT_EQ(allN(*ds), expected);
        EXPECT_NO_THROW(db::Command(cnc, "delete from Mare where n = 0").execute());
    }
}

TEST_F(PartialRead, SmallResultsAndOpenTypesAreReadWhole)
{
    auto small = query("adoClienti", "select * from Clienti");
    small->open();
    EXPECT_FALSE(small->moreToRead());
    EXPECT_EQ(small->rowsRead(), 4);

    // An expression whole in the first rows and fractional further down is a Float,
    // as when every row is read at once.
    auto expr = query("q", "select n, case when n > 2500 then n / 2.0 else n end AS Jumatate from Mare order by n");
    expr->open();
    EXPECT_EQ(expr->rowsRead(), N);
    EXPECT_EQ(expr->fieldByName("Jumatate").dataType(), db::FieldType::Float);
    expr->last();
    EXPECT_DOUBLE_EQ(expr->fieldByName("Jumatate").asFloat(), 1500.0);

    // A TEXT column of dates in the first rows and words further down stays text.
    cnc.executeScript("CREATE TABLE Jurnal (id INTEGER PRIMARY KEY, Cand TEXT);"
                      "INSERT INTO Jurnal (Cand) SELECT CASE WHEN n < 2000 THEN '2024-01-02 00:00:00' ELSE 'ieri' END "
                      "FROM Mare;");
    auto text = query("j", "select * from Jurnal order by id");
    text->open();
    EXPECT_EQ(text->fieldByName("Cand").dataType(), db::FieldType::Memo);
    text->last();
    EXPECT_EQ(text->fieldByName("Cand").asString(), "ieri");

    // A sort given before the open sorts every row; one SQL cannot take (a column typed
    // from its values) reads them all first.
    auto sorted = query("s", "select * from Mare");
    sorted->setSort("[n] DESC");
    sorted->open();
    sorted->first();
    EXPECT_EQ(n(*sorted), N);
    auto byExpression = query("e", "select id, 'x' || n AS Text from Mare");
    byExpression->setSort("[Text] DESC");
    byExpression->open();
    EXPECT_FALSE(byExpression->moreToRead());
    byExpression->first();
    EXPECT_EQ(byExpression->fieldByName("Text").asString(), "x999");
}

// Computed columns whose types the data module declares (a date, a number, one empty in
// every first row) leave the list read in parts, their values of those types.
TEST_F(PartialRead, ComputedColumnsOfDeclaredTypesAreReadInParts)
{
    auto ds = query("q", "select n, date('2024-01-01', '+' || n || ' days') || ' 00:00:00' AS Cand, "
                         "case when n > 2500 then n / 2.0 else n end AS Jumatate, NULL AS Nimic from Mare order by n");
    ds->fieldDefaults("Cand").setDataType(db::FieldType::DateTime);
    ds->fieldDefaults("Jumatate").setDataType(db::FieldType::Float);
    ds->fieldDefaults("Nimic").setDataType(db::FieldType::Integer);
    ds->open();
    EXPECT_LT(ds->rowsRead(), N);
    EXPECT_EQ(ds->fieldByName("Cand").value(), QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
    ds->last();
    EXPECT_EQ(ds->fieldByName("Cand").asDateTime().date(), QDate(2024, 1, 1).addDays(N));
    EXPECT_EQ(ds->fieldByName("Jumatate").value(), QVariant(1500.0));
    EXPECT_TRUE(ds->fieldByName("Nimic").isNull());
    EXPECT_EQ(ds->fieldByName("Nimic").dataType(), db::FieldType::Integer);
}

TEST_F(PartialRead, ClosingTheDataSetOrTheConnectionDropsTheStatement)
{
    auto ds = openBig();
    ds->close();
    EXPECT_FALSE(ds->moreToRead());
    // Nothing is left stepping: a write needs no reader finished.
    EXPECT_FALSE(cnc.hasPendingReads());

    ds->open();
    EXPECT_TRUE(cnc.hasPendingReads());
    cnc.close();
    EXPECT_FALSE(ds->moreToRead());
    EXPECT_FALSE(cnc.hasPendingReads());
    ds.reset();

    // A connection that goes before its dataset leaves nothing behind.
    auto own = std::make_unique<db::Connection>();
    own->open(path);
    auto q = std::make_unique<db::DataSet>("q", own.get());
    q->setSql("select * from Mare");
    q->open();
    EXPECT_TRUE(q->moreToRead());
    own.reset();
    EXPECT_FALSE(q->moreToRead());
}

TEST_F(PartialRead, ObserversHearOfTheRowsReadLater)
{
    struct Counter : db::DataSetObserver {
        void dataSetEvent(db::DataSet& ds, db::DataEvent e, db::Field*) override
        {
            if (e == db::DataEvent::RowsAppended)
                sizes << ds.rowsRead();
            else
                others << e;
        }
        QList<int> sizes;
        QList<db::DataEvent> others;
    } counter;
    auto ds = openBig();
    ds->addObserver(&counter);
    const int first = ds->rowsRead();
    ds->readMore(100);
    ASSERT_EQ(counter.sizes.size(), 1);
    EXPECT_GE(counter.sizes[0], first + 100);
    EXPECT_TRUE(counter.others.isEmpty());
    ds->recordCount();
    EXPECT_EQ(counter.sizes.last(), N);
    EXPECT_TRUE(counter.others.isEmpty());
    ds->removeObserver(&counter);
}

} // namespace
