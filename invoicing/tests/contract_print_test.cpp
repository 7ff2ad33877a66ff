// The contract's preview: the template of the contracts page renders the current
// contract, its client, its services and the firm.
#include "dm_fixture.h"

#include "invoicing/contracts/contract_wiring.h"
#include "invoicing/printing/report_preview.h"
#include "platform/reports/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

namespace invoicing::testing {
namespace {

const std::string kContractFirm = std::string(kFirm) + R"(
UPDATE Setari SET NumeFirma = 'BELMISK SERV SRL', CUI = 'RO987654', RegCom = 'J22/99/2010', Adresa = 'Str. Pacurari 10',
                  Judet = 'Iasi', Cont = 'RO12BTRL0000', Banca = 'Banca Transilvania';
UPDATE Contracte SET DataStop = '2025-03-01 00:00:00', moneda = 'EURO' WHERE id = 1;
UPDATE ServiciipeContract SET UM = 'luna', Cantitate = 1, PretUnitarLei = 12.3456, TVALei = 2.3457 WHERE ID = 1;
)";

// Copies a folder tree by recursion, making each target folder before filling it; QFile::copy does
// not overwrite, so a file already at the target keeps its content.
void CopyTemplates(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // NoDotAndDotDot keeps "." and ".." out of the listing; without it the recursion would walk
    // back into the same folder without end.
    for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            CopyTemplates(fi.filePath(), to + '/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + '/' + fi.fileName());
    }
}

class ContractPrintTest : public DataModuleTest {
protected:
    void SetUp() override { start(kContractFirm.c_str()); }
};

TEST_F(ContractPrintTest, ThePreviewShowsTheCurrentContractItsClientAndServices)
{
    // The report templates are copied into the suite's firm folder "Belmisk/Rapoarte" before any
    // printing object is built.
    CopyTemplates(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), suite->path("Belmisk/Rapoarte"));
    goToClient("ALFA SRL");
    ReportPrinting printing(*dm, suite->exeFolder());
    QString pages;
    QTemporaryDir pdfDir;
    // The show hook takes the place of the preview window: it keeps the prepared pages as text for
    // the checks and exports them to a PDF whose size is checked below; the bool argument is
    // ignored.
    printing.show = [&](reports::Report& r, bool) {
        pages = r.prepared().dump();
        r.exportPdf(pdfDir.filePath(QStringLiteral("contract.pdf")));
    };
    printing.LoadDocumentTemplate(QString::fromUtf8(kContractTemplate));
    printing.ShowDocument();
    // Each fragment must appear in the dump; on failure the message gives the missing text and the
    // whole dump.
    for (const char* text : {"CONTRACT DE PRESTARI SERVICII", "Nr. 12 din 01.03.2024", "BELMISK SERV SRL", "ALFA SRL",
                             "RO111", "moneda: EURO", "Internet 100", "12,3456", "2,3457", "01.03.2024",
                             "pana la data de 01.03.2025"})
        EXPECT_TRUE(pages.contains(QString::fromUtf8(text))) << text << "\n" << pages.toStdString();
    // BETA SRL is another client of the firm; its absence shows that only the current client's
    // contract was rendered.
    EXPECT_FALSE(pages.contains("BETA SRL"));
    EXPECT_GT(QFileInfo(pdfDir.filePath(QStringLiteral("contract.pdf"))).size(), 1000);
}

} // namespace
} // namespace invoicing::testing
