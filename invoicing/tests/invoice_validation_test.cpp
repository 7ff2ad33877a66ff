// Validation, cancellation, storno and the client balance on the small firm of
// dm_fixture.h: ALFA SRL has invoice 1 (number 0, two lines, total 238), invoice 2
// (number 5, total 142.8, one receipt of 100) and invoice 3 (number 0, no lines).
#include "dm_fixture.h"
#include "invoicing/invoices/invoice_cancel_storno.h"
#include "invoicing/invoices/invoice_number_dialog.h"
#include "invoicing/invoices/invoice_stock_exit.h"
#include "invoicing/invoices/invoice_validation.h"
#include "platform/testing/qt_printers.h"
#include "platform/testing/statement_log.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"

#include <QPushButton>
#include <QTest>
#include <string>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

// Fixed clock returned through hooks.now, so the dates written by validation and storno can be
// compared as exact strings.
const QDateTime kNow(QDate(2025, 5, 14), QTime(10, 30, 0));

// Appended to the firm script, so each test starts with invoice counter 120 in series BLM and
// receipt counter 45 in series CH.
const char* kCounters = R"(
UPDATE Setari SET NrdeFactura = 120, SeriaFact = 'BLM', Nrdechitanta = 45, SeriaChit = 'CH';
)";

// Drives the validation, cancellation, storno and stock-exit functions directly on the data
// module, with hooks standing in for the dialogs and the preview.
class InvoiceActionsTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        // Kept in a member so the pointer passed to start stays valid for the whole test, not just
        // for this statement.
        firm_ = std::string(kFirm) + kCounters;
        start(firm_.c_str());
        goToClient("ALFA SRL");
        hooks.now = [] { return kNow; };
        // Counts previews instead of showing one; several tests check whether a payment mode led
        // to a preview.
        hooks.previewInvoice = [this] { ++previews; };
    }

    // Fails the test with the id when the invoice list has no such row, so later expectations do
    // not run on the wrong invoice.
    void goToInvoice(qint64 id) { ASSERT_TRUE(dm->adoNrFAct.locate("id", {id})) << id; }
    QVariant invoice(qint64 id, const QString& column)
    {
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(column).arg(id));
    }
    qint64 counter() { return suite->scalar("select NrdeFactura from Setari").toLongLong(); }
    // Balance of ALFA SRL, which is client 1 in the fixture firm.
    double sold() { return suite->scalar("select Sold from Clienti where id = 1").toDouble(); }
    // Runs through the data module's own connection and then refreshes the invoice list, so the
    // list shows the change before the code under test reads it.
    void sql(const QString& statement)
    {
        db::Command c(dm->cnc, statement);
        c.execute();
        dm->adoNrFAct.refresh();
    }
    double stockOf(qint64 product)
    {
        // Sum of the quantity still in stock of one product over all its stock layers; the fixture
        // receipts give product 1 a starting total of 8.
        db::Command c(dm->cncst, QStringLiteral("select sum(cantit_in) from StareActuala where id_produs_in = %1")
                                     .arg(product));
        return c.scalar().toDouble();
    }
    // Invoice 1 gets a line of 2 switches taken from the first stock layer.
    void addStockLine()
    {
        // Loads the stock receipts first, because the new line points to stock layer 10 and
        // warehouse 1 of that data.
        dm->cncst.executeScript(QString::fromUtf8(kStockReceipts));
        sql("INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA, "
            "codm, id_magazie, id_actin) VALUES (1, 3, 'Switch', 'buc', 2, 100, 200, 38, 19, 1, 1, 10)");
    }
    // Validates the current invoice answering Yes to the first question.
    void validate()
    {
        // Queues one Yes for the first question only; any later question needs its own queued
        // answer from the test.
        dialogs.answer(sys::Answer::Yes);
        ValidateInvoice(*dm, hooks);
    }

    // Each hook left unset here falls back to whatever ValidateInvoice does without it; the tests
    // set only the hooks they observe.
    InvoiceValidationHooks hooks;
    int previews = 0;

private:
    std::string firm_;
};

// ---- Number -----------------------------------------------------------------------------

