// The contracts as the user reaches them in the main window: the toolbar's "Contract nou"
// with its two dialogs, the contracts page's "Emite fact/prof  cu serviciile acestui
// contract", the free-month list and the client menu's mass run, all through real clicks
// and keys on the windows the program wires.
#include "main_window_fixture.h"

#include "invoicing/contracts/contract_actions.h"
#include "invoicing/contracts/contract_dialogs.h"
#include "invoicing/contracts/contract_wiring.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/receipts/paid_until_dialog.h"
#include "invoicing/receipts/receipt_wiring.h"
#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/shell/operator_passwords.h"
#include "platform/db/dataset_helpers.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/typed_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <string>

namespace invoicing::testing {
namespace {

const char* kContractClients = R"sql(
UPDATE Setari SET PlatitorTVA = 1, cotaTVA = 19, SeriaFact = 'BLM', NrdeFactura = 8, Factproforma = 0;
UPDATE Clienti SET Stare = 1, "check" = 1;
UPDATE Clienti SET "check" = 0 WHERE id = 3;
DELETE FROM ServiciipeContract;
INSERT INTO Contracte (id, id_cump, Nr, data, moneda) VALUES (2, 2, '13', '2024-01-01 00:00:00', 'RON');
INSERT INTO ServiciipeContract (id_contract, id_client, Servicii, UM, Cantitate, PretUnitarLei, CotaTVA) VALUES
  (1, 1, 'Internet 100', 'luna', 1, 50, 19), (2, 2, 'Televiziune', 'luna', 1, 30, 19);
)sql";

class ContractWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        clock = [] { return QDateTime(QDate(2024, 2, 29), QTime(10, 0)); };
        start(kFirm, kContractClients);
        goToClient("ALFA SRL");
        ASSERT_TRUE(dm->Angajati.locate("id", {1}));
    }
    void TearDown() override
    {
        if (frmPswd == pswd.get())
            frmPswd = nullptr;
        if (invoicing::dm == dm.get())
            invoicing::dm = nullptr;
        pswd.reset();
        printing.reset();
        MainWindowFixture::TearDown();
    }
    void plugIn() override
    {
        printing = std::make_unique<ReportPrinting>(*dm, suite->exeFolder(), frmMain.get());
        pswd = std::make_unique<TfrmPswd>(frmMain.get());
        frmPswd = pswd.get();
        invoicing::dm = dm.get();
        InstallReceiptActions(*frmMain, *dm);
        InstallContracts(*frmMain, *dm, *printing);
    }
    void showContracts() { frmMain->AdvPageControl1->setActivePageIndex(2); }
    static void click(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The month dialog answered with a month, a year and a discount typed as a user would.
    void chooseMonth(int monthIndex, const QString& year, const QString& discount)
    {
        windows.onNextModal([=](QDialog& d) {
            auto& luna = static_cast<TfrmLuna&>(d);
            luna.ComboBox1->setCurrentIndex(monthIndex);
            luna.Edit1->selectAll();
            QTest::keyClicks(luna.Edit1, year);
            luna.cbDisc->lineEdit()->selectAll();
            QTest::keyClicks(luna.cbDisc->lineEdit(), discount);
            QTest::mouseClick(luna.BitBtn1, Qt::LeftButton);
        });
    }

    std::unique_ptr<ReportPrinting> printing;
    std::unique_ptr<TfrmPswd> pswd;
};

