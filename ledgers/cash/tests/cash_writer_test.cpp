// The cash book's one writer: what a sheet made in front of the book opens with, and where the
// book's stated opening goes when sheets are deleted or an opening is set. Balances worked out
// by hand on a book that opens on 01.03 with 1000 (+200 that day; +30 on 10.03).
#include "ledgers/cash/cash_writer.h"
#include "ledgers/cash/testing/cash_fixture.h"

#include <gtest/gtest.h>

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
