// The main window as the program starts it, driven through real input: clicks on rows,
// titles, buttons and the reading-mode box, keys typed into cells, the popup menus.
#include "incoming_program.h"

#include "incoming/data/cash_posting.h"
#include "incoming/data/payment_records.h"
#include "platform/system/window_runner.h"
#include "platform/testing/grid_input.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace incoming::testing {
namespace {

class MainWindowTest : public IncomingProgramTest {
protected:
    void clickTitle(widgets::DBGrid* grid, const char* field)
    {
        QHeaderView* header = grid->horizontalHeader();
        const int section = grid->columnIndex(QString::fromUtf8(field));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    static void clickTab(QTabWidget* pages, int index)
    {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages->currentWidget()->isVisible(); }));
        QApplication::processEvents(); // the page lays its grid out
    }
    QString panel(int i) const { return frm->StatusBar1->panelText(i); }
    QString currentSupplier() const { return dm->adoClienti.fieldByName(QStringLiteral("Denumire")).asString(); }
    void clickButton(QToolButton* b)
    {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A new value typed over a cell (the first key opens its editor), then Enter, which posts.
    static void typeIntoCell(widgets::DBGrid* grid, int row, const char* field, const QString& text)
    {
        const QPoint cell = grid->visualRect(grid->model()->index(row, grid->columnIndex(QString::fromUtf8(field)))).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::keyClicks(grid->viewport(), text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(MainWindowTest, StartsInReadingModeOnTheLargestDebtWithItsOldestInvoice)
{
    EXPECT_EQ(frm->windowTitle(), "Ostrela - evidenta plati catre furnizori");
    sys::Activate(frm);
    EXPECT_EQ(panel(0), "Furnizori: 3");
    EXPECT_EQ(panel(1), "Data curenta: " + QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(panel(2), "Furnizor curent: Alfa");
    EXPECT_EQ(panel(3), "Facturi: 2");
    EXPECT_EQ(column(frm->wwDBGrid3, "Denumire"), QStringList({"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(column(frm->wwDBGrid15, "NF"), QStringList({"17", "18"}));
    EXPECT_EQ(dm->CurrentInvoiceId(), a18); // the oldest
    EXPECT_EQ(frm->wwDBGrid15->columnFooter("Data"), "1.250,00");
    EXPECT_EQ(frm->Label8->text(), "Lista de plati pentru factura 18");
    EXPECT_EQ(column(frm->wwDBGrid16, "sumaplatita"), QStringList({"250,00"}));

    // Reading mode: the three lists read-only, their navigators off; the box switches both ways.
    const auto editable = [&] {
        return std::vector<bool>{!frm->wwDBGrid15->isReadOnly(), !frm->wwDBGrid16->isReadOnly(),
                                 !frm->wwDBGrid3->isReadOnly(), frm->wwDBNavigator5->isEnabled(),
                                 frm->wwDBNavigator1->isEnabled(), frm->wwDBNavigator3->isEnabled()};
    };
    EXPECT_EQ(frm->CheckBox1->text(), "Citire");
    EXPECT_EQ(editable(), std::vector<bool>(6, false));
    allowChanges();
    EXPECT_EQ(frm->CheckBox1->text(), "Modificare");
    EXPECT_EQ(editable(), std::vector<bool>(6, true));
    EXPECT_TRUE(frm->wwDBNavigator4->isEnabled()); // the categories are not affected
    QTest::mouseClick(frm->CheckBox1, Qt::LeftButton, {}, QPoint(8, frm->CheckBox1->height() / 2));
    EXPECT_EQ(frm->CheckBox1->text(), "Citire");
    EXPECT_EQ(editable(), std::vector<bool>(6, false));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// In reading mode the three lists take no typed key: a click on a cell, "8" and Enter
// change neither a supplier, an invoice nor a payment.
TEST_F(MainWindowTest, ReadingModeListsTakeNoTypedKey)
{
    sys::Activate(frm);
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid3, "Denumire", 1);
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid15, "NF");
    sys::ExpectTypedKeyChangesNothing(frm->wwDBGrid16, "sumaplatita");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(MainWindowTest, ClickedRowsShowTheirInvoicesPaymentsAndCategoryNames)
{
    clickRow(frm->wwDBGrid3, 1); // Beta
    EXPECT_EQ(currentSupplier(), "Beta");
    EXPECT_EQ(panel(2), "Beta");
    EXPECT_EQ(column(frm->wwDBGrid15, "tipFact"), QStringList({"Utilitati"}));
    EXPECT_EQ(frm->wwDBGrid15->columnFooter("Data"), "400,00");
    EXPECT_EQ(frm->Label8->text(), "Lista de plati pentru factura 5");
    EXPECT_EQ(column(frm->wwDBGrid16, "modplata"), QStringList({"OP"}));

    clickRow(frm->wwDBGrid3, 0); // Alfa
    clickRow(frm->wwDBGrid15, 0);
    EXPECT_EQ(dm->CurrentInvoiceId(), a17);
    EXPECT_EQ(frm->Label8->text(), "Lista de plati pentru factura 17");
    EXPECT_EQ(frm->wwDBGrid16->model()->rowCount(), 0);
    EXPECT_EQ(column(frm->wwDBGrid15, "tipFact"), QStringList({"Marfa", "Utilitati"}));

    // A category renamed in its list is the name the invoices show.
    clickTab(frm->PageControl1, 1);
    clickRow(frm->wwDBGrid1, 0);
    dm->CatFactIn.edit();
    dm->CatFactIn.fieldByName("CategorieFacturi").setAsString("Materiale");
    QTest::mouseClick(frm->wwDBNavigator4->button(widgets::NavButton::Post), Qt::LeftButton);
    EXPECT_EQ(rows.scalar("SELECT CategorieFacturi FROM CatFactIn WHERE id = 1").toString(), "Materiale");
    EXPECT_EQ(column(frm->wwDBGrid15, "tipFact"), QStringList({"Materiale", "Utilitati"}));
}

TEST_F(MainWindowTest, TitleClicksOfBothListsShareOneDirection)
{
    const struct Click {
        bool suppliers;
        const char* field;
        const char* firstSupplier;
        const char* firstInvoice; // NF of the first invoice row after the click
    } clicks[] = {
        {false, "SumaTotala", "Alfa", "17"}, // descending by total
        {true, "Sold", "Alfa", "17"},        // ascending by balance: the largest debt first
        {true, "Denumire", "Gama", ""},      // descending again, and the first supplier current
        {false, "NF", "Gama", ""},           // an empty invoice list sorts too
        {true, "Denumire", "Gama", ""},      // still descending: the empty list's sort counted
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.field);
        clickTitle(c.suppliers ? frm->wwDBGrid3 : frm->wwDBGrid15, c.field);
        EXPECT_EQ(column(frm->wwDBGrid3, "Denumire").value(0), QString::fromUtf8(c.firstSupplier));
        EXPECT_EQ(currentSupplier(), QString::fromUtf8(c.firstSupplier));
        EXPECT_EQ(column(frm->wwDBGrid15, "NF").value(0), QString::fromUtf8(c.firstInvoice));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

class EmptyFirmTest : public MainWindowTest {
protected:
    void seed() override {}
};

TEST_F(EmptyFirmTest, NoSupplierIsToldOnceNotOnEveryActivation)
{
    for (int i = 0; i < 3; ++i)
        sys::Activate(frm);
    EXPECT_EQ(dialogs.texts(), QStringList({"Nu aveti nici un furnizor in baza!"}));
    EXPECT_EQ(panel(0), "Furnizori: 0");
    EXPECT_EQ(frm->wwDBGrid15->columnFooter("Data"), "0,00");
}

TEST_F(MainWindowTest, DeletingAPaymentFollowsItsType)
{
    // The cash book has a sheet of its own on 01.04.2024; a cash payment of 02.04.2024 was
    // booked as the payment dialog books it, a bank order was not.
    const struct Case {
        const char* type;
        qint64 sheetsBefore;
        QStringList messages;
    } cases[] = {
        {"Chitanta Fiscala", 2, {"Am sters chitanta  din Reg de Casa"}},
        {"OP", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const qint64 ownSheet = cashRows.addSheet(QDate(2024, 4, 1), {1000, 50, QVariant(), 1050, 1});
        cashRows.addOperation(ownSheet, 1, 50, QVariant());
        const qint64 invoice = addInvoice(gama, 90, "G", "2024-04-01", 150, 1);
        const qint64 payment = StorePayment(
            baza, {invoice, suite::Currency::fromValue(150), QDate(2024, 4, 2), QString::fromUtf8(c.type), "1", {}});
        if (QString::fromUtf8(c.type) == CashPaymentType) {
            ASSERT_EQ(PostPaymentToCashBook(baza, rc, payment, {"G 90", "Gama", std::nullopt}, {}),
                      CashBooking::Booked);
        }
        ASSERT_EQ(cashRows.count("FiseRC"), c.sheetsBefore);
        ASSERT_EQ(bifat(invoice), 1);
        dm->adoClienti.requery();

        clickRow(frm->wwDBGrid3, 2);
        ASSERT_EQ(currentSupplier(), "Gama");
        allowChanges();
        clickRow(frm->wwDBGrid16, 0);
        dialogs.clear();
        dialogs.answer(sys::Answer::Yes);
        clickButton(frm->wwDBNavigator3->customButton("wwNavButton14"));
        EXPECT_EQ(dialogs.texts(), QStringList({"Doriti sa stergeti aceasta incasare?"}) + c.messages);
        EXPECT_EQ(rows.count("Achitari", QStringLiteral("id = %1").arg(payment)), 0);
        // Only the cash book's own operation and sheet are left.
        EXPECT_EQ(cashRows.count("FISE_OPER"), 1);
        EXPECT_EQ(cashRows.count("FiseRC"), 1);
        EXPECT_DOUBLE_EQ(cashRows.sheet(ownSheet).total.toDouble(), 1050);
        EXPECT_EQ(bifat(invoice), 0);
        EXPECT_DOUBLE_EQ(sold(gama), -150);
        EXPECT_EQ(currentSupplier(), "Gama");
        EXPECT_EQ(frm->wwDBGrid16->model()->rowCount(), 0);

        // A clean slate for the next case.
        rows.exec("DELETE FROM FacturiIntrate WHERE id = ?", {invoice});
        rows.exec("UPDATE dep_Furn SET Sold = 0 WHERE CODF = ?", {gama});
        cashRows.exec("DELETE FROM FISE_OPER");
        cashRows.exec("DELETE FROM FiseRC");
        dm->adoClienti.requery();
    }
}

TEST_F(MainWindowTest, ReadingModeKeepsPaymentsFromBeingAddedOrDeleted)
{
    clickRow(frm->wwDBGrid3, 1); // Beta, one OP payment
    clickRow(frm->wwDBGrid16, 0);
    QTest::mouseClick(frm->wwDBNavigator3->customButton("wwNavButton14"), Qt::LeftButton);
    QTest::mouseClick(frm->wwDBNavigator3->button(widgets::NavButton::Insert), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(rows.count("Achitari"), 2);

    // Allowed, a payment on a paid invoice is refused; on an unpaid one the payment dialog
    // opens, and closed without Save it stores nothing.
    allowChanges();
    clickRow(frm->wwDBGrid3, 0); // Alfa: A 18 paid, current
    QTest::mouseClick(frm->wwDBNavigator3->button(widgets::NavButton::Insert), Qt::LeftButton);
    clickRow(frm->wwDBGrid15, 0); // A 17
    modals.onNextModal([](QDialog& d) { d.reject(); });
    QTest::mouseClick(frm->wwDBNavigator3->button(widgets::NavButton::Insert), Qt::LeftButton);
    EXPECT_EQ(modals.shownTitles().back(), "Plata facturii");
    EXPECT_EQ(dialogs.texts(), QStringList({"Nu aveti selectata o factura sau e bifata ca achitata"}));
    EXPECT_EQ(rows.count("Achitari"), 2);
    EXPECT_EQ(dm->adoPlatiIN.state(), db::DataSetState::Browse);
}

TEST_F(MainWindowTest, TheInvoiceDeleteButtonTakesItsPaymentsFirst)
{
    allowChanges();
    clickRow(frm->wwDBGrid3, 1); // Beta: B 5 with one payment
    dialogs.answer(sys::Answer::Ok);
    dialogs.answer(sys::Answer::Yes);
    QTest::mouseClick(frm->wwDBNavigator5->button(widgets::NavButton::Delete), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Stergeti inregistrarea curenta?", "Doriti sa stergeti aceasta incasare?"}));
    EXPECT_EQ(rows.count("FacturiIntrate", QStringLiteral("id_cump = %1").arg(beta)), 0);
    EXPECT_EQ(rows.count("Achitari", QStringLiteral("id_client = %1").arg(beta)), 0);
    EXPECT_DOUBLE_EQ(sold(beta), 0);
    EXPECT_EQ(currentSupplier(), "Beta");
    EXPECT_EQ(frm->wwDBGrid15->model()->rowCount(), 0);
}

TEST_F(MainWindowTest, SupplierDeletionFromThePopupMenu)
{
    const qint64 delta = addSupplier("Delta", 0);
    const qint64 epsilon = addSupplier("Epsilon", 0);
    rows.exec("INSERT INTO dep_Mat (Denumire, CODF) VALUES ('Surub', ?)", {delta});
    rows.exec("INSERT INTO NIR (nr, data, id_furn) VALUES (1, '2024-03-01 00:00:00', ?)", {epsilon});
    dm->adoClienti.requery();
    const struct Case {
        int row;
        const char* supplier;
        bool asked;
        const char* refusal; // empty: deleted
    } cases[] = {
        {0, "Alfa", false, "Trebuie sa stergeti facturile si chitantele"},
        {3, "Delta", true, "Acest furnizor nu poate fi sters: il folosesc 1 produs."},
        {4, "Epsilon", true, "Acest furnizor nu poate fi sters: il folosesc 1 NIR."},
        {2, "Gama", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supplier);
        dialogs.clear();
        clickRow(frm->wwDBGrid3, c.row);
        ASSERT_EQ(currentSupplier(), c.supplier);
        if (c.asked)
            dialogs.answer(sys::Answer::Yes);
        sys::ChooseMenuEntry(sys::RightClickRow(frm->wwDBGrid3, c.row), "Sterge clientul selectat");
        QStringList shown;
        if (c.asked)
            shown << "Doriti sa-l stergeti? (nu uitati sa stergeti inainte facturile si platile).";
        if (*c.refusal)
            shown << c.refusal;
        EXPECT_EQ(dialogs.texts(), shown);
        EXPECT_EQ(rows.count("dep_Furn", QStringLiteral("Denumire = '%1'").arg(c.supplier)), *c.refusal ? 1 : 0);
    }
    EXPECT_EQ(panel(0), "Clienti: 4");
    EXPECT_EQ(column(frm->wwDBGrid3, "Denumire"), QStringList({"Alfa", "Beta", "Delta", "Epsilon"}));
}

TEST_F(MainWindowTest, AnInvoiceTickedPaidFromThePopupMenuLeavesTheBalance)
{
    clickRow(frm->wwDBGrid3, 1); // Beta: B 5 of 400 with 100 paid, balance -300
    sys::ChooseMenuEntry(sys::RightClickRow(frm->wwDBGrid15, 0), "Bifeaza aceasta factura ca achitata");
    EXPECT_EQ(bifat(b5), 1);
    EXPECT_DOUBLE_EQ(sold(beta), 0);
    EXPECT_EQ(currentSupplier(), "Beta");
    EXPECT_EQ(dm->CurrentInvoiceId(), b5);
    EXPECT_EQ(dm->adoNrFactIN.fieldByName("Bifat").asInteger(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// An edit in the grids decides the paid mark again and the balance follows it: a payment
// lowered below what the invoice asks reopens it, raised back closes it; a total raised
// reopens a paid invoice, lowered to what was paid closes it. Edits that leave no more to pay
// keep the user's own tick.
TEST_F(MainWindowTest, EditedPaymentsAndTotalsDecideThePaidMarkAndTheBalance)
{
    // A 17 of 1000 paid 300 + 700 (newest first in the grid: the 700).
    addPayment(a17, 300, "OP", "2024-03-02");
    addPayment(a17, 700, "OP", "2024-03-03");
    rows.exec(QStringLiteral("UPDATE FacturiIntrate SET Bifat = 1 WHERE id = ?"), {a17});
    allowChanges();
    clickRow(frm->wwDBGrid3, 1); // Beta, then back to Alfa: the lists read again
    clickRow(frm->wwDBGrid3, 0);
    ASSERT_EQ(currentSupplier(), "Alfa");
    const int a17Row = dm->adoNrFactIN.fieldByName("id").asInteger() == a17 ? dm->adoNrFactIN.recNo() - 1 : 0;
    clickRow(frm->wwDBGrid15, a17Row);
    ASSERT_EQ(dm->CurrentInvoiceId(), a17);
    ASSERT_EQ(column(frm->wwDBGrid16, "sumaplatita"), QStringList({"700,00", "300,00"}));

    const struct {
        const char* grid; // "payment" (the first payment row) or "invoice" (A 17's total)
        const char* typed;
        int paid;
        double sold; // Alfa's: A 18 is paid, so only A 17 counts while it is unpaid
    } steps[] = {
        {"payment", "70", 0, 370 - 1000},   // 630 still owed
        {"payment", "700", 1, 0},           // covered again
        {"invoice", "1200", 0, 1000 - 1200}, // raised: 200 owed
        {"invoice", "1000", 1, 0},          // lowered to what was paid
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.grid) + " " + step.typed);
        if (std::string(step.grid) == "payment") {
            typeIntoCell(frm->wwDBGrid16, 0, "sumaplatita", QString::fromUtf8(step.typed));
        } else {
            const int row = dm->adoNrFactIN.recNo() - 1;
            typeIntoCell(frm->wwDBGrid15, row, "SumaTotala", QString::fromUtf8(step.typed));
        }
        EXPECT_EQ(bifat(a17), step.paid);
        EXPECT_DOUBLE_EQ(sold(alfa), step.sold);
        EXPECT_EQ(dm->CurrentInvoiceId(), a17);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    }

    // Beta's B 5 (400, 100 paid) ticked paid by the user: a changed comment or a lowered total
    // leave the tick; a payment raised too. (Beta's -300 now heads the list.)
    clickRow(frm->wwDBGrid3, column(frm->wwDBGrid3, "Denumire").indexOf("Beta"));
    ASSERT_EQ(currentSupplier(), "Beta");
    sys::ChooseMenuEntry(sys::RightClickRow(frm->wwDBGrid15, 0), "Bifeaza aceasta factura ca achitata");
    ASSERT_EQ(bifat(b5), 1);
    typeIntoCell(frm->wwDBGrid15, 0, "Comentariu", QStringLiteral("platita in numerar"));
    typeIntoCell(frm->wwDBGrid15, 0, "SumaTotala", QStringLiteral("350"));
    typeIntoCell(frm->wwDBGrid16, 0, "sumaplatita", QStringLiteral("150"));
    EXPECT_EQ(bifat(b5), 1);
    EXPECT_DOUBLE_EQ(sold(beta), 0);
    // ... a payment lowered reopens it: 350 - 50 = 300 owed.
    typeIntoCell(frm->wwDBGrid16, 0, "sumaplatita", QStringLiteral("50"));
    EXPECT_EQ(bifat(b5), 0);
    EXPECT_DOUBLE_EQ(sold(beta), -300);
    EXPECT_EQ(rows.scalar(QStringLiteral("SELECT RestPlata FROM Achitari WHERE id_factura = ?"), {b5}).toString(),
              QStringLiteral("300,00"));
}

// A total typed negative in the invoice grid turns the supplier's balance to the firm's side:
// asked first, as in the entry dialog. No stores nothing; Yes stores it (A 17, 1000, unpaid).
TEST_F(MainWindowTest, ANegativeTotalTypedInTheGridIsAskedFirst)
{
    allowChanges();
    clickRow(frm->wwDBGrid3, 1); // Beta, then back to Alfa
    clickRow(frm->wwDBGrid3, 0);
    ASSERT_EQ(currentSupplier(), "Alfa");
    const int a17Row = dm->adoNrFactIN.fieldByName("id").asInteger() == a17 ? dm->adoNrFactIN.recNo() - 1 : 0;
    clickRow(frm->wwDBGrid15, a17Row);
    ASSERT_EQ(dm->CurrentInvoiceId(), a17);
    const double soldBefore = sold(alfa);
    const QStringList question{QStringLiteral(
        "Totalul facturii este negativ (-100,00): furnizorul va datora firmei aceasta suma. Salvati factura?")};

    dialogs.answer(sys::Answer::No);
    typeIntoCell(frm->wwDBGrid15, a17Row, "SumaTotala", QStringLiteral("-100"));
    EXPECT_EQ(dialogs.texts(), question);
    EXPECT_DOUBLE_EQ(rows.scalar(QStringLiteral("SELECT SumaTotala FROM FacturiIntrate WHERE id = ?"), {a17}).toDouble(),
                     1000.0);
    EXPECT_DOUBLE_EQ(sold(alfa), soldBefore);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // the typed total dropped
    if (dm->adoNrFactIN.state() != db::DataSetState::Browse)
        dm->adoNrFactIN.cancel();

    dialogs.clear();
    dialogs.answer(sys::Answer::Yes);
    typeIntoCell(frm->wwDBGrid15, a17Row, "SumaTotala", QStringLiteral("-100"));
    EXPECT_EQ(dialogs.texts(), question);
    EXPECT_DOUBLE_EQ(rows.scalar(QStringLiteral("SELECT SumaTotala FROM FacturiIntrate WHERE id = ?"), {a17}).toDouble(),
                     -100.0);
    // A 17 now leaves nothing to pay: it counts as paid and leaves Alfa's balance (its 1000 owed
    // no longer counted).
    EXPECT_DOUBLE_EQ(sold(alfa), soldBefore + 1000.0);
}

// Rule of the supplier list: it is ordered by balance, and a supplier edited in the grid is
// found again where its balance puts it, with its invoice.
TEST_F(MainWindowTest, AnEditedSupplierStaysCurrentWithItsInvoice)
{
    allowChanges();
    clickRow(frm->wwDBGrid3, 1); // Beta (-300), after Alfa (-1000)
    ASSERT_EQ(currentSupplier(), "Beta");
    rows.exec(QStringLiteral("UPDATE dep_Furn SET Sold = -5000 WHERE CODF = ?"), {beta}); // another desk's balance
    typeIntoCell(frm->wwDBGrid3, 1, "PersContact", QStringLiteral("Ion"));
    EXPECT_EQ(column(frm->wwDBGrid3, "Denumire").first(), "Beta");
    EXPECT_EQ(currentSupplier(), "Beta");
    EXPECT_EQ(dm->CurrentInvoiceId(), b5);
    EXPECT_EQ(rows.scalar(QStringLiteral("SELECT PersContact FROM dep_Furn WHERE CODF = ?"), {beta}).toString(), "Ion");
}

TEST_F(MainWindowTest, TotalsPerCategoryFollowThePeriodAndTheKind)
{
    EXPECT_EQ(frm->wwDBGrid2->model()->rowCount(), 0); // empty until the first change
    clickTab(frm->PageControl1, 2);
    const struct Step {
        QDate from, to;
        int kind; // 0 "Neachitate", 1 "Achitate"
        QStringList categories, totals;
    } steps[] = {
        {{2024, 2, 1}, {2024, 3, 31}, 0, {"Marfa", "Utilitati"}, {"1.000,00", "400,00"}},
        {{2024, 2, 1}, {2024, 3, 31}, 1, {"Utilitati"}, {"250,00"}},
        {{2024, 3, 1}, {2024, 3, 1}, 0, {"Marfa"}, {"1.000,00"}}, // a one-day period holds its day
        {{2024, 3, 2}, {2024, 3, 4}, 0, {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from.toString().toStdString());
        frm->dt1->clickDate(s.from);
        frm->dt2->clickDate(s.to);
        frm->cbAchitate->clickItem(s.kind);
        EXPECT_EQ(column(frm->wwDBGrid2, "CategorieFacturi"), s.categories);
        EXPECT_EQ(column(frm->wwDBGrid2, "Total"), s.totals);
    }
}

TEST_F(MainWindowTest, TemplateEntriesOpenTheDesignerOnTheirFilesWhateverTheirCase)
{
    // The starter templates as the suite lays them out, in their own spelling.
    const QString folder = suite->path("Ostrela");
    const QStringList files = {"Rapoarte/Furnizori/Furnizori.prt", "Rapoarte/FACTURI_PE_FURN/factFURN.prt",
                               "Rapoarte/Reg_Banca/regbanca.fr3", "Rapoarte/Furnizori/istoric.fr3"};
    for (const QString& f : files) {
        QDir().mkpath(QFileInfo(folder + f).path());
        QFile(folder + f).open(QIODevice::WriteOnly);
    }
    QStringList opened;
    frm->design = [&](const QString& path) { opened << path; };
    for (const char* entry : {"FURNIZORI", "Raport facturi per FURNIZOR", "Registru de banca", "Situatie furnizor"})
        frm->menuAction(QStringLiteral("Program > Editare rapoarte > ") + entry)->trigger();
    QStringList expected;
    for (const QString& f : files)
        expected << folder + f;
    EXPECT_EQ(opened, expected);
}

TEST_F(MainWindowTest, AMissingTemplateGoesToTheErrorBox)
{
    frm->menuAction("Program > Editare rapoarte > Situatie furnizor")->trigger();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains("istoric.fr3")) << dialogs.lastText().toStdString();
}

TEST_F(MainWindowTest, TheToolButtonsAndThePopupOpenTheirWindows)
{
    // Every window the entries open is plugged in: none says it is still to come.
    const QStringList buttons = {"AdvToolButton1", "AdvToolButton2", "AdvToolButton3", "AdvToolButton4",
                                 "AdvToolButton5"};
    for (int i = 0; i < buttons.size() + 1; ++i)
        modals.onNextModal([](QDialog& d) { d.reject(); });
    for (const QString& b : buttons)
        clickButton(frm->toolbarButton(b));
    sys::ChooseMenuEntry(sys::RightClickRow(frm->wwDBGrid3, 0), "Adauga client nou");
    EXPECT_EQ(QStringList(modals.shownTitles().begin(), modals.shownTitles().end()),
              QStringList({"Client nou", "Date intrare", "Scadenta facturi", "Raportare", "Registrul de Banca",
                           "Client nou"}));
    EXPECT_FALSE(dialogs.texts().contains(TfrmMain::NotAvailableText()));
}

TEST_F(MainWindowTest, TheAboutBoxNamesTheProgramAndExitClosesTheSettingsConnection)
{
    QString shown;
    modals.onNextModal([&](QDialog& d) {
        for (QLabel* l : d.findChildren<QLabel*>())
            shown += l->text() + '\n';
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frm->menuAction("Despre")->trigger();
    EXPECT_TRUE(shown.contains("Ostrela")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Versiunea")) << shown.toStdString();

    frm->menuAction("Program > Iesire")->trigger();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_FALSE(dm->cnc.isOpen());
    EXPECT_TRUE(dm->CNCF.isOpen());
}

} // namespace
} // namespace incoming::testing
