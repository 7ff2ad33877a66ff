// Delivery notes, orders and guarantees reached through the main window's own controls:
// navigator buttons, context menus and the dialogs they open, headless.
// With SUITE_SCREENSHOT set to a file name prefix, pictures of the pages and dialogs are saved.
#include "main_window_fixture.h"

#include "invoicing/clients/client_new_dialog.h"
#include "invoicing/clients/client_wiring.h"
#include "invoicing/delivery_notes/delivery_note_dialogs.h"
#include "invoicing/delivery_notes/delivery_note_wiring.h"
#include "invoicing/guarantees/guarantee_products_dialog.h"
#include "invoicing/guarantees/guarantee_wiring.h"
#include "invoicing/invoices/invoice_header_dialog.h"
#include "invoicing/orders/order_dialogs.h"
#include "invoicing/orders/order_wiring.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/shell/access_code_dialog.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

// Does nothing unless SUITE_SCREENSHOT is set. Otherwise it grabs the widget into prefix-name.png,
// and a failed save only marks the test as failed.
void Screenshot(QWidget& w, const QString& name)
{
    const QString prefix = qEnvironmentVariable("SUITE_SCREENSHOT");
    if (prefix.isEmpty())
        return;
    EXPECT_TRUE(w.grab().save(prefix + QLatin1Char('-') + name + QStringLiteral(".png")));
}

