// The stock reports on a small firm: the inventories, the stock card's price lists and
// its print, the voucher print, the exits on invoice, and each starter template of
// Kestova/Rapoarte rendered to PDF.
#include "stock_entries.h"
#include "stock_firm.h"

#include "platform/reports/preparation.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"
#include "platform/testing/statement_cost.h"
#include "stock/reports/stock_reports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace stock::testing {
namespace {

// Warehouse 1 holds two products named "Surub" (ids 10 and 11, different suppliers) whose
// movements interleave by date, "Vechi" with stock since 2005 and "Consumat", used up in
// February. Warehouse 2 holds "Banda", received on 10 March in the afternoon and partly
// issued the day after, and "Rest", worth a hundredth of a thousandth of a leu. The first
// "Surub" came in two lots: ten expiring on 31 January 2025 (four of them issued) and five
// without an expiry date (three issued). Every exit carries the expiry of its lot, and the
// layers hold what the cards hold.
const char* kReportsFirm = R"(
INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie centrala'), (2, 'Raft');
INSERT INTO dep_Furn (CODF, Denumire) VALUES (1, 'ALFA'), (2, 'BETA');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) VALUES
  (10, 'Surub', 'S1', 'BUC', 1, 1, 10, 12), (11, 'Surub', 'S2', 'BUC', 2, 1, 12, 15),
  (12, 'Vechi', 'V', 'KG', 1, 1, 10, 10), (13, 'Consumat', 'C', 'BUC', 1, 1, 10, 10),
  (14, 'Banda', 'B', 'ROLA', 2, 2, 10, 10), (15, 'Rest', 'R', 'BUC', 2, 2, 1, 1);
INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, cod, Cantit_in, Cantit_out, Pret, PretTotal, PretUTVA,
                         ValoarecuTVA, IesiriValorice, IesiriValoriceTVA, StocCant, StocValoric, StocValoricTVAi,
                         DataExp, Pacient) VALUES
  (1, 10, 'NIR', 1, '2024-03-01 00:00:00', 'S1', 10, NULL, 10, 100, 11.9, 119, NULL, NULL, 10, 100, 119, '2025-01-31 00:00:00', NULL),
  (2, 11, 'NIR', 2, '2024-03-02 00:00:00', 'S2', 5, NULL, 12, 60, 14.28, 71.4, NULL, NULL, 5, 60, 71.4, '2026-06-30 00:00:00', NULL),
  (3, 10, 'BC', 1, '2024-03-03 00:00:00', 'S1', NULL, 2, 10, 20, 11.9, 23.8, 20, 23.8, 8, 80, 95.2, '2025-01-31 00:00:00', 'Atelier'),
  (4, 11, 'BC', 1, '2024-03-04 00:00:00', 'S2', NULL, 1, 12, 12, 14.28, 14.28, 12, 14.28, 4, 48, 57.12, '2026-06-30 00:00:00', 'Atelier'),
  (5, 12, 'NIR', 1, '2005-06-01 00:00:00', 'V', 3, NULL, 10, 30, 11.9, 35.7, NULL, NULL, 3, 30, 35.7, NULL, NULL),
  (6, 13, 'NIR', 3, '2024-01-10 00:00:00', 'C', 2, NULL, 10, 20, 11.9, 23.8, NULL, NULL, 2, 20, 23.8, NULL, NULL),
  (7, 13, 'BC', 2, '2024-02-10 00:00:00', 'C', NULL, 2, 10, 20, 11.9, 23.8, 20, 23.8, 0, 0, 0, NULL, NULL),
  (8, 14, 'NIR', 4, '2024-03-10 15:30:00', 'B', 7, NULL, 10, 70, 11.9, 83.3, NULL, NULL, 7, 70, 83.3, '2024-12-01 00:00:00', NULL),
  (9, 14, 'FF', 77, '2024-03-11 00:00:00', 'B', NULL, 6, 10, 60, 11.9, 71.4, 60, 71.4, 1, 10, 11.9, '2024-12-01 00:00:00', 'CLIENT SRL'),
  (10, 10, 'BC', 1, '2024-03-03 00:00:00', 'S1', NULL, 2, 10, 20, 11.9, 23.8, 20, 23.8, 6, 60, 71.4, '2025-01-31 00:00:00', 'Atelier'),
  (11, 15, 'NIR', 5, '2024-01-05 00:00:00', 'R', 1, NULL, 0.000015, 0.000015, 0.000015, 0.000015, NULL, NULL, 1, 0.000015, 0.000015, NULL, NULL),
  (12, 10, 'NIR', 6, '2024-03-20 00:00:00', 'S1', 5, NULL, 12, 60, 14.28, 71.4, NULL, NULL, 11, 120, 142.8, NULL, NULL),
  (13, 10, 'BF', 78, '2024-03-31 00:00:00', 'S1', NULL, 1, 12.346, 12.35, 14.69, 14.69, 12.35, 14.69, 10, 107.65, 128.11, NULL, 'ALT CLIENT'),
  (14, 10, 'BC', 2, '2024-12-31 23:59:59', 'S1', NULL, 1, 12, 12, 14.28, 14.28, 12, 14.28, 9, 95.65, 113.83, NULL, NULL),
  (15, 10, 'BC', 1, '2025-01-02 00:00:00', 'S1', NULL, 1, 12, 12, 14.28, 14.28, 12, 14.28, 8, 83.65, 99.55, NULL, NULL);
