/*
 * Tests the numbering functions against a fresh SQLite file per case. They cover a counter row
 * that hands out its value and moves on, a number the user chooses that is given only when free,
 * and the largest stored number plus one, counted per year and per series. The fixture creates the
 * file, opens the connection and loads the schema, seeding the counters at 10 (row 3) and 70 (row
 * 5). Table-driven tests call SetUp again for each case so every case starts from those values.
 * Other tests open a second connection to the same file to show that a second writer waits for the
 * first and takes the next number, and that a nested transaction is a savepoint.
 */
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

// A settings table with two counters and a table of numbered documents.
const char* kSchema = R"(
CREATE TABLE Setari (ID INTEGER PRIMARY KEY, NrDoc INTEGER, NrChit INTEGER);
CREATE TABLE Docs (id INTEGER PRIMARY KEY AUTOINCREMENT, nr INTEGER, data DATETIME, serie VARCHAR(10));
INSERT INTO Setari (ID, NrDoc, NrChit) VALUES (3, 10, NULL), (5, 70, 0);
)";

// No key value is given, so the counter uses the lowest row: ID 3, whose NrDoc is 10.
const db::CounterColumn kDocCounter{"Setari", "NrDoc", "ID"};
const db::NumberedColumn kAllDocs{"Docs", "nr"};
// The third name groups the numbers by the year of that date column; the fourth groups them by
// series, and {} in its place leaves out the grouping by year.
const db::NumberedColumn kDocsPerYear{"Docs", "nr", "data"};
const db::NumberedColumn kDocsPerSeries{"Docs", "nr", {}, "serie"};
const db::NumberedColumn kDocsPerSeriesAndYear{"Docs", "nr", "data", "serie"};

class Numbering : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Each call opens a new file, so CREATE TABLE in the schema never meets the tables left by
        // an earlier case.
        path = tmp.path() + QString("/numere%1.db").arg(++files); // cases call SetUp again
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        // A database file, not an empty one: connections refuse an empty file.
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        cnc.open(path);
        cnc.executeScript(kSchema);
    }

    // A NULL result reads as 0 through toLongLong.
    qint64 stored(const QString& sql) { return db::Command(cnc, sql).scalar().toLongLong(); }
    // The default serie is a null QVariant, which binds as SQL NULL.
    void addDoc(qint64 nr, const char* date, const QVariant& serie = {})
    {
        db::Command(cnc, "INSERT INTO Docs (nr, data, serie) VALUES (?, ?, ?)")
            .bind(0, nr)
            .bind(1, QString(date))
            .bind(2, serie)
            .execute();
    }

    QTemporaryDir tmp;
    int files = 0;
    QString path;
    db::Connection cnc{"cnc"};
};

