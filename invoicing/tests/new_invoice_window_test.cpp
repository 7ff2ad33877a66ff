// The new-invoice road driven headless through the main window's buttons, as a user's
// clicks take it: "Factura noua" through the header and the line entry, adding and
// deleting lines, the invoice details, and the contract mode.
#include "main_window_fixture.h"

#include "invoicing/invoices/delegate_dialog.h"
#include "invoicing/invoices/invoice_header_dialog.h"
#include "invoicing/invoices/issue_kind_dialog.h"
#include "platform/testing/date_input.h"
#include "platform/testing/type_text.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

// Drives the main window with its clock pinned and the new-invoice road plugged in. Each test
// queues its answers and its modal handlers first, then presses the navigator button that sets the
// road going.
class NewInvoiceWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The clock is set before start(kFirm), and the header checks expect 15 April 2024 as the
        // proposed invoice date.
        clock = [] { return QDateTime(QDate(2024, 4, 15), QTime(10, 30)); };
        start(kFirm);
    }
    // Only installNewInvoiceRoad() is plugged in, which is the road every test here drives.
    void plugIn() override { installNewInvoiceRoad(); }
    // Presses a navigator button found by its object name. The name comes in as UTF-8, so both
    // string literals and the ctl:: name constants fit.
    void press(widgets::DBNavigator* nav, const char* button) { nav->pressButton(QString::fromUtf8(button)); }
};

TEST_F(NewInvoiceWindowTest, FacturaNouaThroughHeaderAndLineEntryLeavesAPostedInvoiceNumberZero)
{
    // The line entry closed at once, or after one product of the price list (Router, 100 + 19).
    struct Case {
        // The number of clicks on btAdauga before leaving the line entry. total is the invoice's
        // stored Total after that: 0 with no lines, 119 with one Router line.
        int linesAdded;
        double total;
    } cases[] = {{0, 0}, {1, 119}};
    // Both cases run in one fixture, so the second pass starts with the first pass's invoice
    // already saved. That is why before is read again on each pass and the saved row is found by
    // max(id).
    for (const Case& c : cases) {
        goToClient("BETA SRL");
        // Another page is made active first, so the check that the press brings the window back to
        // page 0 has something to catch.
        frmMain->AdvPageControl1->setActivePageIndex(3);
        const int before = suite->count(QStringLiteral("Facturi"));
        // The recorders are cleared so that texts().first() and lineEntries hold only this pass.
        dialogs.clear();
        lineEntries.clear();

        // Yes answers the confirmation that is asked before the header opens.
        dialogs.answer(sys::Answer::Yes);
        int headerResult = -1;
        // The first queued handler gets the header. dynamic_cast on a reference throws
        // std::bad_cast if that modal is some other dialog, which fails the test.
        windows.onNextModal([&](QDialog& d) {
            auto& header = dynamic_cast<TfrmFactN&>(d);
            EXPECT_EQ(header.windowTitle(), QStringLiteral("Factura noua"));
            EXPECT_EQ(header.wwDBComboBox1->currentText(), QStringLiteral("19")); // the firm pays VAT at 19
            EXPECT_EQ(header.wwdata->date(), QDate(2024, 4, 15));
            EXPECT_TRUE(header.edContract->text().isEmpty()); // BETA has no contract
            // A payment term of 15 is typed so that its storage in Termenplata can be checked
            // below.
            header.edTermenPlata->setText(QStringLiteral("15"));
            header.BitBtn1->click();
            // result() is read once the OK click has returned, and the pass expects Accepted.
            headerResult = d.result();
        });
        // The second handler plays the user in the line entry: each click on btAdauga adds one
        // line, the Router of the price list, before the entry is left.
        windows.onNextModal([&](QDialog&) {
            for (int i = 0; i < c.linesAdded; ++i)
                frmAdauga->btAdauga->click();
            frmAdauga->BitBtn2->click(); // "Iesire"
        });
        // This single press runs the whole road; the handlers queued above fire inside it.
        press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");

        EXPECT_EQ(dialogs.texts().first(), QStringLiteral("Introduceti o factura noua pt clientul:  BETA SRL ?"));
        EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 0);
        // Exactly one line entry was opened, labelled with invoice number 0.
        EXPECT_EQ(lineEntries, QStringList{QStringLiteral("0:Adauga produse pe factura 0")});
        EXPECT_EQ(headerResult, QDialog::Accepted); // the header closes with the line entry

        // A saved invoice number 0 of BETA, current in the list, with the lines added.
        ASSERT_EQ(suite->count(QStringLiteral("Facturi")), before + 1);
        // The count grew by exactly one, so the newest id is taken as the invoice just saved.
        const qint64 id = suite->scalar(QStringLiteral("select max(id) from Facturi")).toLongLong();
        // Reads one column of that invoice; the column name and the id are formatted into the
        // query.
        auto stored = [&](const char* f) {
            return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(QString::fromUtf8(f)).arg(id));
        };
        EXPECT_EQ(stored("nf").toInt(), 0);
        // 2 is the client id the suite databases give BETA SRL, as this check expects.
        EXPECT_EQ(stored("id_cump").toInt(), 2);
        EXPECT_EQ(stored("TipFact").toInt(), 0);
        EXPECT_EQ(stored("Termenplata").toString(), QStringLiteral("15"));
        EXPECT_DOUBLE_EQ(stored("Total").toDouble(), c.total);
        EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = %1").arg(id)), c.linesAdded);
        // After the save the invoice list is browsing with the new invoice as its current row.
        EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
        EXPECT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("id")).asInteger(), id);
        // The lines dataset may be closed when no line was added, so its count is taken as 0 in
        // that case.
        EXPECT_EQ(dm->adoPrCump.active() ? dm->adoPrCump.recordCount() : 0, c.linesAdded);
    }
}