INSERT INTO StareActuala (id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal, prettotaltva, dataexp) VALUES
  (10, 1, 1, 'S1', 6, 10, 60, 71.4, '2025-01-31 00:00:00'), (10, 12, 6, 'S1', 2, 12, 23.65, 28.15, NULL),
  (11, 2, 2, 'S2', 4, 12, 48, 57.12, '2026-06-30 00:00:00'), (12, 5, 1, 'V', 3, 10, 30, 35.7, NULL),
  (14, 8, 4, 'B', 1, 10, 10, 11.9, '2024-12-01 00:00:00'), (15, 11, 5, 'R', 1, 0.000015, 0.000015, 0.000015, NULL);
)";

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of the items named `name`, page after page, from a dump of the pages.
QStringList ItemTexts(const QString& dump, const QString& name)
{
    QStringList out;
    const QRegularExpression line(QStringLiteral("^  text ") + QRegularExpression::escape(name) +
                                  QStringLiteral(" \\S+ \\S+ \"(.*)\"$"));
    for (const QString& l : dump.split(QLatin1Char('\n')))
        if (const auto m = line.match(l); m.hasMatch())
            out << m.captured(1);
    return out;
}

// Where the first item named `name` is placed across the page, from a dump of the pages.
QString ItemX(const QString& dump, const char* name)
{
    const QRegularExpression line(QStringLiteral("^  text ") + QRegularExpression::escape(QString::fromLatin1(name)) +
                                  QStringLiteral(" (\\S+) \\S+ \""));
    for (const QString& l : dump.split(QLatin1Char('\n')))
        if (const auto m = line.match(l); m.hasMatch())
            return m.captured(1).section(QLatin1Char(','), 0, 0); // "x,y": the x
    return {};
}

class StockReportsTest : public StockDataModuleTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start(kReportsFirm));
        db::Connection produse;
        produse.open(suite->path(QStringLiteral("Belmisk/db/produse.db")));
        produse.executeScript(QStringLiteral("UPDATE Setari SET NumeFirma = 'KESTOVA TEST SRL'"));
        dm->setari.close();
        dm->setari.open();

        const QDir source(QStringLiteral(SUITE_SOURCE_DIR "/stock/templates"));
        const QString target = suite->path(QStringLiteral("Kestova/Rapoarte/"));
        QDir().mkpath(target);
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), target + f);

        reports = std::make_unique<StockReports>(*dm, suite->exeFolder());
        reports->workingDate = [] { return QDate(2024, 3, 10); };
        reports->templates().show = [this](reports::Report& r) {
            shown = r.prepared().dump();
            ++previews;
            if (exportPdf) {
                pdf = pdfDir.path() + QStringLiteral("/%1.pdf").arg(previews);
                r.exportPdf(pdf);
                if (const QByteArray keep = qgetenv("STOCK_PDF_DIR"); !keep.isEmpty())
                    QFile::copy(pdf, QString::fromLocal8Bit(keep) + "/" + QFileInfo(r.fileName()).baseName() + ".pdf");
            }
        };
    }
    void TearDown() override { reports.reset(); }

    // Tmp_Stocuri as "material|furn|magaz|StocCant|StocValoric|data[|dataexp]" rows.
    QStringList inventoryRows(bool withExpiry) const
    {
        db::Connection c;
        c.open(suite->bazaPath());
        db::Command q(c, QStringLiteral("select Material, Furn, Magaz, StocCant, StocValoric, substr(Data, 1, 10), "
                                        "substr(dataexp, 1, 10) from Tmp_Stocuri"));
        QStringList rows;
        while (q.step()) {
            QStringList r;
            for (int i = 0; i < (withExpiry ? 7 : 6); ++i)
                r << q.column(i).toString();
            rows << r.join(QLatin1Char('|'));
        }
        return rows;
    }

    std::unique_ptr<StockReports> reports;
    std::unique_ptr<sys::StatementCost> counter;
    QTemporaryDir pdfDir;
    bool exportPdf = false;
    QString shown, pdf;
    int previews = 0;
};

