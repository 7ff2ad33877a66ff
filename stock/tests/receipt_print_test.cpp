// The goods-receipt print without windows: which lines each criterion finds (adjustment
// products, years, whole days), the order the template groups them in, and the starter
// template rendered with each receipt numbering its lines from 1.
#include "receipt_listing_firm.h"
#include "stock_firm.h"

#include "platform/reports/report.h"
#include "platform/reports/report_error.h"
#include "stock/receipt_listing/issued_totals.h"
#include "stock/receipt_listing/receipt_print.h"

#include <QFile>

namespace stock::testing {
namespace {

using Criterion = ReceiptPrintRequest::Criterion;

// Fixture over the data module alone, with no windows; the print's show hook is replaced so each
// preview is counted instead of displayed.
class ReceiptPrintTest : public StockDataModuleTest {
protected:
    void SetUp() override
    {
        StockDataModuleTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(AddReceiptsAndTemplate(*suite));
        print = std::make_unique<ReceiptPrint>(*dm, suite->exeFolder());
        // When STOCK_PDF_DIR is set, each rendered report is also exported as nir1.pdf, nir2.pdf
        // and so on in that folder, in preview order.
        print->show = [this](reports::Report& r) {
            ++previews;
            if (const QByteArray dir = qgetenv("STOCK_PDF_DIR"); !dir.isEmpty())
                r.exportPdf(QString::fromLocal8Bit(dir) + "/nir" + QString::number(previews) + ".pdf");
        };
    }

    // The movement ids of the rows asked for, in the order they come.
    QString keys(const ReceiptPrintRequest& request)
    {
        // Opens adoNIR through the same entry point the print uses, then walks it from first to
        // eof to list the movement ids in the order the template gets them.
        if (request.criterion == Criterion::ByNumber)
            print->OpenNIRByNumber(request.number, request.year);
        else
            print->OpenNIRByPeriod(request.from, request.to);
        QStringList ids;
        db::DataSet& rows = dm->adoNIR;
        for (rows.first(); !rows.eof(); rows.next())
            ids << rows.fieldByName(QStringLiteral("keyin")).asString();
        return ids.join(' ');
    }

    // Per page, the texts of the named objects, in the order printed.
    QStringList pageTexts(const QStringList& names) const
    {
        QStringList pages;
        // Reads the pages prepared by the latest Print call; an earlier print's pages are not kept
        // here.
        for (const reports::PreparedPage& page : print->pr1().prepared().pages) {
            QStringList texts;
            for (const reports::PreparedItem& item : page.items)
                if (names.contains(item.name))
                    texts << item.lines.join('|');
            pages << texts.join(" / ");
        }
        return pages;
    }

    static ReceiptPrintRequest ByNumber(qint64 nr, int year)
    {
        // The aggregate order is criterion, number, year, from, to; each criterion leaves the
        // other's fields empty or zero.
        return {Criterion::ByNumber, nr, year, {}, {}};
    }
    static ReceiptPrintRequest ByPeriod(QDate from, QDate to) { return {Criterion::ByPeriod, 0, 0, from, to}; }

