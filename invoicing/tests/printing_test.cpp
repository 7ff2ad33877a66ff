// Invoice and receipt printing: the starter templates rendered from a small firm's invoices,
// the variables the previews hand over by name and by position, the template window's
// entries and what the current invoice looks like after a report walked the day's proformas.
#include "dm_fixture.h"
#include "invoicing/printing/invoice_printing.h"
#include "invoicing/printing/invoice_templates_window.h"
#include "invoicing/printing/report_adapters.h"
#include "invoicing/reports/period_reports.h"
#include "invoicing/printing/report_preview.h"
#include "platform/db/dataset_helpers.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"
#include "platform/reports/report_preview.h"
#include "platform/testing/preview_input.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/radio_group.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>

namespace invoicing::testing {
namespace {

// The firm's identity (a firm that pays no VAT), a series on the numbered invoices, an
// invoice without VAT in euro.
const std::string kPrintingFirm = std::string(kFirm) + R"(
UPDATE Setari SET PlatitorTVA = 0, NumeFirma = 'BELMISK SERV SRL', CUI = 'RO987654', RegCom = 'J22/99/2010', Adresa = 'Str. Pacurari 10',
                  Judet = 'Iasi', Cont = 'RO12BTRL0000', Banca = 'Banca Transilvania', Tel = '0232111222',
                  CapitalSoc = 200, CursEuro = 4.975, CursDolar = 4.6, CNP = '1800101000000', ValutaFact = 0,
                  SeriaFact = 'BLM';
UPDATE Facturi SET SeriaF = 'BLM', Comentariu = 'OP', Termenplata = '15', NumeDelegat = 'Ionescu Dan',
                   SeriaBuletin = 'XB', NrBuletin = '123456', Sectia = 'SPCLEP Iasi', Transport = 'Auto', Nr = 'IS-01-ABC',
                   DataExped = data, cotaTVA = '19', Operator = 'Popescu Ion', SediulCumparator = 'Str. Unirii 1',
                   CUI_Cumparator = 'RO111';
UPDATE Facturi SET moneda = 'EURO', TipFact = 4, cotaTVA = 'Fara TVA', Cumparator = 'BETA SRL', CUI_Cumparator = 'RO222'
  WHERE id = 4;
UPDATE ServCumparate SET PretUnitar = 100.2469, Valoare = 50.1235, ValoareTVA = 0, cotaTVA = 0 WHERE id = 4;
UPDATE Incasari SET Seria = 'BCH', Datachitantei = '2024-03-12 10:00:00', AmPrimitDeLa = 'ALFA SRL',
                    Adresa = 'Str. Unirii 1', Sumaliteral = 'unasutaleisizerobani', Reprezentand = 'contravaloare factura:00005',
                    Furnizor = 'BELMISK SERV SRL', CUIFurn = 'RO987654', Cam8 = 'Popescu Ion' WHERE id = 3;
)";

// Fixture for every printing test: it loads the shared firm data with this file's changes and
// copies the starter templates into the suite's template root. It builds one ReportPrinting whose
// show hook replaces the preview window. Every preview therefore leaves its pages as text in
// pages, its modality in lastModal, its exchange-rate note in curs, and a PDF in pdfDir, and it
// bumps shown. Tests search pages with contains(), so a preview that never reaches show leaves
// pages empty and fails the expectations.
class PrintingTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp when start() fails, so no test runs on a half-built
        // data module. kPrintingFirm is kFirm followed by its own UPDATEs, so these later
        // statements override the shared firm rows.
        ASSERT_NO_FATAL_FAILURE(start(kPrintingFirm.c_str()));
        // The templates must be in place before any preview, because every preview loads its file
        // from this copy under the suite's template root.
        copyTemplates(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), suite->path("Belmisk/Rapoarte"));
        printing = std::make_unique<ReportPrinting>(*dm, suite->exeFolder());
        // A fixed today makes printed dates deterministic; the f5com case expects its "printed on"
        // line to carry exactly this day.
        printing->today = [] { return QDate(2024, 3, 25); };
        // Instead of a preview window: the pages as text, and a PDF of them.
        printing->show = [this](reports::Report& r, bool modal) {
            // The prepared pages are dumped as text with one item per line ("text NAME "a|b|c"").
            // EmptyLabels and the section() lookups in later tests depend on this layout.
            pages = r.prepared().dump();
            lastModal = modal;
            // curs is read only when the template declares it; otherwise it stays empty, so the
            // exchange-rate note comparisons see "" rather than a leftover value.
            curs = r.hasVariable(QStringLiteral("curs")) ? r.variableValue(QStringLiteral("curs")).toString() : QString();
            // Each preview overwrites the same out.pdf. The currency test removes the file before
            // each run so that a preview that exports nothing cannot pass on an older file.
            r.exportPdf(pdfDir.filePath(QStringLiteral("out.pdf")));
            // shown counts the previews that reached the hook. Tests compare it before and after a
            // call to prove that a failing preview never got this far.
            ++shown;
        };
    }

    // Recursive copy of a template tree: mkpath builds the whole target path, directories recurse
    // and files are copied one by one. QFile::copy does not overwrite an existing file, so
    // templates already in the target are kept.
    static void copyTemplates(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                copyTemplates(fi.filePath(), to + '/' + fi.fileName());
            else
                QFile::copy(fi.filePath(), to + '/' + fi.fileName());
        }
    }

    // A template of the test's own below the template root.
    void writeTemplate(const QString& name, const QString& variables, const QString& text)
    {
        // TemplateFile maps a template name to its path under the template root. The parent folder
        // is created because names such as "TVA/lipsa.prt" may point into a subfolder that does
        // not exist yet.
        const QString path = printing->TemplateFile(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // This is an ASSERT inside a helper, so on failure it only returns from writeTemplate and
        // the caller carries on. WriteOnly truncates, so writing over a starter template such as
        // TVA/A4pdf.fr3 replaces it completely.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes a minimal graphic report: an A4 page, the given variable declarations, and one
        // title band holding a single text item named V. Its content is %2, so the test controls
        // exactly which variables and expressions the engine must resolve.
        f.write(QStringLiteral("<report kind='graphic'><page width='210' height='297'/><variables>%1</variables>"
                               "<band kind='title' name='T' height='10'><text name='V' width='190' height='8'>%2</text>"
                               "</band></report>")
                    .arg(variables, text)
                    .toUtf8());
    }

    // The client is located first and the invoice only after it, by id. Both are ASSERTs in a
    // helper, so a failed locate ends only this function, and the caller's later expectations then
    // fail against whatever record is current.
    void goToInvoice(const QString& client, int id)
    {
        ASSERT_TRUE(dm->adoClienti.locate(QStringLiteral("Cumparator"), {client}));
        ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {id}));
    }

    // Edits the single settings row in place (edit, set, post). Previews read the settings row
    // when they run, so each change affects the next preview.
    void setSetting(const QString& column, const QVariant& value)
    {
        dm->adoSetari.edit();
        dm->adoSetari.fieldByName(column).setValue(value);
        dm->adoSetari.post();
    }

    // Built in SetUp. TemplateWindowTest and the InvoicePrinting test hand it to other objects.
    std::unique_ptr<ReportPrinting> printing;
    // Holds out.pdf. The directory is removed with the fixture.
    QTemporaryDir pdfDir;
    // pages is the dump of the last prepared report and curs is the value of the last template's
    // curs variable, both written by the show hook.
    QString pages, curs;
    // True when the last preview asked to be modal. Graphic-template previews pass false and the
    // invoice-template previews checked here pass true.
    bool lastModal = false;
    // Only ever incremented, so tests look at differences rather than absolute values.
    int shown = 0;
};

