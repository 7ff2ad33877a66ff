// The new-invoice road driven headless through the main window's buttons, as a user's
// clicks take it: "Factura noua" through the header and the line entry, adding and
// deleting lines, the invoice details, the preview, and the contract mode.
#include "dm_fixture.h"

#include "invoicing/delegate_dialog.h"
#include "invoicing/invoice_header_dialog.h"
#include "invoicing/issue_kind_dialog.h"
#include "invoicing/main_window.h"
#include "invoicing/new_invoice.h"
#include "invoicing/widget_windows.h"
#include "platform/reports/report_preview.h"
#include "platform/system/test_windows.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

const char* kProforma = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic" title="Proforma">
  <page width="210" height="297" orientation="portrait" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables>
    <category name="Proforma"/>
    <variable name="zecimale" value="0"/>
    <variable name="valuta" value="''"/>
  </variables>
  <band kind="title" name="Titlu" height="8">
    <text name="T1" left="0" top="0" width="190" height="6">Proforma [frxDBDataset1."Cumparator"] zecimale=[zecimale] valuta=[valuta]</text>
  </band>
  <band kind="masterData" name="Linii" height="6" dataset="frxDBDataset2">
    <text name="L1" left="0" top="0" width="100" height="6">[frxDBDataset2."Denumire"]</text>
  </band>
</report>
)";

// A template whose variable list is too short for the two values.
const char* kShortVariables = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic" title="Proforma">
  <page width="210" height="297" orientation="portrait" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables>
    <variable name="zecimale" value="0"/>
  </variables>
  <band kind="title" name="Titlu" height="8">
    <text name="T1" left="0" top="0" width="190" height="6">Proforma</text>
  </band>
</report>
)";

class NewInvoiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override { start(kFirm); }
    void start(const char* firm)
    {
        suite = std::make_unique<Suite>(firm);
        frmMain = std::make_unique<TfrmMain>();
        frmMain->now = [] { return QDateTime(QDate(2024, 4, 15), QTime(10, 30)); };
        dm = std::make_unique<Tdm>();
        port.setWindow(Window::Main, frmMain.get());
        frmMain->setDataModule(*dm);
        dm->setWindows(&port);
        ASSERT_TRUE(dm->DataModuleCreate(suite->exeFolder())) << dialogs.texts().join('\n').toStdString();
        flow = std::make_unique<NewInvoiceFlow>(*dm, frmMain.get(), suite->exeFolder());
        flow->install(*frmMain);
        flow->now = frmMain->now;
        flow->connections.ShowLineEntry = [this](int mode, const QString& caption) {
            lineEntries << QStringLiteral("%1:%2").arg(mode).arg(caption);
            if (lineEntry)
                lineEntry();
        };
        frmMain->show();
        sys::Activate(frmMain.get());
    }
    void sql(const QString& statement)
    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        c.executeScript(statement);
    }
    void goToClient(const char* name) { ASSERT_TRUE(dm->adoClienti.locate("Cumparator", {QString::fromUtf8(name)})); }
    void writeTemplate(const QString& relative, const char* text)
    {
        const QString path = suite->path(QStringLiteral("Belmisk/") + relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void press(widgets::DBNavigator* nav, const char* button) { nav->pressButton(QString::fromUtf8(button)); }
    QList<reports::ReportPreview*> previews() const
    {
        QList<reports::ReportPreview*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reports::ReportPreview*>(w); p && p->isVisible())
                found << p;
        return found;
    }

    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    std::unique_ptr<Suite> suite;
    WidgetWindows port;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmMain> frmMain; // goes before the data module it shows
    std::unique_ptr<NewInvoiceFlow> flow;
    QStringList lineEntries;
    std::function<void()> lineEntry; // what the line-entry window does while it is open
};