// The header's date box as a hurried user types into it: a day the month lacks, typed into
// the day after a click, is refused when "Da" is clicked (no invoice, the text kept); a date
// typed over the whole text is the invoice's date, not a mix with the date shown before.
TEST_F(NewInvoiceWindowTest, TheHeaderTakesTheDateTypedAndRefusesAnImpossibleOne)
{
    goToClient("BETA SRL");
    const int before = suite->count(QStringLiteral("Facturi"));
    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([&](QDialog& d) {
        auto& header = dynamic_cast<TfrmFactN&>(d);
        // An ASSERT inside the handler returns only from the lambda. The proposed date must be the
        // pinned clock's day.
        ASSERT_EQ(header.wwdata->date(), QDate(2024, 4, 15));
        header.wwdata->setFocus();
        // The click puts the caret into the box. "31" then overwrites the day of 15.04.2024, which
        // gives 31.04.2024.
        sys::ClickIntoDateBox(header.wwdata, 1);
        sys::TypeText(header.focusWidget(), QStringLiteral("31"));
        // The OK click is refused: the message names the missing day, the header stays open with
        // the typed text, and no invoice is saved.
        QTest::mouseClick(header.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Data 31.04.2024 nu exista: aprilie 2024 are 30 de zile."));
        EXPECT_TRUE(header.isVisible());
        EXPECT_EQ(header.wwdata->findChild<QLineEdit*>()->text(), QStringLiteral("31.04.2024"));
        EXPECT_EQ(suite->count(QStringLiteral("Facturi")), before);

        // Ctrl+A selects the whole text, so the date typed next replaces it instead of joining it.
        QTest::keyClick(header.focusWidget(), Qt::Key_A, Qt::ControlModifier);
        sys::TypeText(header.focusWidget(), QStringLiteral("28.02.2024"));
        QTest::mouseClick(header.BitBtn1, Qt::LeftButton);
    });
    // The line entry is left at once, so the invoice is saved without lines.
    windows.onNextModal([&](QDialog&) { frmAdauga->BitBtn2->click(); });
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");

    ASSERT_EQ(suite->count(QStringLiteral("Facturi")), before + 1);
    // SQLite's date() drops the time, so only the day is compared.
    EXPECT_EQ(suite->scalar(QStringLiteral("select date(data) from Facturi where id = (select max(id) from Facturi)"))
                  .toString(),
              QStringLiteral("2024-02-28"));
}

TEST_F(NewInvoiceWindowTest, AnsweringNoOrRenuntaCreatesNothing)
{
    goToClient("ALFA SRL");
    const int before = suite->count(QStringLiteral("Facturi"));
    // No declines the confirmation, so the press opens no header and no handler is needed.
    dialogs.answer(sys::Answer::No);
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");

    // "Renunta", then Escape.
    const std::function<void(TfrmFactN&)> leave[] = {
        [](TfrmFactN& h) { h.BitBtn2->click(); },
        [](TfrmFactN& h) { QTest::keyClick(h.edTermenPlata, Qt::Key_Escape); },
    };
    // Each way of leaving the header, the click on BitBtn2 and Escape, must reject it and hide it.
    // Yes is answered again each time because the confirmation is asked on every press.
    for (const auto& how : leave) {
        dialogs.answer(sys::Answer::Yes);
        int result = -1;
        windows.onNextModal([&](QDialog& d) {
            how(dynamic_cast<TfrmFactN&>(d));
            result = d.result();
            EXPECT_FALSE(d.isVisible());
        });
        press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");
        EXPECT_EQ(result, QDialog::Rejected);
    }

    // Neither the No nor the two cancels saved an invoice or opened a line entry.
    EXPECT_EQ(suite->count(QStringLiteral("Facturi")), before);
    EXPECT_TRUE(lineEntries.isEmpty());
    EXPECT_TRUE(dm->adoPrCump.active()); // the lines of the current invoice are back
    // ALFA's current invoice has two lines.
    EXPECT_EQ(dm->adoPrCump.recordCount(), 2);
}

TEST_F(NewInvoiceWindowTest, AddingLinesLaterRecomputesTotalsAndIsRefusedOnAValidatedInvoice)
{
    goToClient("ALFA SRL"); // current invoice: id 1, number 0, two lines, total 238
    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([&](QDialog&) {
        frmAdauga->btAdauga->click(); // Router, 100 + 19
        frmAdauga->BitBtn2->click();
    });
    // AddInvoiceLines asks about invoice 0, then opens the line entry, where one Router line is
    // added.
    press(frmMain->wwDBNavigator2, ctl::AddInvoiceLines);
    EXPECT_EQ(dialogs.texts().first(), QStringLiteral("Doriti sa (mai) adaugati servicii noi pe factura:  0 ?"));
    EXPECT_EQ(lineEntries, QStringList{QStringLiteral("0:Adauga produse pe factura 0")});
    // 238 plus the Router's 100 + 19 gives 357. That total is stored in Facturi and shown in edit3
    // with a comma decimal.
    EXPECT_DOUBLE_EQ(suite->scalar(QStringLiteral("select Total from Facturi where id = 1")).toDouble(), 357);
    EXPECT_EQ(frmMain->edit3->text(), QStringLiteral("357,00"));

    // A validated invoice: the button is disabled, and the handler refuses it anyway.
    ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {2})); // number 5
    // The button is found by its object name so that its enabled state can be read.
    QWidget* add = frmMain->findChild<QWidget*>(QString::fromUtf8(ctl::AddInvoiceLines));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    // Calling the handler directly gets past the disabled button. It must refuse with its own
    // message and open no line entry, so lineEntries keeps only the entry from the first add.
    flow->wwDBNavigator2Button3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Nu puteti adauga servicii pe o factura deja emisa!"));
    EXPECT_EQ(lineEntries.size(), 1);
}

