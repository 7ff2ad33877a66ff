// The daily sheet and the month listing from the starter templates under Dum_Trel/raport.
#include "cashbook_fixture.h"

#include "cashbook/printing/sheet_printing.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"

namespace cashbook::testing {
namespace {

// The printing fixture builds SheetPrinting over the data module alone, without the main window.
// The hooks stand in for the preview and the printer.
class Printing : public CashBookTest {
protected:
    void startPrinting()
    {
        // start() must succeed first, because dm is used right after.
        ASSERT_NO_FATAL_FAILURE(start());
        printing = std::make_unique<SheetPrinting>(*dm, exeFolder());
        // Instead of the preview and the printer: the pages as text, and a PDF of them.
        printing->show = [this](reports::Report& r) {
            shown = r.prepared().dump();
            // Only the show hook counts previews, so a test can tell a preview from a direct
            // print.
            ++previews;
            capture(r);
        };
        printing->print = [this](reports::Report& r) {
            printed = r.prepared().dump();
            capture(r);
        };
    }

    // Each of the eight named variables the report has is stored as text, and any it lacks are
    // left out, so the map compares exactly. If CASHBOOK_PDF_DIR is set, a PDF is also written,
    // numbered 1, 2 and so on in call order.
    void capture(reports::Report& r)
    {
        // The map is cleared on each call, so it reflects only the last report.
        variables.clear();
        for (const char* v : {"ziua", "luna", "anul", "total", "tIncasari", "tPlati", "Casier", "footer"})
            if (r.hasVariable(QString::fromUtf8(v)))
                variables[v] = r.variableValue(QString::fromUtf8(v)).toString();
        if (const QByteArray dir = qgetenv("CASHBOOK_PDF_DIR"); !dir.isEmpty())
            r.exportPdf(QString::fromLocal8Bit(dir) + "/" + QString::number(++pdfs) + ".pdf");
    }