// Opens the main window with delivery notes, orders and guarantees plugged in, on client ALFA SRL
// of the kFirm data. The clock is pinned so dates in dialogs and rows can be compared.
class DocumentsWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // 2 April 2024 at 9:00. New orders store this time, while new notes store the date at
        // midnight.
        clock = [] { return QDateTime(QDate(2024, 4, 2), QTime(9, 0)); };
        // Orders and delivery notes are shown by firms without free invoices.
        ASSERT_NO_FATAL_FAILURE(start(kFirm, "UPDATE Setari SET Factproforma = 0;"));
        goToClient("ALFA SRL");
    }
    void TearDown() override
    {
        // The port's pointer to the guarantee products dialog is cleared before the object that
        // owns that dialog is destroyed.
        port.setWindow(Window::GuaranteeProducts, nullptr);
        // The modules were built on *dm and frmMain and are dropped before
        // MainWindowFixture::TearDown runs. Guarantees and orders go before the printing they hold
        // by reference.
        guarantees.reset();
        orders.reset();
        notes.reset();
        printing.reset();
        MainWindowFixture::TearDown();
    }
    void plugIn() override
    {
        // Printing is created before orders and guarantees, which take it by reference.
        notes = std::make_unique<DeliveryNotes>(*dm, buffer, frmMain.get());
        notes->install(*frmMain);
        // Line entry windows are not opened. Each request is recorded as mode:caption in
        // lineEntries for the tests to compare.
        notes->showLineEntry = [this](int mode, const QString& caption) {
            lineEntries << QStringLiteral("%1:%2").arg(mode).arg(caption);
        };
        printing = std::make_unique<ReportPrinting>(*dm, suite->exeFolder(), frmMain.get());
        orders = std::make_unique<Orders>(*dm, buffer, *printing, frmMain.get());
        orders->install(*frmMain);
        orders->showOrderLineEntry = [this](const QVariant& id, const QString& caption) {
            lineEntries << QStringLiteral("order %1:%2").arg(id.toString(), caption);
        };
        guarantees = std::make_unique<Guarantees>(*dm, *printing, frmMain.get());
        guarantees->install(*frmMain);
        port.setWindow(Window::GuaranteeProducts, &guarantees->frmProdFactura());
    }
    // A real click on a button of the window, found by its name.
    void click(QWidget* in, const char* name)
    {
        // Looks the button up by object name. A hidden or disabled button fails the test instead
        // of taking a click that would do nothing; a failed assertion returns from this helper
        // only.
        auto* b = in->findChild<QAbstractButton*>(QString::fromUtf8(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A left click on a row of a grid, as the user picks a record.
    static void clickRow(widgets::DBGrid* grid, int row)
    {
        // Clicks the centre of the row's first cell on the viewport, because the viewport receives
        // an item view's mouse events.
        const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }

    LineBuffer buffer;
    std::unique_ptr<DeliveryNotes> notes;
    std::unique_ptr<ReportPrinting> printing;
    std::unique_ptr<Orders> orders;
    std::unique_ptr<Guarantees> guarantees;
};

TEST_F(DocumentsWindowTest, NewDeliveryNoteFromItsNavigator)
{
    // The navigator asks first, and Yes accepts. The queued handler then fills in the new note
    // dialog, which opens as a modal.
    frmMain->AdvPageControl1->setActivePageIndex(ctl::DeliveryNotePage);
    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmProfNoua&>(d);
        EXPECT_EQ(dialog.wwdata->date(), QDate(2024, 4, 2));
        EXPECT_EQ(dialog.wwDBEdit1->text(), "ALFA SRL");
        // Index 1 of the currency box is stored as EURO, as the check on the saved note shows.
        dialog.wwMOneda->setCurrentIndex(1);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    click(frmMain->wwDBNavigator4, "wwNavButton3");
    EXPECT_EQ(dialogs.texts().value(0), "Introduceti un aviz nou pt clientul:  ALFA SRL ?");
    // The saved note has number 3, client 1, EURO and a date at midnight of the pinned day.
    EXPECT_EQ(suite->count("Proforme", "nf = 3 and id_cump = 1 and moneda = 'EURO' and data = '2024-04-02 00:00:00'"), 1);
    // The line entry is requested in mode 1, with the note number in its caption.
    EXPECT_EQ(lineEntries, QStringList{"1:Adauga produse pe avizul 3"});
    EXPECT_EQ(frmMain->wwDBGrid2->cellText(dm->adoNrProf.recNo() - 1, "nf"), "3");
}

// The note made from an invoice is shown at once, selected among the client's notes (a later
// one heads the list), with the free-invoice setting off and on.
TEST_F(DocumentsWindowTest, DeliveryNoteFromTheInvoiceMenu)
{
    // A note numbered 9 and dated 25 March is already listed for the client.
    suite->exec("INSERT INTO Proforme (id, nf, data, id_cump, moneda) VALUES (3, 9, '2024-03-25 00:00:00', 1, 'RON')");
    const struct {
        int freeInvoices;
        int nf;
    } cases[] = {{0, 10}, {1, 11}};
    // Each pass makes a new note: number 10 with the setting off, then 11 with it on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeInvoices);
        suite->exec(QStringLiteral("UPDATE Setari SET Factproforma = %1").arg(c.freeInvoices));
        // Requeried so the data module reads the setting just changed in the table.
        dm->adoSetari.requery();
        frmMain->AdvPageControl1->setActivePageIndex(0);
        ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
        const int row = dm->adoNrFAct.recNo() - 1;
        dialogs.clear();
        dialogs.answer(sys::Answer::Yes);
        // Right-clicks invoice 2's row in the grid and picks the menu item; Yes answers the
        // question that follows.
        choose(rightClickRow(frmMain->wwDBGrid1, row), "Genereaza aviz din aceasta factura");
        EXPECT_EQ(dialogs.texts(), QStringList{"Doriti sa emiteti aviz din aceasta factura?"});
        const QString note = QStringLiteral("(select id from Proforme where nf = %1 and id_cump = 1)").arg(c.nf);
        EXPECT_EQ(suite->count("Proforme", "id = " + note), 1);
        EXPECT_EQ(suite->count("ProdusePeProforma", "id_fact = " + note), 2);

        EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), ctl::DeliveryNotePage);
        for (QWidget* w : std::initializer_list<QWidget*>{frmMain->wwDBGrid2, frmMain->wwDBGrid5, frmMain->wwDBNavigator4})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        // The grid's current row follows the note dataset's record, which is the new note, while
        // row 0 still holds note 9.
        EXPECT_EQ(frmMain->wwDBGrid2->currentIndex().row(), dm->adoNrProf.recNo() - 1);
        EXPECT_EQ(frmMain->wwDBGrid2->cellText(frmMain->wwDBGrid2->currentIndex().row(), "nf"), QString::number(c.nf));
        EXPECT_EQ(frmMain->wwDBGrid2->cellText(0, "nf"), "9");
        EXPECT_EQ(frmMain->wwDBGrid5->model()->rowCount(), 2);
    }
}

