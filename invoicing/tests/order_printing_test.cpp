// The order printouts rendered from their starter templates: the client's orders, one
// order, its labels, and the kitchen report and labels of a period.
#include "dm_fixture.h"

#include "invoicing/lines/line_buffer.h"
#include "invoicing/orders/order_dialogs.h"
#include "invoicing/orders/order_wiring.h"
#include "invoicing/printing/report_preview.h"
#include "platform/reports/report.h"
#include "platform/widgets/month_calendar.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace invoicing::testing {
namespace {

// Fixture rows the printouts read: the firm's details, order 1 completed with its buyer, comment,
// operator, totals and dispatch date, a soup line for Ana beside the pizza for Dan, BETA named on
// order 2, and a third ALFA order of 8 March. C1's "138,98" is order 1's 106,28 plus order 3's
// 32,70.
const char* kOrders = R"(
UPDATE Setari SET NumeFirma = 'BELMISK SERV SRL', CUI = 'RO987654', RegCom = 'J22/99/2010', Adresa = 'Str. Pacurari 10',
                  Judet = 'Iasi', Tel = '0232111222';
UPDATE Comenzi SET Cumparator = 'ALFA SRL', SediulCumparator = 'Str. Unirii 1', judetulCumparator = 'Iasi',
                   CUI_Cumparator = 'RO111', Comentariu = 'livrare la 12', Operator = 'Popescu Ion',
                   Valoare = 97.5, ValoareTVA = 8.78, Total = 106.28, DataExped = '2024-03-07 00:00:00' WHERE id = 1;
UPDATE ServiciiComandate SET Serie = 'P1', UM = 'buc', Cumparator = 'Dan' WHERE id = 1;
INSERT INTO ServiciiComandate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, Serie, Cumparator)
  VALUES (4, 1, 2, 'Supa de legume', 'portie', 2.5, 15, 37.5, 3.38, 'S1', 'Ana');
UPDATE Comenzi SET Cumparator = 'BETA SRL', SediulCumparator = 'Str. Lunga 2' WHERE id = 2;
INSERT INTO Comenzi (id, data, id_cump, Cumparator, SediulCumparator, moneda, Total) VALUES
  (3, '2024-03-08 11:00:00', 1, 'ALFA SRL', 'Str. Unirii 1', 'RON', 32.7);
INSERT INTO ServiciiComandate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, Serie)
  VALUES (5, 3, 1, 'Pizza', 'buc', 1, 30, 30, 2.7, 'P1');
)";

class OrderPrintingTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start());
        // The settings are requeried after the script so the new firm name reaches the templates.
        suite->exec(QString::fromUtf8(kOrders));
        dm->adoSetari.requery();
        // The templates are copied into the suite's folder, so a test may delete one without
        // touching the source tree.
        copyTemplates(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), suite->path("Belmisk/Rapoarte"));
        printing = std::make_unique<ReportPrinting>(*dm, suite->exeFolder());
        // Set DOCS_PDF_DIR to keep the PDFs for a look.
        const QString keep = qEnvironmentVariable("DOCS_PDF_DIR");
        pdfFolder = keep.isEmpty() ? tmp.path() : keep;
        // Every preview lands here instead of on screen. Its prepared pages become the text the
        // cases search, and it is written as a PDF named by pdfName, which each case sets before
        // it runs.
        printing->show = [this](reports::Report& r, bool modal) {
            pages = r.prepared().dump();
            EXPECT_TRUE(modal);
            r.exportPdf(pdfFolder + "/" + pdfName + ".pdf");
        };
        orders = std::make_unique<Orders>(*dm, buffer, *printing, nullptr);
        // ALFA's order 1 is made current because the single order and its labels print the current
        // order.
        goToClient("ALFA SRL");
        dm->adoComenzi.requery();
        ASSERT_TRUE(dm->adoComenzi.locate("id", {1}));
    }
    static void copyTemplates(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        // Subfolders are copied recursively, and QFile::copy leaves an existing target as it is.
        for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                copyTemplates(fi.filePath(), to + '/' + fi.fileName());
            else
                QFile::copy(fi.filePath(), to + '/' + fi.fileName());
        }
    }

    LineBuffer buffer;
    std::unique_ptr<ReportPrinting> printing;
    std::unique_ptr<Orders> orders;
    QTemporaryDir tmp;
    QString pdfFolder, pdfName, pages;
};