TEST_F(InvoiceActionsTest, NumberComesFromTheCounterWhichMovesOnInTheSameStep)
{
    struct Case {
        const char* name;
        // The third case checks that a typed number is taken even without pressing Post, because
        // commit has already moved it into the field.
        QString typed; // typed in TfrmNr; empty: the dialog is closed as it opened
        bool post;     // the post button pressed before OK
        qint64 nf;
    };
    const Case cases[] = {
        {"counter as it is", {}, false, 120},
        {"raised and posted", "130", true, 130},
        {"raised, closed without posting", "130", false, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs SetUp again so each case begins from counter 120 with ALFA SRL current, no matter
        // what the previous case changed.
        SetUp();
        hooks.showNumberDialog = [&] {
            TfrmNr dialog(*dm);
            // The counter 120 is shown zero-padded to five digits.
            EXPECT_EQ(dialog.edNr->text(), "00120") << "shown with the firm's number format";
            if (!c.typed.isEmpty()) {
                dialog.edNr->selectAll();
                QTest::keyClicks(dialog.edNr, c.typed);
                // Commits the edit's text into its field; without it the typed value would stay in
                // the widget only.
                dialog.edNr->link().commit();
            }
            if (c.post)
                dialog.navigator->pressButton(widgets::NavButton::Post);
            dialog.BitBtn1->click();
        };
        goToInvoice(1);
        validate();

        EXPECT_EQ(invoice(1, "nf").toLongLong(), c.nf);
        EXPECT_EQ(invoice(1, "data").toString(), "2025-05-14 10:30:00");
        EXPECT_EQ(invoice(1, "DataExped").toString(), "2025-05-14 10:30:00");
        EXPECT_EQ(invoice(1, "SeriaF").toString(), "BLM");
        // The counter moves on from the number that was taken, not from the old counter, so typing
        // 130 leaves 131.
        EXPECT_EQ(counter(), c.nf + 1);
        EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), 1) << "the validated invoice stays current";
        EXPECT_EQ(dm->LastInvoiceId, 1.0);
        EXPECT_EQ(suite->scalar("select UltimaFactura from Clienti where id = 1").toString(), "2025-05-14 10:30:00");
        EXPECT_EQ(dialogs.texts().last(), "Data facturii si cea a expeditiei este cea de astazi");
        // Invoice 1 has no payment mode in its comment, so validation must not preview it.
        EXPECT_EQ(previews, 0) << "no payment mode, no preview";
        dialogs.clear();
    }
}

// A validation right after the longest list opened (every issued invoice, newest first)
// waits for none of the list's rest: the list is as far read after it as before, and its
// rest still comes, every invoice once.
TEST_F(InvoiceActionsTest, ValidationRightAfterTheInvoiceListOpenedReadsNoMoreOfIt)
{
    // Enough invoices that opening the list reads only part of them, which is checked by the two
    // asserts that follow.
    const int many = 3000;
    // Builds invoices for client 2 with numbers 1001 to 4000 and dates spread over 1500 days
    // through i % 1500.
    dm->cnc.executeScript(QStringLiteral(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
        "INSERT INTO Facturi (nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator) "
        "SELECT 1000 + i, date('2020-01-01', '+' || (i % 1500) || ' days') || ' 00:00:00', 2, 0, 'RON', 10, 1.9, "
        "11.9, 0, 'BETA SRL' FROM k").arg(many));
    db::DataSet& list = dm->adoToateFacturile;
    list.close();
    list.open();
    // The row count read when the list opened; validation must leave it unchanged.
    const int read = list.rowsRead();
    ASSERT_TRUE(list.moreToRead());
    ASSERT_LT(read, many);

    goToInvoice(1);
    validate();

    EXPECT_EQ(invoice(1, "nf").toLongLong(), 120);
    EXPECT_EQ(list.rowsRead(), read);
    EXPECT_TRUE(list.moreToRead());
    // The total still counts every row, so the rest of the list arrives later, each invoice once:
    // 3000 inserted plus the two numbered invoices counted when it opened.
    EXPECT_EQ(list.recordCount(), many + 2) << "the invoices numbered when the list opened";
}

// What a validation does on the line list does not grow with the invoice's lines: their
// grid is not stepped through line by line and they are read once, when the numbered
// invoice is shown again. The exit still gets every line, in order, with its values.
TEST_F(InvoiceActionsTest, ValidationNeitherWalksNorRereadsTheLines)
{
    // Counts scroll events on the line list; the bool from the comparison adds 0 or 1.
    struct Moves final : db::DataSetObserver {
        int scrolled = 0;
        void dataSetEvent(db::DataSet&, db::DataEvent e, db::Field*) override { scrolled += e == db::DataEvent::Scrolled; }
    };
    const int extra[2] = {0, 40};
    int scrolled[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(extra[i]);
        SetUp();
        // The new lines take NC 3 and up, after the fixture's two lines of invoice 1, Router and
        // Cablu.
        for (int k = 0; k < extra[i]; ++k)
            sql(QStringLiteral("INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, "
                               "ValoareTVA, cotaTVA, codm) VALUES (1, %1, 'Mufa', 'buc', 2, 1.5, 3, 0.57, 19, 0)")
                    .arg(3 + k));
        goToInvoice(1);
        // Leaves the line list on its last line so the check at the end of this block proves that
        // ReadCurrentInvoiceExit moves it back to the first.
        dm->adoPrCump.last();

        const CurrentInvoiceExit exit = ReadCurrentInvoiceExit(*dm);
        ASSERT_EQ(exit.lines.size(), 2u + extra[i]);
        EXPECT_EQ(exit.lines[0].denumire, "Router");
        EXPECT_EQ(exit.lines[1].denumire, "Cablu");
        EXPECT_DOUBLE_EQ(exit.lines[1].cantitate, 10);
        // Currency counts carry four decimals: 1000000 is a value of 100 and 100000 a unit price
        // of 10, matching 10 pieces at 10.
        EXPECT_EQ(exit.lines[1].valoare.count, 1000000);
        EXPECT_EQ(exit.lines[1].pretUnitar.count, 100000);
        EXPECT_EQ(exit.lines.back().denumire, extra[i] ? "Mufa" : "Cablu");
        // The fixture lines and the added Mufa lines have codm 0 and no warehouse, so none of them
        // comes from stock.
        EXPECT_FALSE(exit.hasStockLines);
        EXPECT_EQ(dm->adoPrCump.recNo(), 1) << "the line list is left on its first line";

        Moves moves;
        dm->adoPrCump.addObserver(&moves);
        // Records the statements sent on the invoice connection during validation, so the rereads
        // of the line query can be counted.
        sys::StatementLog log(dm->cnc);
        validate();
        dm->adoPrCump.removeObserver(&moves);
        scrolled[i] = moves.scrolled;

        EXPECT_EQ(invoice(1, "nf").toLongLong(), 120);
        // Exactly one read of the invoice's lines, whatever their number; the log is printed if
        // the count is off.
        EXPECT_EQ(log.statements.filter("from ServCumparate Where id_fact = :pnf", Qt::CaseInsensitive).size(), 1)
            << log.statements.join('\n').toStdString();
    }
    // Scroll moves with 42 lines must equal those with 2, so validation does not step through the
    // grid line by line.
    EXPECT_EQ(scrolled[1], scrolled[0]) << "line moves with two lines: " << scrolled[0];
}