// The six variables a graphic template declares for the previews to fill by name. All are
// empty-string expressions except moneda, whose template default is the text 'proprie'; the
// invoice variant is expected to leave that default.
const QString kGraphicVariables = QStringLiteral(
    "<variable name='datacr' value=\"''\"/><variable name='USA' value=\"''\"/><variable name='euro' value=\"''\"/>"
    "<variable name='moneda' value=\"'proprie'\"/><variable name='cnp' value=\"''\"/><variable name='curs' value=\"''\"/>");

// Each case positions on a client and invoice, runs one starter-template entry point and checks
// substrings of the dumped pages. The absent lists catch lines of another invoice leaking in: for
// example, "Router" belongs to invoice 1 and must not appear on invoice 2.
TEST_F(PrintingTest, EveryStarterTemplateRendersTheCurrentDocument)
{
    using Run = std::function<void(ReportPrinting&)>;
    // These are the words expected next to the "142,80 RON" total of invoice 2. That total is
    // 120,00 net plus 22,80 VAT, which is 19% of 120,00.
    const QString words142 = QStringLiteral("unasutapatruzecisidoileisioptzecibani");
    // One case: a trace label, the position to print, the entry point to call, and the texts that
    // must and must not appear.
    const struct {
        const char* what;
        const char* client;
        int invoice;
        Run run;
        QStringList expected;
        QStringList absent;
    } cases[] = {
        {"A4 with VAT", "ALFA SRL", 2, [](ReportPrinting& p) { p.PreviewFastReportInvoice("TVA\\A4pdf.fr3"); },
         {"FACTURA", "BELMISK SERV SRL", "RO987654", "Seria: BLM   Nr.: 00005", "10.03.2024", "ALFA SRL", "RO111",
          "Abonament internet", "luna", "100,00", "120,00", "22,80", "142,80 RON", words142, "Ionescu Dan", "IS-01-ABC",
          "Mod de plata: OP"},
         {"Router"}},
        {"A4 without VAT, euro", "BETA SRL", 4, [](ReportPrinting& p) { p.PreviewFastReportInvoice("FTVA\\A4pdf.fr3"); },
         {"BETA SRL", "RO222", "Nr.: 00007", "Furnizor neplatitor de TVA", "100,2469", "Total de plata -EURO-", "50,1235",
          "cincizecieursidoisprezececen"},
         {"Valoarea TVA"}},
        {"invoice and receipt", "ALFA SRL", 2,
         [](ReportPrinting& p) {
             // The combined invoice-and-receipt document takes two calls: load the template, then
             // show it. The receipt half comes from the fiscal receipt the firm script rewrote
             // (series BCH).
             p.LoadDocumentTemplate("tva\\factsichit.fr3");
             p.ShowDocument();
         },
         {"FACTURA", "142,80", "CHITANTA", "Seria BCH Nr. 0012", "ALFA SRL", "unasutaleisizerobani",
          "contravaloare factura:00005", "Casier"},
         {}},
        {"proforma", "ALFA SRL", 1, [](ReportPrinting& p) { p.PreviewFastReportInvoice("PROFORME\\A4cuTVA.fr3"); },
         {"FACTURA|PROFORMA", "20.03.2024", "Router", "Cablu", "238,00 RON"},
         {"Abonament"}},
        {"proforma without VAT", "ALFA SRL", 1,
         [](ReportPrinting& p) { p.PreviewFastReportInvoice("proforme\\A4faraTVA.fr3"); },
         {"FACTURA|PROFORMA", "Router", "Cablu"},
         {}},
        {"custom1", "ALFA SRL", 2, [](ReportPrinting& p) { p.PreviewInvoiceTemplate("FacturiCustom\\custom1"); },
         {"FACTURA", "BELMISK SERV SRL", "Nr.: 00005", "ALFA SRL", "Abonament instalare", "142,80 RON", words142},
         {}},
        {"f5com", "ALFA SRL", 2, [](ReportPrinting& p) { p.PreviewReportTemplate("FacturiCustom\\f5com"); },
         {"FACTURA", "Aviz de insotire", "Abonament internet", "Tiparit la: 25.03.2024"},
         {}},
        {"guarantee", "BETA SRL", 4, [](ReportPrinting& p) { p.PreviewReportTemplate("Garantii\\custom1"); },
         {"CERTIFICAT DE GARANTIE", "Nr. 4 din 31.03.2024", "BETA SRL", "BELMISK SERV SRL", "Router", "R1", "24"},
         {}},
    };
    // All cases share one fixture, so each one positions itself again before printing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        goToInvoice(QString::fromUtf8(c.client), c.invoice);
        // Clearing first means a case whose preview never reaches show fails on empty pages
        // instead of matching the previous case's output.
        pages.clear();
        c.run(*printing);
        for (const QString& text : c.expected)
            EXPECT_TRUE(pages.contains(text)) << text.toStdString() << "\n" << pages.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(pages.contains(text)) << text.toStdString();
        // More than 1000 bytes shows that the PDF export produced a real document rather than an
        // empty file.
        EXPECT_GT(QFileInfo(pdfDir.filePath(QStringLiteral("out.pdf"))).size(), 1000);
    }
}

// A firm that filled in only its name, and a client without any identity: its invoice
// (with a line and a receipt), delivery note, guarantee, order and contract.
const char* kSparseDocuments = R"(
UPDATE Setari SET NumeFirma = 'BELMISK SERV SRL', CUI = NULL, RegCom = '', Adresa = NULL, Judet = NULL, Cont = NULL,
                  Banca = NULL, Tel = NULL, Email = NULL, CapitalSoc = 0, CNP = NULL, SerieBI = NULL, NrBul = NULL,
                  Sectia = NULL, Mijl = NULL, Nr = NULL;
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, cotaTVA, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator,
                     Operator, SeriaF) VALUES
  (20, 9, '2024-03-22 00:00:00', 3, 0, '19', 'RON', 10, 1.9, 11.9, 0, 'GAMMA SRL', 'Popescu Ion', 'BLM'),
  (21, 0, '2024-03-22 00:00:00', 3, 0, '19', 'RON', 10, 1.9, 11.9, 0, 'GAMMA SRL', 'Popescu Ion', NULL);
INSERT INTO ServCumparate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (20, 20, 1, 'Cablu', 'm', 1, 10, 10, 1.9, 19), (21, 21, 1, 'Cablu', 'm', 1, 10, 10, 1.9, 19);
INSERT INTO Incasari (id, id_act, ModPlata, NrChit, Seria, Datachitantei, AmPrimitDeLa, Suma, Furnizor) VALUES
  (20, 20, 'CHITANTA FISCALA', 14, 'BCH', '2024-03-22 00:00:00', 'GAMMA SRL', 11.9, 'BELMISK SERV SRL');
