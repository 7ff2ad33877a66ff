// The period and register reports driven through the main window's menus and their own
// windows: which invoices each list takes, the texts handed to the templates, and the
// template designers behind "Editare sabloane".
#include "main_window_fixture.h"

#include "invoicing/clients/client_filter_dialog.h"
#include "invoicing/clients/client_wiring.h"
#include "invoicing/guarantees/guarantee_wiring.h"
#include "invoicing/lines/line_buffer.h"
#include "invoicing/orders/order_dialogs.h"
#include "invoicing/orders/order_wiring.h"
#include "invoicing/printing/report_adapters.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/reports/delivery_note_print_window.h"
#include "invoicing/reports/period_report_window.h"
#include "invoicing/reports/report_wiring.h"
#include "invoicing/reports/semester_report_window.h"
#include "invoicing/reports/template_designers.h"
#include "invoicing/settings/nomenclatoare.h"
#include "invoicing/shell/startup.h"
#include "platform/db/command.h"
#include "platform/reports/report.h"
#include "platform/reports/report_designer.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/testing/preview_input.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QWindow>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace invoicing::testing {
namespace {

QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// Besides the small firm's March invoices (numbers 5 and 7, BETA's at 23:59:30 on the
// 31st, and two proformas): a cancelled invoice and a cancelled proforma in April, a July
// invoice, a May invoice in euro, and one of the next year's March.
const std::string kReportFirm = std::string(kFirm) + R"(
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator) VALUES
  (10, 8, '2024-04-02 10:00:00', 2, 0, 'RON', 10, 1.9, 11.9, 1, 'BETA SRL'),
  (11, 0, '2024-04-03 10:00:00', 1, 0, 'RON', 20, 3.8, 23.8, 1, 'ALFA SRL'),
  (12, 9, '2024-07-01 00:00:00', 1, 0, 'RON', 30, 5.7, 35.7, 0, 'ALFA SRL'),
  (13, 10, '2024-05-15 00:00:00', 2, 0, 'EURO', 40, 7.6, 47.6, 0, 'BETA SRL'),
  (14, 11, '2025-03-15 00:00:00', 2, 0, 'RON', 50, 9.5, 59.5, 0, 'BETA SRL');
)";

class PeriodReportsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        clock = [] { return QDateTime(QDate(2024, 8, 20), QTime(9, 0)); };
        start(kReportFirm.c_str());
        copyTemplates(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), suite->path("Belmisk/Rapoarte"));
    }
    void TearDown() override
    {
        reports.reset();
        printing.reset();
        settings.reset();
        MainWindowFixture::TearDown();
        clientHost.reset(); // after the filter window the main window owned

    }

    void plugIn() override
    {
        settings = std::make_unique<TNomenclatoare>(*dm, frmMain.get());
        settings->setProgramFolder(suite->exeFolder());
        printing = std::make_unique<ReportPrinting>(*dm, suite->exeFolder(), frmMain.get());
        printing->today = [] { return QDate(2024, 8, 20); };
        printing->show = [this](reports::Report& r, bool modal) { shown(r, modal); };
        clientHost = std::make_unique<MainWindowClientHost>(*frmMain);
        frmFilt = new TfrmFilt(*dm, *clientHost, frmMain.get());
        reports = std::make_unique<PeriodReports>(*dm, suite->exeFolder(), *printing, *settings, *frmMain);
        reports->host().today = [] { return QDate(2024, 8, 20); };
        realShow = reports->host().show;
        reports->host().show = [this](reports::Report& r, bool modal) { shown(r, modal); };
        reports->install(*frmMain);
    }

    void shown(reports::Report& r, bool modal)
    {
        pages = r.prepared().dump();
        lastModal = modal;
        ++previews;
    }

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

    void writeTemplate(const QString& relative, const QString& content)
    {
        const QString path = suite->path("Belmisk/Rapoarte/" + relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content.toUtf8());
    }

    // The invoice numbers a list holds, in its order.
    static QList<int> numbers(db::DataSet& ds)
    {
        QList<int> nf;
        if (!ds.active())
            return nf;
        for (ds.first(); !ds.eof(); ds.next())
            nf << ds.fieldByName("nf").asInteger();
        return nf;
    }

    void trigger(const QString& path)
    {
        QAction* a = frmMain->menuAction(path);
        ASSERT_TRUE(a) << path.toStdString();
        a->trigger();
    }

    std::unique_ptr<TNomenclatoare> settings;
    std::unique_ptr<ReportPrinting> printing;
    std::unique_ptr<MainWindowClientHost> clientHost;
    TfrmFilt* frmFilt = nullptr; // owned by the main window
    std::unique_ptr<PeriodReports> reports;
    QString pages;
    bool lastModal = false;
    int previews = 0;
    std::function<void(reports::Report&, bool)> realShow; // the preview on screen
};