TEST_F(InvoiceActionsTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        qint64 invoiceId;
        qint64 counterValue;
        bool asked; // the "Doriti sa validati factura?" question comes
        sys::Answer answer;
        const char* message; // last message, empty for none
    };
    // Counter 0 and counter 5 both collide: 0 with invoices still unnumbered and 5 with invoice 2.
    // The no-lines case is invoice 3, and the already-numbered invoice 2 is refused before any
    // question.
    const Case cases[] = {
        {"already numbered", 2, 120, false, sys::Answer::Yes,
         "Factura deja are numar sau nu este introdusa sau nu aveti produse pe factura! Validare respinsa"},
        {"answered No", 1, 120, true, sys::Answer::No, ""},
        {"counter 0 meets the invoices numbered 0", 1, 0, true, sys::Answer::Yes,
         "Acest nr a mai fost alocat.Alocare respinsa"},
        {"number given before", 1, 5, true, sys::Answer::Yes, "Acest nr a mai fost alocat.Alocare respinsa"},
        {"negative number", 1, -3, true, sys::Answer::Yes,
         "Numarul facturii trebuie sa fie mai mare decat 0. Alocare respinsa"},
        {"no lines", 3, 120, true, sys::Answer::Yes,
         "Factura deja are numar sau nu este introdusa sau nu aveti produse pe factura!Realocare respinsa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Sets the counter for the case, and the refresh below makes the settings data set see it.
        sql(QStringLiteral("update Setari set NrdeFactura = %1").arg(c.counterValue));
        dm->adoSetari.refresh();
        const QVariant nfBefore = invoice(c.invoiceId, "nf");
        const QVariant dateBefore = invoice(c.invoiceId, "data");
        goToInvoice(c.invoiceId);
        if (c.asked)
            dialogs.answer(c.answer);
        ValidateInvoice(*dm, hooks);

        EXPECT_EQ(invoice(c.invoiceId, "nf"), nfBefore);
        EXPECT_EQ(invoice(c.invoiceId, "data"), dateBefore);
        EXPECT_EQ(counter(), c.counterValue);
        // A refused validation must not leave the invoice list in edit or insert state.
        EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
        if (*c.message)
            EXPECT_EQ(dialogs.texts().last(), c.message);
        else
            EXPECT_EQ(dialogs.texts().size(), 1);
        dialogs.clear();
    }
}

TEST_F(InvoiceActionsTest, RefusedNumberTypedInTheDialogIsDroppedUnposted)
{
    // The hook edits the counter to 5 without posting, so validation must discard that pending
    // edit when it refuses the number.
    hooks.showNumberDialog = [&] {
        dm->adoSetari.edit();
        dm->adoSetari.fieldByName("NrdeFactura").setAsInteger(5); // invoice 2 has it
    };
    goToInvoice(1);
    validate();
    EXPECT_EQ(dialogs.texts().last(), "Acest nr a mai fost alocat.Alocare respinsa");
    // The unposted edit is cancelled: the data set is back in browse state and shows 120 again,
    // which also matches what is stored.
    EXPECT_EQ(dm->adoSetari.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->adoSetari.fieldByName("NrdeFactura").asInteger(), 120);
    EXPECT_EQ(counter(), 120);
}

// ---- Another workstation on the same files ---------------------------------------------------