INSERT INTO Proforme (id, nf, data, id_cump, moneda, Operator) VALUES (20, 9, '2024-03-22 00:00:00', 3, 'RON', 'Popescu Ion');
INSERT INTO ProdusePeProforma (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (20, 20, 1, 'Cablu', 'm', 1, 10, 10, 1.9, 19);
INSERT INTO Garantii (id, NrGarantie, Data, id_Client, id_factura) VALUES (20, 9, '2024-03-22 00:00:00', 3, 20);
INSERT INTO ProdusePeGarantie (id, id_garantie, DenProdus, Cod, Garantie) VALUES (20, 20, 'Cablu', NULL, 12);
INSERT INTO Comenzi (id, data, id_cump, moneda, Cumparator, Operator) VALUES
  (20, '2024-03-22 00:00:00', 3, 'RON', 'GAMMA SRL', 'Popescu Ion');
INSERT INTO ServiciiComandate (id, id_fact, NC, Denumire, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (20, 20, 1, 'Supa', 1, 15, 15, 1.35, 9);
INSERT INTO Contracte (id, id_cump, Nr, data, DataStart, moneda) VALUES
  (20, 3, '20', '2024-03-01 00:00:00', '2024-03-01 00:00:00', 'RON');
)";

// A label left without its value on a printout: a label with nothing after it on its line
// ("Banca:"), or followed only by a separator or a unit ("Capital social:  lei", "0 lei",
// "Mijlocul de transport:  nr.", "Sediul: Str. Mare 1, Cluj,", "cu sediul in , judetul").
QStringList EmptyLabels(const QString& pages)
{
    // Labels that must never print without a value. Because matching works on whole words, "cont"
    // does not match inside a longer word that starts with those letters, while "Reg. Com.:" also
    // matches inside "Nr. ord. Reg. Com.:".
    static const QStringList labels{
        "Nr. ord. Reg. Com.:", "Reg. Com.:", "C.I.F.:", "C.I.F./C.N.P.:", "Sediul:", "Judetul:", "jud.", "Capital social:",
        "Cont:", "Banca:", "Tel.:", "Email:", "Contract:", "Mod de plata:", "Numele delegatului:", "B.I./C.I.",
        "Mijlocul de transport:", "nr.", "Intocmit de:", "Intocmit:", "Seria BI/CI:", "CNP:", "Adresa:", "Observatii:",
        "Delegat:", "Adica:", "Data livrarii:", "la data de", "Cod / IMEI:", "Pentru:", "cu sediul in", "judetul",
        "deschis la", "cont"};
    // Entries have the form "name: printed text", one per offending text item.
    QStringList found;
    // Goes through the dump line by line. Only text items can carry labels, so every other kind of
    // item is skipped.
    for (const QString& line : pages.split(QLatin1Char('\n'))) {
        const QString item = line.trimmed();
        if (!item.startsWith(QStringLiteral("text ")))
            continue;
        // The item's name is the second space-separated word of a line such as: text Banca
        // "Banca:".
        const QString name = item.section(QLatin1Char(' '), 1, 1);
        // Takes everything between the first and the last double quote, so quotes inside the
        // printed text survive. It then splits on '|', the separator the dump uses between printed
        // lines.
        for (const QString& printed : item.section(QLatin1Char('"'), 1, -2).split(QLatin1Char('|'))) {
            const QString text = printed.trimmed();
            for (const QString& label : labels) {
                // The label as a whole word, and what follows it on its line.
                for (qsizetype at = text.indexOf(label); at >= 0; at = text.indexOf(label, at + 1)) {
                    // The label must start a word. A letter or digit just before it means the
                    // label is part of a longer word.
                    if (at > 0 && text[at - 1].isLetterOrNumber())
                        continue;
                    const qsizetype end = at + label.size();
                    // The label must also end a word. For "cont" inside a longer word the next
                    // character is a letter, so that occurrence is skipped.
                    if (end < text.size() && text[end].isLetterOrNumber())
                        continue;
                    // Whatever follows the label on the same printed line decides whether its
                    // value is missing.
                    const QString rest = text.mid(end).trimmed();
                    // A capital of 0 is one the firm has not filled in.
                    if (rest.isEmpty() || rest.startsWith(QLatin1Char(',')) || rest == QStringLiteral("lei") ||
                        (label == QStringLiteral("Capital social:") && rest == QStringLiteral("0 lei")) ||
                        rest.startsWith(QStringLiteral("nr.")))
                        found << name + QStringLiteral(": ") + text;
                }
            }
            // A line whose last piece ends in a comma is a list of values that lost its final
            // item. The endsWith check confirms that this piece is the end of the whole printed
            // text.
            if (text.endsWith(QLatin1Char(',')) && item.section(QLatin1Char('"'), 1, -2).endsWith(printed))
                found << name + QStringLiteral(": ") + text; // a list of values ending in its separator
        }
    }
    // One text can be reported more than once: once per label that matches in it (for example
    // "Reg. Com.:" within "Nr. ord. Reg. Com.:") and again by the trailing-comma check.
    found.removeDuplicates();
    return found;
}

// Every invoicing template printed for a firm and a client without identity data: no
// label is left without its value (its line goes with it), in any template.
TEST_F(PrintingTest, EveryTemplateLeavesOutTheLabelsOfEmptyValues)
{
    // Adds a sparse firm, a client with no identity data and one document of each kind for it. The
    // settings dataset is requeried next because it still holds the old row.
    suite->exec(QString::fromUtf8(kSparseDocuments));
    dm->adoSetari.requery();
    goToClient(QStringLiteral("GAMMA SRL"));
    // Invoice 20 is the numbered one (nf 9, series BLM) that carries the fiscal receipt, a
    // guarantee and a proforma line.
    ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {20}));
    // Reopens the proforma dataset with its pic parameter set to 3, which is the id_cump of the
    // inserted proforma.
    db::Reopen(dm->adoNrProf, QStringLiteral("pic"), 3);
    // Every dependent dataset must be open and non-empty; otherwise a template would print no
    // values at all and the empty-label check would prove nothing.
    for (db::DataSet* ds : {&dm->adoIncasari, &dm->adoPrProforma, &dm->Garantii, &dm->ProdusepeGarantii,
                            &dm->adoComenzi, &dm->adoPrComandate, &dm->adoClientContracte})
        ASSERT_TRUE(ds->active() && !ds->isEmpty()) << ds->name().toStdString();

    // The lists of the period reports, opened on everything.
    dm->adoTotalFacturi.close();
    // Period-report lists are opened on the unpaid-invoices query and on client 3, so report
    // templates bound to them also have rows.
    dm->adoTotalFacturi.setSql(UnpaidInvoicesSql());
    dm->adoTotalFacturi.open();
    dm->adoraportcl.close();
    dm->adoraportcl.setParam(0, 3);
    dm->adoraportcl.open();

    QStringList printed, failed;
    // Walks every .prt and .fr3 under the template root, including subfolders.
    QDirIterator it(suite->path("Belmisk/Rapoarte"), {QStringLiteral("*.prt"), QStringLiteral("*.fr3")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(suite->path("Belmisk/Rapoarte")).relativeFilePath(file);
        SCOPED_TRACE(name.toStdString());
        // A fresh Report per file, so variables set for one template cannot carry over to the
        // next.
        reports::Report r;
        r.setFormatSettings(dm->fs);
        r.load(file);
        // The day's proformas: the multi-invoice page and the envelopes.
        const bool dayList = name.contains(QStringLiteral("multifact"), Qt::CaseInsensitive) ||
                             name.contains(QStringLiteral("plicmulticlient"), Qt::CaseInsensitive);
        // The multi-invoice and envelope templates print the day's proformas. The day list is
        // opened on the day of the inserted proforma before they are bound to the DayList
        // adapters.
        if (dayList)
            printing->OpenDayList(QDate(2024, 3, 22));
        // All other templates are bound to the current invoice, positioned on invoice 20 above.
        BindMainWindowAdapters(r, *dm, dayList ? InvoiceAdapters::DayList : InvoiceAdapters::CurrentInvoice);
        // The creation date is set only when the template declares datacr, so templates without it
        // are left as they are.
        if (r.hasVariable(QStringLiteral("datacr")))
            r.setVariable(QStringLiteral("datacr"), QStringLiteral("25.03.2024"));
        // A ReportError is collected rather than allowed to end the test, so one broken template
        // does not hide the results of the rest, and every failure is listed at the end.
        try {
            r.prepare();
            const QStringList empty = EmptyLabels(r.prepared().dump());
            EXPECT_TRUE(empty.isEmpty()) << empty.join('\n').toStdString();
            printed << name;
        } catch (const reports::ReportError& e) {
            failed << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
    // Requiring at least 40 printed templates keeps an empty or wrong template folder from passing
    // with nothing checked.
    EXPECT_GE(printed.size(), 40);
}

// Only a fiscal receipt can be previewed. Other receipts and a closed receipt list each give their
// own message, and neither reaches show.
TEST_F(PrintingTest, ReceiptPreviewOnlyForFiscalReceipts)
{
    goToInvoice(QStringLiteral("ALFA SRL"), 2);
    // Invoice 2's receipt is row 3, the fiscal receipt the firm script filled in. It prints with
    // its series BCH and number 0012.
    printing->PreviewReceipt();
    EXPECT_FALSE(lastModal); // graphic previews do not block the program
    for (const char* text : {"CHITANTA", "Seria BCH Nr. 0012", "12.03.2024", "ALFA SRL", "100,00", "unasutaleisizerobani",
                             "Exemplarul 2"})
        EXPECT_TRUE(pages.contains(QString::fromUtf8(text))) << text;

    // An OP, and an invoice without receipts.
    goToInvoice(QStringLiteral("BETA SRL"), 4);
    // Invoice 4's payment is not a fiscal receipt, so the preview stops at the
    // fiscal-receipts-only message.
    printing->PreviewReceipt();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Doar pentru CHITANTE FISCALE"));
    // With the receipt dataset closed, the preview stops at the message asking to choose a
    // receipt.
    dm->adoIncasari.close();
    printing->PreviewReceipt();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Alege o chitanta"));
    // A count of 1 shows that neither refused call reached show.
    EXPECT_EQ(shown, 1);
}

// A graphic template gets each declared variable set by name from the settings and the current
// invoice. The exchange-rate note depends on ValutaFact.
TEST_F(PrintingTest, GraphicPreviewsHandTheirVariablesByName)
{
    goToInvoice(QStringLiteral("ALFA SRL"), 1);
    // ValutaFact 2 selects euro, so moneda takes the euro rate of 4,975 and curs takes the euro
    // note.
    setSetting(QStringLiteral("ValutaFact"), 2);
    // Prints every variable separated by '|'. With line names '\rRouter\rCablu', as in the
    // line-names test, Copy from 1-based position 2 for 6 characters gives "Router".
    writeTemplate(QStringLiteral("TVA/toate.prt"), kGraphicVariables,
                  QStringLiteral("[datacr]|[USA]|[euro]|[moneda]|[cnp]|[curs]|[Copy(prcump, 2, 6)]"));
    printing->PreviewReportTemplate(QStringLiteral("TVA\\toate"));
    EXPECT_TRUE(pages.contains(QStringLiteral("25.03.2024|4,6|4,975|4,975|1800101000000|1euro= 4,975 lei|Router")))
        << pages.toStdString();
    // The invoice variant leaves the template's own currency text.
    printing->PreviewInvoiceTemplate(QStringLiteral("TVA\\toate"));
    // The invoice variant keeps moneda's template value 'proprie'; the report variant replaced it
    // with the rate.
    EXPECT_TRUE(pages.contains(QStringLiteral("|4,975|proprie|"))) << pages.toStdString();

    // The exchange-rate note by ValutaFact; any other value keeps the template's own note.
    writeTemplate(QStringLiteral("TVA/curs.prt"), QString(kGraphicVariables).replace("name='curs' value=\"''\"",
                                                                                     "name='curs' value=\"'nota'\""),
                  QStringLiteral("[curs]"));
    // Cases pair a ValutaFact value with the note expected in curs: 0 gives no note, 1 the dollar
    // note, 2 the euro note, and 7 keeps the template's own 'nota'.
    const struct {
        int valutaFact;
        const char* curs;
    } notes[] = {{0, ""}, {1, "1$= 4,6 lei"}, {2, "1euro= 4,975 lei"}, {7, "nota"}};
    for (const auto& n : notes) {
        setSetting(QStringLiteral("ValutaFact"), n.valutaFact);
        printing->PreviewReportTemplate(QStringLiteral("TVA\\curs"));
        EXPECT_EQ(curs, QString::fromUtf8(n.curs)) << n.valutaFact;
        // The document templates write the same note from the settings row.
        printing->PreviewFastReportInvoice(QStringLiteral("TVA\\A4pdf.fr3"));
        // Takes the rest of the dump line after the item named Curs. That line ends with the
        // printed text in quotes.
        const QString note = pages.section(QStringLiteral("text Curs "), 1).section('\n', 0, 0);
        // The document template's note is checked only for the three ValutaFact values that have a
        // defined note.
        if (n.valutaFact <= 2) {
            EXPECT_TRUE(note.endsWith(QStringLiteral(" \"%1\"").arg(n.curs))) << note.toStdString();
        }
    }
}

// Some variables may be missing from a graphic template and some may not. A missing required one
// makes the preview throw ReportError before show.
TEST_F(PrintingTest, GraphicTemplateVariablesThatMayAndMayNotBeMissing)
{
    goToInvoice(QStringLiteral("ALFA SRL"), 2);
    const struct {
        const char* lacking;
        bool invoiceVariant;
        bool previews;
    } cases[] = {
        {"prcump", false, true}, // created when missing
        {"datacr", false, false}, {"USA", false, false}, {"euro", false, false}, {"moneda", false, false},
        {"cnp", false, false},   {"curs", false, false},  {"moneda", true, true},  {"cnp", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lacking) + (c.invoiceVariant ? " invoice" : ""));
        QString vars = kGraphicVariables;
        // Removes the one variable element whose name is being tested, leaving the other
        // declarations as they are.
        vars.remove(QRegularExpression(QStringLiteral("<variable name='%1'[^>]*/>").arg(c.lacking)));
        writeTemplate(QStringLiteral("TVA/lipsa.prt"), vars, QStringLiteral("[prcump]"));
        // The count before the call lets the check below tell whether this one preview reached
        // show.
        const int before = shown;
        auto run = [&] {
            if (c.invoiceVariant)
                printing->PreviewInvoiceTemplate(QStringLiteral("TVA\\lipsa"));
            else
                printing->PreviewReportTemplate(QStringLiteral("TVA\\lipsa"));
        };
        if (c.previews)
            run();
        else
            EXPECT_THROW(run(), reports::ReportError);
        EXPECT_EQ(shown - before, c.previews ? 1 : 0);
    }
    // A missing file is the file-open error, for the caller to show.
    try {
        printing->PreviewReportTemplate(QStringLiteral("TVA\\nuexista"));
        // Reached only if no exception was thrown.
        ADD_FAILURE() << "no error";
    } catch (const reports::ReportError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Nu se poate deschide fisierul"))) << e.text().toStdString();
    }
}

// The line names are rebuilt from the invoice that is current at each preview, as '\r' followed by
// each line's name. The lines cursor is left on the first line afterwards.
TEST_F(PrintingTest, LineNamesAreThoseOfTheInvoiceCurrentAtEachPreview)
{
    writeTemplate(QStringLiteral("TVA/nume.prt"), kGraphicVariables, QStringLiteral("{[prcump]}"));
    // Before any preview there are no line names.
    EXPECT_TRUE(printing->LineNamesText().isEmpty());
    goToInvoice(QStringLiteral("ALFA SRL"), 1);
    printing->PreviewReportTemplate(QStringLiteral("TVA\\nume"));
    // Invoice 1 has two lines, giving "\rRouter\rCablu".
    EXPECT_EQ(printing->LineNamesText(), QStringLiteral("\rRouter\rCablu"));
    // After the names are gathered, the lines dataset is back on its first record.
    EXPECT_EQ(dm->adoPrCump.recNo(), 1);
    goToInvoice(QStringLiteral("ALFA SRL"), 2);
    printing->PreviewReportTemplate(QStringLiteral("TVA\\nume"));
    EXPECT_EQ(printing->LineNamesText(), QStringLiteral("\rAbonament internet\rAbonament instalare"));
    // No name from invoice 1 survives into invoice 2's preview.
    EXPECT_FALSE(pages.contains(QStringLiteral("Router")));
    // An invoice without lines.
    goToInvoice(QStringLiteral("ALFA SRL"), 3);
    printing->PreviewReportTemplate(QStringLiteral("TVA\\nume"));
    // Invoice 3 has no lines, so the text is empty rather than a lone separator.
    EXPECT_TRUE(printing->LineNamesText().isEmpty());
}

// A template in the 'Factura' category gets its decimals and currency by position. That gives 2
// decimals with RON for invoice 2 and 4 decimals with EURO for invoice 4.
TEST_F(PrintingTest, InvoiceTemplatesGetDecimalsAndCurrencyByPosition)
{
    // Both variables have placeholder values here, so the printed values can only come from the
    // preview.
    const QString fr = QStringLiteral("<category name='Factura'/><variable name='zecimale' value='0'/>"
                                      "<variable name='moneda' value=\"''\"/>");
    writeTemplate(QStringLiteral("TVA/pozitii.fr3"), fr, QStringLiteral("{[zecimale] [moneda]}"));
    const struct {
        const char* client;
        int invoice;
        const char* text;
    } cases[] = {{"ALFA SRL", 2, "{2 RON}"}, {"BETA SRL", 4, "{4 EURO}"}};
    for (const auto& c : cases) {
        goToInvoice(QString::fromUtf8(c.client), c.invoice);
        printing->PreviewFastReportInvoice(QStringLiteral("TVA\\pozitii.fr3"));
        EXPECT_TRUE(pages.contains(QString::fromUtf8(c.text))) << pages.toStdString();
        // These invoice previews are modal, unlike the graphic-template previews.
        EXPECT_TRUE(lastModal);
    }
    // A currency typed with an apostrophe stays a text.
    dm->adoNrFAct.edit();
    // The currency is changed on invoice 4, which is still current from the last loop case.
    dm->adoNrFAct.fieldByName(QStringLiteral("moneda")).setValue(QStringLiteral("L'E"));
    dm->adoNrFAct.post();
    printing->PreviewFastReportInvoice(QStringLiteral("TVA\\pozitii.fr3"));
    // The apostrophe reaches the printed text unchanged, next to invoice 4's 4 decimals.
    EXPECT_TRUE(pages.contains(QStringLiteral("{4 L'E}"))) << pages.toStdString();
}

// Identity labels print only with their values: an operator or a delegate without an
// identity card or a CNP leaves no "Seria BI/CI:", "B.I./C.I." or "CNP" behind, in every
// starter invoice template; a full identity prints whole.
TEST_F(PrintingTest, IdentityLabelsWithoutValuesAreLeftOut)
{
    using Run = std::function<void(ReportPrinting&)>;
    // The starter invoice templates, each with the call that previews it.
    const struct {
        const char* name;
        Run run;
    } templates[] = {
        {"TVA A4", [](ReportPrinting& p) { p.PreviewFastReportInvoice("TVA\\A4pdf.fr3"); }},
        {"FTVA A4", [](ReportPrinting& p) { p.PreviewFastReportInvoice("FTVA\\A4pdf.fr3"); }},
        {"TVA invoice and receipt", [](ReportPrinting& p) { p.LoadDocumentTemplate("TVA\\FactsiChit.fr3"); p.ShowDocument(); }},
        {"FTVA invoice and receipt", [](ReportPrinting& p) { p.LoadDocumentTemplate("FTVA\\FactsiChit.fr3"); p.ShowDocument(); }},
        {"proforma", [](ReportPrinting& p) { p.PreviewFastReportInvoice("PROFORME\\A4cuTVA.fr3"); }},
        {"proforma without VAT", [](ReportPrinting& p) { p.PreviewFastReportInvoice("PROFORME\\A4faraTVA.fr3"); }},
        {"custom1", [](ReportPrinting& p) { p.PreviewInvoiceTemplate("FacturiCustom\\custom1"); }},
        {"f5com", [](ReportPrinting& p) { p.PreviewReportTemplate("FacturiCustom\\f5com"); }},
    };
    // Each identity sets the operator's card and the delegate's card. It names the whole expected
    // "Intocmit" line plus the whole lines that must, and the fragments that must not, appear in
    // the expedition box.
    const struct {
        const char* what;
        const char* client;
        QStringList operatorCard; // SerieCI, NrCI, CNP of the operator
        QStringList delegateCard; // SerieBI, NrBul, Sectia of the settings
        const char* signedBy;     // the whole "Intocmit" line
        QStringList expected;     // whole lines of the expedition box
        QStringList absent;
    } identities[] = {
        {"full", "ALFA SRL", {"MX", "654321", "1800101123456"}, {"XB", "123456", "SPCLEP Iasi"},
         "Intocmit de: Popescu Ion; Seria BI/CI: MX 654321, CNP 1800101123456",
         {"Numele delegatului: Ionescu Dan", "B.I./C.I. seria XB nr. 123456 eliberat de SPCLEP Iasi", "CNP: 1750202123456"},
         {}},
        {"none", "GAMMA SRL", {"", "", ""}, {"", "", ""}, "Intocmit de: Popescu Ion", {},
         {"Numele delegatului", "Seria BI/CI", "B.I./C.I.", "CNP"}},
        {"partial", "GAMMA SRL", {"", "654321", "1800101123456"}, {"", "123456", " "},
         "Intocmit de: Popescu Ion; Seria BI/CI: 654321, CNP 1800101123456", {"B.I./C.I. nr. 123456"},
         {"seria", "eliberat de", "CNP:"}},
    };
    for (const auto& id : identities) {
        SCOPED_TRACE(id.what);
        // The operator's identity as the settings window keeps it, the delegate's card in
        // the settings, then a new invoice that copies them.
        dm->Angajati.edit();
        for (int i = 0; i < 3; ++i)
            dm->Angajati.fieldByName(QStringList{"SerieCI", "NrCI", "CNP"}[i]).setValue(id.operatorCard[i]);
        dm->Angajati.post();
        // The delegate's card is stored in the settings row.
        for (int i = 0; i < 3; ++i)
            setSetting(QStringList{"SerieBI", "NrBul", "Sectia"}[i], id.delegateCard[i]);
        goToClient(QString::fromUtf8(id.client));
        // A new invoice is inserted for the client and posted, so it copies the operator and
        // delegate data set just above.
        NewInvoiceDefaults d;
        d.data = QDate(2024, 3, 25);
        d.moneda = QStringLiteral("RON");
        dm->InsertInvoice(d);
        dm->adoNrFAct.post();
        for (const auto& t : templates) {
            SCOPED_TRACE(t.name);
            pages.clear();
            t.run(*printing);
            // Takes the rest of the dump line after the item named Intocmit. The expected text is
            // compared as the quoted end of that line.
            const QString signedBy = pages.section(QStringLiteral("text Intocmit "), 1).section('\n', 0, 0);
            EXPECT_TRUE(signedBy.endsWith(QStringLiteral(" \"%1\"").arg(QString::fromUtf8(id.signedBy)))) << signedBy.toStdString();
            // The expedition box is a single text item whose printed lines are separated by '|'.
            // expected is compared line by line, and absent fragments are searched in the joined
            // text.
            const QStringList box = pages.section(QStringLiteral("text Expeditie "), 1).section('\n', 0, 0).split('|');
            for (const QString& line : id.expected)
                EXPECT_TRUE(box.contains(line)) << line.toStdString() << "\n" << box.join('\n').toStdString();
            for (const QString& text : id.absent)
                EXPECT_FALSE(box.join('|').contains(text)) << text.toStdString() << "\n" << box.join('\n').toStdString();
        }
    }
}

// Three numbered invoices of GAMMA SRL, one per currency, each with its own exchange rate
// as typed in "Factura noua"; a fiscal receipt on the dollar one.
const char* kCurrencyInvoices = R"(
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, cotaTVA, moneda, Curs, Termenplata, Valoare, ValoareTVA, Total,
                     bifat, Cumparator, SeriaF) VALUES
  (10, 20, '2024-03-12 00:00:00', 3, 0, '19', 'RON', '-', '', 140.59, 26.71, 167.30, 0, 'GAMMA SRL', 'BLM'),
  (11, 21, '2024-03-13 00:00:00', 3, 4, 'Fara TVA', 'EURO', '1 euro= 4,9750', '30', 100.247, 0, 100.247, 0, 'GAMMA SRL', 'BLM'),
  (12, 22, '2024-03-14 00:00:00', 3, 0, '19', '$', '1$ = 4,6000', ' ', 99.5294, 18.9106, 118.44, 0, 'GAMMA SRL', 'BLM');
