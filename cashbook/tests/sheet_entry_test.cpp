// The rules behind the cash-sheet dialogs, on a fresh rc.db: typed amounts, the day check,
// what a new sheet starts from, writing operations with their sheet, and a road through
// three days whose balances are worked out by hand.
#include "cashbook/sheets/sheet_entry.h"
#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/testing/cash_fixture.h"

#include <gtest/gtest.h>

namespace cashbook {
namespace {

using cash::testing::CashDb;

TEST(SheetEntry, TheDayCheckSeesNoneOneOrTwoSheetsOfTheDay)
{
    const QDate day(2024, 3, 5);
    const struct {
        const char* name;
        std::vector<std::pair<QString, qint64>> sheets; // stored date, position
        bool free;
        QString text;
    } cases[] = {
        {"none (neighbours only)", {{"2024-03-04 00:00:00", 1}, {"2024-03-06 00:00:00", 2}}, true,
         "Nu exista fisa pt aceasta data!"},
        {"one", {{"2024-03-05 00:00:00", 3}}, false, "Exista fisa introdusa 3"},
        {"one stored with a time of day", {{"2024-03-05 17:45:00", 2}}, false, "Exista fisa introdusa 2"},
        {"two", {{"2024-03-05 00:00:00", 4}, {"2024-03-05 00:00:00", 5}}, false, "Exista fisa introdusa 4"},
    };
    for (const auto& c : cases) {
        CashDb db;
        for (const auto& [date, nrpoz] : c.sheets)
            db.exec("INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES (?, 100, ?)", {date, nrpoz});
        const DayCheck check = CheckDay(db.rc, day);
        EXPECT_EQ(check.free, c.free) << c.name;
        EXPECT_EQ(check.text, c.text) << c.name;

        // Making the day's sheet is refused however many it has, and writes nothing.
        const qint64 before = db.count("FiseRC");
        if (!c.free) {
            EXPECT_THROW(AddSheetWithOperation(db.rc, {day, {}}, {}), DayTaken) << c.name;
            EXPECT_EQ(db.count("FiseRC"), before) << c.name;
            EXPECT_EQ(db.count("FISE_OPER"), 0) << c.name;
        }
    }
}

TEST(SheetEntry, ANewSheetCountsTheEarlierSheetsAndOpensWithThePreviousClosingBalance)
{
    CashDb db;
    EXPECT_EQ(StartOfNewSheet(db.rc, QDate(2024, 3, 5)).nrpoz, 1);
    EXPECT_FALSE(StartOfNewSheet(db.rc, QDate(2024, 3, 5)).previousBalance) << "the first sheet's balance is typed";

    const qint64 summed = db.addSheet(QDate(2024, 3, 4), cash::testing::StoredSheet{1000.0, 1200.0, 50.0, 1150.0, 1});
    db.addSheet(QDate(2024, 3, 6), 777.0, 2); // never summed: its Total is empty
    db.addSheet(QDate(2024, 3, 9), cash::testing::StoredSheet{1.0, 2.0, 3.0, 4.0, 3});
    const struct {
        QDate day;
        qint64 nrpoz;
        double balance;
    } cases[] = {
        {QDate(2024, 3, 5), 2, 1150.0}, // between two: the Total of the one before
        {QDate(2024, 3, 7), 3, 777.0},  // after a sheet with an empty Total: its opening balance
        {QDate(2024, 3, 10), 4, 4.0},
    };
    for (const auto& c : cases) {
        const NewSheetStart s = StartOfNewSheet(db.rc, c.day);
        EXPECT_EQ(s.nrpoz, c.nrpoz) << c.day.toString().toStdString();
        ASSERT_TRUE(s.previousBalance) << c.day.toString().toStdString();
        EXPECT_DOUBLE_EQ(double(s.previousBalance->value()), c.balance) << c.day.toString().toStdString();
    }

    // Written under the lock: the typed balance only stands in for a missing previous sheet.
    OperationInput op;
    op.incasari = suite::Currency::fromValue(10);
    const qint64 id = AddSheetWithOperation(db.rc, {QDate(2024, 3, 7), suite::Currency::fromValue(5000)}, op);
    const cash::testing::StoredSheet s = db.sheet(id);
    EXPECT_DOUBLE_EQ(s.sold.toDouble(), 777.0);
    EXPECT_EQ(s.nrpoz.toLongLong(), 3);
    EXPECT_DOUBLE_EQ(s.total.toDouble(), 787.0);
    EXPECT_DOUBLE_EQ(db.sheet(summed).total.toDouble(), 1150.0) << "earlier sheets are not touched";
}

TEST(SheetEntry, TheSheetAndItsFirstOperationAreWrittenTogetherOrNotAtAll)
{
    CashDb db;
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON FISE_OPER BEGIN SELECT RAISE(ABORT, 'disc plin'); END");
    EXPECT_ANY_THROW(AddSheetWithOperation(db.rc, {QDate(2024, 3, 5), suite::Currency::fromValue(1000)}, {}));
    EXPECT_EQ(db.count("FiseRC"), 0) << "no sheet without its operation";

    db.exec("DROP TRIGGER refuse");
    OperationInput op;
    op.nrcrt = 1;
    op.explicatii = "prima";
    op.incasari = suite::Currency::fromValue(250.125);
    op.plati = suite::Currency::fromValue(0);
    const qint64 id = AddSheetWithOperation(db.rc, {QDate(2024, 3, 5), suite::Currency::fromValue(1000)}, op);
    EXPECT_EQ(db.count("FISE_OPER", QString("fidfisa = %1 AND explicatii = 'prima'").arg(id)), 1);
    EXPECT_EQ(db.scalar("SELECT datacrt FROM FISE_OPER").toString(),
              db.scalar("SELECT Data FROM FiseRC").toString()) << "the operation carries its sheet's day";
    const cash::testing::StoredSheet s = db.sheet(id);
    EXPECT_EQ(s.nrpoz.toLongLong(), 1);
    EXPECT_DOUBLE_EQ(s.sold.toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(s.incasari.toDouble(), 1250.125);
    EXPECT_DOUBLE_EQ(s.plati.toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(s.total.toDouble(), 1250.125);
}

TEST(SheetEntry, RowNumbersContinueFromTheSheetsLastOperation)
{
    CashDb db;
    const qint64 s = db.addSheet(QDate(2024, 3, 5), 0.0, 1);
    const qint64 other = db.addSheet(QDate(2024, 3, 6), 0.0, 2);
    EXPECT_EQ(NextRowNumber(db.rc, s), 1);
    for (int n : {1, 5, 2})
        db.addOperation(s, n, 1.0, 0.0);
    db.addOperation(other, 40, 1.0, 0.0);
    EXPECT_EQ(NextRowNumber(db.rc, s), 6);
    OperationInput op;
    op.nrcrt = NextRowNumber(db.rc, s);
    AddOperation(db.rc, s, op);
    EXPECT_EQ(NextRowNumber(db.rc, s), 7);
}

TEST(SheetEntry, AnOperationOrABalanceForASheetThatIsGoneWritesNothing)
{
    CashDb db;
    EXPECT_THROW(AddOperation(db.rc, 42, {}), cash::SheetGone);
    EXPECT_THROW(SetOpeningBalance(db.rc, 42, suite::Currency::fromValue(1)), cash::SheetGone);
    EXPECT_EQ(db.count("FISE_OPER"), 0);
}

TEST(SheetEntry, ThePeriodStartsOneMonthBackOnTheSameDayOrTheShorterMonthsLast)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2024, 3, 31), QDate(2024, 2, 29)}, {QDate(2023, 3, 31), QDate(2023, 2, 28)},
        {QDate(2024, 5, 31), QDate(2024, 4, 30)}, {QDate(2024, 3, 15), QDate(2024, 2, 15)},
        {QDate(2024, 1, 10), QDate(2023, 12, 10)},
    };
    for (const auto& [today, start] : cases)
        EXPECT_EQ(PeriodStart(today), start) << today.toString().toStdString();
}