TEST_F(DocumentsWindowTest, OrderMenuMakesAnInvoiceAndSumsTheCheckedOrders)
{
    frmMain->AdvPageControl1->setActivePageIndex(4);
    ASSERT_TRUE(dm->adoComenzi.locate("id", {1}));
    // The invoice count is taken before the menu, so the check looks for exactly one more.
    const int invoices = suite->count("Facturi");
    dialogs.answer(sys::Answer::Yes);
    choose(rightClickRow(frmMain->wwDBGrid11, 0), "Genereaza factura");
    EXPECT_EQ(dialogs.texts().value(0), "Doriti sa emiteti factura din aceasta comanda?");
    EXPECT_EQ(suite->count("Facturi"), invoices + 1);
    // The invoice with the highest id holds one line named Pizza.
    EXPECT_EQ(suite->count("ServCumparate", "id_fact = (select max(id) from Facturi) and Denumire = 'Pizza'"), 1);

    // Marks order 1 as checked with known totals. The sum message shows them with comma decimals
    // and no trailing zeros.
    suite->exec("UPDATE Comenzi SET bifat = 1, Total = 65.4, ValoareTVA = 5.4, Valoare = 60 WHERE id = 1");
    dialogs.clear();
    choose(rightClickRow(frmMain->wwDBGrid11, 0), "Suma comenzilor bifate");
    EXPECT_EQ(dialogs.lastText(), "Total: 65,4; TVA=5,4; Valoare=60");
}