INSERT INTO ServCumparate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (10, 10, 1, 'Servicii IT', 'ora', 3, 46.8633, 140.59, 26.71, 19),
  (11, 11, 1, 'Licenta', 'buc', 2, 50.1235, 100.247, 0, 0),
  (12, 12, 1, 'Hosting', 'an', 1, 99.5294, 99.5294, 18.9106, 19);
INSERT INTO Incasari (id, id_act, ModPlata, NrChit, Seria, Datachitantei, AmPrimitDeLa, Suma, Reprezentand, Cam8) VALUES
  (10, 12, 'CHITANTA FISCALA', 13, 'BCH', '2024-03-14 00:00:00', 'GAMMA SRL', 118.44, 'factura 22', 'Popescu Ion'),
  (11, 10, 'CHITANTA FISCALA', 14, 'BCH', '2024-03-12 00:00:00', 'GAMMA SRL', 167.30, 'factura 20', 'Popescu Ion');
)";

// The text of the PDF the preview exported.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    // An empty result makes the ASSERT in the currency test fail and list the dialogs shown.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every entry that prints an invoice or its receipt, on an invoice in lei, one in euro and
// one in dollars: each prints its own currency with its decimals, the total in words in
// that currency, and the exchange rate typed on it; the unit price prints as stored, so
// that 3 x 46,8633 reads 140,59; an empty payment term leaves its line out; the VAT-free
// note only for a firm that pays no VAT.
TEST_F(PrintingTest, EveryEntryPrintsTheDocumentsOwnCurrencyDecimalsWordsAndRate)
{
    // The check reads the exported PDF, so the test is skipped when pdftotext cannot be found.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    suite->exec(QString::fromUtf8(kCurrencyInvoices));
    // Writes each receipt's amount in words for its invoice's currency. Only invoices 12 and 10
    // have receipts, so the UPDATE for the euro invoice 11 changes no rows.
    for (const auto& [id, moneda] : {std::pair{11, "EURO"}, std::pair{12, "$"}, std::pair{10, "RON"}}) {
        const double total = suite->scalar(QStringLiteral("select Total from Facturi where id = %1").arg(id)).toDouble();
        suite->exec(QStringLiteral("UPDATE Incasari SET Sumaliteral = '%1' WHERE id_act = %2")
                        .arg(AmountInWordsFor(QString::fromUtf8(moneda), total))
                        .arg(id));
    }
    // Requeried so that the data module sees the rows the script inserted directly.
    dm->adoClienti.requery();
    TfrmPreview window(*dm, *printing);
    // Builds an entry point that selects the given radio item in the template window and presses
    // its preview button. The window is captured by reference and lives until the end of the test.
    auto entry = [&window](int e) {
        return [&window, e](ReportPrinting&) {
            window.rg1->clickItem(e);
            window.BitBtn10Click();
        };
    };
    using Run = std::function<void(ReportPrinting&)>;
    const struct {
        const char* name;
        Run run;
        // These flags decide which checks apply to an entry. An entry that prints no invoice skips
        // the PDF content checks.
        bool invoice; // prints the invoice
        bool receipt; // prints its receipt
        bool words;   // prints the invoice's total in words
    } entries[] = {
        {"1/A4", entry(TfrmPreview::A4), true, false, true},
        {"Factura+Chitanta /A4", entry(TfrmPreview::InvoiceAndReceipt), true, true, true},
        {"Custom1", entry(TfrmPreview::Custom1), true, false, true},
        {"Custom3", entry(TfrmPreview::Custom3), true, false, false},
        {"proforma", [](ReportPrinting& p) { p.PreviewFastReportInvoice("PROFORME\\A4cuTVA.fr3"); }, true, false, true},
        {"receipt", [](ReportPrinting& p) { p.PreviewReceipt(); }, false, true, false},
    };
    const struct {
        int invoice;
        const char* moneda;
        QStringList expected;
        QStringList absent;
    } documents[] = {
        {10, "RON", {"46,8633", "140,59", "167,30 RON"}, {"Curs valutar", "Termen de plata", "167,3000"}},
        {11, "EURO", {"50,1235", "100,2470", "EURO", "Curs valutar: 1 euro= 4,9750", "Termen de plata: 30 zile"},
         {"RON", "100,25 "}},
        {12, "$", {"99,5294", "118,4400 $", "Curs valutar: 1$ = 4,6000"}, {"RON", "Termen de plata", "118,44 "}},
    };
    const QString pdf = pdfDir.filePath(QStringLiteral("out.pdf"));
    for (const auto& d : documents) {
        goToInvoice(QStringLiteral("GAMMA SRL"), d.invoice);
        // The total is read from the current invoice, so the expected words use the same stored
        // value the preview uses.
        const QString total = dm->adoNrFAct.fieldByName(QStringLiteral("Total")).asString();
        const QString words = AmountInWordsFor(QString::fromUtf8(d.moneda), total.toDouble());
        for (const auto& e : entries) {
            // Receipt entries are skipped when the invoice has no receipt dataset open or no rows
            // in it.
            if (e.receipt && (!dm->adoIncasari.active() || dm->adoIncasari.isEmpty()))
                continue; // the euro invoice has no receipt
            SCOPED_TRACE(std::string(e.name) + " " + d.moneda);
            // Removing the PDF means that an entry which exports nothing yields empty text and
            // stops at the ASSERT.
            QFile::remove(pdf);
            pages.clear();
            e.run(*printing);
            const QString text = PdfText(pdf);
            // On failure, the dialog texts are printed, since an error box is the usual reason for
            // a missing PDF.
            ASSERT_FALSE(text.isEmpty()) << dialogs.texts().join('\n').toStdString();
            if (e.invoice) {
                for (const QString& expected : d.expected)
                    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
                for (const QString& absent : d.absent)
                    EXPECT_FALSE(text.contains(absent)) << absent.toStdString() << "\n" << text.toStdString();
            }
            if (e.words) {
                EXPECT_TRUE(pages.contains(words)) << words.toStdString();
            }
            if (e.receipt) {
                // The receipt writes lei for RON and the currency code otherwise. Only the RON and
                // dollar invoices have receipts, so the amount is 167,30 or 118,4400.
                const QString currency = QString::fromUtf8(d.moneda) == QLatin1String("RON") ? QStringLiteral("lei")
                                                                                           : QString::fromUtf8(d.moneda);
                const QString amount = QString::fromUtf8(d.moneda) == QLatin1String("RON") ? QStringLiteral("167,30")
                                                                                         : QStringLiteral("118,4400");
                EXPECT_TRUE(text.contains(QStringLiteral("suma de %1 %2, adica").arg(amount, currency)))
                    << text.toStdString();
                EXPECT_TRUE(pages.contains(words)) << words.toStdString(); // the receipt's own words
            }
        }
    }
    // No entry on any of the three invoices may have raised a message.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();

    // The VAT-free note: only a firm that pays no VAT says it does not.
    goToInvoice(QStringLiteral("GAMMA SRL"), 11);
    // PlatitorTVA 0 must print the VAT-free note on each VAT-free template, and 1 must leave it
    // out.
    for (const auto& [payer, says] : {std::pair{0, true}, std::pair{1, false}}) {
        setSetting(QStringLiteral("PlatitorTVA"), payer);
        for (const char* name : {"FTVA\\A4pdf.fr3", "FTVA\\FactsiChit.fr3", "PROFORME\\A4faraTVA.fr3"}) {
            printing->PreviewFastReportInvoice(QString::fromUtf8(name));
            EXPECT_EQ(pages.contains(QStringLiteral("Furnizor neplatitor de TVA")), says) << name << " " << payer;
        }
    }
}