TEST_F(PeriodReportsTest, PeriodReportTakesTheInvoicesOfItsDaysClientAndKind)
{
    struct Case {
        const char* what;
        bool forClient; // ALFA's invoices only
        bool cancelled;
        QDate from, to;
        const char* moneda; // typed into the currency box
        QList<int> numbers;
        const char* nume;
    };
    const Case cases[] = {
        // BETA's invoice of 23:59:30 on the last day belongs to it; proformas stay out.
        {"all of March", false, false, {2024, 3, 1}, {2024, 3, 31}, "RON", {5, 7}, "GENERAL"},
        {"one day", false, false, {2024, 3, 10}, {2024, 3, 10}, "RON", {5}, "GENERAL"},
        // The cancelled list takes every number, the cancelled proforma included.
        {"cancelled", false, true, {2024, 3, 1}, {2024, 4, 30}, "RON", {0, 8}, "GENERAL"},
        {"one client", true, false, {2024, 1, 1}, {2024, 12, 31}, "RON", {5, 9}, "ALFA SRL"},
        {"one client, cancelled", true, true, {2024, 1, 1}, {2024, 12, 31}, "RON", {0}, "ALFA SRL"},
        {"euro", false, false, {2024, 1, 1}, {2024, 12, 31}, "EURO", {10}, "GENERAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goToClient("ALFA SRL");
        previews = 0;
        QString caption;
        windows.onNextModal([&](QDialog& d) {
            auto& form = dynamic_cast<TForm4&>(d);
            caption = form.windowTitle();
            EXPECT_EQ(form.dt2->date(), QDate(2024, 8, 20)); // today on every show
            form.dt1->setDate(c.from);
            form.dt2->setDate(c.to);
            form.cb1->setChecked(c.cancelled);
            form.wwmoneda->setFocus();
            form.wwmoneda->lineEdit()->selectAll();
            QTest::keyClicks(form.wwmoneda, Text(c.moneda));
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            EXPECT_EQ(numbers(dm->adototalzi), c.numbers);
            d.reject();
        });
        if (c.forClient) {
            trigger("Clienti > Arata lista facturilor emise acestui client");
            EXPECT_EQ(caption, "Facturi emise clientului: ALFA SRL");
        } else {
            trigger("Utile > Totalul facturilor/perioada");
            EXPECT_EQ(caption, "Facturi emise in perioada:");
        }
        ASSERT_EQ(previews, 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_FALSE(lastModal);
        EXPECT_TRUE(pages.contains(QStringLiteral("Client: ") + Text(c.nume))) << pages.toStdString();
        EXPECT_EQ(pages.contains("FACTURI EMISE ANULATE"), c.cancelled);
        EXPECT_FALSE(dm->adototalzi.active()) << "closed with its window";
    }
}

// The period window waits for the user while the preview it asked for is open: the preview
// opens over it (it does not stay under the window) and takes clicks, and stays open once
// the window is left.
TEST_F(PeriodReportsTest, ThePeriodPreviewOpensOverItsWindow)
{
    reports->host().show = realShow;
    sys::SetWindows(nullptr); // the window waits as it does on screen
    bool closedByClick = false;
    const auto script = [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return dynamic_cast<TForm4*>(QApplication::activeModalWidget()); }));
        auto* form = dynamic_cast<TForm4*>(QApplication::activeModalWidget());
        EXPECT_EQ(form->windowTitle(), "Facturi emise in perioada:");
        form->dt1->setDate(QDate(2024, 3, 1));
        form->dt2->setDate(QDate(2024, 3, 31));
        sys::ClickThroughWindow(form->BitBtn1);
        ASSERT_EQ(sys::ShownPreviews().size(), 1u) << dialogs.texts().join('\n').toStdString();
        reports::ReportPreview* preview = sys::ShownPreviews().front();
        EXPECT_EQ(preview->windowHandle()->transientParent(), form->windowHandle()) << "kept above the window";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }));
        // A second preview, closed by a click on its own "Inchide" while the window waits.
        sys::ClickThroughWindow(form->BitBtn1);
        ASSERT_EQ(sys::ShownPreviews().size(), 2u);
        reports::ReportPreview* second = sys::ShownPreviews().front() == preview ? sys::ShownPreviews().back()
                                                                                 : sys::ShownPreviews().front();
        sys::ClickThroughWindow(sys::PreviewButton(*second, "actClose"));
        QApplication::processEvents();
        closedByClick = sys::ShownPreviews().size() == 1u;
        form->reject();
    };
    QTimer::singleShot(0, [&] {
        script();
        sys::CloseWaitingWindows();
    });
    trigger("Utile > Totalul facturilor/perioada");
    EXPECT_TRUE(closedByClick);
    const auto left = sys::ShownPreviews();
    ASSERT_EQ(left.size(), 1u) << "the preview stays after the window is left";
    EXPECT_EQ(left.front()->parentWidget(), frmMain.get());
    left.front()->close();
    sys::SetWindows(&windows);
}