// What this workstation's list shows was changed on another one (straight in the file)
// before the validation takes its write lock: the validation is refused with a message,
// the counter stays, and the list shows what is stored.
TEST_F(InvoiceActionsTest, ValidationRefusesAnInvoiceChangedOnAnotherWorkstation)
{
    // Each case changes invoice 1 straight through the suite connection, which the data module's
    // list has not seen.
    struct Case {
        const char* name;
        const char* elsewhere;
        const char* message;
    };
    const Case cases[] = {
        {"numbered", "update Facturi set nf = 200 where id = 1",
         "Factura a fost validata intre timp de pe alt calculator."},
        {"cancelled", "update Facturi set bifat = 1 where id = 1",
         "Factura a fost stearsa sau modificata intre timp de pe alt calculator. Validare respinsa"},
        {"deleted", "delete from ServCumparate where id_fact = 1; delete from Facturi where id = 1",
         "Factura a fost stearsa sau modificata intre timp de pe alt calculator. Validare respinsa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        goToInvoice(1);
        suite->exec(c.elsewhere);
        validate();
        EXPECT_EQ(dialogs.texts().last(), c.message);
        EXPECT_EQ(counter(), 120);
        // No invoice took number 120, so the refusal happened before any number was written.
        EXPECT_EQ(suite->count("Facturi", "nf = 120"), 0);
        EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
        // In the deleted case the list may no longer have invoice 1 as current, so the stored
        // number is compared only when it does.
        if (dm->adoNrFAct.fieldByName("id").asInteger() == 1) {
            EXPECT_EQ(dm->adoNrFAct.fieldByName("nf").value(), invoice(1, "nf")) << "the list shows what is stored";
        }
        dialogs.clear();
    }
}

// The counter another workstation moved: the number dialog shows it, a number the user
// leaves alone follows it even when it moves while the dialog is open, and a number the
// user typed is checked as typed.
TEST_F(InvoiceActionsTest, NumberFollowsTheCounterAnotherWorkstationMoved)
{
    struct Case {
        const char* name;
        const char* whileOpen; // run on the other workstation while the dialog is open
        QString typed;
        qint64 nf;
        qint64 counterAfter;
    };
    // Left alone, the number follows the counter as it is when OK is pressed, 150 or 160, while a
    // typed 130 is kept and moves the counter to 131.
    const Case cases[] = {
        {"left alone", "", {}, 150, 151},
        {"left alone, moved again while open", "update Setari set NrdeFactura = 160", {}, 160, 161},
        {"typed", "update Setari set NrdeFactura = 160", "130", 130, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Written outside the data module, so the dialog must read the counter fresh to show 150.
        suite->exec("update Setari set NrdeFactura = 150");
        hooks.showNumberDialog = [&] {
            TfrmNr dialog(*dm);
            EXPECT_EQ(dialog.edNr->text(), "00150");
            if (*c.whileOpen)
                suite->exec(c.whileOpen);
            if (!c.typed.isEmpty()) {
                dialog.edNr->selectAll();
                QTest::keyClicks(dialog.edNr, c.typed);
                dialog.edNr->link().commit();
            }
            dialog.BitBtn1->click();
        };
        goToInvoice(1);
        validate();
        EXPECT_EQ(invoice(1, "nf").toLongLong(), c.nf);
        EXPECT_EQ(counter(), c.counterAfter);
        // The settings data set must show the stored counter afterwards, not the value from before
        // the other workstation's change.
        EXPECT_EQ(dm->adoSetari.fieldByName("NrdeFactura").asInteger(), c.counterAfter);
        dialogs.clear();
    }
}

TEST_F(InvoiceActionsTest, CancellationAndStornoRefuseAnInvoiceCancelledOnAnotherWorkstation)
{
    // Each half cancels invoice 2 behind the list's back; the list still shows it as not cancelled
    // when the call starts.
    goToInvoice(2);
    suite->exec("update Facturi set bifat = 1 where id = 2");
    dialogs.answer(sys::Answer::Yes);
    CancelInvoice(*dm);
    EXPECT_EQ(dialogs.texts().last(), "Nu puteti anula facturi anulate");
    EXPECT_EQ(dm->adoNrFAct.fieldByName("bifat").asInteger(), 1) << "the list shows what is stored";

    // Starts again from a clean firm, so the storno half does not see the cancellation made by the
    // first half.
    SetUp();
    goToInvoice(2);
    suite->exec("update Facturi set bifat = 1 where id = 2");
    const int invoices = suite->count("Facturi");
    dialogs.answer(sys::Answer::Yes);
    StornoInvoice(*dm, kNow);
    EXPECT_EQ(dialogs.texts().last(), "Nu puteti storna facturi anulate");
    EXPECT_EQ(suite->count("Facturi"), invoices) << "no storno copy";
    EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), 2);
}