// Adds the template window on top of the printing fixture. Entries are chosen through its radio
// group exactly as a click would.
class TemplateWindowTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // The window is given the fixture's printing. As a member of the derived fixture it is
        // destroyed before the base's printing.
        window = std::make_unique<TfrmPreview>(*dm, *printing);
    }
    void choose(int entry) { window->rg1->clickItem(entry); }
    std::unique_ptr<TfrmPreview> window;
};

TEST_F(TemplateWindowTest, EntriesPickTheTemplateOfTheInvoiceAndReportTheirErrors)
{
    // The window opens on item 0 with the date picker hidden. The picker shows only for the day
    // entries.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sabloane facturi"));
    EXPECT_EQ(window->rg1->itemIndex(), 0);
    EXPECT_TRUE(window->dt1->isHidden());
    choose(TfrmPreview::DayProformas);
    EXPECT_FALSE(window->dt1->isHidden());
    choose(TfrmPreview::Custom3);
    EXPECT_TRUE(window->dt1->isHidden());

    // The VAT regime picks the folder.
    const struct {
        const char* client;
        int invoice;
        int entry;
        const char* expected;
    } picks[] = {
        {"ALFA SRL", 2, TfrmPreview::A4, "Valoarea TVA"},
        {"BETA SRL", 4, TfrmPreview::A4, "Furnizor neplatitor de TVA"},
        {"BETA SRL", 4, TfrmPreview::InvoiceAndReceipt, "Furnizor neplatitor de TVA"},
        {"ALFA SRL", 2, TfrmPreview::Custom1, "Abonament internet"},
        {"ALFA SRL", 1, TfrmPreview::Custom3, "Aviz de insotire"},
    };
    // Each pick is printed after positioning. The window ends up Accepted whenever the preview
    // ran.
    for (const auto& p : picks) {
        goToInvoice(QString::fromUtf8(p.client), p.invoice);
        choose(p.entry);
        pages.clear();
        window->BitBtn10Click();
        EXPECT_TRUE(pages.contains(QString::fromUtf8(p.expected))) << p.entry;
        EXPECT_EQ(window->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A template with fewer than three variable entries: "Eroare raport".
    goToInvoice(QStringLiteral("ALFA SRL"), 2);
    // Overwrites the A4 template with a single variable declaration. The entry then shows the
    // report-error message instead of previewing.
    writeTemplate(QStringLiteral("TVA/A4pdf.fr3"), QStringLiteral("<variable name='zecimale' value='2'/>"),
                  QStringLiteral("x"));
    choose(TfrmPreview::A4);
    window->BitBtn10Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Eroare raport"));
    // Missing files: the error box for "1/A4", the system message for "Custom1".
    QFile::remove(printing->TemplateFile(QStringLiteral("TVA/A4pdf.fr3")));
    // With the A4 file gone, the ReportError leaves BitBtn10Click uncaught.
    EXPECT_THROW(window->BitBtn10Click(), reports::ReportError);
    // A missing Custom1 template is handled inside the window, which shows the system-error
    // message.
    QFile::remove(printing->TemplateFile(QStringLiteral("FacturiCustom/custom1.prt")));
    choose(TfrmPreview::Custom1);
    window->BitBtn10Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Eroare de sistem. Va rog sa mai incercati inca o data!"));
}

// The PDF export of a document's preview proposes the document's own name (kind, series,
// number, date); a report of many documents keeps its title.
TEST_F(TemplateWindowTest, PdfExportProposesTheDocumentsName)
{
    // The real preview windows are used here, because the test has to press the preview's PDF
    // export button.
    ReportPrinting onScreen(*dm, suite->exeFolder());
    printing->show = onScreen.show; // the real preview windows
    // Each entry is opened the way a user would: the window is shown, the item chosen and the
    // preview button clicked with the mouse.
    auto clickEntry = [this](int entry) {
        return [this, entry] {
            window->show();
            choose(entry);
            QTest::mouseClick(window->BitBtn10, Qt::LeftButton);
        };
    };
    const struct {
        const char* client;
        int invoice;
        std::function<void()> open;
        const char* proposed;
    } cases[] = {
        {"ALFA SRL", 2, clickEntry(TfrmPreview::A4), "Factura BLM 00005 din 10.03.2024.pdf"},
        {"BETA SRL", 4, clickEntry(TfrmPreview::InvoiceAndReceipt), "Factura BLM 00007 din 31.03.2024.pdf"},
        {"BETA SRL", 4, clickEntry(TfrmPreview::Custom1), "Factura BLM 00007 din 31.03.2024.pdf"},
        {"ALFA SRL", 2, clickEntry(TfrmPreview::Custom3), "Factura BLM 00005 din 10.03.2024.pdf"},
        {"ALFA SRL", 1, clickEntry(TfrmPreview::A4), "Factura proforma ALFA SRL din 20.03.2024.pdf"},
        {"ALFA SRL", 1, clickEntry(TfrmPreview::DayProformas), "Proforme.pdf"},
        {"ALFA SRL", 2, [this] { printing->PreviewReceipt(); }, "Chitanta BCH 0012 din 12.03.2024.pdf"},
    };
    // The day entries print the proformas of this day.
    window->dt1->setDate(QDate(2024, 3, 20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        goToInvoice(QString::fromUtf8(c.client), c.invoice);
        // In the preview (modal or not): "Export PDF...", read the file dialog's name, cancel.
        QString proposed;
        // A zero-delay timer runs inside the preview's own event loop when the preview is modal,
        // or in processEvents below when it is not. There it finds the visible preview.
        QTimer::singleShot(0, [&] {
            reports::ReportPreview* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<reports::ReportPreview*>(w); p && p->isVisible())
                    preview = p;
            // An ASSERT inside the lambda only leaves the lambda. proposed then stays empty, and
            // the comparison after processEvents fails.
            ASSERT_NE(preview, nullptr);
            // The nested timer fires inside the file dialog's modal loop. It reads the proposed
            // file name and rejects the dialog, so the export writes nothing.
            QTimer::singleShot(0, [&] {
                auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(files, nullptr);
                proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
                QMetaObject::invokeMethod(files, "reject");
            });
            // Clicking the PDF action blocks in the file dialog until the nested timer rejects it.
            // The preview is then closed so that the next case finds only its own.
            QTest::mouseClick(sys::PreviewButton(*preview, "actPdf"), Qt::LeftButton);
            preview->close();
        });
        c.open();
        // Lets the timer fire for previews that are not modal and that returned from open() at
        // once.
        QApplication::processEvents();
        EXPECT_EQ(proposed.toStdString(), c.proposed);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// Printing the day's proformas or envelopes walks another list. Afterwards the current numbered
// invoice, its lines, the status panel and the main window's buttons must be as before.
TEST_F(TemplateWindowTest, DayReportsListTheDaysProformasAndLeaveTheCurrentInvoiceAlone)
{
    goToInvoice(QStringLiteral("ALFA SRL"), 2);
    // Panel 3 of the status bar and the current line count are kept for comparison after each
    // report.
    const QString panel = windows.panels[3];
    const int lines = dm->adoPrCump.recordCount();
    // A numbered invoice of the same day, which never appears in the list.
    suite->scalar(QStringLiteral("UPDATE Facturi SET data = '2024-03-20 00:00:00' WHERE id = 4"));

    const struct {
        int entry;
        QDate day;
        QStringList expected;
        QStringList absent;
    } cases[] = {
        {TfrmPreview::DayProformas, QDate(2024, 3, 20), {"FACTURA PROFORMA", "ALFA SRL", "Router", "Cablu", "238,00 RON"},
         {"BETA SRL"}},
        {TfrmPreview::DayEnvelopes, QDate(2024, 3, 20), {"Destinatar:", "ALFA SRL", "Str. Unirii 1"}, {"BETA SRL"}},
        {TfrmPreview::DayProformas, QDate(2024, 3, 21), {}, {"FACTURA PROFORMA"}},
        {TfrmPreview::DayProformas, QDate(), {}, {"FACTURA PROFORMA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        choose(c.entry);
        window->dt1->setDate(c.day);
        pages.clear();
        window->BitBtn10Click();
        for (const QString& text : c.expected)
            EXPECT_TRUE(pages.contains(text)) << text.toStdString() << "\n" << pages.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(pages.contains(text)) << text.toStdString();
        // The current invoice is the numbered one again: its lines, status and buttons.
        EXPECT_EQ(dm->LastInvoiceId, 2);
        EXPECT_EQ(dm->adoPrCump.param(QStringLiteral("pnf")).toInt(), 2);
        EXPECT_EQ(dm->adoPrCump.recordCount(), lines);
        EXPECT_EQ(windows.panels[3], panel);
        // mainEnabled must return 0 for the validate and delete-line controls after each report,
        // with no message shown.
        EXPECT_EQ(windows.mainEnabled(QString::fromUtf8(ctl::ValidateInvoice)), 0);
        EXPECT_EQ(windows.mainEnabled(QString::fromUtf8(ctl::DeleteInvoiceLine)), 0);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

} // namespace
} // namespace invoicing::testing

namespace invoicing::testing {
namespace {

// The main window's preview button prints an invoice numbered 0 straight from the proforma
// template of its VAT regime, without the template window.
TEST_F(PrintingTest, InvoicePreviewButtonShowsAProformaOrTheTemplateWindow)
{
    // InvoicePrinting owns its own ReportPrinting. The next line gives it this fixture's show
    // hook, so its previews land in pages and shown.
    InvoicePrinting main(*dm, suite->exeFolder(), nullptr);
    main.printing().show = printing->show;
    // Number 0: the proforma template of the VAT regime, directly.
    goToInvoice(QStringLiteral("ALFA SRL"), 1);
    // Invoice 1 has number 0 and VAT, so the VAT proforma template is printed.
    main.wwDBNavigator3Button4Click();
    EXPECT_TRUE(pages.contains(QStringLiteral("FACTURA|PROFORMA"))) << pages.toStdString();
    EXPECT_TRUE(pages.contains(QStringLiteral("Valoarea TVA")));
    // A proforma template the engine cannot fill: "Eroare raport".
    writeTemplate(QStringLiteral("PROFORME/A4cuTVA.fr3"), {}, QStringLiteral("x"));
    main.wwDBNavigator3Button4Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Eroare raport"));
    // Only the first press reached show.
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace invoicing::testing
