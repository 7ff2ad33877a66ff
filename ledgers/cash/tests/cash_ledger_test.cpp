#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/testing/statement_log.h"

#include <gtest/gtest.h>

using namespace cash;
using cash::testing::CashDb;
using cash::testing::StoredSheet;

namespace {

double D(const QVariant& v)
{
    return v.toDouble();
}

// Three days of a cash book opening with 1000: sheet 1 receives 200 and pays 50,
// sheet 2 pays 30, sheet 3 receives 10; every sheet still carries stale figures.
struct ThreeSheets {
    CashDb db;
    qint64 s1, s2, s3;
    ThreeSheets()
    {
        s1 = db.addSheet(QDate(2024, 3, 4), StoredSheet{1000.0, 1.0, 2.0, 3.0, 1});
        s2 = db.addSheet(QDate(2024, 3, 5), StoredSheet{999.0, 999.0, 0.0, 999.0, 7});
        s3 = db.addSheet(QDate(2024, 3, 6), 5.0, 9);
        db.addOperation(s1, 1, 200.0, 0.0);
        db.addOperation(s1, 2, 0.0, 50.0);
        db.addOperation(s2, 1, 0.0, 30.0);
        db.addOperation(s3, 1, 10.0, QVariant());
    }
};

void ExpectSheet(const StoredSheet& s, double sold, double incasari, double plati, double total, int nrpoz)
{
    EXPECT_DOUBLE_EQ(D(s.sold), sold);
    EXPECT_DOUBLE_EQ(D(s.incasari), incasari);
    EXPECT_DOUBLE_EQ(D(s.plati), plati);
    EXPECT_DOUBLE_EQ(D(s.total), total);
    EXPECT_EQ(s.nrpoz.toInt(), nrpoz);
}

} // namespace

TEST(CashRechain, FromTheFirstOfThreeSheetsSetsItAndRewritesTheOtherTwo)
{
    ThreeSheets t;
    const std::vector<RewrittenSheet> done = RechainFrom(t.db.rc, t.s1);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].id, t.s2);
    EXPECT_EQ(done[0].date, QDate(2024, 3, 5));
    EXPECT_EQ(done[1].id, t.s3);

    // The sheet it starts from keeps its opening balance and gets its sums: its printed
    // TOTAL row adds up (Incasari - PLati = Total).
    ExpectSheet(t.db.sheet(t.s1), 1000, 1200, 50, 1150, 1);
    ExpectSheet(t.db.sheet(t.s2), 1150, 1150, 30, 1120, 2);
    ExpectSheet(t.db.sheet(t.s3), 1120, 1130, 0, 1130, 3);
}

TEST(CashRechain, FromTheLastSheetSetsOnlyIt)
{
    ThreeSheets t;
    EXPECT_TRUE(RechainFrom(t.db.rc, t.s3).empty());
    ExpectSheet(t.db.sheet(t.s3), 5, 15, 0, 15, 9);
    EXPECT_DOUBLE_EQ(D(t.db.sheet(t.s2).sold), 999) << "sheets before it are not touched";
}

TEST(CashRechain, AGoneBaseSheetIsRefusedAndNothingIsWritten)
{
    ThreeSheets t;
    t.db.exec("DELETE FROM FiseRC WHERE idFisa = ?", {t.s1});
    EXPECT_THROW(RechainFrom(t.db.rc, t.s1), SheetGone);
    EXPECT_EQ(D(t.db.sheet(t.s2).sold), 999);
}

TEST(CashRechain, ReadsAndWritesOnlyFromItsBaseOn)
{
    // Forty sheets; re-chaining from the 38th sums three sheets' operations, whatever the
    // age of the book.
    CashDb db;
    std::vector<qint64> ids;
    for (int i = 0; i < 40; ++i) {
        ids.push_back(db.addSheet(QDate(2024, 1, 1).addDays(i), 100.0, i + 1));
        db.addOperation(ids.back(), 1, 1.0, 0.0);
    }
    RechainAll(db.rc);
    sys::StatementLog log(db.rc);
    EXPECT_EQ(RechainFrom(db.rc, ids[37]).size(), 2u);
    EXPECT_EQ(log.statements.filter(QStringLiteral("FROM FISE_OPER WHERE fidfisa")).size(), 3);
    EXPECT_EQ(log.statements.filter(QStringLiteral("UPDATE FiseRC SET Sold")).size(), 3);
    ExpectSheet(db.sheet(ids[39]), 139, 140, 0, 140, 40);
}