// A validation stopped after its number and before its stock exit: the invoice menu
// takes the goods out then, and only once; a storno's return likewise.
TEST_F(InvoiceActionsTest, StockExitLeftUndoneIsOfferedAgainAndDoneOnce)
{
    // Invoice 1 gets 2 switches from stock, which starts at 8.
    addStockLine();
    goToInvoice(1);
    dialogs.answer(sys::Answer::Yes); // validate
    dialogs.answer(sys::Answer::No);  // the exit does not happen
    // Validation numbers the invoice as 120 and takes the No to the stock question, so stock stays
    // at 8 and the exit is left to do later.
    ValidateInvoice(*dm, hooks);
    ASSERT_EQ(invoice(1, "nf").toLongLong(), 120);
    ASSERT_DOUBLE_EQ(stockOf(1), 8);

    const QString done = "Marfa acestei facturi a fost deja scazuta din stoc.";
    dialogs.clear();
    dialogs.answer(sys::Answer::Yes);
    // Asks the stock question once and, on Yes, takes the 2 switches out: 8 becomes 6.
    IssueStockOfCurrentInvoiceAgain(*dm);
    EXPECT_DOUBLE_EQ(stockOf(1), 6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Doriti sa scadeti  marfa din stoc?"});
    IssueStockOfCurrentInvoiceAgain(*dm);
    EXPECT_EQ(dialogs.texts().last(), done);
    EXPECT_DOUBLE_EQ(stockOf(1), 6);

    // The exit itself refuses a second run, whoever asks for it.
    const CurrentInvoiceExit exit = ReadCurrentInvoiceExit(*dm);
    // Called directly with the invoice's own lines, the exit still reports that it is already done
    // and takes nothing.
    EXPECT_TRUE(IssueStockFromInvoice(dm->cncst, exit.invoice, exit.lines).alreadyDone);
    EXPECT_DOUBLE_EQ(stockOf(1), 6);

    // The storno's return, left undone at its validation, then done once.
    dialogs.answer(sys::Answer::Yes);
    // The storno of invoice 1 becomes current with a line of -2 switches; its validation below
    // takes number 121 and again refuses the exit.
    StornoInvoice(*dm, kNow);
    dialogs.answer(sys::Answer::Yes);
    dialogs.answer(sys::Answer::No);
    ValidateInvoice(*dm, hooks);
    ASSERT_EQ(dm->adoNrFAct.fieldByName("nf").asInteger(), 121);
    EXPECT_DOUBLE_EQ(stockOf(1), 6);
    dialogs.answer(sys::Answer::Yes);
    IssueStockOfCurrentInvoiceAgain(*dm);
    // The negative line puts the 2 switches back: 6 becomes 8.
    EXPECT_DOUBLE_EQ(stockOf(1), 8);
    IssueStockOfCurrentInvoiceAgain(*dm);
    EXPECT_EQ(dialogs.texts().last(), done);
    EXPECT_DOUBLE_EQ(stockOf(1), 8);
}

TEST_F(InvoiceActionsTest, StockExitAgainRefusesWhatHasNoExit)
{
    // The cases run in order on shared state with no SetUp between them: the cancelled case
    // numbers and cancels invoice 1, and the deleted case then removes it.
    addStockLine();
    struct Case {
        const char* name;
        qint64 invoiceId;
        const char* elsewhere;
        const char* message;
    };
    // Each case has its own refusal message, and the stock of product 1 must stay at the 8 loaded
    // by addStockLine.
    const Case cases[] = {
        {"proforma", 1, "", "Marfa se scade din stoc doar la validarea facturii."},
        {"no goods from stock", 2, "", "Factura nu are produse din stoc."},
        {"cancelled", 1, "update Facturi set nf = 130, bifat = 1 where id = 1",
         "Nu puteti scadea din stoc marfa facturilor anulate."},
        {"deleted elsewhere", 1, "delete from ServCumparate where id_fact = 1; delete from Facturi where id = 1",
         "Factura a fost stearsa intre timp de pe alt calculator."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goToInvoice(c.invoiceId);
        if (*c.elsewhere)
            suite->exec(c.elsewhere);
        IssueStockOfCurrentInvoiceAgain(*dm);
        EXPECT_EQ(dialogs.texts().last(), c.message);
        EXPECT_DOUBLE_EQ(stockOf(1), 8);
        dialogs.clear();
    }
}

// ---- Payment mode, receipt and preview ----------------------------------------------------

TEST_F(InvoiceActionsTest, OnlyAFiscalReceiptPaymentAsksForTheReceipt)
{
    struct Case {
        const char* payment;
        bool asked;
    };
    // The match on the payment mode ignores case, while bon fiscal and OP never bring the receipt
    // question.
    const Case cases[] = {{"Bon FISCAL", false}, {"OP", false}, {"Chitanta FISCALA", true}, {"chitanta fiscala", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payment);
        SetUp();
        sql(QStringLiteral("update Facturi set Comentariu = '%1' where id = 1").arg(c.payment));
        goToInvoice(1);
        dialogs.answer(sys::Answer::Yes);
        // A second answer is queued only for the receipt question; it says No, so no receipt is
        // written.
        if (c.asked)
            dialogs.answer(sys::Answer::No);
        ValidateInvoice(*dm, hooks);

        EXPECT_EQ(dialogs.texts().contains("Doriti sa emiteti si chitanta?"), c.asked);
        // For a fiscal receipt payment the invoice is previewed even though the receipt was
        // refused.
        EXPECT_EQ(previews, c.asked ? 1 : 0);
        EXPECT_EQ(invoice(1, "nf").toLongLong(), 120);
        previews = 0;
        dialogs.clear();
    }
}

TEST_F(InvoiceActionsTest, SavedFiscalReceiptIsNumberedAndNamedOnTheInvoice)
{
    QString heading;
    // Stands in for the receipt dialog: it saves a receipt of 138 for invoice 1 with number 0,
    // leaving the number and series to validation.
    hooks.showReceiptDialog = [&](const QString& h) {
        heading = h;
        db::DataSet& r = dm->adoIncasari;
        r.append();
        r.fieldByName("id_act").setValue(1);
        r.fieldByName("ModPlata").setAsString("CHITANTA FISCALA");
        r.fieldByName("NrChit").setAsInteger(0);
        r.fieldByName("Datachitantei").setAsDateTime(QDateTime(QDate(2025, 5, 14), QTime(10, 31, 0)));
        r.fieldByName("Suma").setAsFloat(138);
        r.post();
    };
    sql("update Facturi set Comentariu = 'Chitanta FISCALA' where id = 1");
    goToInvoice(1);
    dialogs.answer(sys::Answer::Yes);
    dialogs.answer(sys::Answer::Yes);
    ValidateInvoice(*dm, hooks);

    // The heading holds the number just given and the invoice date from kNow.
    EXPECT_EQ(heading.toStdString(), "Chitanta  facturii cu nr: 120 din 14.05.2025 10:30:00");
    // The receipt saved with number 0 is stored with the receipt counter's 45 in series CH, and
    // the counter then moves to 46.
    EXPECT_EQ(suite->scalar("select NrChit from Incasari where id_act = 1 and Suma = 138").toLongLong(), 45);
    EXPECT_EQ(suite->scalar("select Seria from Incasari where id_act = 1 and Suma = 138").toString(), "CH");
    EXPECT_EQ(suite->scalar("select Nrdechitanta from Setari").toLongLong(), 46);
    EXPECT_TRUE(invoice(1, "Comentariu").toString().startsWith("Chitanta FISCALA CH 45 14.05.2025"))
        << invoice(1, "Comentariu").toString().toStdString();
    EXPECT_EQ(suite->scalar("select UltimaIncasare from Clienti where id = 1").toString(), "2025-05-14 10:31:00");
    EXPECT_FALSE(suite->scalar("select Ultimaplata from Clienti where id = 1").toString().isEmpty());
    // Extra parentheses keep the braced key, with its comma, as one macro argument; the receipt
    // control on the main window ends disabled.
    EXPECT_FALSE((windows.enabled[{Window::Main, ctl::ValidateReceipt}]));
    EXPECT_EQ(previews, 1);
    // 238 + 142.8 invoiced; 100 + 138 paid on invoice 1, 100 on invoice 2.
    EXPECT_DOUBLE_EQ(sold(), 42.8);
}

TEST_F(InvoiceActionsTest, CancelledReceiptLeavesTheClientsLastPaymentAndTheReceiptCounter)
{
    // Gives the client earlier last-payment values, so the test can show that a cancelled receipt
    // leaves them untouched.
    sql("update Clienti set Ultimaplata = '01.02.2025', UltimaIncasare = '2025-02-01 00:00:00' where id = 1");
    dm->adoClienti.refresh();
    hooks.showReceiptDialog = [&](const QString&) {
        dm->adoIncasari.append();
        dm->adoIncasari.fieldByName("ModPlata").setAsString("CHITANTA FISCALA");
        // Appended and then cancelled, so no receipt row reaches the table.
        dm->adoIncasari.cancel(); // "Iesire"
    };
    sql("update Facturi set Comentariu = 'Chitanta FISCALA' where id = 1");
    goToInvoice(1);
    dialogs.answer(sys::Answer::Yes);
    dialogs.answer(sys::Answer::Yes);
    ValidateInvoice(*dm, hooks);

    EXPECT_EQ(invoice(1, "nf").toLongLong(), 120);
    EXPECT_EQ(suite->scalar("select Ultimaplata from Clienti where id = 1").toString(), "01.02.2025");
    EXPECT_EQ(suite->scalar("select UltimaIncasare from Clienti where id = 1").toString(), "2025-02-01 00:00:00");
    EXPECT_EQ(suite->scalar("select Nrdechitanta from Setari").toLongLong(), 45);
    // No receipt of invoice 1 got a number, which agrees with the receipt counter staying at 45.
    EXPECT_EQ(suite->count("Incasari", "id_act = 1 and NrChit <> 0"), 0);
    EXPECT_EQ(previews, 0);
}

// ---- Cancellation and balance -------------------------------------------------------------

TEST_F(InvoiceActionsTest, CancellingMarksTheInvoiceAndTakesItOutOfTheBalance)
{
    // Under the fixture's settings only the receipt of the numbered invoice 2 counts: 238 + 142.8
    // - 100 = 280.8.
    dm->RecalcClientBalance();
    EXPECT_DOUBLE_EQ(sold(), 280.8) << "238 + 142.8 invoiced, 100 paid on the numbered invoice";

    goToInvoice(2);
    // Answering No leaves the cancel mark at 0.
    dialogs.answer(sys::Answer::No);
    CancelInvoice(*dm);
    EXPECT_EQ(invoice(2, "bifat").toInt(), 0);

    dialogs.answer(sys::Answer::Yes);
    CancelInvoice(*dm);
    EXPECT_EQ(invoice(2, "bifat").toInt(), 1);
    EXPECT_EQ(invoice(2, "nf").toInt(), 5) << "number, lines and receipts stay";
    EXPECT_EQ(suite->count("ServCumparate", "id_fact = 2"), 2);
    EXPECT_EQ(suite->count("Incasari", "id_act = 2"), 1);
    // Invoice 2's 142.8 and its receipt of 100 drop out: 280.8 - 142.8 + 100 = 238.
    EXPECT_DOUBLE_EQ(sold(), 238) << "its total and its receipt no longer count";
    // After cancellation the cancel mark becomes read-only in the invoice list.
    EXPECT_TRUE(dm->adoNrFAct.fieldByName("bifat").readOnly);
    // The status panel shows the balance with a decimal comma and two decimals.
    EXPECT_EQ(windows.panels[4], "Sold cumparator: 238,00");

    dialogs.answer(sys::Answer::Yes);
    CancelInvoice(*dm);
    EXPECT_EQ(dialogs.texts().last(), "Nu puteti anula facturi anulate");
}

// The balance is written before the client's list is read again: the status bar and the
// client's row show it with the receipt of the invoice just numbered, and the list shows
// the invoice numbered and current.
TEST_F(InvoiceActionsTest, ValidationShowsTheBalanceWithTheInvoiceJustNumbered)
{
    dm->RecalcClientBalance();
    ASSERT_DOUBLE_EQ(sold(), 280.8);
    goToInvoice(1);
    validate();
    // Once invoice 1 is numbered, its receipt of 100 counts too: 380.8 - 100 - 100 = 180.8.
    EXPECT_DOUBLE_EQ(sold(), 180.8) << "380.8 invoiced, the receipts of 100 of invoices 1 and 2 paid";
    EXPECT_EQ(windows.panels[4], "Sold cumparator: 180,80");
    // The client's row shows the same balance as a four-decimal currency count: 180.80 becomes
    // 1808000.
    EXPECT_EQ(dm->adoClienti.fieldByName("Sold").asCurrency().count, 1808000);
    EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), 1);
    EXPECT_EQ(dm->adoNrFAct.fieldByName("nf").asInteger(), 120);
}