    std::unique_ptr<SheetPrinting> printing;
    QString shown, printed;
    int previews = 0, pdfs = 0;
    std::map<std::string, QString> variables;
};

TEST_F(Printing, TheDailySheetCarriesItsEightVariablesAndOperations)
{
    const qint64 s = rows.addSheet(QDate(2024, 3, 5),
                                   cash::testing::StoredSheet{12345.675, 13545.68, 250.5, 13295.174999, 4});
    rows.addOperation(s, 1, 1200.0, 0.0, "Incasare factura 17");
    rows.addOperation(s, 2, 0.0, 250.5, "Plata furnizor");
    // The footer row is read into the footer variable.
    rows.exec("UPDATE FooterRC SET footer = 'RC-01'");
    ASSERT_NO_FATAL_FAILURE(startPrinting());

    printing->PreviewSheet();
    ASSERT_EQ(previews, 1);
    const std::map<std::string, QString> expected = {
        {"ziua", "5"},
        {"luna", "3"},
        {"anul", "2024"},
        {"total", "12.345,68"}, // to 4 decimals first (12345,675), then 2 with halves up
        {"tIncasari", "13.545,68"},
        {"tPlati", "250,50"},
        {"Casier", "13.295,18"}, // 13295,1750 to 4 decimals, then 2
        {"footer", "RC-01"},
    };
    EXPECT_EQ(variables, expected);
    for (const char* text : {"Incasare factura 17", "Plata furnizor", "1.200,00", "13.295,18", "RC-01",
                             "din ziua 5 luna 3 anul 2024"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();

    // Two operations give two occurrences.
    EXPECT_EQ(shown.count(" D3 "), 2) << "one row per operation";

    // Printed directly: the same pages, no preview.
    printing->PrintSheet();
    EXPECT_EQ(previews, 1);
    // The printer receives the same pages as the preview, and the preview count stays at 1.
    EXPECT_EQ(printed, shown);
}

TEST_F(Printing, ASheetLastSummedByTheIncomingProgramsOldRulePrintsAddingUp)
{
    // Opening 1.200,00, receipts 50,00, payments 180,00, closing 1.070,00, stored with the
    // day's receipts alone in Incasari: the TOTAL row reads 1.250,00 - 180,00 = 1.070,00.
    const qint64 s = rows.addSheet(QDate(2024, 3, 5), cash::testing::StoredSheet{1200.0, 50.0, 180.0, 1070.0, 1});
    rows.addOperation(s, 1, 50.0, 0.0, "Incasare");
    rows.addOperation(s, 2, 0.0, 180.0, "Plata furnizor");
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    printing->PreviewSheet();
    ASSERT_EQ(previews, 1);
    // The total variable is the opening, while tIncasari adds the opening to the stored 50.
    EXPECT_EQ(variables["total"], "1.200,00");
    EXPECT_EQ(variables["tIncasari"], "1.250,00");
    EXPECT_EQ(variables["tPlati"], "180,00");
    EXPECT_EQ(variables["Casier"], "1.070,00");
}

TEST_F(Printing, ASheetWithoutOperationsPrintsItsOpeningBalanceAndNoRows)
{
    // Never summed: its sums are empty, and count as the opening balance plus nothing.
    rows.addSheet(QDate(2024, 1, 9), 1500.0, 1);
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    printing->PreviewSheet();
    EXPECT_EQ(variables["total"], "1.500,00");
    EXPECT_EQ(variables["tIncasari"], "1.500,00");
    EXPECT_EQ(variables["tPlati"], "0,00");
    EXPECT_EQ(variables["Casier"], "1.500,00");
    EXPECT_EQ(shown.count(" D3 "), 0) << "no operation row:\n" << shown.toStdString();
    EXPECT_TRUE(shown.contains("Report / Sold ziua precedenta"));
}

TEST_F(Printing, AMissingTemplateOrVariableIsAnErrorAndNothingIsShown)
{
    rows.addSheet(QDate(2024, 1, 9), 1500.0, 1);
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    // A template the user saved without one of the variables.
    QFile f(suite->path("Dum_Trel/raport/fisa.prt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    // Removing the footer variable from the template makes the preview throw.
    xml.replace("<variable name=\"footer\" value=\"''\"/>", "");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    EXPECT_THROW(printing->PreviewSheet(), reports::ReportError);
    // With the template file gone, printing throws too.
    QFile::remove(suite->path("Dum_Trel/raport/fisa.prt"));
    EXPECT_THROW(printing->PrintSheet(), reports::ReportError);
    // Neither hook was reached.
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(Printing, AMonthListsItsSheetsUpToItsLastDay)
{
    struct Case {
        int year, month;
        // Feb 2024 has sheets on the 1st, 28th and 29th with operations, which makes 3; the 15th
        // has none. Feb 2023 has only the 28th, which makes 1. Aug 2024 has the 1st and 31st,
        // which makes 2.
        int sheets; // operations of the month's sheets listed
    } cases[] = {
        {2024, 2, 3}, // leap year: the 29th is in
        {2023, 2, 1}, // the 1st of March is not February
        {2024, 8, 2}, // the 31st is in
    };
    const QDate days[] = {QDate(2023, 2, 28), QDate(2023, 3, 1), QDate(2024, 1, 31), QDate(2024, 2, 1),
                          QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 8, 1),
                          QDate(2024, 8, 31), QDate(2024, 9, 1)};
    for (const QDate& d : days)
        rows.addOperation(rows.addSheet(d, 100.0), 1, 10.0, 0.0, d.toString("dd.MM.yyyy"));
    rows.addSheet(QDate(2024, 2, 15), 100.0); // no operations: not listed
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    for (const Case& c : cases) {
        // Only the year is taken from today; the month comes from the argument.
        printing->today = [&] { return QDate(c.year, 6, 15); };
        printing->ListMonth(c.month);
        EXPECT_EQ(dm->FiseLunare.recordCount(), c.sheets) << c.year << "-" << c.month;
        for (dm->FiseLunare.first(); !dm->FiseLunare.eof(); dm->FiseLunare.next()) {
            const QDate d = dm->FiseLunare.fieldByName("data").asDateTime().date();
            EXPECT_EQ(d.month(), c.month);
            EXPECT_EQ(d.year(), c.year);
            // The Zi field of each listed record must equal that sheet's day of the month.
            EXPECT_EQ(dm->FiseLunare.fieldByName("Zi").asInteger(), d.day());
        }
    }
    // shown holds the last listing, August 2024. Its operation text is the sheet's own date.
    EXPECT_TRUE(shown.contains("31.08.2024")) << shown.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(Printing, AnEmptyMonthIsReportedAndNotShown)
{
    rows.addOperation(rows.addSheet(QDate(2024, 3, 5), 100.0), 1, 10.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    printing->today = [] { return QDate(2024, 6, 1); };
    // April has no sheet, so the message is shown instead of a preview.
    printing->ListMonth(4);
    EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(NoSheetsInPeriod)}));
    EXPECT_EQ(previews, 0);
}

TEST_F(Printing, ThePeriodListingUsesTheLayoutTheWindowHoldsUntilATemplateIsLoaded)
{
    rows.addOperation(rows.addSheet(QDate(2024, 3, 5), 100.0), 1, 10.0, 2.5, "prima");
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    dm->OpenListing(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // No template has been loaded yet, so the listing uses the window's built-in layout.
    printing->ShowListing();
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(shown.contains("Fise de casa")) << "the window's own layout:\n" << shown.toStdString();
    EXPECT_TRUE(shown.contains("prima"));
    EXPECT_TRUE(shown.contains("2,50")) << "the page's sum of payments";

    printing->today = [] { return QDate(2024, 6, 1); };
    // ListMonth loads a template, and the period listing after it uses that template.
    printing->ListMonth(3);
    dm->OpenListing(QDate(2024, 3, 1), QDate(2024, 3, 31));
    printing->ShowListing();
    EXPECT_TRUE(shown.contains("REGISTRU DE CASA")) << "the template loaded last";
}

} // namespace
} // namespace cashbook::testing