TEST(CashRechain, OneMeaningOfIncasariWrittenAndReadEitherWay)
{
    // The incoming-invoices program once stored the day's receipts alone (and left sums
    // empty); the cash book the opening plus the receipts. Both read as opening + receipts,
    // and a re-chaining writes that meaning.
    CashDb db;
    const qint64 cashBook = db.addSheet(QDate(2024, 1, 2), StoredSheet{1000.0, 1200.0, 50.0, 1150.0, 1});
    const qint64 incoming = db.addSheet(QDate(2024, 1, 3), StoredSheet{1150.0, 200.0, 30.0, 1320.0, 2});
    const qint64 nothingPaid = db.addSheet(QDate(2024, 1, 4), StoredSheet{1320.0, 40.0, QVariant(), 1360.0, 3});
    const qint64 neverSummed = db.addSheet(QDate(2024, 1, 5), 1360.0, 4);
    db.addOperation(cashBook, 1, 200.0, 50.0);
    db.addOperation(incoming, 1, 200.0, 30.0);
    db.addOperation(nothingPaid, 1, 40.0, QVariant());
    auto read = [&](qint64 id) {
        return db.scalar(QStringLiteral("SELECT %1 FROM FiseRC WHERE idFisa = ?").arg(IncasariColumn()), {id});
    };
    EXPECT_DOUBLE_EQ(D(read(cashBook)), 1200);
    EXPECT_DOUBLE_EQ(D(read(incoming)), 1350);
    EXPECT_DOUBLE_EQ(D(read(nothingPaid)), 1360);
    EXPECT_TRUE(read(neverSummed).isNull());
    EXPECT_DOUBLE_EQ(D(db.scalar(QStringLiteral("SELECT %1 FROM FiseRC AS F WHERE F.idFisa = ?")
                                     .arg(IncasariColumn(QStringLiteral("F"))),
                                 {incoming})),
                     1350);

    RechainAll(db.rc);
    for (qint64 id : {cashBook, incoming, nothingPaid, neverSummed}) {
        const StoredSheet s = db.sheet(id);
        EXPECT_DOUBLE_EQ(D(s.incasari) - D(s.plati), D(s.total)) << id;
        EXPECT_DOUBLE_EQ(D(s.incasari), D(read(id))) << id;
    }
    ExpectSheet(db.sheet(neverSummed), 1360, 1360, 0, 1360, 4);
}

TEST(CashRechain, ASheetNeverSummedHandsOnItsOpeningBalance)
{
    // A sheet without operations keeps Total empty until summed; the next day opens with its
    // opening balance, not with nothing.
    CashDb db;
    const qint64 first = db.addSheet(QDate(2024, 4, 30), 740.5, 1);
    const qint64 empty = db.addSheet(QDate(2024, 5, 1), 0.0, 2);
    const qint64 next = db.addSheet(QDate(2024, 5, 2), 0.0, 3);
    db.addOperation(next, 1, QVariant(), 40.5);
    RechainFrom(db.rc, first);
    EXPECT_EQ(D(db.sheet(empty).sold), 740.5);
    EXPECT_EQ(D(db.sheet(next).sold), 740.5);
    EXPECT_EQ(D(db.sheet(next).total), 700);

    EXPECT_EQ(ClosingBalance(QVariant(), QVariant()), suite::Currency{});
    EXPECT_EQ(ClosingBalance(12.5, 3.0), suite::Currency::fromValue(12.5));
    EXPECT_EQ(ClosingBalance(QVariant(), 3.0), suite::Currency::fromValue(3));
}

TEST(CashRechain, AmountsAddAsCurrencyWithoutBinaryDrift)
{
    // Ten receipts of 0.1 and one payment of 0.3 in doubles leave 0.7000000000000001.
    CashDb db;
    const qint64 a = db.addSheet(QDate(2024, 2, 1), 0.0, 1);
    const qint64 b = db.addSheet(QDate(2024, 2, 2), 0.0, 2);
    for (int i = 1; i <= 10; ++i)
        db.addOperation(b, i, 0.1, 0.0);
    db.addOperation(b, 11, 0.0, 0.3);
    db.addOperation(b, 12, 0.00004, 0.0); // below a ten-thousandth: nothing
    RechainFrom(db.rc, a);
    EXPECT_EQ(D(db.sheet(b).total), 0.7);
    EXPECT_EQ(D(db.sheet(b).incasari), 1.0);
}