TEST_F(InvoiceActionsTest, BalanceCountsAnEmptyCancelMarkAsInForce)
{
    struct Case {
        const char* name;
        const char* bifat;
        bool freeInvoices;
        double sold;
    };
    // Invoice 1 (number 0): 238, receipt 100 and 20 on invoice 3 (number 0);
    // invoice 2 (number 5): 142.8 with a receipt of 100.
    const Case cases[] = {
        {"empty mark, free invoices", "NULL", true, 280.8},
        {"empty mark, contracts", "NULL", false, 160.8},
        {"cancelled, free invoices", "1", true, 238},
        {"cancelled, contracts", "1", false, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("update Facturi set bifat = %1 where id = 2").arg(c.bifat));
        // Factproforma 1 counts only receipts of numbered invoices, and 0 also counts those of
        // unnumbered invoices 1 and 3. With contracts, 380.8 - 100 - 100 - 20 gives 160.8, and
        // after cancelling invoice 2 it is 238 - 100 - 20 = 118.
        sql(QStringLiteral("update Setari set Factproforma = %1").arg(c.freeInvoices ? 1 : 0));
        dm->adoSetari.refresh();
        dm->RecalcClientBalance();
        EXPECT_DOUBLE_EQ(sold(), c.sold);
    }
}

// ---- Storno -------------------------------------------------------------------------------