TEST_F(OrderPrintingTest, EveryOrderTemplateRendersItsData)
{
    // The absent texts bound each printout. C2 must not show order 3's date, the kitchen report of
    // 1 to 7 March leaves out order 3 of the 8th, and the labels of 8 March leave out order 1's
    // soup.
    const struct {
        const char* name;
        std::function<void(Orders&)> run;
        QStringList expected;
        QStringList absent;
    } cases[] = {
        {"C1", [](Orders& o) { o.Previzualizeazatoatecomenzile1Click(); },
         {"COMENZILE CLIENTULUI", "ALFA SRL", "Comanda nr. 1 din 06.03.2024", "Comanda nr. 3 din 08.03.2024", "Pizza",
          "Supa de legume", "2,5", "2 comenzi, total", "138,98"},
         {}},
        {"C2", [](Orders& o) { o.wwDBNavigator11Button1Click(); },
         {"COMANDA", "BELMISK SERV SRL", "Nr. 1 din 06.03.2024", "Observatii: livrare la 12", "Supa de legume", "Ana",
          "37,50", "106,28", "Popescu Ion", "07.03.2024"},
         {"08.03.2024"}},
        {"eticheteC", [](Orders& o) { o.wwDBNavigator12ButtonClick(); },
         {"Pentru: Ana", "Pentru: Dan", "Supa de legume", "2,5 portie", "Comanda 1 / 06.03.2024"},
         {}},
        {"raportbucatarie",
         [](Orders& o) {
             // The period is set on the orders window's calendars before the button is pressed,
             // because the button reads them.
             o.frmComenzi().dt1->setDate(QDate(2024, 3, 1));
             o.frmComenzi().dt2->setDate(QDate(2024, 3, 7));
             o.BitBtn12Click();
         },
         {"RAPORT COMENZI", "Perioada: 01.03.2024 -07.03.2024", "ALFA SRL - comanda 1 din 06.03.2024",
          "BETA SRL - comanda 2 din 07.03.2024", "livrare la 12", "TOTAL PE PRODUSE", "Supa de legume"},
         {"comanda 3"}},
        {"eticheteb",
         [](Orders& o) {
             o.frmComenzi().dt1->setDate(QDate(2024, 3, 8));
             o.frmComenzi().dt2->setDate(QDate(2024, 3, 8));
             o.BitBtn14Click();
         },
         {"ALFA SRL", "Comanda 3 / 08.03.2024", "Pizza", "x 1"},
         {"Supa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdfName = QString::fromUtf8(c.name);
        // pages is cleared so that text left by the previous case cannot satisfy this one.
        pages.clear();
        c.run(*orders);
        for (const QString& text : c.expected)
            EXPECT_TRUE(pages.contains(text)) << text.toStdString() << "\n" << pages.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(pages.contains(text)) << text.toStdString();
        // A PDF over 1000 bytes shows that the export wrote a file with content.
        EXPECT_GT(QFileInfo(pdfFolder + "/" + pdfName + ".pdf").size(), 1000);
    }
}

TEST_F(OrderPrintingTest, MissingTemplateGivesAnEmptyReport)
{
    // Without the C2 template the single order prints nothing from it, and no error box is raised.
    QFile::remove(printing->TemplateFile(QStringLiteral("COMENZI\\C2.fr3")));
    pdfName = QStringLiteral("empty");
    orders->wwDBNavigator11Button1Click();
    EXPECT_FALSE(pages.contains("COMANDA"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
} // namespace invoicing::testing