TEST_F(NewInvoiceWindowTest, FacturaNouaThroughHeaderAndLineEntryLeavesAPostedInvoiceNumberZero)
{
    goToClient("BETA SRL");
    frmMain->AdvPageControl1->setActivePageIndex(3);
    const int before = suite->count(QStringLiteral("Facturi"));

    dialogs.answer(sys::Answer::Yes);
    int headerResult = -1;
    windows.onNextModal([&](QDialog& d) {
        auto& header = dynamic_cast<TfrmFactN&>(d);
        EXPECT_EQ(header.windowTitle(), QStringLiteral("Factura noua"));
        EXPECT_EQ(header.wwDBComboBox1->currentText(), QStringLiteral("19")); // the firm pays VAT at 19
        EXPECT_EQ(header.wwdata->date(), QDate(2024, 4, 15));
        EXPECT_TRUE(header.edContract->text().isEmpty()); // BETA has no contract
        header.edTermenPlata->setText(QStringLiteral("15"));
        header.BitBtn1->click();
        headerResult = d.result();
    });
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Introduceti o factura noua pt clientul:  BETA SRL ?")});
    EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 0);
    EXPECT_EQ(lineEntries, QStringList{QStringLiteral("0:Adauga produse pe factura 0")});
    EXPECT_EQ(headerResult, QDialog::Accepted); // the header closes with the line entry

    // The line entry closed without a line: a saved invoice number 0 without lines, current.
    ASSERT_EQ(suite->count(QStringLiteral("Facturi")), before + 1);
    const qint64 id = suite->scalar(QStringLiteral("select max(id) from Facturi")).toLongLong();
    EXPECT_EQ(suite->scalar(QStringLiteral("select nf from Facturi where id = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(suite->scalar(QStringLiteral("select id_cump from Facturi where id = %1").arg(id)).toInt(), 2);
    EXPECT_EQ(suite->scalar(QStringLiteral("select TipFact from Facturi where id = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(suite->scalar(QStringLiteral("select Termenplata from Facturi where id = %1").arg(id)).toString(),
              QStringLiteral("15"));
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = %1").arg(id)), 0);
    EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("id")).asInteger(), id);
}

TEST_F(NewInvoiceWindowTest, AnsweringNoOrRenuntaCreatesNothing)
{
    goToClient("ALFA SRL");
    const int before = suite->count(QStringLiteral("Facturi"));
    dialogs.answer(sys::Answer::No);
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");

    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([](QDialog& d) { dynamic_cast<TfrmFactN&>(d).BitBtn2->click(); });
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");

    EXPECT_EQ(suite->count(QStringLiteral("Facturi")), before);
    EXPECT_TRUE(lineEntries.isEmpty());
    EXPECT_TRUE(dm->adoPrCump.active()); // the lines of the current invoice are back
    EXPECT_EQ(dm->adoPrCump.recordCount(), 2);
}

TEST_F(NewInvoiceWindowTest, AddingLinesLaterRecomputesTotalsAndIsRefusedOnAValidatedInvoice)
{
    goToClient("ALFA SRL"); // current invoice: id 1, number 0, two lines, total 238
    lineEntry = [this] {
        sql(QStringLiteral("INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, "
                           "ValoareTVA, cotaTVA) VALUES (1, 3, 'Switch', 'buc', 1, 50, 50, 9.5, 19);"));
        dm->adoPrCump.requery();
    };
    dialogs.answer(sys::Answer::Yes);
    press(frmMain->wwDBNavigator2, ctl::AddInvoiceLines);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Doriti sa (mai) adaugati servicii noi pe factura:  0 ?"));
    EXPECT_EQ(lineEntries, QStringList{QStringLiteral("0:Adauga produse pe factura 0")});
    EXPECT_DOUBLE_EQ(suite->scalar(QStringLiteral("select Total from Facturi where id = 1")).toDouble(), 297.5);
    EXPECT_EQ(frmMain->edit3->text(), QStringLiteral("297,50"));

    // A validated invoice: the button is disabled, and the handler refuses it anyway.
    ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {2})); // number 5
    QWidget* add = frmMain->findChild<QWidget*>(QString::fromUtf8(ctl::AddInvoiceLines));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    flow->wwDBNavigator2Button3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Nu puteti adauga servicii pe o factura deja emisa!"));
    EXPECT_EQ(lineEntries.size(), 1);
}

TEST_F(NewInvoiceWindowTest, LineDeleteButtonTakesTheCurrentLine)
{
    goToClient("ALFA SRL");
    press(frmMain->wwDBNavigator2, ctl::DeleteInvoiceLine);
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = 1")), 1);
    press(frmMain->wwDBNavigator2, ctl::DeleteInvoiceLine);
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = 1")), 0);
    EXPECT_DOUBLE_EQ(suite->scalar(QStringLiteral("select Total from Facturi where id = 1")).toDouble(), 0);
    EXPECT_EQ(frmMain->edit3->text(), QStringLiteral("0,00"));
}

TEST_F(NewInvoiceWindowTest, DetailsShowTheCurrentInvoice)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {2}));
    windows.onNextModal([](QDialog& d) {
        auto& details = dynamic_cast<TForm3&>(d);
        EXPECT_EQ(details.windowTitle(), QStringLiteral("Detalii factura"));
        auto* nf = details.findChild<widgets::DBEdit*>(QStringLiteral("ednf"));
        ASSERT_NE(nf, nullptr);
        EXPECT_EQ(nf->text(), QStringLiteral("00005"));
        details.BitBtn1->click();
    });
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button2");
}

