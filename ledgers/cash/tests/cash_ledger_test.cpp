#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/testing/cash_fixture.h"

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
// sheet 2 pays 30, sheet 3 receives 10; the later sheets still carry stale figures.
struct ThreeSheets {
    CashDb db;
    qint64 s1, s2, s3;
    ThreeSheets()
    {
        s1 = db.addSheet(QDate(2024, 3, 4), StoredSheet{1000.0, 1200.0, 50.0, 1150.0, 1});
        s2 = db.addSheet(QDate(2024, 3, 5), StoredSheet{999.0, 999.0, 0.0, 999.0, 7});
        s3 = db.addSheet(QDate(2024, 3, 6), 5.0, 9);
        db.addOperation(s1, 1, 200.0, 0.0);
        db.addOperation(s1, 2, 0.0, 50.0);
        db.addOperation(s2, 1, 0.0, 30.0);
        db.addOperation(s3, 1, 10.0, QVariant());
    }
};

} // namespace

TEST(CashRechain, FromTheFirstOfThreeSheetsRewritesTheOtherTwo)
{
    ThreeSheets t;
    t.db.exec("UPDATE FiseRC SET Sold = 1000, Incasari = 1, PLati = 2, Total = 1150 WHERE idFisa = ?", {t.s1});
    const std::vector<RewrittenSheet> done = RechainAfter(t.db.rc, t.s1, CashBookPolicy);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].id, t.s2);
    EXPECT_EQ(done[0].date, QDate(2024, 3, 5));
    EXPECT_EQ(done[1].id, t.s3);

    const StoredSheet base = t.db.sheet(t.s1);
    EXPECT_EQ(D(base.incasari), 1) << "the base sheet is not recomputed";
    EXPECT_EQ(D(base.plati), 2);

    const StoredSheet second = t.db.sheet(t.s2);
    EXPECT_EQ(D(second.sold), 1150);
    EXPECT_EQ(second.nrpoz.toLongLong(), 2);
    EXPECT_EQ(D(second.plati), 30);
    EXPECT_EQ(D(second.incasari), 1150) << "the cash book keeps the opening balance in Incasari";
    EXPECT_EQ(D(second.total), 1120);

    const StoredSheet third = t.db.sheet(t.s3);
    EXPECT_EQ(D(third.sold), 1120);
    EXPECT_EQ(third.nrpoz.toLongLong(), 3);
    EXPECT_EQ(D(third.plati), 0) << "an operation without a payment counts 0";
    EXPECT_EQ(D(third.incasari), 1130);
    EXPECT_EQ(D(third.total), 1130);
}

TEST(CashRechain, FromTheLastSheetRewritesNothing)
{
    ThreeSheets t;
    EXPECT_TRUE(RechainAfter(t.db.rc, t.s3, CashBookPolicy).empty());
    EXPECT_EQ(D(t.db.sheet(t.s3).sold), 5);
    EXPECT_TRUE(t.db.sheet(t.s3).total.isNull());
}

TEST(CashRechain, AGoneBaseSheetIsRefusedAndNothingIsWritten)
{
    ThreeSheets t;
    t.db.exec("DELETE FROM FiseRC WHERE idFisa = ?", {t.s1});
    EXPECT_THROW(RechainAfter(t.db.rc, t.s1, CashBookPolicy), SheetGone);
    EXPECT_EQ(D(t.db.sheet(t.s2).sold), 999);
}

