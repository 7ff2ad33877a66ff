// Recalculating the current sheet and re-chaining the sheets after it, through the data
// module as the main window runs them.
#include "cashbook_fixture.h"

#include "cashbook/sheets/sheet_actions.h"

namespace cashbook::testing {
namespace {

using SheetActions = CashBookTest;

// The operations are numbered 1, 3, 3, 7. Renumbering gives 1 to 4, and the two 3s keep the order
// in which they were added.
TEST_F(SheetActions, RecalculationRenumbersInTheSameOrderAndSumsTheSheet)
{
    const qint64 s = rows.addSheet(QDate(2024, 3, 4), 1000.0, 1);
    rows.addOperation(s, 1, 100.0, 0.0, "a");
    rows.addOperation(s, 3, 0.0, 30.0, "b");
    rows.addOperation(s, 3, 20.5, 0.0, "c");
    // A null receipt counts as 0. Payments are 30 + 0,25 = 30,25, receipts are 1.000 + 100 + 20,5
    // = 1.120,5, and the closing is 1.120,5 - 30,25 = 1.090,25.
    rows.addOperation(s, 7, QVariant(), 0.25, "d");
    ASSERT_NO_FATAL_FAILURE(start());

    RecalculateCurrentSheet(*dm);
    ASSERT_EQ(dm->Oper.recordCount(), 4);
    QStringList order;
    for (dm->Oper.first(); !dm->Oper.eof(); dm->Oper.next())
        order << QString::number(dm->Oper.fieldByName("nrcrt").asInteger()) + dm->Oper.fieldByName("explicatii").asString();
    EXPECT_EQ(order, QStringList({"1a", "2b", "3c", "4d"}));

    const cash::testing::StoredSheet after = stored(s);
    EXPECT_DOUBLE_EQ(after.plati.toDouble(), 30.25);
    EXPECT_DOUBLE_EQ(after.incasari.toDouble(), 1120.5) << "the cash book keeps the opening balance in Incasari";
    EXPECT_DOUBLE_EQ(after.total.toDouble(), 1090.25);
    EXPECT_DOUBLE_EQ(dm->Fise.fieldByName("Total").asFloat(), 1090.25) << "the window shows what was written";
}

TEST_F(SheetActions, RecalculationPutsTheOpeningBalanceBackIntoIncasari)
{
    // As the incoming-invoices program leaves a sheet: Incasari without the opening balance.
    const qint64 s = rows.addSheet(QDate(2024, 3, 4), cash::testing::StoredSheet{1000.0, 200.0, 50.0, 1150.0, 1});
    rows.addOperation(s, 1, 200.0, 0.0);
    rows.addOperation(s, 2, 0.0, 50.0);
    ASSERT_NO_FATAL_FAILURE(start());
    RecalculateCurrentSheet(*dm);
    EXPECT_DOUBLE_EQ(stored(s).incasari.toDouble(), 1200);
    EXPECT_DOUBLE_EQ(stored(s).total.toDouble(), 1150);
}

TEST_F(SheetActions, RecalculatingASheetWithoutOperationsLeavesItsOpeningBalance)
{
    // With no operations, the receipts and the closing both equal the opening, and payments are 0.
    const qint64 s = rows.addSheet(QDate(2024, 3, 4), 640.0, 1);
    ASSERT_NO_FATAL_FAILURE(start());
    RecalculateCurrentSheet(*dm);
    EXPECT_DOUBLE_EQ(stored(s).plati.toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(s).incasari.toDouble(), 640);
    EXPECT_DOUBLE_EQ(stored(s).total.toDouble(), 640);
}

TEST_F(SheetActions, ReindexingFromTheFirstOfThreeSheetsRewritesTheOtherTwo)
{
    // Sheet a's stored closing is 1.150, which becomes b's opening. The 5 and 6 given to b and c
    // are overwritten by 2 and 3.
    const qint64 a = rows.addSheet(QDate(2024, 3, 4), cash::testing::StoredSheet{1000.0, 1200.0, 50.0, 1150.0, 1});
    const qint64 b = rows.addSheet(QDate(2024, 3, 5), 10.0, 5);
    const qint64 c = rows.addSheet(QDate(2024, 3, 6), 20.0, 6);
    rows.addOperation(a, 1, 200.0, 50.0);
    rows.addOperation(b, 1, 0.0, 30.0);
    rows.addOperation(c, 1, 10.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(start());
    // Reindexing starts from the current sheet, so moving to a rewrites both sheets after it.
    dm->Fise.first();

    const std::vector<QDate> dates = ReindexFromCurrentSheet(*dm);
    // The returned dates are those of the sheets rewritten, in order, one message each.
    EXPECT_EQ(dates, std::vector<QDate>({QDate(2024, 3, 5), QDate(2024, 3, 6)}));
    EXPECT_EQ(dialogs.texts(), QStringList({"Se recalculeaza fisa din: 05.03.2024",
                                             "Se recalculeaza fisa din: 06.03.2024"}));
    EXPECT_DOUBLE_EQ(stored(b).sold.toDouble(), 1150);
    EXPECT_EQ(stored(b).nrpoz.toInt(), 2);
    // 1.150 - 30 = 1.120. Sheet c then opens with 1.120, and its receipts are 1.120 + 10 = 1.130.
    EXPECT_DOUBLE_EQ(stored(b).total.toDouble(), 1120);
    EXPECT_DOUBLE_EQ(stored(c).sold.toDouble(), 1120);
    EXPECT_EQ(stored(c).nrpoz.toInt(), 3);
    EXPECT_DOUBLE_EQ(stored(c).incasari.toDouble(), 1130);
    EXPECT_EQ(dm->CurrentSheetId(), c) << "the walk ends on the last sheet";
    EXPECT_DOUBLE_EQ(dm->Fise.fieldByName("Sold").asFloat(), 1120) << "the window shows what was written";
}

TEST_F(SheetActions, ReindexingFromTheLastSheetDoesNothing)
{
    rows.addSheet(QDate(2024, 3, 4), 100.0, 1);
    const qint64 last = rows.addSheet(QDate(2024, 3, 5), 7.0, 9);
    ASSERT_NO_FATAL_FAILURE(start());
    // The last sheet has nothing after it, so no sheet is rewritten and no message is shown.
    dm->Fise.last();
    EXPECT_TRUE(ReindexFromCurrentSheet(*dm).empty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_DOUBLE_EQ(stored(last).sold.toDouble(), 7);
    EXPECT_EQ(stored(last).nrpoz.toInt(), 9);
}

TEST_F(SheetActions, ASheetDeletedElsewhereIsReportedAndNothingIsWritten)
{
    const qint64 b = rows.addSheet(QDate(2024, 3, 5), 7.0, 9);
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"recalculation", [&] { RecalculateCurrentSheet(*dm); }},
        {"re-chaining", [&] { ReindexFromCurrentSheet(*dm); }},
    };
    for (const Case& c : cases) {
        // The user looks at a sheet that another workstation then deletes.
        db::Connection other;
        other.open(suite->path("Dum_Trel/db/rc.db"));
        cash::testing::CashRows elsewhere(other);
        // This sheet is dated before b, so after requery it becomes the first and current sheet.
        const qint64 gone = elsewhere.addSheet(QDate(2024, 3, 4), 100.0, 1);
        // Requery makes the data module see the sheet the other connection added.
        dm->Fise.requery();
        dm->Fise.first();
        ASSERT_EQ(dm->CurrentSheetId(), gone) << c.name;
        // The sheet is deleted behind the data module's back, while it is still current there.
        elsewhere.exec("DELETE FROM FISERC WHERE idFisa = ?", {gone});
        other.close();

        dialogs.clear();
        c.action();
        ASSERT_EQ(dialogs.texts().size(), 1) << c.name;
        EXPECT_TRUE(dialogs.lastText().startsWith("Fisa curenta nu mai exista")) << c.name;
        // After the message the list is read again, and b becomes the only and current sheet.
        EXPECT_EQ(dm->CurrentSheetId(), b) << c.name << ": the list was read again";
        // Sheet b keeps its stored opening and position, so nothing was written.
        EXPECT_DOUBLE_EQ(stored(b).sold.toDouble(), 7) << c.name;
        EXPECT_EQ(stored(b).nrpoz.toInt(), 9) << c.name;
    }
}

} // namespace
} // namespace cashbook::testing