TEST(CashRechain, SheetsOfOneDayFollowTheOrderTheyWereMadeIn)
{
    CashDb db;
    const qint64 a = db.addSheet(QDate(2024, 6, 1), 100.0, 1);
    const qint64 later = db.addSheet(QDate(2024, 6, 3), 0.0, 9);
    const qint64 dayOne = db.addSheet(QDate(2024, 6, 2), 0.0, 9);
    const qint64 dayTwo = db.addSheet(QDate(2024, 6, 2), 0.0, 9);
    db.addOperation(dayOne, 1, 10.0, 0.0);
    db.addOperation(dayTwo, 1, 1.0, 0.0);
    const std::vector<RewrittenSheet> done = RechainFrom(db.rc, a);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].id, dayOne);
    EXPECT_EQ(done[1].id, dayTwo);
    EXPECT_EQ(done[2].id, later);
    EXPECT_EQ(D(db.sheet(dayTwo).sold), 110);
    EXPECT_EQ(D(db.sheet(later).sold), 111);
    EXPECT_EQ(db.sheet(later).nrpoz.toLongLong(), 4);

    // From the second sheet of a day: the first one of that day is not read again.
    db.exec("UPDATE FiseRC SET Sold = 500 WHERE idFisa = ?", {dayTwo});
    ASSERT_EQ(RechainFrom(db.rc, dayTwo).size(), 1u);
    EXPECT_EQ(D(db.sheet(dayOne).sold), 100);
    EXPECT_EQ(D(db.sheet(later).sold), 501);
}

TEST(CashRechain, AFailureHalfWayLeavesEverySheetAsItWas)
{
    ThreeSheets t;
    t.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON FiseRC WHEN NEW.idFisa = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .arg(t.s3));
    EXPECT_ANY_THROW(RechainFrom(t.db.rc, t.s1));
    EXPECT_EQ(D(t.db.sheet(t.s2).sold), 999) << "the sheet rewritten before the failure is back";
    EXPECT_EQ(t.db.sheet(t.s2).nrpoz.toLongLong(), 7);
    EXPECT_EQ(D(t.db.sheet(t.s1).incasari), 1);
    // The connection is usable again.
    t.db.exec("DROP TRIGGER refuse");
    EXPECT_EQ(RechainFrom(t.db.rc, t.s1).size(), 2u);
}