TEST(CashRechain, BothProgramsAgreeOnBalancesAndDifferInIncasariOnly)
{
    struct Case {
        const char* name;
        RechainPolicy policy;
        QVariant incasari1, incasari2, plati2;
    } cases[] = {
        {"cash book", CashBookPolicy, 1200.0, 1150.0, 0.0},
        // The incoming-invoices program leaves a sum empty when nothing was summed.
        {"incoming invoices", IncomingInvoicesPolicy, 200.0, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        CashDb db;
        const qint64 a = db.addSheet(QDate(2024, 1, 2), 1000.0, 5);
        const qint64 b = db.addSheet(QDate(2024, 1, 3), 0.0, 9);
        const qint64 empty = db.addSheet(QDate(2024, 1, 4), 0.0, 9);
        db.addOperation(a, 1, 200.0, QVariant());
        db.addOperation(a, 2, QVariant(), 50.0);
        db.addOperation(b, 1, QVariant(), QVariant());
        const std::vector<RewrittenSheet> done = RechainAll(db.rc, c.policy);
        ASSERT_EQ(done.size(), 3u) << c.name;

        const StoredSheet first = db.sheet(a), second = db.sheet(b), third = db.sheet(empty);
        EXPECT_EQ(D(first.sold), 1000) << c.name << ": the first sheet keeps its opening balance";
        EXPECT_EQ(first.nrpoz.toLongLong(), 1) << c.name;
        EXPECT_EQ(D(first.total), 1150) << c.name;
        EXPECT_EQ(D(first.plati), 50) << c.name;
        EXPECT_EQ(first.incasari, c.incasari1) << c.name;
        EXPECT_EQ(D(second.sold), 1150) << c.name;
        EXPECT_EQ(second.nrpoz.toLongLong(), 2) << c.name;
        EXPECT_EQ(D(second.total), 1150) << c.name;
        EXPECT_EQ(third.incasari, c.incasari2) << c.name << ": a sheet without operations";
        EXPECT_EQ(third.plati, c.plati2) << c.name;
        EXPECT_EQ(D(third.total), 1150) << c.name;
        EXPECT_EQ(third.nrpoz.toLongLong(), 3) << c.name;
    }
}

TEST(CashRechain, ASheetNeverSummedHandsOnItsOpeningBalance)
{
    // A sheet made without operations keeps Total empty; the next day opens with its
    // opening balance, not with nothing.
    CashDb db;
    const qint64 empty = db.addSheet(QDate(2024, 5, 1), 740.5, 1);
    const qint64 next = db.addSheet(QDate(2024, 5, 2), 0.0, 2);
    db.addOperation(next, 1, QVariant(), 40.5);
    RechainAfter(db.rc, empty, CashBookPolicy);
    EXPECT_EQ(D(db.sheet(next).sold), 740.5);
    EXPECT_EQ(D(db.sheet(next).total), 700);

    EXPECT_EQ(ClosingBalance(QVariant(), QVariant()), suite::Currency{});
    EXPECT_EQ(ClosingBalance(12.5, 3.0), suite::Currency::fromValue(12.5));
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
    RechainAfter(db.rc, a, CashBookPolicy);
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
    const std::vector<RewrittenSheet> done = RechainAfter(db.rc, a, CashBookPolicy);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].id, dayOne);
    EXPECT_EQ(done[1].id, dayTwo);
    EXPECT_EQ(done[2].id, later);
    EXPECT_EQ(D(db.sheet(dayTwo).sold), 110);
    EXPECT_EQ(D(db.sheet(later).sold), 111);
    EXPECT_EQ(db.sheet(later).nrpoz.toLongLong(), 4);
}

TEST(CashRechain, AFailureHalfWayLeavesEverySheetAsItWas)
{
    ThreeSheets t;
    t.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON FiseRC WHEN NEW.idFisa = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .arg(t.s3));
    EXPECT_ANY_THROW(RechainAfter(t.db.rc, t.s1, CashBookPolicy));
    EXPECT_EQ(D(t.db.sheet(t.s2).sold), 999) << "the sheet rewritten before the failure is back";
    EXPECT_EQ(t.db.sheet(t.s2).nrpoz.toLongLong(), 7);
    // The connection is usable again.
    t.db.exec("DROP TRIGGER refuse");
    EXPECT_EQ(RechainAfter(t.db.rc, t.s1, CashBookPolicy).size(), 2u);
}