TEST_F(Numbering, CounterGivesItsNumberAndMovesOn)
{
    struct Case {
        const char* name;
        db::CounterColumn counter;
        std::optional<qint64> first, second;
        const char* check; // the counter's stored value afterwards
        qint64 after;
    };
    // In the last case both calls give nothing and no counter moves: 10 + 70 = 80. In the third,
    // NULL counts as 0, so two takes leave 2.
    const Case cases[] = {
        {"the row by its key", {"Setari", "NrDoc", "ID", 5}, 70, 71, "select NrDoc from Setari where ID = 5", 72},
        {"no key: the lowest row", {"Setari", "NrDoc", "ID"}, 10, 11, "select NrDoc from Setari where ID = 3", 12},
        {"an empty counter starts at 0", {"Setari", "NrChit", "ID", 3}, 0, 1,
         "select NrChit from Setari where ID = 3", 2},
        {"missing row", {"Setari", "NrDoc", "ID", 99}, std::nullopt, std::nullopt,
         "select sum(NrDoc) from Setari", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs again so each case starts from the seeded counters in a file of its own.
        SetUp();
        EXPECT_EQ(db::TakeCounterNumber(cnc, c.counter), c.first);
        EXPECT_EQ(db::TakeCounterNumber(cnc, c.counter), c.second);
        EXPECT_EQ(stored(c.check), c.after);
    }
}

TEST_F(Numbering, CounterNumberGoesBackWithTheCallersTransaction)
{
    {
        // No commit: the destructor rolls back the increment made under this transaction, so the
        // next take gives 10 again.
        db::Transaction t(cnc, db::Transaction::Mode::Write);
        EXPECT_EQ(db::TakeCounterNumber(cnc, kDocCounter), 10);
    } // the document was not written: the number is given again
    EXPECT_EQ(db::TakeCounterNumber(cnc, kDocCounter), 10);
}

// The user may raise or lower the number before it is taken; a number already given, or
// one below 1, is refused and the counter stays. A taken number is reported first.
TEST_F(Numbering, ChosenNumberIsGivenOnlyWhenFree)
{
    struct Case {
        qint64 chosen;
        db::ChosenNumber outcome;
        qint64 counter;
    };
    // Docs holds 12 and a draft at 0, and the counter is at 10. Choosing 10, 25 or 4 sets the
    // counter to the choice plus one, so it can also go down. 12 and 0 are refused as taken, 0
    // before its sign is checked. -3 is not positive. After any refusal the counter stays at 10.
    const Case cases[] = {
        {10, db::ChosenNumber::Given, 11}, {25, db::ChosenNumber::Given, 26}, {4, db::ChosenNumber::Given, 5},
        {12, db::ChosenNumber::Taken, 10}, {0, db::ChosenNumber::Taken, 10},  {-3, db::ChosenNumber::NotPositive, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        SetUp();
        addDoc(12, "2024-05-01 00:00:00");
        addDoc(0, "2024-05-02 00:00:00"); // a draft, not yet numbered
        EXPECT_EQ(db::TakeChosenNumber(cnc, kDocCounter, c.chosen, kAllDocs), c.outcome);
        EXPECT_EQ(stored("select NrDoc from Setari where ID = 3"), c.counter);
    }
}

TEST_F(Numbering, LargestPlusOneRunsPerYearAndPerSeries)
{
    // No rows at all: the next number is 1.
    EXPECT_EQ(db::NextNumberAfterLargest(cnc, kAllDocs), 1) << "an empty table starts at 1";
    addDoc(7, "2025-03-01 00:00:00", "A");
    addDoc(3, "2025-12-31 23:59:59", "B");
    addDoc(40, "2024-06-01 00:00:00", "A");
    addDoc(5, "2025-01-10 00:00:00");

    struct Case {
        const char* name;
        const db::NumberedColumn& numbers;
        db::NumberSeries series;
        qint64 next;
    };
    // From the four rows: all gives 40+1; 2025 holds 7, 3 and 5, so 8; 2024 holds 40; 2026 holds
    // none, so 1; series A holds 7 and 40 across years; only 5 has a NULL series; in 2025, A holds
    // 7 and B holds 3. The quoted text matches no series, so 1.
    const Case cases[] = {
        {"all", kAllDocs, {}, 41},
        {"year with numbers", kDocsPerYear, {2025}, 8},
        {"earlier year", kDocsPerYear, {2024}, 41},
        {"year without numbers", kDocsPerYear, {2026}, 1},
        {"series", kDocsPerSeries, {0, "A"}, 41},
        {"rows without a series", kDocsPerSeries, {0, {}}, 6},
        {"series and year", kDocsPerSeriesAndYear, {2025, "A"}, 8},
        {"other series, same year", kDocsPerSeriesAndYear, {2025, "B"}, 4},
        {"series value is bound", kDocsPerSeries, {0, "A' OR '1'='1"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::NextNumberAfterLargest(cnc, c.numbers, c.series), c.next) << c.name;

    // Over several columns: the largest of all, each whole column whatever its year.
    EXPECT_EQ(db::NextNumberAfterLargestOfAll(cnc, {kDocsPerYear, {"Setari", "NrDoc"}}), 71);
    // Here the largest are 40 in Docs and 0 in NrChit, so 41; on the line above, NrDoc's 70
    // outweighs Docs' 40, giving 71.
    EXPECT_EQ(db::NextNumberAfterLargestOfAll(cnc, {kAllDocs, {"Setari", "NrChit"}}), 41);

    // 3 was stored in 2025 (series B); 40 only in 2024.
    EXPECT_TRUE(db::NumberIsGiven(cnc, kDocsPerYear, 3, {2025}));
    EXPECT_FALSE(db::NumberIsGiven(cnc, kDocsPerYear, 40, {2025}));
}

TEST_F(Numbering, NamesMustBePlainIdentifiers)
{
    // Each name has a character outside an identifier or is empty, and each call must throw
    // DbError; the checks after it show no statement built from these names ran.
    const db::NumberedColumn bad[] = {
        {"Docs; DROP TABLE Docs", "nr"}, {"Docs", "nr) FROM Docs --"}, {"Docs", "nr", "da ta"}, {"", "nr"},
    };
    for (const db::NumberedColumn& n : bad)
        EXPECT_THROW(db::NextNumberAfterLargest(cnc, n, {2025}), db::DbError) << n.table.toStdString();
    EXPECT_THROW(db::TakeCounterNumber(cnc, {"Setari", "NrDoc", "ID = ID OR 1"}), db::DbError);
    // The count would fail if Docs had been dropped.
    EXPECT_EQ(stored("select count(*) from Docs"), 0) << "the table is still there";
    EXPECT_EQ(stored("select NrDoc from Setari where ID = 3"), 10);
}

// Two connections to one file, as two copies of a program: while the first holds its
// write transaction, the second waits for it and then gets the next number.
TEST_F(Numbering, SecondConnectionWaitsAndGetsTheNextNumber)
{
    using namespace std::chrono_literals;
    struct Form {
        const char* name;
        std::function<qint64(db::Connection&)> take; // takes a number and writes its document
    };
    // Each form takes a number and writes its document inside whatever transaction its caller
    // opened.
    const Form forms[] = {
        {"counter",
         [](db::Connection& c) {
             const qint64 nr = *db::TakeCounterNumber(c, kDocCounter);
             db::Command(c, "INSERT INTO Docs (nr) VALUES (?)").bind(0, nr).execute();
             return nr;
         }},
        {"largest plus one",
         [](db::Connection& c) {
             const qint64 nr = db::NextNumberAfterLargest(c, kDocsPerYear, {2025});
             db::Command(c, "INSERT INTO Docs (nr, data) VALUES (?, '2025-04-01 00:00:00')").bind(0, nr).execute();
             return nr;
         }},
        {"largest of several columns",
         [](db::Connection& c) {
             const qint64 nr = db::NextNumberAfterLargestOfAll(c, {kAllDocs, {"Setari", "NrChit"}});
             db::Command(c, "INSERT INTO Docs (nr) VALUES (?)").bind(0, nr).execute();
             return nr;
         }},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        SetUp();
        db::Connection other("other");
        other.open(path);
        std::atomic<bool> firstCommitted{false};

        // The first connection holds the write lock from here until its commit below.
        db::Transaction first(cnc, db::Transaction::Mode::Write);
        const qint64 mine = f.take(cnc);
        // The second Write transaction begins with BEGIN IMMEDIATE on another connection, so it
        // blocks until the first commits.
        auto second = std::async(std::launch::async, [&] {
            db::Transaction t(other, db::Transaction::Mode::Write);
            const qint64 theirs = f.take(other);
            t.commit();
            return std::make_pair(theirs, firstCommitted.load());
        });
        // Keeps the lock long enough that the second must wait; the flag is set before the commit,
        // so a second that read false did not wait.
        std::this_thread::sleep_for(300ms);
        firstCommitted = true;
        first.commit();

        const auto [theirs, afterFirst] = second.get();
        EXPECT_TRUE(afterFirst) << "the second connection did not wait";
        // Counter: 10 then 11. Per year and over several columns the table starts empty: 1 then 2.
        EXPECT_EQ(theirs, mine + 1);
        EXPECT_EQ(stored("select count(distinct nr) from Docs"), 2);
    }
}

// A transaction that reads before it writes, begun while another connection writes: it
// waits its turn and reads what the other committed, instead of failing at its first
// write with "database is locked".
TEST_F(Numbering, TransactionThatReadsThenWritesWaitsForTheOtherWriter)
{
    using namespace std::chrono_literals;
    db::Connection other("other");
    other.open(path);
    // The default mode is Write, so this begins with BEGIN IMMEDIATE and holds the lock through
    // the update.
    db::Transaction first(cnc);
    db::Command(cnc, "UPDATE Setari SET NrDoc = NrDoc + 1 WHERE ID = 3").execute();
    auto second = std::async(std::launch::async, [&] {
        // Also Write by default: it waits at its begin, before its read, so the read sees the
        // committed 11.
        db::Transaction t(other);
        const qint64 read = db::Command(other, "SELECT NrDoc FROM Setari WHERE ID = 3").scalar().toLongLong();
        db::Command(other, "UPDATE Setari SET NrDoc = ? WHERE ID = 3").bind(0, read + 1).execute();
        t.commit();
        return read;
    });
    std::this_thread::sleep_for(300ms);
    first.commit();
    // 10 raised to 11 by the first, then written as 12 by the second.
    EXPECT_EQ(second.get(), 11) << "the second transaction read before the first committed";
    EXPECT_EQ(stored("select NrDoc from Setari where ID = 3"), 12);
}

TEST_F(Numbering, NestedWriteTransactionIsASavepoint)
{
    db::Transaction outer(cnc, db::Transaction::Mode::Write);
    db::Command(cnc, "INSERT INTO Docs (nr) VALUES (1)").execute();
    {
        // The outer transaction is open, so this one is a savepoint; its destructor rolls back to
        // it and releases it, keeping the row with 1.
        db::Transaction inner(cnc, db::Transaction::Mode::Write);
        db::Command(cnc, "INSERT INTO Docs (nr) VALUES (2)").execute();
    } // rolled back alone
    outer.commit();
    EXPECT_EQ(stored("select count(*) from Docs"), 1);
    EXPECT_EQ(stored("select nr from Docs"), 1);
}

} // namespace