TEST_F(NewInvoiceWindowTest, PreviewOfANumberZeroInvoiceIsTheProformaTemplate)
{
    EXPECT_EQ(ProformaTemplate(4), QStringLiteral("Rapoarte\\PROFORME\\A4faraTVA.fr3"));
    for (int type : {0, 3, 10, 20})
        EXPECT_EQ(ProformaTemplate(type), QStringLiteral("Rapoarte\\PROFORME\\A4cuTVA.fr3")) << type;
    EXPECT_EQ(QuotedText(QStringLiteral("$")), QStringLiteral("'$'"));
    EXPECT_EQ(QuotedText(QStringLiteral("a'b")), QStringLiteral("'a''b'"));

    writeTemplate(QStringLiteral("Rapoarte/proforme/a4cutva.fr3"), kProforma); // found ignoring case
    goToClient("ALFA SRL");
    press(frmMain->wwDBNavigator3, ctl::PreviewInvoice);
    ASSERT_EQ(previews().size(), 1) << dialogs.texts().join('\n').toStdString();
    const QString text = previews().first()->pages().dump();
    EXPECT_TRUE(text.contains(QStringLiteral("Proforma ALFA SRL zecimale=2 valuta=RON"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cablu"))) << text.toStdString();

    // A EURO proforma gets four decimals.
    sql(QStringLiteral("UPDATE Facturi SET moneda = 'EURO' WHERE id = 1"));
    dm->adoNrFAct.refresh();
    press(frmMain->wwDBNavigator3, ctl::PreviewInvoice);
    ASSERT_EQ(previews().size(), 2);
    bool euro = false;
    for (reports::ReportPreview* p : previews())
        euro = euro || p->pages().dump().contains(QStringLiteral("zecimale=4 valuta=EURO"));
    EXPECT_TRUE(euro);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(NewInvoiceWindowTest, PreviewFailuresAndValidatedInvoices)
{
    goToClient("ALFA SRL");
    // A template with too few variables: "Eroare raport", nothing shown.
    writeTemplate(QStringLiteral("Rapoarte/PROFORME/A4cuTVA.fr3"), kShortVariables);
    press(frmMain->wwDBNavigator3, ctl::PreviewInvoice);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Eroare raport")});
    EXPECT_TRUE(previews().isEmpty());

    // Without the template file the load error reaches the error box.
    sql(QStringLiteral("UPDATE Facturi SET TipFact = 4 WHERE id = 1"));
    dm->adoNrFAct.refresh();
    dialogs.clear();
    press(frmMain->wwDBNavigator3, ctl::PreviewInvoice);
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(previews().isEmpty());

    // A validated invoice goes to the template window.
    int templateWindows = 0;
    flow->connections.ShowInvoiceTemplates = [&] { ++templateWindows; };
    ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {2}));
    press(frmMain->wwDBNavigator3, ctl::PreviewInvoice);
    EXPECT_EQ(templateWindows, 1);
}

TEST_F(NewInvoiceWindowTest, ContractModeChecksTheClientThenHandsOverToContractBilling)
{
    sql(QStringLiteral("UPDATE Setari SET Factproforma = 0; UPDATE Clienti SET Stare = 3 WHERE id = 1;"));
    dm->adoSetari.refresh();
    dm->adoClienti.requery();
    struct Case {
        const char* client;
        const char* message;
    } refused[] = {
        {"ALFA SRL", "Clientul nu  este ACTIV. "}, // refused before its contract is looked at
        {"GAMMA SRL", "Nu are serv contractate"},
    };
    for (const Case& c : refused) {
        dialogs.clear();
        goToClient(c.client);
        press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.client;
    }

    // An active client with a contract and services: the kind chosen goes to the contract page.
    sql(QStringLiteral("UPDATE Clienti SET Stare = 0 WHERE id = 1;"));
    dm->adoClienti.requery();
    goToClient("ALFA SRL");
    dialogs.clear();
    bool contractBilling = false;
    frmMain->setAction(QStringLiteral("wwDBNavigator10Button1Click"), [&] { contractBilling = true; });
    windows.onNextModal([](QDialog& d) {
        auto& kind = dynamic_cast<TfrmPF&>(d);
        EXPECT_EQ(kind.windowTitle(), QStringLiteral("Tip emitere"));
        EXPECT_TRUE(kind.rbProforma->isChecked());
        kind.rbFactura->setChecked(true);
        kind.accept();
    });
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");
    EXPECT_TRUE(frmMain->rbFactura->isChecked());
    EXPECT_TRUE(contractBilling);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

} // namespace