// A long period shows its first page without sorting the period first: its invoices are
// walked in number order (the statement's plan sorts nothing), and the list is the same:
// every invoice of the period in lei, not cancelled, in number order.
TEST_F(PeriodReportsTest, LongPeriodComesInNumberOrderWithoutASort)
{
    dm->cnc.executeScript(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 6000) "
        "INSERT INTO Facturi (nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator) "
        "SELECT 7001 - i, date('2019-01-01', '+' || (i % 300) || ' days') || ' 10:00:00', 2, 0, "
        "CASE WHEN i % 10 = 0 THEN 'EURO' ELSE 'RON' END, 10, 1.9, 11.9, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, "
        "'BETA SRL' FROM k");
    QList<int> expected;
    for (int i = 6000; i >= 1; --i)
        if (i % 10 != 0)
            expected << 7001 - i;
    QString plan;
    QList<int> listed;
    windows.onNextModal([&](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        form.dt1->setDate(QDate(2019, 1, 1));
        form.dt2->setDate(QDate(2019, 12, 31));
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        db::Command explain(dm->cnc, "EXPLAIN QUERY PLAN " + dm->adototalzi.sql());
        for (const QString& name : dm->adototalzi.paramNames())
            explain.bind(name, dm->adototalzi.param(name));
        while (explain.step())
            plan += explain.column(3).toString() + '\n';
        listed = numbers(dm->adototalzi);
        d.reject();
    });
    trigger("Utile > Totalul facturilor/perioada");
    ASSERT_EQ(previews, 1);
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(listed, expected);
}

TEST_F(PeriodReportsTest, PeriodWithoutInvoicesSaysSoAndShowsNothing)
{
    windows.onNextModal([&](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        form.dt1->setDate(QDate(2024, 3, 1));
        form.dt2->setDate(QDate(2024, 3, 31));
        form.wwmoneda->setFocus();
        form.wwmoneda->lineEdit()->selectAll();
        QTest::keyClicks(form.wwmoneda, "USD");
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        d.reject();
    });
    trigger("Utile > Totalul facturilor/perioada");
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu aveti facturi emise in perioada: 01.03.2024 si 31.03.2024"});
    EXPECT_EQ(previews, 0);
}

TEST_F(PeriodReportsTest, SemesterReportRunsFromTheFirstTickedMonthToTheNext)
{
    struct Case {
        const char* what;
        QList<int> ticked; // months, 1 to 12
        bool cancelled;
        const char* year;
        QList<int> numbers; // empty with a refusal
        const char* period;
        const char* refusal;
    };
    const char* noSpan = "Trebuie sa selectati luna de start si luna de stop";
    const Case cases[] = {
        // A third tick does not count: March to June.
        {"March, June, September", {3, 6, 9}, false, "2024", {5, 7}, "Luna a 3 - 6a. An: 2024", nullptr},
        {"the whole year", {1, 12}, false, "2024", {5, 7, 9}, "Luna a 1 - 12a. An: 2024", nullptr},
        // Cancelled proformas never count here.
        {"cancelled", {3, 4}, true, "2024", {8}, "Luna a 3 - 4a. An: 2024", nullptr},
        {"another year", {3, 4}, false, "2025", {11}, "Luna a 3 - 4a. An: 2025", nullptr},
        {"a single month", {3}, false, "2024", {}, nullptr, noSpan},
        {"no month", {}, false, "2024", {}, nullptr, noSpan},
        {"a year that is no number", {3, 4}, false, "20x4", {}, nullptr, "Anul trebuie sa fie un numar, de exemplu 2024"},
    };
    // The May invoice is in euro: never in these RON lists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        previews = 0;
        windows.onNextModal([&](QDialog& d) {
            auto& form = dynamic_cast<TfrmRaportare&>(d);
            EXPECT_EQ(form.Edit1->text(), "2024");
            for (int m = 0; m < 12; ++m)
                form.CheckListBox1->item(m)->setCheckState(c.ticked.contains(m + 1) ? Qt::Checked : Qt::Unchecked);
            form.cb1->setChecked(c.cancelled);
            form.Edit1->selectAll();
            QTest::keyClicks(form.Edit1, Text(c.year));
            QTest::mouseClick(form.BitBtn11, Qt::LeftButton);
            d.reject();
        });
        trigger("Utile > Total facturi semestru cu clienti (pt admin fin.)");
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), QStringList{Text(c.refusal)});
            EXPECT_EQ(previews, 0);
            continue;
        }
        EXPECT_EQ(numbers(dm->adoTotalFacturi), c.numbers);
        ASSERT_EQ(previews, 1);
        EXPECT_TRUE(pages.contains(Text(c.period))) << pages.toStdString();
        EXPECT_EQ(pages.contains("FACTURI EMISE ANULATE"), c.cancelled);
    }
}

TEST_F(PeriodReportsTest, SemesterYearBoxShowsTheCurrentYearEachTimeTheWindowIsActive)
{
    TfrmRaportare& form = reports->frmRaportare();
    form.show();
    sys::Activate(&form);
    form.Edit1->setText("2019");
    sys::Activate(&form); // back from a preview
    EXPECT_EQ(form.Edit1->text(), "2024");
    form.hide();
}