TEST_F(ContractWindowTest, ToolbarContractNouCreatesTheContractAndAddsAServiceFromThePriceList)
{
    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([](QDialog& d) {
        auto& nou = static_cast<TfrmContractNou&>(d);
        // Today, and the same day next year (29 February has none).
        EXPECT_EQ(nou.wwDataStart->date(), QDate(2024, 2, 29));
        EXPECT_EQ(nou.wwDatAsTOP->date(), QDate(2025, 2, 28));
        EXPECT_EQ(nou.wwMOneda->currentText(), "RON");
        QTest::keyClicks(nou.edNr, "77");
        QTest::mouseClick(nou.BitBtn1, Qt::LeftButton);
    });
    windows.onNextModal([](QDialog& d) {
        auto& services = static_cast<TfrmContract&>(d);
        // The second product of the group: "Router wifi", 150 lei without VAT.
        const QPoint cell = services.wwDBGrid2->visualRect(services.wwDBGrid2->model()->index(1, 1)).center();
        QTest::mouseClick(services.wwDBGrid2->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseClick(services.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(services.BitBtn2, Qt::LeftButton);
    });
    click(frmMain->Button1);

    EXPECT_EQ(dialogs.texts().value(0), "Doriti sa generati un nou contract acestui client?");
    EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 2);
    EXPECT_EQ(dialogs.texts().last(), "Serviciu adaugat pe contract");
    EXPECT_EQ(suite->scalar("select count(*) from Contracte where id_cump = 1").toInt(), 2);
    EXPECT_EQ(suite->scalar("select DataStop from Contracte where Nr = '77'").toString(), "2025-02-28 00:00:00");
    EXPECT_EQ(suite->scalar("select Servicii || '/' || PretUnitarLei || '/' || TVALei from ServiciipeContract "
                            "where id_contract = (select id from Contracte where Nr = '77')")
                  .toString(),
              "Router wifi/150/28.5");
    EXPECT_EQ(db::ValueOf(dm->adoClientContracte, "Nr").toString(), "77");
}

TEST_F(ContractWindowTest, EmiteFactProfBillsTheMonthAsAnInvoiceAndShowsIt)
{
    showContracts();
    click(frmMain->rbFactura);
    chooseMonth(4, "2024", "10"); // Mai
    dialogs.answer(sys::Answer::Yes); // "Adaugati Factura de contract acestui client? "
    dialogs.answer(sys::Answer::No);  // "Doriti sa emiteti si chitanta?"
    click(frmMain->wwDBNavigator10->customButton("wwDBNavigator10Button1"));

    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Adaugati Factura de contract acestui client? ", "Doriti sa emiteti si chitanta?"}));
    EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 0);
    EXPECT_EQ(dm->adoNrFAct.fieldByName("nf").asInteger(), 8);
    EXPECT_EQ(dm->adoNrFAct.fieldByName("Luna").asString(), " pe Mai 2024");
    EXPECT_EQ(dm->adoPrCump.fieldByName("Denumire").asString(), "Internet 100 pe Mai 2024");
    EXPECT_EQ(dm->adoPrCump.fieldByName("PretUnitar").asCurrency().count, 450000);
    EXPECT_EQ(suite->scalar("select NrdeFactura from Setari").toInt(), 9);
    EXPECT_EQ(suite->scalar("select UltimaFactura from Clienti where id = 1").toString(), "2024-02-29 10:00:00");
}