    std::unique_ptr<ReceiptPrint> print;
    int previews = 0;
};

TEST_F(ReceiptPrintTest, EachCriterionFindsItsReceiptsLinesGroupedByReceipt)
{
    const struct {
        const char* what;
        ReceiptPrintRequest request;
        const char* keys;
    } cases[] = {
        {"by number, adjustment products left out", ByNumber(1, 2024), "1 5 7"},
        {"by period, adjustment products included", ByPeriod({2024, 3, 1}, {2024, 3, 1}), "1 3 4 5 7 8"},
        {"a number of another year only", ByNumber(2, 2024), ""},
        {"the same number in its own year", ByNumber(2, 2025), "21 23"},
        {"lines written alternately come receipt by receipt", ByPeriod({2025, 2, 1}, {2025, 2, 28}),
         "20 22 21 23"},
        {"a receipt late on the year's last day belongs to that year", ByNumber(3, 2025), "24"},
        {"and not to the next one", ByNumber(3, 2026), ""},
        {"the period's last day is included whole", ByPeriod({2025, 12, 31}, {2025, 12, 31}), "24"},
        {"a period ending before it starts", ByPeriod({2025, 2, 28}, {2025, 2, 1}), ""},
    };
    // For example, February 2025 gives 20 22 21 23: receipt id 2's lines come before receipt id
    // 3's, though ids alternate between them; row 25 is a BC voucher and is not listed.
    for (const auto& c : cases)
        EXPECT_EQ(keys(c.request).toStdString(), c.keys) << c.what;
}

TEST_F(ReceiptPrintTest, ARowCarriesItsProductWarehouseSupplierAndRoundedValues)
{
    print->OpenNIRByNumber(1, 2025);
    db::DataSet& rows = dm->adoNIR;
    rows.first();
    const auto v = [&](const char* f) { return rows.fieldByName(QString::fromUtf8(f)).value().toString(); };
    EXPECT_EQ(v("Denumire"), "Surub M6");
    EXPECT_EQ(v("Um"), "BUC");
    EXPECT_EQ(v("Magazie"), "Magazie centrala");
    EXPECT_EQ(v("Furnizor"), "ALFA FURNIZOR");
    EXPECT_EQ(v("localitate"), "Brasov");
    EXPECT_EQ(v("factnr"), "F77");
    EXPECT_EQ(v("auto"), "BV 12 ABC");
    EXPECT_DOUBLE_EQ(rows.fieldByName("Valoare").asFloat(), 2.01);    // 2.005 to 2 decimals, half up
    EXPECT_DOUBLE_EQ(rows.fieldByName("TVATOTAL").asFloat(), 0.38);   // 0.381
    EXPECT_DOUBLE_EQ(rows.fieldByName("PretTotalTVA").asFloat(), 2.386); // not rounded
    // id_nir 2 is receipt 1 of 2025, the receipt asked for.
    EXPECT_EQ(rows.fieldByName("id_nir").asInteger(), 2);
}

TEST_F(ReceiptPrintTest, TheTemplatePrintsEachReceiptOnItsPagesWithItsLinesNumberedFromOne)
{
    // A copy of the format settings, to show that printing leaves the decimal separator as it
    // found it.
    const suite::FormatSettings before = dm->fs;
    // All of 2025 prints three receipts, one page each. S8 totals the values with VAT: 2.386 + 3 =
    // 5.386, printed 5,39; 11.9 + 16.66 = 28,56; 5,95. Datacr shows the print date passed in.
    print->Print(ByPeriod({2025, 1, 1}, {2025, 12, 31}), QDate(2026, 1, 15));
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(pageTexts({"NrData", "L0", "L2", "S8", "Datacr"}),
              QStringList({"Nr. 1 din 10.02.2025 / 1 / Surub M6 / 2 / AJUSTARE / 5,39 / Data: 15.01.2026",
                           "Nr. 2 din 11.02.2025 / 1 / Adeziv / 2 / cablu utp / 28,56 / Data: 15.01.2026",
                           "Nr. 3 din 31.12.2025 / 1 / Banda / 5,95 / Data: 15.01.2026"}));
    EXPECT_EQ(pageTexts({"Furnizor", "Factura", "Auto"}).first(),
              "Furnizor: ALFA FURNIZOR, Brasov / Factura nr. F77 din 09.02.2025 / Auto: BV 12 ABC");
    EXPECT_EQ(print->lineCounter(), 1) << "the last receipt had one line";
    EXPECT_EQ(dm->fs.decimalSeparator, before.decimalSeparator) << "printing changes no separator";

    // A second print numbers from 1 again.
    print->Print(ByNumber(2, 2025), QDate(2026, 1, 15));
    EXPECT_EQ(pageTexts({"L0", "L2"}), QStringList({"1 / Adeziv / 2 / cablu utp"}));
}

TEST_F(ReceiptPrintTest, NothingFoundIsSaidAndNoTemplateIsRead)
{
    // With the template deleted, a request with no rows only shows the message, so the missing
    // file never matters.
    QFile::remove(suite->path(QStringLiteral("Kestova/Rapoarte/nir.prt")));
    print->Print(ByNumber(2, 2024), QDate(2026, 1, 15));
    EXPECT_EQ(dialogs.texts(), QStringList{NoReceiptInInterval});
    EXPECT_EQ(previews, 0);
    // With rows, the missing template is an error for the error box.
    EXPECT_THROW(print->Print(ByNumber(2, 2025), QDate(2026, 1, 15)), reports::ReportError);
    EXPECT_EQ(previews, 0);
}

TEST_F(ReceiptPrintTest, ATemplateWithoutTheLineNumberVariableIsAnError)
{
    QFile f(suite->path(QStringLiteral("Kestova/Rapoarte/nir.prt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    // Removes the nrcrt variable declaration from the template XML, so the print has no
    // line-number variable to fill.
    xml.replace("<variable name=\"nrcrt\" value=\"''\"/>", "");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    EXPECT_ANY_THROW(print->Print(ByNumber(2, 2025), QDate(2026, 1, 15)));
    EXPECT_EQ(previews, 0);
}

TEST(ReceiptPrintBoxes, TheNumberAndTheYearAreWholeNumbers)
{
    const struct {
        const char* number;
        const char* year;
        std::optional<qint64> nr;
        std::optional<int> yr;
        const char* error;
    } cases[] = {
        {"12", "2025", 12, 2025, ""},
        {" 7 ", "2009", 7, 2009, ""},
        {"1,5", "2025", std::nullopt, 2025, "'1,5' nu este un numar de NIR valid."},
        {"", "2025", std::nullopt, 2025, "'' nu este un numar de NIR valid."},
        {"3", "2.025", 3, std::nullopt, "'2.025' nu este un an valid."},
        {"3", "0", 3, std::nullopt, "'0' nu este un an valid."},
    };
    // Number and year are parsed independently: surrounding spaces are trimmed, "1,5" and "" are
    // not numbers, "2.025" and "0" are not years, and each error quotes the rejected text.
    for (const auto& c : cases) {
        const ParsedNumberAndYear p = ParseNumberAndYear(QString::fromUtf8(c.number), QString::fromUtf8(c.year));
        EXPECT_EQ(p.number, c.nr) << c.number;
        EXPECT_EQ(p.year, c.yr) << c.year;
        EXPECT_EQ(p.error.toStdString(), c.error);
    }
}

TEST_F(ReceiptPrintTest, TheListTotalsLeaveOutAdjustmentsAndFindVouchersByTheirYear)
{
    // Receipt id 2 totals 2.386, shown in cents, without AJUSTARE; unknown receipt 99 and a
    // voucher year with no rows give empty text.
    EXPECT_EQ(ReceiptLinesTotalText(dm->cnc, 2, dm->fs), "2,39") << "AJUSTARE left out; 2,386 in cents";
    EXPECT_EQ(ReceiptLinesTotalText(dm->cnc, 1, dm->fs), "129,00") << "119 + 7 + 3";
    EXPECT_EQ(ReceiptLinesTotalText(dm->cnc, 99, dm->fs), "");
    EXPECT_EQ(VoucherTotalText(dm->ADODataSet2, 1, 2024, dm->fs), "29,75");
    EXPECT_EQ(VoucherTotalText(dm->ADODataSet2, 1, 2025, dm->fs), "11,90");
    EXPECT_EQ(VoucherTotalText(dm->ADODataSet2, 1, 2023, dm->fs), "");
}

// What the listing and the print read is found through indexes: a busy firm's movements
// are never read whole when a receipt is moved to or printed.
TEST_F(ReceiptPrintTest, TheListingAndThePrintReadMovementsThroughIndexes)
{
    print->OpenNIRByNumber(1, 2025);
    const QString byNumber = dm->adoNIR.sql();
    print->OpenNIRByPeriod({2025, 1, 1}, {2025, 1, 31});
    const QString byPeriod = dm->adoNIR.sql();
    // The two adoNIR queries are captured before the second open replaces them; the other three
    // are the panel's line, voucher and voucher-total queries.
    for (const QString& sql : {byNumber, byPeriod, dm->adoPrpeNIR.sql(), dm->adoPrpeBC.sql(), dm->ADODataSet2.sql()}) {
        // SQLite's query plan puts each step's detail in column 3; a step starting with "SCAN" on
        // TestProduse or NIR is a full-table read rather than an index search.
        db::Command plan(dm->cnc, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList steps;
        while (plan.step())
            steps << plan.column(3).toString();
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith("SCAN TestProduse", Qt::CaseInsensitive) ||
                         step.startsWith("SCAN NIR", Qt::CaseInsensitive))
                << steps.join("; ").toStdString() << "\n" << sql.toStdString();
    }
}

} // namespace
} // namespace stock::testing