struct Expected {
    qint64 id;
    double sold, incasari, plati, total;
    qint64 nrpoz;
};

template <size_t N>
void ExpectSheets(CashDb& db, const Expected (&sheets)[N])
{
    for (const Expected& e : sheets) {
        const cash::testing::StoredSheet s = db.sheet(e.id);
        EXPECT_DOUBLE_EQ(s.sold.toDouble(), e.sold) << "fisa " << e.nrpoz;
        EXPECT_DOUBLE_EQ(s.incasari.toDouble(), e.incasari) << "fisa " << e.nrpoz;
        EXPECT_DOUBLE_EQ(s.plati.toDouble(), e.plati) << "fisa " << e.nrpoz;
        EXPECT_DOUBLE_EQ(s.total.toDouble(), e.total) << "fisa " << e.nrpoz;
        EXPECT_EQ(s.nrpoz.toLongLong(), e.nrpoz);
    }
}

// Three days of sheets as the dialogs make them, then an operation added late to the
// first day and the re-chaining from it. Every figure is worked out by hand.
TEST(SheetEntry, ThreeDaysABackdatedOperationAndTheRechain)
{
    CashDb db;
    auto op = [](double in, double out) {
        OperationInput o;
        o.incasari = suite::Currency::fromValue(in);
        o.plati = suite::Currency::fromValue(out);
        return o;
    };
    auto newSheet = [&](const QDate& day, double in, double out) {
        return AddSheetWithOperation(db.rc, {day, suite::Currency::fromValue(1000)}, op(in, out));
    };
    // Day 1: 1000 typed; +500 -200          -> 1300
    const qint64 d1 = newSheet(QDate(2024, 4, 1), 500, 0);
    AddOperation(db.rc, d1, op(0, 200));
    // Day 2: opens with 1300; +100.25 -50.50 -> 1349.75
    const qint64 d2 = newSheet(QDate(2024, 4, 2), 100.25, 0);
    AddOperation(db.rc, d2, op(0, 50.5));
    // Day 3: opens with 1349.75; -349.75     -> 1000
    const qint64 d3 = newSheet(QDate(2024, 4, 3), 0, 349.75);

    const Expected before[] = {
        {d1, 1000, 1500, 200, 1300, 1},
        {d2, 1300, 1400.25, 50.5, 1349.75, 2},
        {d3, 1349.75, 1349.75, 349.75, 1000, 3},
    };
    ExpectSheets(db, before);

    // A payment of 99.99 found late for day 1: day 1 closes with 1200.01 and the days after
    // it follow in the same write.
    AddOperation(db.rc, d1, op(0, 99.99));
    const Expected after[] = {
        {d1, 1000, 1500, 299.99, 1200.01, 1},
        {d2, 1200.01, 1300.26, 50.5, 1249.76, 2},   // 1200.01 + 100.25 - 50.50
        {d3, 1249.76, 1249.76, 349.75, 900.01, 3},  // 1249.76 - 349.75
    };
    ExpectSheets(db, after);
}

} // namespace
} // namespace cashbook