TEST_F(ContractWindowTest, ADisconnectedClientOrAFreeMonthRowWithoutAContractIsRefused)
{
    showContracts();
    suite->exec("UPDATE Clienti SET Stare = 3 WHERE id = 1");
    dm->adoClienti.refresh();
    click(frmMain->wwDBNavigator10->customButton("wwDBNavigator10Button1"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Clientul nu  este ACTIV. "});

    goToClient("GAMMA SRL");
    dialogs.clear();
    const int freeMonths = suite->count("LuniGratuite");
    click(frmMain->wwDBNavigator14->button(widgets::NavButton::Insert));
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu ati introdus contractul"});
    EXPECT_EQ(dm->adoLuniGratuite.state(), db::DataSetState::Browse);
    EXPECT_EQ(suite->count("LuniGratuite"), freeMonths);
}

// A free month typed in small letters and left with Tab is stored as the month's name,
// and granted once: the first document of May is free, the second is billed.
TEST_F(ContractWindowTest, AFreeMonthTypedInSmallLettersIsGrantedOnce)
{
    showContracts();
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
    widgets::DBGrid* months = frmMain->wwDBGrid14;
    click(frmMain->wwDBNavigator14->button(widgets::NavButton::Insert));
    ASSERT_EQ(dm->adoLuniGratuite.state(), db::DataSetState::Insert);
    const int row = months->currentIndex().row();
    const QPoint cell = months->visualRect(months->model()->index(row, months->columnIndex("luna"))).center();
    QTest::mouseClick(months->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(months->viewport(), Qt::LeftButton, {}, cell); // opens the cell's drop-down
    QTest::keyClicks(QApplication::focusWidget(), "mai");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "2024");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    click(frmMain->wwDBNavigator14->button(widgets::NavButton::Post));
    EXPECT_EQ(suite->scalar("select luna || ' ' || an from LuniGratuite where id_contract = 1 and an = '2024' "
                            "and id <> 1").toString(),
              "Mai 2024");

    for (const char* expected : {" pe Mai 2024 GRATUITA", " pe Mai 2024"}) {
        SCOPED_TRACE(expected);
        chooseMonth(4, "2024", "0");      // Mai
        dialogs.answer(sys::Answer::Yes); // "Adaugati Proforma de contract acestui client? "
        click(frmMain->wwDBNavigator10->customButton("wwDBNavigator10Button1"));
        const QString last = "(select max(id) from Facturi)";
        EXPECT_EQ(suite->scalar("select Luna from Facturi where id = " + last).toString(), expected);
        EXPECT_DOUBLE_EQ(suite->scalar("select Total from Facturi where id = " + last).toDouble(),
                         QString(expected).endsWith("GRATUITA") ? 0 : 59.5);
        showContracts();
    }
    EXPECT_EQ(suite->scalar("select group_concat(luna || ':' || Acordata) from LuniGratuite where id_contract = 1 "
                            "and an = '2024' and luna <> 'Aprilie'").toString(),
              "Mai:1");
}

// A client another workstation disconnected while the month was being chosen is not
// billed: the billing reads the state again and stops for states 2 and 3 alike.
TEST_F(ContractWindowTest, AClientDisconnectedMeanwhileIsNotBilled)
{
    for (int state : {2, 3}) {
        SCOPED_TRACE(state);
        showContracts();
        suite->exec("UPDATE Clienti SET Stare = 1 WHERE id = 1");
        dm->adoClienti.refresh();
        const int invoices = suite->count("Facturi");
        dialogs.clear();
        windows.onNextModal([this, state](QDialog& d) {
            suite->exec(QStringLiteral("UPDATE Clienti SET Stare = %1 WHERE id = 1").arg(state));
            auto& luna = static_cast<TfrmLuna&>(d);
            luna.ComboBox1->setCurrentIndex(4);
            QTest::mouseClick(luna.BitBtn1, Qt::LeftButton);
        });
        dialogs.answer(sys::Answer::Yes); // "Adaugati Proforma de contract acestui client? "
        click(frmMain->wwDBNavigator10->customButton("wwDBNavigator10Button1"));
        EXPECT_EQ(dialogs.texts().last(), "Clientul nu  este ACTIV. ");
        EXPECT_EQ(suite->count("Facturi"), invoices);
    }
}

// An operator without an identity card is named alone, as the new-invoice road names him.
TEST_F(ContractWindowTest, AnOperatorWithoutACardSignsWithoutTheCardsLabel)
{
    suite->exec("UPDATE Angajati SET SerieCI = NULL, NrCI = '' WHERE id = 1");
    dm->Angajati.requery();
    ASSERT_TRUE(dm->Angajati.locate("id", {1}));
    showContracts();
    chooseMonth(4, "2024", "0");
    dialogs.answer(sys::Answer::Yes);
    click(frmMain->wwDBNavigator10->customButton("wwDBNavigator10Button1"));
    EXPECT_EQ(suite->scalar("select Operator from Facturi where id = (select max(id) from Facturi)").toString(),
              "Popescu Ion");
}

// The access code typed and confirmed with Enter in its box: the dialog closes with OK and
// the protected action goes on to its own question.
TEST_F(ContractWindowTest, EnterInTheAccessCodeBoxPressesOk)
{
    windows.onNextModal([this](QDialog& d) {
        QTest::keyClicks(pswd->edParola, QString::fromUtf8(DefaultAccessCode));
        QTest::keyClick(pswd->edParola, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    });
    dialogs.answer(sys::Answer::Cancel); // the mass run's own question
    choose(rightClickRow(frmMain->wwDBGrid3, 0), "Adauga proforma din contract tuturor clientilor nedecablati");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Adaugati Proforma sablon din contract")) << dialogs.texts().first().toStdString();
}

// The contracts list offers the invoice list's menu on a right-click.
TEST_F(ContractWindowTest, TheContractsListHasTheInvoiceMenu)
{
    showContracts();
    QMenu* menu = rightClickRow(frmMain->wwDBGrid13, 0);
    ASSERT_EQ(menu, frmMain->PopupMenu2);
    choose(menu, "Vreau sa modific in tabel - On");
    EXPECT_FALSE(frmMain->wwDBGrid1->isReadOnly());
}

TEST_F(ContractWindowTest, TheClientMenusMassRunBillsTickedClientsAsProformasAfterTheAccessCode)
{
    showContracts();
    click(frmMain->rbFactura); // the mass run always issues proformas
    windows.onNextModal([this](QDialog&) {
        QTest::keyClicks(pswd->edParola, QString::fromUtf8(DefaultAccessCode));
        QTest::mouseClick(pswd->BitBtn1, Qt::LeftButton);
    });
    dialogs.answer(sys::Answer::Ok);
    chooseMonth(5, "2024", "0"); // Iunie
    const int before = suite->count("Facturi");
    choose(rightClickRow(frmMain->wwDBGrid3, 0), "Adauga proforma din contract tuturor clientilor nedecablati");

    EXPECT_TRUE(frmMain->rbProforma->isChecked());
    EXPECT_EQ(suite->count("Facturi"), before + 2); // ALFA and BETA; GAMMA is not ticked
    EXPECT_EQ(suite->count("Facturi", "nf = 0 and Luna = ' pe Iunie/2024'"), 2);
    EXPECT_EQ(suite->scalar("select NrdeFactura from Setari").toInt(), 8);
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().last().startsWith("Emiterea din contract s-a terminat.\nClienti facturati: 2"))
        << dialogs.texts().last().toStdString();
    EXPECT_TRUE(dm->adoClienti.filtered());

    // A wrong code ends the action, saying so, without a document.
    windows.onNextModal([this](QDialog&) {
        pswd->edParola->clear();
        QTest::keyClicks(pswd->edParola, "gresit");
        QTest::mouseClick(pswd->BitBtn1, Qt::LeftButton);
    });
    dialogs.clear();
    choose(rightClickRow(frmMain->wwDBGrid3, 0), "Decablari");
    EXPECT_EQ(dialogs.texts(), QStringList{WrongAccessCodeText});
    EXPECT_EQ(suite->count("Facturi"), before + 2);
}

} // namespace
} // namespace invoicing::testing
