// The cash book's one writer: what a sheet made in front of the book opens with, and where the
// book's stated opening goes when sheets are deleted or an opening is set. Balances worked out
// by hand on a book that opens on 01.03 with 1000 (+200 that day; +30 on 10.03).
#include "ledgers/cash/cash_writer.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/testing/statement_cost.h"

#include <gtest/gtest.h>
#include <functional>

using namespace cash;
using cash::testing::CashDb;

namespace {

suite::Currency Lei(double v)
{
    return suite::Currency::fromValue(static_cast<long double>(v));
}

struct Book {
    CashDb db;
    qint64 mar1 = 0, mar10 = 0;
    Book()
    {
        mar1 = db.addSheet(QDate(2024, 3, 1), 1000.0, 1);
        db.addOperation(mar1, 1, 200.0, 0.0);
        mar10 = db.addSheet(QDate(2024, 3, 10), 0.0, 2);
        db.addOperation(mar10, 1, 30.0, 0.0);
        RechainAll(db.rc);
    }
    // A sheet in front of the book paying `amount`, made as the writer makes it.
    qint64 front(const QDate& day, double amount, FrontOpening kind, double typed)
    {
        BookWrite w(db.rc);
        const qint64 id = w.addSheet(day, kind, Lei(typed));
        Operation op;
        op.plati = Lei(amount);
        w.addOperation(id, op);
        w.commit();
        return id;
    }
    double sold(qint64 sheet) { return db.sheet(sheet).sold.toDouble(); }
};

} // namespace

TEST(CashWriter, TheStatedOpeningStaysWhateverHappensInFrontOfIt)
{
    const QDate feb20(2024, 2, 20), feb15(2024, 2, 15);
    enum Step { DeleteFront, DeleteStated, SetFrontOpening };
    const struct {
        const char* what;
        FrontOpening kind;
        double typed;
        Step step;
        double mar1While;  // 01.03's opening with the sheet in front
        double frontAfter; // the front sheet's opening after the step (0: it went)
        double mar10After; // 10.03's opening after the step
    } cases[] = {
        // 40 paid on 20.02 with the proposal (1040) accepted: 01.03 keeps 1000.
        {"derived, its sheet deleted", FrontOpening::Derived, 1040, DeleteFront, 1000, 0, 1200},
        // 01.03 deleted by the cash book: 10.03 opens with the stated 1000, 20.02 derived from it.
        {"derived, the stated sheet deleted", FrontOpening::Derived, 1040, DeleteStated, 1000, 1040, 1000},
        // 1500 typed for 20.02: the book's new statement; its sheet gone, 01.03 opens with it.
        {"stated, its sheet deleted", FrontOpening::Stated, 1500, DeleteFront, 1460, 0, 1700},
        // 2000 set on the derived 20.02: the statement moves there.
        {"derived, then an opening set on it", FrontOpening::Derived, 1040, SetFrontOpening, 1000, 2000, 2160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Book b;
        const qint64 f = b.front(feb20, 40, c.kind, c.typed);
        EXPECT_DOUBLE_EQ(b.sold(f), c.mar1While + 40);
        EXPECT_DOUBLE_EQ(b.sold(b.mar1), c.mar1While);
        {
            BookWrite w(b.db.rc);
            if (c.step == DeleteFront)
                w.deleteSheet(f);
            else if (c.step == DeleteStated)
                w.deleteSheet(b.mar1);
            else
                w.setOpening(f, Lei(2000));
            w.commit();
        }
        if (c.frontAfter)
            EXPECT_DOUBLE_EQ(b.sold(f), c.frontAfter);
        else
            EXPECT_EQ(b.db.count(QStringLiteral("FiseRC"), QStringLiteral("idFisa = %1").arg(f)), 0);
        if (c.step != DeleteStated)
            EXPECT_DOUBLE_EQ(b.sold(b.mar1), c.mar10After - 200);
        EXPECT_DOUBLE_EQ(b.sold(b.mar10), c.mar10After);
        // A second payment in front, proposed and deleted again, changes nothing after it.
        const double before = b.sold(b.mar10);
        const qint64 g = b.front(feb15, 60, FrontOpening::Derived, 0);
        EXPECT_DOUBLE_EQ(b.sold(b.mar10), before);
        {
            BookWrite w(b.db.rc);
            w.deleteSheet(g);
            w.commit();
        }
        EXPECT_DOUBLE_EQ(b.sold(b.mar10), before);
        EXPECT_EQ(b.db.sheet(b.mar10).nrpoz.toInt(), b.db.count(QStringLiteral("FiseRC")));
    }
}

namespace {

// A chained book of `sheets` daily sheets ending on 31.03.2024, three operations each.
void FillBook(CashDb& db, int sheets)
{
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO FiseRC (Data, Sold) SELECT date('2024-03-31', '-' || (? - i) || ' days'), "
                           "1000 FROM n"),
            {sheets, sheets});
    db.exec(QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, incasari, plati, datacrt) "
                           "SELECT idFisa, k, 10 * k, 3, Data FROM FiseRC, "
                           "(SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3)"));
    RechainAll(db.rc);
}

qint64 LastSheet(CashDb& db)
{
    return db.scalar(QStringLiteral("SELECT idFisa FROM FiseRC ORDER BY Data DESC LIMIT 1")).toLongLong();
}

qint64 LastOperation(CashDb& db)
{
    return db.scalar(QStringLiteral("SELECT max(id) FROM FISE_OPER")).toLongLong();
}

} // namespace

// A write on the book's last day reads and writes what it changes, whatever the age of the
// book: the same engine steps on a book of 40 days as on one of 400.
TEST(CashWriter, AWriteOnTheLastDayCostsTheSameOnABookTenTimesAsOld)
{
    Operation op;
    op.incasari = Lei(12.5);
    const struct {
        const char* what;
        std::function<void(BookWrite&, CashDb&)> write;
    } cases[] = {
        {"an operation added", [&](BookWrite& w, CashDb& db) { w.addOperation(LastSheet(db), op); }},
        {"an operation edited", [&](BookWrite& w, CashDb& db) { w.editOperation(LastOperation(db), op); }},
        {"an operation deleted",
         [&](BookWrite& w, CashDb& db) { w.deleteOperation(LastOperation(db), EmptiedSheet::Keep); }},
        {"the next day's sheet made",
         [&](BookWrite& w, CashDb&) { w.addOperation(w.addSheet(QDate(2024, 4, 1), FrontOpening::Stated, {}), op); }},
        {"the opening set", [&](BookWrite& w, CashDb& db) { w.setOpening(LastSheet(db), Lei(500)); }},
        {"the sheet deleted", [&](BookWrite& w, CashDb& db) { w.deleteSheet(LastSheet(db)); }},
    };
    for (const auto& c : cases) {
        long long steps[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            CashDb db;
            FillBook(db, i == 0 ? 40 : 400);
            const qint64 previous = LastSheet(db) - 1;
            const double before = db.sheet(previous).total.toDouble();
            {
                sys::StatementCost cost(db.rc);
                BookWrite w(db.rc);
                c.write(w, db);
                w.commit();
                steps[i] = cost.steps;
            }
            EXPECT_DOUBLE_EQ(db.sheet(previous).total.toDouble(), before) << c.what << ": the day before stays";
        }
        EXPECT_GT(steps[0], 0) << c.what;
        EXPECT_EQ(steps[0], steps[1]) << c.what;
    }
}