TEST_F(DocumentsWindowTest, NewOrderOpensTheLineEntryOnIt)
{
    frmMain->AdvPageControl1->setActivePageIndex(4);
    dialogs.answer(sys::Answer::Yes);
    // The handler focuses the comment box, types the comment and presses OK.
    windows.onNextModal([](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmComandaNoua&>(d);
        dialog.Comentariu->setFocus();
        QTest::keyClicks(dialog.Comentariu, "livrare la 12");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    click(frmMain->wwDBNavigator11, "wwDBNavigator11Button");
    EXPECT_EQ(dialogs.texts().value(0), "Doriti sa adaugati o comanda noua clientului ALFA SRL?");
    const QString id = suite->scalar("select max(id) from Comenzi").toString();
    // The stored date carries the pinned 9:00, and the currency is the RON left untouched in the
    // dialog.
    EXPECT_EQ(suite->scalar("select Comentariu || '|' || moneda || '|' || data from Comenzi where id = " + id).toString(),
              "livrare la 12|RON|2024-04-02 09:00:00");
    // The order line entry opens on the new order's id, which also appears in its caption.
    EXPECT_EQ(lineEntries, QStringList{"order " + id + ":Adauga produse pe comanda " + id});
}

TEST_F(DocumentsWindowTest, GuaranteeProductsTakeTwelveMonthsAndClosingDropsOnlyEmptyRows)
{
    frmMain->AdvPageControl1->setActivePageIndex(3);
    dialogs.answer(sys::Answer::Yes);
    // Insert asks first. Yes makes the certificate and opens the products dialog on the current
    // invoice.
    click(frmMain->wwDBNavigator7, "wwDBNavigator7Insert");
    // BETA's certificate holds number 4: ALFA's first is 5, for the current invoice.
    EXPECT_EQ(suite->count("Garantii", "NrGarantie = 5 and id_Client = 1 and id_factura = 1"), 1);
    TfrmProdFactura& dialog = guarantees->frmProdFactura();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Produse de pe factura: 00000/20.03.2024");

    // The current line as it is; the hidden code box follows the line the grid stands on.
    // Enter right after "Adauga" does not add it a second time.
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    ASSERT_TRUE(dialog.focusWidget());
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    const QString guarantee = "id_garantie = (select id from Garantii where NrGarantie = 5)";
    EXPECT_EQ(suite->count("ProdusePeGarantie", guarantee + " and DenProdus = 'Router' and Garantie = 12 and Cod = 'R1'"),
              1);
    // A line picked in the grid brings its code along.
    clickRow(dialog.wwDBGrid1, 1); // "Cablu"
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(suite->count("ProdusePeGarantie", guarantee + " and DenProdus = 'Cablu' and Garantie = 12 and Cod = 'C1'"),
              1);

    // Months that are not a whole number: the message, nothing written.
    dialog.edG->selectAll();
    // The month box holds text, so adding shows a message and the count stays at 2.
    QTest::keyClicks(dialog.edG, "doi");
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(dialogs.lastText().isEmpty());
    EXPECT_EQ(suite->count("ProdusePeGarantie", guarantee), 2);

    // Rows left empty on any certificate go when the dialog closes; a name or a code keeps one.
    suite->exec("INSERT INTO ProdusePeGarantie (id_garantie, DenProdus, Cod) VALUES (1, NULL, NULL), (1, '', ''), "
                "(1, NULL, 'IMEI-1'), (1, 'Antena', NULL)");
    // BitBtn1 closes the dialog, removes the empty rows from every certificate, and leaves the
    // products dataset in Browse.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(suite->count("ProdusePeGarantie", "id_garantie = 1"), 3); // Router, IMEI-1, Antena
    EXPECT_EQ(suite->count("ProdusePeGarantie", guarantee), 2);
    EXPECT_EQ(dm->ProdusepeGarantii.state(), db::DataSetState::Browse);
}

// A shop's first day: no client and no document yet, one product on the price list.
const char* kNewShop = R"(
UPDATE Setari SET cotaTVA = 19, ContractNou = 0;
INSERT INTO Categorii (id, Categorie) VALUES (1, 'Echipamente');
INSERT INTO Sortimente (id, id_categorie, Categorie) VALUES (1, 1, 'Routere');
INSERT INTO ListaProduse (id, id_sort, DenPr, UM, Cantit, Pret, PretUTVA, cotaTVA, moneda) VALUES
  (1, 1, 'Router', 'buc', 1, 100, 119, 19, 'RON');
)";

// Starts on the new shop data, which has no client, and adds the new-invoice road and the client
// register so that a client and an invoice are made through the window.
class NewShopTest : public DocumentsWindowTest {
protected:
    void SetUp() override
    {
        clock = [] { return QDateTime(QDate(2024, 4, 2), QTime(9, 0)); };
        ASSERT_NO_FATAL_FAILURE(start(kNewShop));
    }
    void plugIn() override
    {
        DocumentsWindowTest::plugIn();
        installNewInvoiceRoad();
        // The fixture owns the password dialog, so it outlives the register that is given a
        // reference to it.
        pswd = std::make_unique<TfrmPswd>();
        InstallClientRegister(*frmMain, *dm, *pswd);
    }
    // "Client nou" with the name typed, then "Factura noua" for it with the one product.
    void newClientWithAnInvoice(const QString& name)
    {
        // The handler captures name by reference. It runs during the BitBtn1 click below, while
        // name is still alive.
        windows.onNextModal([&](QDialog& d) {
            auto& dialog = static_cast<TfrmClientNou&>(d);
            QTest::keyClicks(dialog.edCumparator, name);
            QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        });
        QTest::mouseClick(frmMain->BitBtn1, Qt::LeftButton);
        // Panel 2 shows the current client's name in upper case.
        ASSERT_EQ(panel(2), "Client curent: " + name.toUpper());

        dialogs.answer(sys::Answer::Yes);
        // Two handlers are queued in order: the invoice header is accepted with BitBtn1, then the
        // product dialog adds the product and closes.
        windows.onNextModal([](QDialog& d) { QTest::mouseClick(dynamic_cast<TfrmFactN&>(d).BitBtn1, Qt::LeftButton); });
        windows.onNextModal([this](QDialog&) {
            QTest::mouseClick(frmAdauga->btAdauga, Qt::LeftButton);
            QTest::mouseClick(frmAdauga->BitBtn2, Qt::LeftButton);
        });
        click(frmMain->wwDBNavigator3, "wwDBNavigator3Button5");
        // On failure, prints every line name with its invoice id.
        ASSERT_EQ(suite->count("ServCumparate", "Denumire like 'Router%'"), 1)
            << suite->scalar("select group_concat(Denumire || '/' || id_fact) from ServCumparate").toString().toStdString();
    }

    std::unique_ptr<TfrmPswd> pswd;
};

// The client made since the program started has its invoice but never had the list moved
// onto him with it: his first guarantee takes number 1 and its products all the same.
TEST_F(NewShopTest, TheFirstGuaranteeOfANewClientTakesItsProducts)
{
    ASSERT_NO_FATAL_FAILURE(newClientWithAnInvoice("cofetaria dulce"));
    frmMain->AdvPageControl1->setActivePageIndex(3);
    dialogs.clear();
    dialogs.answer(sys::Answer::Yes);
    click(frmMain->wwDBNavigator7, "wwDBNavigator7Insert");
    EXPECT_EQ(dialogs.texts(), QStringList{"Introduceti o noua garantie pentru clientul COFETARIA DULCE ?"});
    EXPECT_EQ(suite->count("Garantii", "NrGarantie = 1"), 1);
    TfrmProdFactura& dialog = guarantees->frmProdFactura();
    ASSERT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    // Only the insert question appears; adding the product raises no other message.
    EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(suite->count("ProdusePeGarantie", "DenProdus like 'Router%' and Garantie = 12 and "
                                                "id_garantie = (select id from Garantii where NrGarantie = 1)"),
              1);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    // After the dialog closes, the main grid lists the product, and the navigator's Insert button
    // is enabled.
    EXPECT_TRUE(frmMain->wwDBGrid9->cellText(0, "DenProdus").startsWith("Router"));
    EXPECT_TRUE(frmMain->wwDBNavigator8->button(widgets::NavButton::Insert)->isEnabled());
}

TEST_F(DocumentsWindowTest, PagesAndDialogsAtTheCommonScreenSizes)
{
    // Runs only when pictures are asked for, since it checks nothing.
    if (qEnvironmentVariable("SUITE_SCREENSHOT").isEmpty())
        GTEST_SKIP() << "pictures only on request";
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
        frmMain->resize(size);
        for (const auto& [page, name] : {std::pair{3, "garantii"}, std::pair{4, "comenzi"}, std::pair{5, "avize"}}) {
            frmMain->AdvPageControl1->setActivePageIndex(page);
            // The 20 ms wait lets layout and painting settle before the grab.
            QTest::qWait(20);
            Screenshot(*frmMain, QStringLiteral("%1-%2").arg(QString::fromUtf8(name)).arg(size.width()));
        }
    }
    // Shows the dialog, fits its size, waits, grabs it and hides it again, so no dialog stays open
    // after its picture.
    auto shot = [](QDialog& d, const char* name) {
        d.show();
        d.adjustSize();
        QTest::qWait(20);
        Screenshot(d, QString::fromUtf8(name));
        d.hide();
    };
    shot(notes->frmProfNoua(), "aviz-nou");
    shot(notes->frmDetaliiAviz(), "detalii-aviz");
    // prepare is given the window's pinned time, so the new order dialog shows that date in its
    // picture.
    orders->frmComandaNoua().prepare(frmMain->now());
    shot(orders->frmComandaNoua(), "comanda-noua");
    shot(orders->frmDetaliiCom(), "detalii-comanda");
    shot(orders->frmComenzi(), "totalizator-comenzi");
    shot(guarantees->frmProdFactura(), "produse-pe-factura");
}

} // namespace