TEST_F(InvoiceActionsTest, StornoCopiesTheInvoiceWithNegatedLines)
{
    sql("update ServCumparate set Cantitate = 2, Valoare = 200, ValoareTVA = 38 where id = 3");
    sql("update Facturi set Comentariu = 'OP', SeriaF = 'BLM' where id = 2");
    goToInvoice(2);
    dialogs.answer(sys::Answer::Yes);
    StornoInvoice(*dm, kNow);

    const qint64 clone = suite->scalar("select max(id) from Facturi").toLongLong();
    // The fixture has 4 invoices, so the copy gets an id above them.
    EXPECT_GT(clone, 4);
    EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), clone) << "the storno invoice is current";
    EXPECT_EQ(invoice(clone, "nf").toInt(), 0);
    EXPECT_EQ(invoice(clone, "data").toString(), "2025-05-14 10:30:00");
    EXPECT_EQ(invoice(clone, "Comentariu").toString(), "OP");
    EXPECT_EQ(invoice(clone, "id_cump").toInt(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Doriti sa stornati aceasta factura?\nAtentie: dupa aceasta"));

    db::Command lines(dm->cnc, QStringLiteral("select Denumire, Cantitate, PretUnitar, Valoare, ValoareTVA from "
                                              "ServCumparate where id_fact = %1 order by NC")
                                   .arg(clone));
    struct Line {
        const char* name;
        double q, p, v, vat;
    };
    // Both lines negated in quantity, price, value and VAT, in NC order.
    const Line expected[] = {{"Abonament internet", -2, -100, -200, -38}, {"Abonament instalare", -1, -20, -20, -3.8}};
    for (const Line& e : expected) {
        ASSERT_TRUE(lines.step());
        EXPECT_EQ(lines.column(0).toString(), e.name);
        EXPECT_DOUBLE_EQ(lines.column(1).toDouble(), e.q);
        EXPECT_DOUBLE_EQ(lines.column(2).toDouble(), e.p);
        EXPECT_DOUBLE_EQ(lines.column(3).toDouble(), e.v);
        EXPECT_DOUBLE_EQ(lines.column(4).toDouble(), e.vat);
    }
    EXPECT_FALSE(lines.step());
    lines.reset();
    // -(200 + 38 + 20 + 3.8) = -261.8. The copy's total comes from inserting its lines, not from
    // copying the source total.
    EXPECT_DOUBLE_EQ(invoice(clone, "Total").toDouble(), -261.8) << "the line events keep the totals";
    // The source invoice is unchanged.
    EXPECT_EQ(invoice(2, "nf").toInt(), 5);
    EXPECT_DOUBLE_EQ(suite->scalar("select Cantitate from ServCumparate where id = 3").toDouble(), 2);
    EXPECT_EQ(suite->count("ServCumparate", "id_fact = 1 and Cantitate < 0"), 0);
}

TEST_F(InvoiceActionsTest, StornoRefusesProformasAndCancelledInvoices)
{
    goToInvoice(1);
    StornoInvoice(*dm, kNow);
    EXPECT_EQ(dialogs.texts().last(), "Nu puteti storna proforme");

    sql("update Facturi set bifat = 1 where id = 2");
    goToInvoice(2);
    StornoInvoice(*dm, kNow);
    EXPECT_EQ(dialogs.texts().last(), "Nu puteti storna facturi anulate");

    sql("update Facturi set bifat = 0 where id = 2");
    goToInvoice(2);
    dialogs.answer(sys::Answer::No);
    StornoInvoice(*dm, kNow);
    // The No answer leaves the fixture's 4 invoices, with no copy made.
    EXPECT_EQ(suite->count("Facturi"), 4);
}

// ---- The road of an invoice with goods from stock ------------------------------------------

TEST_F(InvoiceActionsTest, ValidatedInvoiceTakesStockOutAndItsStornoPutsItBack)
{
    addStockLine();
    ASSERT_DOUBLE_EQ(stockOf(1), 8);
    goToInvoice(1);
    dialogs.answer(sys::Answer::Yes); // validate
    // The two answers cover the validation question and then the stock question, in that order.
    dialogs.answer(sys::Answer::Yes); // "Doriti sa scadeti  marfa din stoc?"
    ValidateInvoice(*dm, hooks);
    EXPECT_EQ(invoice(1, "nf").toLongLong(), 120);
    EXPECT_DOUBLE_EQ(stockOf(1), 6);
    EXPECT_TRUE(dialogs.texts().contains("Doriti sa scadeti  marfa din stoc?"));

    dialogs.answer(sys::Answer::Yes);
    StornoInvoice(*dm, kNow);
    const qint64 clone = dm->adoNrFAct.fieldByName("id").asInteger();
    ASSERT_NE(clone, 1);
    dialogs.answer(sys::Answer::Yes);
    dialogs.answer(sys::Answer::Yes);
    ValidateInvoice(*dm, hooks);
    EXPECT_EQ(invoice(clone, "nf").toLongLong(), 121);
    EXPECT_EQ(counter(), 122);
    // The storno takes the next number, 121, leaving the counter at 122, and its -2 line brings
    // stock from 6 back to 8.
    EXPECT_DOUBLE_EQ(stockOf(1), 8) << "the storno's negative line returned the goods";
}

TEST_F(InvoiceActionsTest, NewCashInvoiceWithAStockLineEndsPaidWithItsGoodsOutOfStock)
{
    dm->cncst.executeScript(QString::fromUtf8(kStockReceipts));
    goToClient("GAMMA SRL");
    // Header of a new invoice for GAMMA SRL; its payment mode leads validation to the receipt
    // question.
    NewInvoiceDefaults header;
    header.data = kNow.date();
    header.curs = "-";
    header.invoiceTypeText = "19";
    header.payment = "Chitanta FISCALA";
    header.moneda = "RON";
    dm->InsertInvoice(header);
    dm->adoNrFAct.post();
    const qint64 id = dm->adoNrFAct.fieldByName("id").asInteger();
    ASSERT_GT(id, 0);

    db::DataSet& line = dm->adoPrCump;
    line.append();
    line.fieldByName("id_fact").setValue(id);
    line.fieldByName("NC").setValue(1);
    line.fieldByName("Denumire").setAsString("Switch");
    line.fieldByName("cotaTVA").setAsFloat(19);
    line.fieldByName("codm").setValue(1);
    line.fieldByName("id_magazie").setValue(1);
    line.fieldByName("id_actin").setValue(10);
    line.fieldByName("Cantitate").setAsFloat(3);
    line.fieldByName("PretUnitar").setAsFloat(100);
    line.post();
    // 3 switches at 100 are 300, and 19% VAT of 57 gives 357.
    ASSERT_DOUBLE_EQ(invoice(id, "Total").toDouble(), 357);

    hooks.showReceiptDialog = [&](const QString&) {
        db::DataSet& r = dm->adoIncasari;
        r.append();
        r.fieldByName("id_act").setValue(id);
        r.fieldByName("ModPlata").setAsString("CHITANTA FISCALA");
        r.fieldByName("NrChit").setAsInteger(0);
        r.fieldByName("Datachitantei").setAsDateTime(kNow);
        r.fieldByName("Suma").setAsFloat(357);
        r.post();
    };
    // Queued in the order the questions come: validation, stock exit, receipt.
    for (int i = 0; i < 3; ++i) // validate, take out of stock, issue the receipt
        dialogs.answer(sys::Answer::Yes);
    ValidateInvoice(*dm, hooks);

    EXPECT_EQ(invoice(id, "nf").toLongLong(), 120);
    EXPECT_DOUBLE_EQ(stockOf(1), 5) << "3 of the 8 switches left the stock";
    EXPECT_EQ(suite->scalar(QStringLiteral("select NrChit from Incasari where id_act = %1").arg(id)).toLongLong(), 45);
    // Client 3 is GAMMA SRL; the receipt of 357 pays the whole invoice, so the balance is 0.
    EXPECT_DOUBLE_EQ(suite->scalar("select Sold from Clienti where id = 3").toDouble(), 0);
    EXPECT_EQ(previews, 1);
}

} // namespace