TEST_F(StockReportsTest, TheInventoryHoldsEachProductsLatestMovementUpToTheEndOfTheDay)
{
    struct Case {
        QDate day;
        QStringList rows;
    } cases[] = {
        // Before Banda came in (it came on the 10th in the afternoon).
        {QDate(2024, 3, 9),
         {"Surub|ALFA|Magazie centrala|6|60|2024-03-03", "Surub|BETA|Magazie centrala|4|48|2024-03-04",
          "Vechi|ALFA|Magazie centrala|3|30|2005-06-01"}},
        // The whole chosen day counts; two movements of one day: the later entry wins.
        {QDate(2024, 3, 10),
         {"Surub|ALFA|Magazie centrala|6|60|2024-03-03", "Surub|BETA|Magazie centrala|4|48|2024-03-04",
          "Vechi|ALFA|Magazie centrala|3|30|2005-06-01", "Banda|BETA|Raft|7|70|2024-03-10"}},
        {QDate(2024, 3, 11),
         {"Surub|ALFA|Magazie centrala|6|60|2024-03-03", "Surub|BETA|Magazie centrala|4|48|2024-03-04",
          "Vechi|ALFA|Magazie centrala|3|30|2005-06-01", "Banda|BETA|Raft|1|10|2024-03-11"}},
        // Only the stock of 2005 existed; "Consumat" never shows: used up, or not yet there.
        {QDate(2008, 12, 31), {"Vechi|ALFA|Magazie centrala|3|30|2005-06-01"}},
        {QDate(2004, 1, 1), {}},
    };
    for (const Case& c : cases) {
        const int written = reports->BuildStockInventory(c.day);
        EXPECT_EQ(inventoryRows(false), c.rows) << c.day.toString().toStdString();
        EXPECT_EQ(written, c.rows.size());
    }
}

TEST_F(StockReportsTest, TheExpiryInventoryIsWorthItsValueWithVatAndCarriesTheExpiryDate)
{
    // On the 10th the first Surub's lot without expiry had not come in yet.
    reports->BuildStockInventoryExp(QDate(2024, 3, 10));
    EXPECT_EQ(inventoryRows(true), QStringList({
        "Surub|ALFA|Magazie centrala|6|71.4|2024-03-03|2025-01-31",
        "Surub|BETA|Magazie centrala|4|57.12|2024-03-04|2026-06-30",
        "Vechi|ALFA|Magazie centrala|3|35.7|2005-06-01|",
        "Banda|BETA|Raft|7|83.3|2024-03-10|2024-12-01",
        "Rest|BETA|Raft|1|1.5e-05|2024-01-05|", // above its threshold of 0.00001; the plain one asks for 0.00002
    }));
    // From the 20th it holds both lots: each is a row with its own expiry.
    reports->BuildStockInventoryExp(QDate(2024, 3, 20));
    EXPECT_EQ(inventoryRows(true).mid(0, 2), QStringList({
        "Surub|ALFA|Magazie centrala|5|71.4|2024-03-20|",
        "Surub|ALFA|Magazie centrala|6|71.4|2024-03-20|2025-01-31",
    }));
    // Today: what the layers hold.
    reports->BuildStockInventoryExp(QDate(2025, 6, 1));
    EXPECT_EQ(inventoryRows(true).mid(0, 2), QStringList({
        "Surub|ALFA|Magazie centrala|2|28.15|2025-01-02|",
        "Surub|ALFA|Magazie centrala|6|71.4|2025-01-02|2025-01-31",
    }));
}

