// The main window's month totals: receipts and vouchers of whole days of the month,
// values with VAT, the adjustment item left out by its exact name.
#include "stock_firm.h"

namespace stock::testing {
namespace {

TEST_F(StockDataModuleTest, MonthTotalsSumTheMonthsReceiptsAndVouchersWithoutTheAdjustmentItem)
{
    struct Case {
        QDate day;
        const char* text;
    } cases[] = {
        // Adeziv's receipt (stored without a time, on the 1st) and "AJUSTARE 2"; "AJUSTARE"
        // is left out; the voucher in the month's last second counts; the exit on invoice not.
        {QDate(2024, 3, 17), "    Luna 3; Total NIR= 169,50;  Total BC=29,75"},
        {QDate(2024, 4, 1), "    Luna 4; Total NIR= 7,00; Total BC=0"},    // the 1st at midnight
        {QDate(2024, 2, 29), "    Luna 2; Total NIR= 3,00; Total BC=0"},   // the last second of February
        {QDate(2024, 5, 31), "    Luna 5; Total NIR=0 ; Total BC=0"},   // nothing at all
        {QDate(2024, 6, 1), "    Luna 6; Total NIR=0 ; Total BC=0"},    // only "AJUSTARE"
        {QDate(2023, 3, 17), "    Luna 3; Total NIR=0 ; Total BC=0"},   // the same month of another year
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm->MonthTotalsText(c.day), QString::fromUtf8(c.text)) << c.day.toString().toStdString();
}

TEST_F(StockDataModuleTest, TheAdjustmentItemIsRecognisedWhateverItsLetterCase)
{
    suite->exec("UPDATE dep_Mat SET Denumire = 'ajustare' WHERE CODM = 4");
    EXPECT_EQ(dm->MonthTotalsText(QDate(2024, 6, 1)), "    Luna 6; Total NIR=0 ; Total BC=0");
    suite->exec("UPDATE dep_Mat SET Denumire = 'AJUSTARE_' WHERE CODM = 4");
    EXPECT_EQ(dm->MonthTotalsText(QDate(2024, 6, 1)), "    Luna 6; Total NIR= 5,00; Total BC=0");
}

} // namespace
} // namespace stock::testing