TEST_F(PeriodReportsTest, UnpaidListsTakeUnpaidInvoicesOrProformasOfEveryClient)
{
    suite->exec("UPDATE Facturi SET Achitata = 1 WHERE id = 2; UPDATE Facturi SET bifat = NULL WHERE id = 12;");
    // Number 11 (59,50) partly paid: 50,00 of it received.
    suite->exec("INSERT INTO Incasari (id, id_act, ModPlata, NrChit, Suma) VALUES (9, 14, 'CHITANTA FISCALA', 13, 50)");
    struct Case {
        const char* entry;
        QList<int> ids;
        const char* title;
        QStringList currencies; // of each row, in the list's order
        QStringList owed;       // what each row still owes: its total less its receipts
        QStringList totals;     // one line per currency: its count, value, VAT, total and still owed
    };
    // Number 5 is paid, 9 has no cancelled mark at all, 8 and the April proforma are cancelled.
    // Lei first, then euro; each currency adds up on its own (59,50 + 59,50; 47,60). Number 7
    // was paid whole by its 59,50, number 11 owes 59,50 - 50,00 = 9,50; the proformas owe
    // 0 - 20,00 and 238,00 - 100,00.
    const Case cases[] = {
        {"Utile > Raport facturi neachitate", {4, 14, 13}, "FACTURI NEACHITATE", {"RON", "RON", "EURO"},
         {"0,00", "9,50", "47,60"},
         {"Total neachitate RON (2 documente)", "100,00", "19,00", "119,00", "9,50",
          "Total neachitate EURO (1 document)", "40,00", "7,60", "47,60", "47,60"}},
        {"Utile > Proforme neachitate", {3, 1}, "PROFORME NEACHITATE", {"RON", "RON"}, {"-20,00", "138,00"},
         {"Total neachitate RON (2 documente)", "200,00", "38,00", "238,00", "118,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        previews = 0;
        trigger(Text(c.entry));
        QList<int> ids;
        db::DataSet& ds = dm->adoTotalFacturi;
        for (ds.first(); !ds.eof(); ds.next())
            ids << suite->scalar(QStringLiteral("select id from Facturi where nf = %1 and data = '%2'")
                                     .arg(ds.fieldByName("nf").asInteger())
                                     .arg(ds.fieldByName("data").asDateTime().toString("yyyy-MM-dd HH:mm:ss")))
                       .toInt();
        EXPECT_EQ(ids, c.ids);
        ASSERT_EQ(previews, 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(pages.contains("la data de 20.08.2024"));
        // Its own title; every row shows its currency; each currency has its own total
        // line, and no total adds two currencies together.
        QStringList titles, currencies, owed, totals;
        for (const QString& line : pages.split('\n')) {
            const QString item = line.trimmed();
            if (item.startsWith(QStringLiteral("text Titlu ")))
                titles << item.section('"', 1, 1);
            if (item.startsWith(QStringLiteral("text C5 ")))
                currencies << item.section('"', 1, 1);
            if (item.startsWith(QStringLiteral("text C9 ")))
                owed << item.section('"', 1, 1).trimmed();
            for (const char* name : {"TotCap", "TotVal", "TotTva", "TotTot", "TotRest"})
                if (item.startsWith(QStringLiteral("text %1 ").arg(Text(name))))
                    totals << item.section('"', 1, 1).trimmed();
        }
        EXPECT_EQ(titles, QStringList{Text(c.title)});
        EXPECT_EQ(currencies, c.currencies);
        EXPECT_EQ(owed, c.owed);
        QStringList expected;
        for (const QString& t : c.totals)
            expected << t.trimmed();
        EXPECT_EQ(totals, expected) << pages.toStdString();
    }
}

TEST_F(PeriodReportsTest, ClientListTellsTheQuickFilterChosen)
{
    struct Case {
        int choice;
        const char* code; // the filter window's second edit
        const char* filtru;
    };
    const Case cases[] = {
        {9, nullptr, "Toti Activii10"}, // the edit's own "10"
        {8, "IN", "Toti cei Activi si cu servicii de:IN"},
        {2, "IN", "Cei cu sold >0"},
        {0, nullptr, "Toti. (fara filtrare)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filtru);
        frmFilt->rgfilt->setItemIndex(c.choice); // chosen, not applied
        if (c.code)
            frmFilt->Edit2->setText(Text(c.code));
        trigger("Utile > Lista clienti (cei filtrati)");
        EXPECT_TRUE(pages.contains(QStringLiteral("Filtru: ") + Text(c.filtru))) << pages.toStdString();
        EXPECT_TRUE(pages.contains("GAMMA SRL"));
        EXPECT_FALSE(lastModal);
    }
    // The period report loads its own template into the same report; the client list its own again.
    EXPECT_EQ(QFileInfo(settings->clientListReport().fileName()).fileName(), "clienti.prt");
}

TEST_F(PeriodReportsTest, EnvelopeShowsTheCurrentClientOnly)
{
    goToClient("BETA SRL");
    trigger("Clienti > Genereaza plic client");
    ASSERT_EQ(previews, 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(pages.contains("BETA SRL"));
    EXPECT_TRUE(pages.contains("Str. Lunga 2"));
    EXPECT_FALSE(pages.contains("ALFA SRL"));
}

TEST_F(PeriodReportsTest, PriceListWalksCategoriesAssortmentsAndProducts)
{
    trigger("Utile > Lista tarife");
    ASSERT_EQ(previews, 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(lastModal);
    // Each product under its assortment, each assortment under its category.
    const QStringList order{"Echipamente", "Routere", "Router wifi", "Cabluri", "Cablu", "Servicii", "Abonamente",
                            "Abonament internet"};
    qsizetype at = 0;
    for (const QString& text : order) {
        const qsizetype found = pages.indexOf(text, at);
        EXPECT_GE(found, 0) << text.toStdString() << " after " << at << "\n" << pages.toStdString();
        if (found >= 0)
            at = found + text.size();
    }
    EXPECT_EQ(pages.count("Abonament instalare"), 1);

    // Without its file the list is an empty report, not an error.
    QFile::remove(suite->path("Belmisk/Rapoarte/Servicii/zileplata.fr3"));
    dialogs.clear();
    QTest::mouseClick(frmMain->BitBtn10, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(previews, 2);
}

TEST_F(PeriodReportsTest, DeliveryNotePrintUsesTheChosenModelOnTheCurrentNote)
{
    const QString variables = QStringLiteral(
        "<report kind='graphic'><page width='210' height='297'/><variables><variable name='datacr' value=\"''\"/>"
        "<variable name='moneda' value=\"''\"/></variables><band kind='title' name='T' height='10'>"
        "<text name='V' width='190' height='8'>Aviz [dm.adoNrProf.nf] [datacr] [moneda]</text></band>"
        "<band kind='masterData' name='L' height='6' dataset='dm.adoPrProforma'><text name='D' width='100' height='5'>"
        "[dm.adoPrProforma.Denumire]</text></band></report>");
    writeTemplate("AVIZE/acustom2.prt", variables);
    writeTemplate("AVIZE/acustom1.prt", "<report kind='graphic'><page width='210' height='297'/><variables/>"
                                        "<band kind='title' name='T' height='10'/></report>");
    QFile::remove(suite->path("Belmisk/Rapoarte/AVIZE/acustom3.prt"));
    goToClient("ALFA SRL");
    frmMain->AdvPageControl1->setActivePageIndex(5);
    suite->exec("UPDATE Proforme SET moneda = 'EURO' WHERE id = 1");
    dm->adoNrProf.close();
    dm->adoNrProf.open();

    struct Case {
        int model; // -1: none chosen
        const char* message;
        QStringList texts;
    };
    const Case cases[] = {
        {-1, nullptr, {}},
        {1, nullptr, {"Aviz 1 20.08.2024 EURO", "Router", "Cablu"}},
        // A model without the variables, or without its file: the one message.
        {0, "Eroare de sistem.Incercati inca o data, va rog!", {}},
        {2, "Eroare de sistem.Incercati inca o data, va rog!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        dialogs.clear();
        previews = 0;
        windows.onNextModal([&](QDialog& d) {
            auto& form = dynamic_cast<TfrmPrintProformaNoua&>(d);
            if (c.model >= 0)
                form.rg1->clickItem(c.model);
            QTest::mouseClick(form.BitBtn10, Qt::LeftButton);
            d.reject();
        });
        frmMain->wwDBNavigator4->pressButton(QString::fromUtf8(ctl::PreviewDeliveryNote));
        EXPECT_EQ(dialogs.texts(), c.message ? QStringList{Text(c.message)} : QStringList{});
        EXPECT_EQ(previews, c.texts.isEmpty() ? 0 : 1);
        for (const QString& t : c.texts)
            EXPECT_TRUE(pages.contains(t)) << t.toStdString() << "\n" << pages.toStdString();
    }

    // A delivery note without lines.
    suite->exec("DELETE FROM ProdusePeProforma WHERE id_fact = 1");
    dm->adoNrProf.close();
    dm->adoNrProf.open();
    dialogs.clear();
    windows.onNextModal([&](QDialog& d) {
        auto& form = dynamic_cast<TfrmPrintProformaNoua&>(d);
        QTest::mouseClick(form.BitBtn10, Qt::LeftButton);
        d.reject();
    });
    frmMain->wwDBNavigator4->pressButton(QString::fromUtf8(ctl::PreviewDeliveryNote));
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu aveti inregistrari"});

    // A client without delivery notes never reaches the window.
    goToClient("GAMMA SRL");
    frmMain->AdvPageControl1->setActivePageIndex(5);
    dialogs.clear();
    reports->wwDBNavigator4ButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu aveti selectat nici un aviz"});
}

// ---- The models of delivery notes and guarantees, the order labels -------------------------

// The starter templates printed through the program's own controls: the delivery note with
// each of its three models, the guarantee with its preview (custom1) and the two models the
// designer keeps beside it, the order labels. With SUITE_PDF_DIR set, each is also written
// there as a PDF, to be looked at.
class PrintedModelsTest : public PeriodReportsTest {
protected:
    void plugIn() override
    {
        PeriodReportsTest::plugIn();
        guarantees = std::make_unique<Guarantees>(*dm, *printing, frmMain.get());
        guarantees->install(*frmMain);
        orders = std::make_unique<Orders>(*dm, buffer, *printing, frmMain.get());
        orders->install(*frmMain);
        auto show = [this](reports::Report& r, bool modal) {
            shown(r, modal);
            const QString folder = qEnvironmentVariable("SUITE_PDF_DIR");
            if (!folder.isEmpty())
                r.exportPdf(QDir(folder).filePath(printedAs + QStringLiteral(".pdf")));
        };
        printing->show = show;
        reports->host().show = show;
    }
    void TearDown() override
    {
        orders.reset();
        guarantees.reset();
        PeriodReportsTest::TearDown();
    }
    // A template the program opens only in the designer, previewed as the designer does.
    void previewAsTheDesigner(const QString& relative)
    {
        reports::Report r;
        r.setFormatSettings(dm->fs);
        r.load(suite->path("Belmisk/Rapoarte/" + relative));
        BindMainWindowAdapters(r, *dm);
        r.prepare();
        printing->show(r, false);
    }
    void expectPrinted(const QStringList& texts, const QStringList& absent = {})
    {
        EXPECT_EQ(previews, 1) << dialogs.texts().join('\n').toStdString();
        for (const QString& t : texts)
            EXPECT_TRUE(pages.contains(t)) << t.toStdString() << "\n" << pages.toStdString();
        for (const QString& t : absent)
            EXPECT_FALSE(pages.contains(t)) << t.toStdString();
    }

    LineBuffer buffer;
    std::unique_ptr<Guarantees> guarantees;
    std::unique_ptr<Orders> orders;
    QString printedAs;
};

TEST_F(PrintedModelsTest, DeliveryNoteGuaranteeAndOrderLabelModelsPrintTheirDocument)
{
    // ALFA's delivery note 1: a router and two metres of cable, 120,00 lei and 22,80 VAT.
    goToClient("ALFA SRL");
    suite->exec("UPDATE Proforme SET Delegat = 'Rusu Ion', CI = 'IS', CINR = '112233', Auto = 'IS-10-ABC', "
                "Operator = 'Popescu Ion', DataExped = data WHERE id = 1");
    frmMain->AdvPageControl1->setActivePageIndex(5);
    dm->adoNrProf.close();
    dm->adoNrProf.open();
    const struct {
        int model;
        QStringList texts, absent;
    } notes[] = {
        {0, {"AVIZ DE INSOTIRE", "Nr.: 1", "05.03.2024", "ALFA SRL", "Router", "Cablu", "120,00", "22,80", "142,80 RON",
             "Numele delegatului: Rusu Ion", "B.I./C.I. seria IS nr. 112233", "Intocmit de: Popescu Ion"}, {}},
        {1, {"AVIZ DE INSOTIRE", "(fara valori)", "Router", "Cablu", "Total cantitate: 3"}, {"142,80", "100,00"}},
        {2, {"AVIZ DE INSOTIRE", "Router", "Cablu", "142,80 RON"}, {}},
    };
    for (const auto& n : notes) {
        SCOPED_TRACE(n.model);
        printedAs = QStringLiteral("aviz-model%1").arg(n.model + 1);
        previews = 0;
        windows.onNextModal([&](QDialog& d) {
            auto& form = dynamic_cast<TfrmPrintProformaNoua&>(d);
            form.rg1->clickItem(n.model);
            QTest::mouseClick(form.BitBtn10, Qt::LeftButton);
            d.reject();
        });
        QTest::mouseClick(frmMain->wwDBNavigator4->customButton(QString::fromUtf8(ctl::PreviewDeliveryNote)),
                          Qt::LeftButton);
        expectPrinted(n.texts, n.absent);
    }

    // BETA's guarantee 4 for a router, 24 months.
    goToClient("BETA SRL");
    frmMain->AdvPageControl1->setActivePageIndex(3);
    previews = 0;
    printedAs = QStringLiteral("garantie-custom1");
    QTest::mouseClick(frmMain->wwDBNavigator7->customButton("wwDBNavigator7Button"), Qt::LeftButton);
    expectPrinted({"CERTIFICAT DE GARANTIE", "Nr. 4 din 31.03.2024", "BETA SRL", "Router", "R1", "24"});
    for (const char* model : {"custom2", "custom3"}) {
        SCOPED_TRACE(model);
        previews = 0;
        printedAs = QStringLiteral("garantie-") + Text(model);
        previewAsTheDesigner(QStringLiteral("Garantii/") + Text(model) + QStringLiteral(".prt"));
        expectPrinted({"CERTIFICAT DE GARANTIE", "Nr. 4", "BETA SRL", "Router", "R1", "24 luni"});
    }

    // ALFA's order 1: two pizzas; each label names the client and the product.
    goToClient("ALFA SRL");
    frmMain->AdvPageControl1->setActivePageIndex(4);
    suite->exec("UPDATE Comenzi SET Cumparator = 'ALFA SRL', SediulCumparator = 'Str. Unirii 1' WHERE id = 1");
    dm->adoComenzi.refresh();
    previews = 0;
    printedAs = QStringLiteral("etichete-comanda");
    QTest::mouseClick(frmMain->wwDBNavigator12->customButton("wwDBNavigator12Button"), Qt::LeftButton);
    expectPrinted({"ALFA SRL", "Pizza", "Comanda 1 / 06.03.2024"});
    previews = 0;
    printedAs = QStringLiteral("etichete-a4");
    windows.onNextModal([](QDialog& d) {
        auto& period = dynamic_cast<TfrmComenzi&>(d);
        period.dt1->setDate(QDate(2024, 3, 1));
        period.dt2->setDate(QDate(2024, 3, 31));
        QTest::mouseClick(period.BitBtn14, Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(frmMain->wwDBNavigator12->customButton("wwDBNavigator12Button2"), Qt::LeftButton);
    expectPrinted({"ALFA SRL", "Pizza"});
    previews = 0;
    printedAs = QStringLiteral("eticheta");
    previewAsTheDesigner(QStringLiteral("COMENZI/etichete.fr3"));
    expectPrinted({"ALFA SRL", "Pizza", "Comanda 1 / 06.03.2024"});
}

// ---- Template designers -------------------------------------------------------------------// ---- Template designers -------------------------------------------------------------------

class TemplateDesignerTest : public PeriodReportsTest {
protected:
    // The entry's file as the program finds it (letter case ignored), empty when missing.
    QString existing(const QString& templateName) const
    {
        QString relative = templateName;
        relative.replace('\\', '/');
        const QDir exe(suite->exeFolder());
        QDirIterator it(exe.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (exe.relativeFilePath(f).compare(relative, Qt::CaseInsensitive) == 0)
                return f;
        }
        return {};
    }
};

TEST_F(TemplateDesignerTest, EveryEntryOpensItsFileOrAnEmptyDesignWhereTheEngineAllows)
{
    // What each entry hands over.
    struct Entry {
        QString path, name;
        TemplateEngine engine;
    };
    std::vector<Entry> entries;
    auto designers = frmMain->editTemplate;
    frmMain->editTemplate = [&](const QString& n, TemplateEngine e) { entries.back().name = n, entries.back().engine = e; };
    for (const QString& path : frmMain->menuPaths()) {
        if (!path.startsWith("Program > Editare sabloane > "))
            continue;
        entries.push_back({path, {}, TemplateEngine::Graphic});
        trigger(path);
    }
    ASSERT_EQ(entries.size(), 39u);
    frmMain->editTemplate = designers;

    int opened = 0, empty = 0, refused = 0;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.path.toStdString());
        dialogs.clear();
        const QString file = existing(e.name);
        const bool fastReport = e.engine == TemplateEngine::FastReport1 || e.engine == TemplateEngine::FastReport3;
        bool designerShown = false;
        QString designed;
        int bands = -1;
        reports::TemplateKind kind{};
        if (!file.isEmpty() || fastReport)
            windows.onNextModal([&](QDialog& d) {
                auto& designer = dynamic_cast<reports::ReportDesigner&>(d);
                designerShown = true;
                designed = designer.fileName();
                bands = int(designer.layout().bands.size());
                kind = designer.layout().kind;
                d.reject();
            });
        trigger(e.path);
        if (!file.isEmpty()) {
            ++opened;
            EXPECT_TRUE(designerShown);
            EXPECT_EQ(QFileInfo(designed).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
            EXPECT_GT(bands, 0);
            EXPECT_EQ(kind == reports::TemplateKind::Text, e.engine == TemplateEngine::TextMode);
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        } else if (fastReport) {
            ++empty; // designed anew, saved where the user chooses
            EXPECT_TRUE(designerShown);
            EXPECT_EQ(bands, 0);
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            ++refused; // the graphic engine cannot open what is not there: the error box
            EXPECT_EQ(dialogs.texts().size(), 1);
        }
    }
    // The templates of this program's reports and invoices are all there.
    EXPECT_GE(opened, 24);
    EXPECT_EQ(opened + empty + refused, 39);
}

TEST_F(TemplateDesignerTest, SameFileForTwoEntriesAndAGraphicDesignSavesWhereItCameFrom)
{
    QStringList files;
    for (const char* entry : {"Program > Editare sabloane > Sabloane diverse > Total Facturi zi",
                              "Program > Editare sabloane > Sabloane diverse > Toate facturile/client"}) {
        windows.onNextModal([&](QDialog& d) {
            files << dynamic_cast<reports::ReportDesigner&>(d).fileName();
            d.reject();
        });
        trigger(entry);
    }
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], files[1]);

    // "A4 pdf" leaves its folder and name in the template-file dialog ...
    windows.onNextModal([](QDialog& d) { d.reject(); });
    trigger("Program > Editare sabloane > Modele Facturi si Chitante > Facturi > Facturi FTVA > A4 pdf");
    const TemplateFileDialog& od1 = reports->designers().od1();
    EXPECT_EQ(od1.fileName, "A4pdf.fr3");
    EXPECT_TRUE(od1.initialDir.endsWith("Rapoarte/FTVA"));
    EXPECT_EQ(od1.filter, "Model design (*.fr3)|*.fr3|Toate fisierele (*.*)|*.*");

    // ... and a graphic design saved afterwards still goes to its own file.
    const QString envelope = existing("Rapoarte\\CLIENTI\\plicclienti.prt");
    const QByteArray fr3Before = [&] {
        QFile f(existing("Rapoarte\\FTVA\\A4pdf.fr3"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    windows.onNextModal([&](QDialog& d) {
        auto& designer = dynamic_cast<reports::ReportDesigner&>(d);
        designer.select(0);
        designer.layout().bands[0].height = 91;
        designer.commitEdit("inaltime");
        QAction* save = designer.findChild<QAction*>("actSave");
        ASSERT_TRUE(save);
        save->trigger();
        d.reject();
    });
    trigger("Program > Editare sabloane > Plic client");
    QFile saved(envelope);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("height=\"91\""));
    QFile fr3(existing("Rapoarte\\FTVA\\A4pdf.fr3"));
    ASSERT_TRUE(fr3.open(QIODevice::ReadOnly));
    EXPECT_EQ(fr3.readAll(), fr3Before);
}

// The designer's title names the template's file as the system writes it, one slash
// between folders, also when the entry spells the folder in another case ("Avize").
TEST_F(TemplateDesignerTest, TitleShowsTheTemplatesPathAsTheSystemWritesIt)
{
    QString title;
    windows.onNextModal([&](QDialog& d) {
        title = d.windowTitle();
        d.reject();
    });
    trigger("Program > Editare sabloane > Modele  Avize > Custom1");
    const QString file = QDir::toNativeSeparators(QFileInfo(existing("Rapoarte\\AVIZE\\acustom1.prt")).absoluteFilePath());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(title, "Proiectare raport - " + file);
    EXPECT_FALSE(title.contains("//")) << title.toStdString();
}

// A new design starts on A4 with 10 mm margins, and its texts in Liberation Sans 10 pt,
// a font with Arial's metrics.
TEST_F(TemplateDesignerTest, ANewDesignWritesInLiberationSans)
{
    QFile::remove(existing("Rapoarte\\COMENZI\\etichete.fr3"));
    reports::FontSpec font;
    reports::PageSetup page;
    windows.onNextModal([&](QDialog& d) {
        auto& designer = dynamic_cast<reports::ReportDesigner&>(d);
        ASSERT_TRUE(designer.layout().bands.empty());
        page = designer.layout().page;
        designer.addBand(reports::BandKind::ReportTitle);
        QAction* addText = designer.findChild<QAction*>("actAddText");
        ASSERT_TRUE(addText);
        addText->trigger();
        ASSERT_NE(designer.currentObject(), nullptr);
        font = designer.currentObject()->font;
        d.reject();
    });
    dialogs.answer(sys::Answer::No); // "Salvati modificarile?"
    trigger("Program > Editare sabloane > Comenzi > Eticheta");
    EXPECT_EQ(font.family, "Liberation Sans");
    EXPECT_EQ(font.size, 10);
    EXPECT_EQ(page.width, 210);
    EXPECT_EQ(page.height, 297);
    EXPECT_EQ(page.marginLeft, 10);
    EXPECT_EQ(page.marginTop, 10);
}

// The program as it starts plugs every report and designer control of this feature.// The program as it starts plugs every report and designer control of this feature.
TEST(PeriodReportsStartup, ReportAndDesignerControlsArePlugged)
{
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    Suite suite;
    InvoicingStartup program(suite.exeFolder());
    for (const char* handler : {"otalzi1Click", "asads1Click", "Totalsemestru1Click", "Raportfacturineachitate1Click",
                                "Proformeneachitate1Click", "Listaclienti1Click", "Genereazaplicclient1Click",
                                "Listatarife1Click", "BitBtn10Click", "wwDBNavigator4ButtonClick"}) {
        EXPECT_TRUE(program.frmMain().hasAction(QString::fromUtf8(handler))) << handler;
    }
    EXPECT_TRUE(bool(program.frmMain().editTemplate));
}

} // namespace
} // namespace invoicing::testing