TEST(CashDays, ADaysSheetIsFoundWithOrWithoutATimeOfDay)
{
    CashDb db;
    struct Case {
        const char* stored;
        bool onThe5th;
    } cases[] = {
        {"2024-03-05", true},          {"2024-03-05 00:00:00", true}, {"2024-03-05 23:59:59", true},
        {"2024-03-05T10:30:00", true}, {"2024-03-04 23:59:59", false}, {"2024-03-06", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db.exec("DELETE FROM FiseRC");
        const qint64 id = db.exec("INSERT INTO FiseRC (Data, Sold, Total) VALUES (?, 100, 90)", {QString::fromUtf8(c.stored)});
        const std::optional<qint64> found = SheetOfDay(db.rc, QDate(2024, 3, 5));
        EXPECT_EQ(found.has_value(), c.onThe5th);
        if (found)
            EXPECT_EQ(*found, id);
        // Before the 5th: only a sheet of an earlier day.
        const bool earlier = QString::fromUtf8(c.stored) < QStringLiteral("2024-03-05");
        EXPECT_EQ(LastSheetBefore(db.rc, QDate(2024, 3, 5)).has_value(), earlier);
        EXPECT_EQ(SheetsBefore(db.rc, QDate(2024, 3, 5)), earlier ? 1 : 0);
        EXPECT_EQ(StoredDay(QString::fromUtf8(c.stored)), QDate::fromString(QString::fromUtf8(c.stored).left(10), Qt::ISODate));
    }
    EXPECT_FALSE(StoredDay(QStringLiteral("05.03.2024")).isValid());
    EXPECT_FALSE(StoredDay(QString()).isValid());
}

// The book's last day still has a next day to end its lookup; the day after it has none
// (its key would be an empty text, before every stored date) and is refused.
TEST(CashDays, OnlyTheBooksDaysAreLookedUp)
{
    CashDb db;
    db.addSheet(QDate(2024, 3, 3), 100.0, 1);
    const qint64 last = db.addSheet(QDate(9998, 12, 31), 100.0, 2);
    EXPECT_EQ(SheetOfDay(db.rc, QDate(9998, 12, 31)), std::optional<qint64>(last));
    EXPECT_EQ(SheetsBefore(db.rc, QDate(9998, 12, 31)), 1);
    for (const QDate& day : {QDate(9999, 12, 31), QDate(9999, 1, 1), QDate(1899, 12, 31), QDate(26, 2, 28)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_THROW(SheetOfDay(db.rc, day), ::db::DbError);
        EXPECT_THROW(SheetsBefore(db.rc, day), ::db::DbError);
        EXPECT_THROW(LastSheetBefore(db.rc, day), ::db::DbError);
        EXPECT_THROW(RechainFromDay(db.rc, day), ::db::DbError);
    }
}

TEST(CashDays, TheDayAfterTwoSheetsOpensWithTheLastOfThem)
{
    // Two sheets on 04.03 (made outside the dialogs): the chain goes through the one made
    // second, so the 5th opens with its closing balance, not with the other's.
    CashDb db;
    db.addSheet(QDate(2024, 3, 3), StoredSheet{100.0, 100.0, 0.0, 100.0, 1});
    const qint64 first = db.addSheet(QDate(2024, 3, 4), StoredSheet{100.0, 150.0, 0.0, 150.0, 2});
    const qint64 second = db.addSheet(QDate(2024, 3, 4), StoredSheet{150.0, 150.0, 70.0, 80.0, 3});
    const std::optional<SheetBefore> before = LastSheetBefore(db.rc, QDate(2024, 3, 5));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->id, second);
    EXPECT_EQ(before->closing, suite::Currency::fromValue(80));
    EXPECT_EQ(*SheetOfDay(db.rc, QDate(2024, 3, 4)), first);
    ASSERT_EQ(SheetsOfDay(db.rc, QDate(2024, 3, 4)).size(), 2u);
    EXPECT_EQ(SheetsBefore(db.rc, QDate(2024, 3, 5)), 3);
    EXPECT_EQ(FirstSheetOfBook(db.rc)->day, QDate(2024, 3, 3));
}

TEST(CashDays, RowNumbersFollowTheSheetsLastOne)
{
    CashDb db;
    const qint64 s = db.addSheet(QDate(2024, 3, 3), 0.0, 1);
    const qint64 other = db.addSheet(QDate(2024, 3, 4), 0.0, 2);
    EXPECT_EQ(NextRowNumber(db.rc, s), 1);
    db.addOperation(s, 5, 1.0, 0.0);
    db.addOperation(s, 2, 1.0, 0.0);
    db.addOperation(s, QVariant(), 1.0, 0.0);
    db.addOperation(other, 40, 1.0, 0.0);
    EXPECT_EQ(NextRowNumber(db.rc, s), 6);
}

TEST(CashRechain, FromADayGivesWhatTheWholeBookGives)
{
    // A change on one day re-chained from that day onward lands where re-chaining the whole
    // book lands (the book was chained before the change).
    for (int day : {1, 10, 20, 29}) {
        SCOPED_TRACE(day);
        CashDb a, b;
        for (CashDb* db : {&a, &b}) {
            for (int i = 0; i < 30; ++i) {
                const qint64 id = db->addSheet(QDate(2024, 1, 1).addDays(i), i == 0 ? 1000.0 : 0.0, i + 1);
                db->addOperation(id, 1, 10.0 * (i % 4), 7.5 * (i % 3));
            }
            RechainAll(db->rc);
            const qint64 changed = *SheetOfDay(db->rc, QDate(2024, 1, day));
            db->addOperation(changed, 2, QVariant(), 123.45);
        }
        RechainFromDay(a.rc, QDate(2024, 1, day));
        RechainAll(b.rc);
        for (qint64 id = 1; id <= 30; ++id) {
            const StoredSheet x = a.sheet(id), y = b.sheet(id);
            EXPECT_EQ(x.sold, y.sold) << id;
            EXPECT_EQ(x.incasari, y.incasari) << id;
            EXPECT_EQ(x.plati, y.plati) << id;
            EXPECT_EQ(x.total, y.total) << id;
            EXPECT_EQ(x.nrpoz, y.nrpoz) << id;
        }
    }
}