TEST_F(NewInvoiceWindowTest, LineDeleteButtonTakesTheCurrentLine)
{
    goToClient("ALFA SRL");
    // Each press deletes the current line without a question, taking invoice 1 from two lines to
    // one, then to none.
    press(frmMain->wwDBNavigator2, ctl::DeleteInvoiceLine);
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = 1")), 1);
    press(frmMain->wwDBNavigator2, ctl::DeleteInvoiceLine);
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = 1")), 0);
    // With no lines left the total is recomputed to 0 and shown as "0,00".
    EXPECT_DOUBLE_EQ(suite->scalar(QStringLiteral("select Total from Facturi where id = 1")).toDouble(), 0);
    EXPECT_EQ(frmMain->edit3->text(), QStringLiteral("0,00"));
}

TEST_F(NewInvoiceWindowTest, DetailsShowTheCurrentInvoice)
{
    goToClient("ALFA SRL");
    // Invoice id 2, number 5, is made current before the details open.
    ASSERT_TRUE(dm->adoNrFAct.locate(QStringLiteral("id"), {2}));
    windows.onNextModal([](QDialog& d) {
        auto& details = dynamic_cast<TForm3&>(d);
        EXPECT_EQ(details.windowTitle(), QStringLiteral("Detalii factura"));
        auto* nf = details.findChild<widgets::DBEdit*>(QStringLiteral("ednf"));
        ASSERT_NE(nf, nullptr);
        // The number 5 is shown padded to five digits.
        EXPECT_EQ(nf->text(), QStringLiteral("00005"));
        details.BitBtn1->click();
    });
    // Button2 opens the details; the handler checks them and closes with BitBtn1.
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button2");
}