TEST_F(StockReportsTest, TheInventoriesPreviewTheirTemplatesAndAMissingOneStopsThePreviewOnly)
{
    reports->PrintInventory();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dm->adoTMPSTOC.recordCount(), 4);
    EXPECT_EQ(ItemTexts(shown, "L0"), QStringList({"Surub", "Surub", "Vechi", "Banda"}));

    QFile::remove(suite->path("Kestova/Rapoarte/StocuricuDataExp.prt"));
    EXPECT_THROW(reports->PrintInventoryExp(), reports::ReportError);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(suite->count("Tmp_Stocuri"), 5) << "the table keeps the inventory just built";
}

// Warehouse and product names in the order a person reads them: letter case aside,
// Romanian letters after the Latin ones, products of one name apart by their id, a product
// used up left out; warehouses that share a name (letter case aside) list their products
// together in one name order. The printed rows, adoTMPSTOC and Tmp_Stocuri hold the same
// rows in that order, and the table holds what the inventory built alone gives.
TEST_F(StockReportsTest, TheInventoryListsNamesInReadingOrderAndKeepsThePrintedRows)
{
    dm->cnc.executeScript(QStringLiteral(R"(
INSERT INTO CPS (cod, Denumire) VALUES (3, 'Atelier');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP) VALUES
  (20, 'ancora', 'A1', 'BUC', 1, 1), (21, 'Ancora', 'A2', 'BUC', 2, 1), (22, 'Țeavă', 'T', 'M', 1, 1),
  (23, 'Zar', 'Z', 'BUC', 1, 1), (24, 'știft', 'SF', 'BUC', 1, 1), (25, 'Clește', 'CL', 'BUC', 2, 3),
  (26, 'Adeziv', 'AD', 'KG', 2, 4);
INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, Cantit_in, PretTotal, StocCant, StocValoric) VALUES
  (21, 'NIR', 9, '2024-03-05 00:00:00', 2, 4, 2, 4), (20, 'NIR', 9, '2024-03-05 00:00:00', 1, 2, 1, 2),
  (22, 'NIR', 9, '2024-03-05 00:00:00', 3, 6, 3, 6), (23, 'NIR', 9, '2024-03-05 00:00:00', 4, 8, 4, 8),
  (24, 'NIR', 9, '2024-03-05 00:00:00', 5, 10, 5, 10), (25, 'NIR', 9, '2024-03-05 00:00:00', 6, 12, 6, 12),
  (26, 'NIR', 9, '2024-03-05 00:00:00', 7, 14, 7, 14);
)"));
    struct Case {
        const char* name;
        const char* sql;   // run first
        QStringList rows;  // "material|warehouse"
    } cases[] = {
        {"warehouses of their own names", "",
         {"Clește|Atelier", "ancora|Magazie centrala", "Ancora|Magazie centrala", "Surub|Magazie centrala",
          "Surub|Magazie centrala", "Vechi|Magazie centrala", "Zar|Magazie centrala", "știft|Magazie centrala",
          "Țeavă|Magazie centrala", "Banda|Raft"}},
        {"two warehouses named Raft", "INSERT INTO CPS (cod, Denumire) VALUES (4, 'RAFT')",
         {"Clește|Atelier", "ancora|Magazie centrala", "Ancora|Magazie centrala", "Surub|Magazie centrala",
          "Surub|Magazie centrala", "Vechi|Magazie centrala", "Zar|Magazie centrala", "știft|Magazie centrala",
          "Țeavă|Magazie centrala", "Adeziv|RAFT", "Banda|Raft"}},
    };
    for (const Case& c : cases) {
        dm->cnc.executeScript(QString::fromUtf8(c.sql));
        reports->BuildStockInventory(QDate(2024, 3, 10));
        const QStringList built = inventoryRows(true);
        reports->PrintInventory();
        ASSERT_EQ(previews, &c - cases + 1) << c.name;
        QStringList materials, rows;
        for (const QString& r : c.rows)
            materials << r.section(QLatin1Char('|'), 0, 0);
        for (const QString& r : inventoryRows(true))
            rows << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + r.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(inventoryRows(true), built) << c.name;
        EXPECT_EQ(ItemTexts(shown, "L0"), materials) << c.name;
        QStringList read;
        for (int r = 1; r <= dm->adoTMPSTOC.recordCount(); ++r)
            read << dm->adoTMPSTOC.valueAt(r, dm->adoTMPSTOC.fieldByName("Material").index()).toString();
        EXPECT_EQ(read, materials) << c.name;
    }
}