TEST_F(NewInvoiceWindowTest, ContractModeChecksTheClientThenHandsOverToContractBilling)
{
    // Factproforma is set to 0 and client 1 to Stare 3. Both datasets are re-read so the window
    // sees the change before the new-invoice press.
    suite->exec(QStringLiteral("UPDATE Setari SET Factproforma = 0; UPDATE Clienti SET Stare = 3 WHERE id = 1;"));
    dm->adoSetari.refresh();
    dm->adoClienti.requery();
    struct Case {
        const char* client;
        const char* message;
    } refused[] = {
        {"ALFA SRL", "Clientul nu  este ACTIV. "}, // refused before its contract is looked at
        {"GAMMA SRL", "Nu are serv contractate"},
    };
    // Each refused client must give exactly its own message and no other.
    for (const Case& c : refused) {
        dialogs.clear();
        goToClient(c.client);
        press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.client;
    }

    // An active client with a contract and services: the kind chosen goes to the contract page.
    suite->exec(QStringLiteral("UPDATE Clienti SET Stare = 0 WHERE id = 1;"));
    // With Stare 0, ALFA passes the first check. It has a contract with services, so the press
    // reaches the kind dialog.
    dm->adoClienti.requery();
    goToClient("ALFA SRL");
    dialogs.clear();
    bool contractBilling = false;
    // setAction replaces the handler named wwDBNavigator10Button1Click with a flag, so the
    // hand-over is seen without contract billing running.
    frmMain->setAction(QStringLiteral("wwDBNavigator10Button1Click"), [&] { contractBilling = true; });
    windows.onNextModal([](QDialog& d) {
        auto& kind = dynamic_cast<TfrmPF&>(d);
        EXPECT_EQ(kind.windowTitle(), QStringLiteral("Tip emitere"));
        // Proforma is the preselected kind; the handler picks Factura and accepts.
        EXPECT_TRUE(kind.rbProforma->isChecked());
        kind.rbFactura->setChecked(true);
        kind.accept();
    });
    press(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");
    // The chosen kind is copied into the main window's own rbFactura before the hand-over.
    EXPECT_TRUE(frmMain->rbFactura->isChecked());
    EXPECT_TRUE(contractBilling);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

} // namespace

// "Factura noua" with no client in the list says what is missing instead of doing nothing.
TEST_F(NewInvoiceWindowTest, FacturaNouaWithoutAClientAsksForOne)
{
    // Searching for a name no client has leaves the client list empty.
    frmMain->edSearch->setText(QStringLiteral("nimeni"));
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    ASSERT_TRUE(dm->adoClienti.isEmpty());
    dialogs.clear();
    const int before = suite->count(QStringLiteral("Facturi"));
    // customButton finds the button by its name. It must be enabled, so that the click reaches the
    // handler, which then asks for a client.
    QToolButton* button = frmMain->wwDBNavigator3->customButton(QStringLiteral("wwDBNavigator3Button5"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Alegeti intai clientul facturii.")});
    EXPECT_EQ(suite->count(QStringLiteral("Facturi")), before);
}