// The work SQLite does before the inventory's first page shows (its virtual machine's
// steps, on the program's connection and on the readers of its lists): bounded by what a
// page needs, it stays the same when the firm has four times the products. Closing the
// preview then still leaves every row in Tmp_Stocuri, read between the user's actions.
TEST_F(StockReportsTest, TheInventorysFirstPageDoesNotWaitForTheRest)
{
    // `count` more products in warehouse 1, each received on 1 March: a layer of 1.5 pieces
    // worth 3 (3.57 with VAT).
    int made = 0;
    const auto addProducts = [&](int count) {
        const QString products = QStringLiteral("WITH RECURSIVE k(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM k "
                                                "WHERE i < %2) ")
                                     .arg(made + 1)
                                     .arg(made + count);
        dm->cnc.executeScript(
            products +
            "INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP) "
            "SELECT 1000 + i, 'Piesa ' || (i * 7919 % 10007), 'P', 'BUC', 1, 1 FROM k; " +
            products +
            "INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, Cantit_in, PretTotal, ValoarecuTVA, StocCant, "
            "StocValoric) SELECT 1000 + i, 'NIR', 1, '2024-03-01 00:00:00', 1.5, 3, 3.57, 1.5, 3 FROM k; " +
            products +
            "INSERT INTO StareActuala (id_produs_in, cantit_in, prettotal, prettotaltva) "
            "SELECT 1000 + i, 1.5, 3, 3.57 FROM k;");
        made += count;
    };
    qint64 steps = 0;
    bool complete = true;
    reports->templates().show = [&](reports::Report& r) {
        steps = counter->stepsSoFar();
        complete = r.preparation()->isComplete();
        r.preparation()->cancel(); // the preview closed at once
    };
    struct Case {
        const char* name;
        std::function<void()> print;
        int rows;        // of the small firm, before the products added
        double value;    // their value
        double eachValue; // of each product added
    } cases[] = {
        {"stocuri", [&] { reports->PrintInventory(); }, 4, 208, 3},
        {"StocuricuDataExp", [&] { reports->PrintInventoryExp(); }, 5, 247.520015, 3.57},
    };
    // The preview closed at once does not read the rest there and then: it comes between
    // the user's actions, and the table with it.
    const auto restComesLater = [&](const char* name) {
        EXPECT_TRUE(dm->adoTMPSTOC.moreToRead()) << name;
        for (int i = 0; i < 100000 && dm->adoTMPSTOC.moreToRead(); ++i)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    for (const Case& c : cases) {
        const auto firstPage = [&] {
            counter = std::make_unique<sys::StatementCost>(dm->cnc);
            c.print();
            counter.reset();
            restComesLater(c.name);
            return steps;
        };
        if (made > 0)
            dm->cnc.executeScript("DELETE FROM dep_Mat WHERE CODM > 1000; DELETE FROM TestProduse WHERE id_Produs_in > "
                                  "1000; DELETE FROM StareActuala WHERE id_produs_in > 1000;");
        made = 0;
        addProducts(600);
        const qint64 small = firstPage();
        EXPECT_FALSE(complete) << c.name << ": the report is longer than its first page";
        EXPECT_EQ(suite->count("Tmp_Stocuri"), 600 + c.rows) << c.name;
        addProducts(1800);
        const qint64 large = firstPage();
        EXPECT_LT(large, small * 5 / 4) << c.name << ": " << small << " steps before the first page of 600 products, "
                                        << large << " of 2400";
        EXPECT_EQ(suite->count("Tmp_Stocuri"), 2400 + c.rows) << c.name;
        EXPECT_NEAR(suite->scalar("Select total(StocValoric) from Tmp_Stocuri").toDouble(), 2400 * c.eachValue + c.value,
                    1e-6)
            << c.name;
    }
}

// A firm's stock worth hundreds of millions prints its totals whole: 987,654,321.50 lei of
// one product beside the 138 lei of the rest of its warehouse and the 70 lei of the other.
TEST_F(StockReportsTest, TheInventorysTotalsPrintWholeForAGreatStock)
{
    exportPdf = true;
    dm->cnc.executeScript(QStringLiteral(
        "INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP) VALUES (30, 'Utilaj', 'U', 'BUC', 1, 1);"
        "INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, Cantit_in, PretTotal, ValoarecuTVA, StocCant, "
        "StocValoric) VALUES (30, 'NIR', 9, '2024-03-05 00:00:00', 1, 987654321.5, 987654321.5, 1, 987654321.5);"
        "INSERT INTO StareActuala (id_produs_in, cantit_in, prettotal, prettotaltva) VALUES (30, 1, 987654321.5, "
        "987654321.5);"));
    struct Case {
        const char* name;
        std::function<void()> print;
        QStringList totals;
    } cases[] = {
        {"stocuri", [&] { reports->PrintInventory(); }, {"987.654.459,50", "987.654.529,50"}},
        {"StocuricuDataExp", [&] { reports->PrintInventoryExp(); }, {"987.654.485,72", "987.654.569,02"}},
    };
    for (const Case& c : cases) {
        c.print();
        const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
        for (const QString& t : c.totals)
            EXPECT_TRUE(text.contains(t)) << c.name << ": " << t.toStdString() << "\n" << text.toStdString();
    }
}

TEST(StockCardPriceLists, ListEachChangeOfTheReceiptPrices)
{
    const suite::FormatSettings fs;
    const auto nir = [](QVariant pret, QVariant withVat) { return CardPriceRow{"NIR", pret, withVat}; };
    struct Case {
        const char* name;
        std::vector<CardPriceRow> rows;
        QString withVat, withoutVat;
    } cases[] = {
        {"a price that comes back is listed again",
         {nir(10, 11.9), nir(10, 11.9), nir(12, 14.28), nir(10, 11.9)}, "11,9; 14,28; 11,9", "10; 12; 10"},
        {"exits first: the lists start at the first receipt",
         {{"BC", 9, 10.71}, {"FF", 9, 10.71}, nir(10, 10), nir(12, 12)}, "10; 12", "10; 12"},
        {"rows without a price are not receipts of a price", {nir(QVariant(), 5), nir(7, 8.33)}, "8,33", "7"},
        {"prices with VAT are listed with the decimals the rows hold",
         {nir(10, 11.904), nir(10.0001, 11.9), nir(10.0001, 30.345)}, "11,904; 11,9; 30,345", "10; 10,0001"},
        {"no receipt, no list", {{"BC", 9, 10.71}}, "", ""},
    };
    for (const Case& c : cases) {
        const CardPriceLists lists = StockCardPriceLists(c.rows, fs);
        EXPECT_EQ(lists.withVat, c.withVat) << c.name;
        EXPECT_EQ(lists.withoutVat, c.withoutVat) << c.name;
    }
}

TEST_F(StockReportsTest, TheStockCardOfAPeriodPrintsItsPricesAndTheCardShowsTheWholeHistoryAgain)
{
    goToWarehouse(1);
    goToProduct(10);
    const int wholeHistory = dm->adoFisa.recordCount();
    ASSERT_EQ(wholeHistory, 7);

    reports->PrintStockCard(false, {}, {});
    EXPECT_EQ(reports->priceLists().withoutVat, "10; 12");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(ItemTexts(shown, "Preturi"), QStringList({"Preturi de intrare cu TVA: 11,9; 14,28"}));

    // The 3rd to the 20th, both whole: the receipt of the 20th is in.
    reports->PrintStockCard(true, QDate(2024, 3, 3), QDate(2024, 3, 20));
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(ItemTexts(shown, "L0"), QStringList({"BC", "BC", "NIR"}));
    EXPECT_EQ(reports->priceLists().withVat, "14,28");
    EXPECT_EQ(dm->adoFisa.recordCount(), wholeHistory);

    // A period without movements: told so, nothing shown, the lists emptied.
    reports->PrintStockCard(true, QDate(2023, 1, 1), QDate(2023, 12, 31));
    EXPECT_EQ(dialogs.texts(), QStringList({NoCardRowsText()}));
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(reports->priceLists().withVat, "");
    EXPECT_EQ(dm->adoFisa.recordCount(), wholeHistory);
}

TEST_F(StockReportsTest, AVoucherIsFoundByItsNumberInItsYearAndItsLinesAreNumbered)
{
    struct Case {
        qint64 number;
        int year;
        QStringList names; // empty: not found
    } cases[] = {
        {1, 2024, {"Surub", "Surub", "Surub"}},
        {2, 2024, {"Consumat", "Surub"}}, // the last second of the year is in it
        {1, 2025, {"Surub"}},
        {3, 2024, {}},
        {2, 2025, {}},
        {77, 2024, {}}, // an exit on invoice is not a voucher
    };
    for (const Case& c : cases) {
        dialogs.clear();
        const int before = previews;
        reports->PrintVoucher(c.number, c.year);
        if (c.names.isEmpty()) {
            EXPECT_EQ(dialogs.texts(), QStringList({NoVoucherText()})) << c.number << "/" << c.year;
            EXPECT_EQ(previews, before);
            continue;
        }
        ASSERT_EQ(previews, before + 1) << c.number << "/" << c.year;
        EXPECT_EQ(ItemTexts(shown, "L2"), c.names);
        QStringList numbers;
        for (int i = 1; i <= c.names.size(); ++i)
            numbers << QString::number(i);
        EXPECT_EQ(ItemTexts(shown, "L0"), numbers) << "numbered from 1 on every print";
    }
}

TEST_F(StockReportsTest, TheExitsOnInvoiceOfAPeriodAreItsWholeDays)
{
    struct Case {
        QDate from, to;
        QStringList numbers; // of the exits listed
    } cases[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 31), {"77", "78"}},
        {QDate(2024, 3, 11), QDate(2024, 3, 11), {"77"}},
        {QDate(2024, 3, 12), QDate(2024, 3, 30), {}},
    };
    for (const Case& c : cases) {
        reports->PreviewInvoicedExits(c.from, c.to);
        EXPECT_EQ(ItemTexts(shown, "L6"), c.numbers) << c.from.toString().toStdString();
    }
    EXPECT_EQ(previews, 3);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(StockReportsTest, TheExitsOnInvoiceStopAtADatabaseError)
{
    suite->exec("ALTER TABLE CPS RENAME TO CPS_vechi");
    reports->PreviewInvoicedExits(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(dialogs.texts(), QStringList({InvoicedExitsErrorText()}));
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(dm->adoFacturi.active());
}

TEST_F(StockReportsTest, EachStarterTemplatePrintsItsTextsAndFigures)
{
    exportPdf = true;
    goToWarehouse(1);
    goToProduct(10);
    struct Case {
        const char* name;
        std::function<void()> print;
        QStringList texts;
    } cases[] = {
        {"stocuri", [&] { reports->PrintInventory(); },
         {"KESTOVA TEST SRL", "INVENTAR STOCURI", "la data de 10.03.2024", "Magazia: Magazie centrala", "Surub", "BETA",
          "60,00", "48,00", "Total magazie", "138,00", "Magazia: Raft", "70,00", "TOTAL GENERAL", "208,00",
          "03.03.2024", "Pagina 1 din 1"}},
        {"StocuricuDataExp", [&] { reports->PrintInventoryExp(); },
         {"INVENTAR STOCURI CU DATA EXPIRARII", "Valoare cu TVA", "71,40", "83,30", "01.12.2024", "247,52"}},
        {"fismag", [&] { reports->PrintStockCard(false, {}, {}); },
         {"FISA DE MAGAZIE", "Produs: Surub", "Cod: S1", "Magazia: Magazie centrala", "Furnizor: ALFA",
          "Preturi de intrare cu TVA: 11,9; 14,28", "Preturi de intrare fara TVA: 10; 12", "Atelier", "ALT CLIENT",
          "20.03.2024", "Total intrari / iesiri"}},
        {"bc", [&] { reports->PrintVoucher(1, 2024); },
         {"BON DE CONSUM", "Nr. 1 din 03.03.2024", "Magazia: Magazie centrala", "Client: Atelier", "Nr crt", "14,28",
          "23,80", "61,88", "Predat,", "Primit,"}},
        {"facturi", [&] { reports->PreviewInvoicedExits(QDate(2024, 3, 1), QDate(2024, 3, 31)); },
         {"IESIRI DE MARFA PE FACTURA", "Banda", "ROLA", "77", "11.03.2024", "Raft", "Magazie centrala", "12,35", "72,35", "TOTAL"}},
    };
    for (const Case& c : cases) {
        const int before = previews;
        c.print();
        ASSERT_EQ(previews, before + 1) << c.name;
        const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << c.name << ": " << t.toStdString() << "\n" << text.toStdString();
    }
}


// The printed card values an exit with VAT (the screen without), and its quantity totals
// stand under the quantities received and issued.
TEST_F(StockReportsTest, ThePrintedCardShowsExitsWithVatAndItsTotalsUnderTheirColumns)
{
    goToWarehouse(1);
    goToProduct(10);
    reports->PrintStockCard(false, {}, {});
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(ItemTexts(shown, "L9"), QStringList({"0,00", "23,80", "23,80", "0,00", "14,69", "14,28", "14,28"}));
    EXPECT_EQ(ItemTexts(shown, "T9"), QStringList({"Valoare iesire|cu TVA"}));
    EXPECT_EQ(ItemTexts(shown, "TIn"), QStringList({"15"}));
    EXPECT_EQ(ItemTexts(shown, "TOut"), QStringList({"7"}));
    EXPECT_EQ(ItemX(shown, "TIn"), ItemX(shown, "L3")) << "under \"Cantitate intrata\"";
    EXPECT_EQ(ItemX(shown, "TOut"), ItemX(shown, "L4")) << "under \"Cantitate iesita\"";
    // The main window's card shows the exit's value without VAT again.
    ASSERT_TRUE(dm->adoFisa.locate("id", {3}));
    EXPECT_EQ(dm->adoFisa.fieldByName("PRETIESIRETVA").asFloat(), 20);
}

// 10 received at 25.50 (19%): 255.00, VAT 48.45, 303.45, so 30.345 a piece with VAT. The
// receipt row and the vouchers of the layer print that one price, and quantity times it
// gives the value beside it: 4 x 30,345 = 121,38 and 6 x 30,345 = 182,07.
TEST_F(StockReportsTest, OneLayersUnitPriceWithVatPrintsOneWayAndMultipliesOut)
{
    exportPdf = true;
    dm->cnc.executeScript(QStringLiteral("INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) "
                                         "VALUES (16, 'Lac', 'L', 'L', 1, 1, 25.5, 30)"));
    Receive(dm->cnc, QDate(2024, 3, 5), {{16, 10, 25.5}});
    const qint64 first = Issue(dm->cnc, QDateTime(QDate(2024, 3, 6), QTime(9, 0)), 16, 4).number;
    Issue(dm->cnc, QDateTime(QDate(2024, 3, 7), QTime(9, 0)), 16, 6);
    dm->adoMat.requery();
    goToWarehouse(1);
    goToProduct(16);

    reports->PrintStockCard(false, {}, {});
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(ItemTexts(shown, "L7"), QStringList({"30,345", "30,345", "30,345"}));
    EXPECT_EQ(ItemTexts(shown, "L8"), QStringList({"303,45", "0,00", "0,00"}));
    EXPECT_EQ(ItemTexts(shown, "L9"), QStringList({"0,00", "121,38", "182,07"}));
    EXPECT_EQ(ItemTexts(shown, "Preturi"), QStringList({"Preturi de intrare cu TVA: 30,345"}));
    const QString card = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(card.contains("30,345")) << card.toStdString();
    EXPECT_FALSE(card.contains("30,35 ") || card.contains("30,34 ")) << card.toStdString();

    reports->PrintVoucher(static_cast<int>(first), 2024);
    ASSERT_EQ(previews, 2);
    EXPECT_EQ(ItemTexts(shown, "L4"), QStringList({"4"}));
    EXPECT_EQ(ItemTexts(shown, "L5"), QStringList({"30,345"}));
    EXPECT_EQ(ItemTexts(shown, "L6"), QStringList({"121,38"}));
    const QString voucher = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(voucher.contains("30,345")) << voucher.toStdString();
}

} // namespace
} // namespace stock::testing
