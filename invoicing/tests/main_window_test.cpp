// The main window driven headless through the paths a user's clicks take, on the small
// firm of the data module's tests.
#include "main_window_fixture.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/shell/login_window.h"
#include "invoicing/shell/startup.h"
#include "platform/system/dialogs.h"
#include "platform/testing/date_input.h"
#include "platform/testing/desktop_title.h"
#include "platform/testing/grid_input.h"
#include "platform/testing/qt_printers.h"
#include "platform/testing/statement_log.h"
#include "platform/widgets/data_source.h"
#include "platform/testing/type_text.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// Clients, invoices and contracts for the search and the calendar page.
const char* kMoreClients = R"(
INSERT INTO Clienti (id, Cumparator, Sediul, Ziluna, Diverse, Sold) VALUES
  (4, 'O''BRIEN 100% SRL', 'Str. Mare 4', 31, 'Plata', 0),
  (5, 'X_Y SRL', 'Str. Mica 5', 30, 'Amanare', 0),
  (6, 'ZETA SRL', 'Str. Noua 6', NULL, NULL, 0);
INSERT INTO Contracte (id, id_cump, Nr, data, DataStart, DataStop, moneda) VALUES
  (2, 2, '20', '2023-04-30 00:00:00', '2023-04-30 00:00:00', '2024-04-30 23:59:59', 'RON'),
  (3, 5, '21', '2023-03-31 00:00:00', '2023-03-31 00:00:00', '2024-03-31 00:00:00', 'RON'),
  (4, 6, '22', '2022-04-01 00:00:00', '2022-04-01 00:00:00', '2023-04-01 00:00:00', 'RON');
)";

class MainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        clock = [] { return QDateTime(QDate(2024, 4, 15), QTime(10, 30)); };
        start(kFirm);
    }

    QStringList clientNames() const
    {
        QStringList names;
        const widgets::DBGrid& g = *frmMain->wwDBGrid3;
        for (int r = 0; r < g.model()->rowCount(); ++r)
            names << g.cellText(r, "Cumparator");
        return names;
    }
    void selectClient(const QString& name)
    {
        const int row = clientNames().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        ASSERT_TRUE(frmMain->wwDBGrid3->selectRow(row));
    }
    bool enabled(widgets::DBNavigator* nav, const char* button) const
    {
        return nav->customButton(Text(button))->isEnabled();
    }
};

} // namespace

TEST_F(MainWindowTest, AfterLoginTheWindowShowsTheFirstClientAndItsDocuments)
{
    EXPECT_EQ(frmMain->windowTitle(), "-- BELMISK-- program de facturari si evidenta clienti");
    EXPECT_EQ(panel(0), "Clienti: 3");
    EXPECT_EQ(panel(1), "Data curenta: 15.04.2024");
    EXPECT_EQ(panel(2), "Client curent: ALFA SRL");
    // The number masks come from the settings once the client list is open.
    EXPECT_EQ(panel(3), "Factura: 0 / 20.03.2024");
    EXPECT_EQ(panel(4), "Sold cumparator: 0,00");
    EXPECT_EQ(frmMain->wwDBGrid3->columnFooter("Cumparator"), " Clienti=3");
    EXPECT_EQ(frmMain->calendar->dateTime(), frmMain->now());
    EXPECT_EQ(frmMain->AdvPageControl2->activePageIndex(), 0);
    EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 0);
    // The newest invoice is a proforma with two lines: its totals reach the window.
    EXPECT_EQ(frmMain->wwDBGrid4->model()->rowCount(), 2);
    EXPECT_FALSE(frmMain->edit3->text().isEmpty());
    EXPECT_EQ(frmMain->wwDBGrid4->columnFooter("Valoare"), frmMain->Edit1->text());
    for (widgets::DBGrid* g : frmMain->switchedLists())
        EXPECT_TRUE(g->isReadOnly()) << g->objectName().toStdString();
    for (QPushButton* b : {frmMain->Button1, frmMain->BitBtn5, frmMain->BitBtn6, frmMain->BitBtn9})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(dm->adoNrProf.active());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(MainWindowTest, WithoutClientsActivationDisablesTheDocumentActionsAndSaysSo)
{
    frmMain.reset();
    dm.reset();
    start("UPDATE Setari SET Factproforma = 1;");
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu aveti nici un client in baza!"});
    EXPECT_EQ(panel(0), "Clienti: 0");
    for (QWidget* w : std::initializer_list<QWidget*>{frmMain->Button1, frmMain->BitBtn5, frmMain->BitBtn6,
                                                      frmMain->BitBtn9, frmMain->wwDBNavigator3, frmMain->wwDBNavigator2,
                                                      frmMain->wwDBNavigator6, frmMain->wwDBNavigator4})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Said once: a dialog closing over the empty window does not say it again.
    dialogs.clear();
    QDialog other(frmMain.get());
    other.show();
    sys::Activate(&other);
    other.close();
    sys::Activate(frmMain.get());
    QTest::qWait(600);
    sys::Activate(frmMain.get());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// A search that matches nobody is not an empty database: it says so once, the window
// comes back to it without the "no client" message, and "Anulare  filt." brings the full
// list back.
TEST_F(MainWindowTest, ASearchMatchingNobodyLeavesTheWayBackOpen)
{
    QTest::mouseClick(frmMain->edSearch, Qt::LeftButton);
    frmMain->edSearch->clear();
    QTest::keyClicks(frmMain->edSearch, QStringLiteral("nimeni"));
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{kNoClientMatches});
    dialogs.clear();

    QDialog other(frmMain.get());
    other.show();
    sys::Activate(&other);
    other.close();
    QTest::qWait(600);
    sys::Activate(frmMain.get());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_FALSE(frmMain->wwDBNavigator3->isEnabled());
    ASSERT_TRUE(frmMain->BitBtn6->isEnabled());
    QTest::mouseClick(frmMain->BitBtn6, Qt::LeftButton);
    EXPECT_GT(dm->adoClienti.recordCount(), 0);
    EXPECT_EQ(panel(0), QStringLiteral("Clienti: %1").arg(dm->adoClienti.recordCount()));
}

TEST_F(MainWindowTest, DayOneReminderOnlyInContractModeOnTheFirstOfTheMonth)
{
    struct Case {
        int factProforma;
        QDate today;
        bool reminded;
    };
    const Case cases[] = {{0, QDate(2024, 5, 1), true}, {0, QDate(2024, 5, 2), false}, {1, QDate(2024, 5, 1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        dm->adoSetari.edit();
        dm->adoSetari.fieldByName("Factproforma").setValue(c.factProforma);
        dm->adoSetari.post();
        frmMain->hide();
        dialogs.clear();
        frmMain->now = [d = c.today] { return QDateTime(d, QTime(8, 0)); };
        frmMain->show();
        const bool reminded = dialogs.texts().contains(
            "Aveti de emis proforme. Este ziua de 1. Daca doriti sa emiteti la toti proformele, atunci click dreapta "
            "pe tabelul de clienti si alegeti Adauga proforma din contract tuturor activilor +neplata ");
        EXPECT_EQ(reminded, c.reminded);
    }
}

TEST_F(MainWindowTest, SearchFindsTheTypedTextLiterallyAndAnnulmentBringsEveryClientBack)
{
    frmMain.reset();
    dm.reset();
    start(kFirm, kMoreClients);
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"lf", {"ALFA SRL"}},
        {"srl", {"ALFA SRL", "BETA SRL", "GAMMA SRL", "O'BRIEN 100% SRL", "X_Y SRL", "ZETA SRL"}},
        {"O'BRIEN", {"O'BRIEN 100% SRL"}},
        {"100%", {"O'BRIEN 100% SRL"}},
        {"%", {"O'BRIEN 100% SRL"}},
        {"_", {"X_Y SRL"}},
        {"\\", {}},
        {"", {"ALFA SRL", "BETA SRL", "GAMMA SRL", "O'BRIEN 100% SRL", "X_Y SRL", "ZETA SRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmMain->edSearch->setText(Text(c.typed));
        QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
        ASSERT_TRUE(dm->adoClienti.active());
        QStringList names = clientNames();
        names.sort();
        EXPECT_EQ(names, c.found);
        EXPECT_EQ(panel(0), QStringLiteral("Clienti: %1").arg(c.found.size()));
        // A search that finds nobody says so (the database has clients); others say nothing.
        EXPECT_EQ(dialogs.texts(), c.found.isEmpty() ? QStringList{kNoClientMatches} : QStringList{});
        dialogs.clear();
    }

    // A NUL (pasted: no key types one) would end the text for the database, which then
    // listed everyone: refused, the list stays as the last search left it.
    frmMain->edSearch->setText("ALFA");
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    dialogs.clear();
    frmMain->edSearch->setText(QString("ZETA") + QChar(0) + "x");
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{"Textul cautat contine caracterul nul (cod 0), care nu este permis."});
    EXPECT_EQ(clientNames(), QStringList{"ALFA SRL"});
    EXPECT_EQ(panel(0), "Clienti: 1");
    dialogs.clear();

    // Typing without Enter does not search; "Anulare  filt." lists everyone, by name.
    frmMain->edSearch->setText("ALFA");
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    QTest::keyClicks(frmMain->edSearch, "BETA");
    EXPECT_EQ(clientNames(), QStringList{"ALFA SRL"});
    frmMain->BitBtn5->setEnabled(false);
    frmMain->BitBtn6->click();
    EXPECT_EQ(clientNames(),
              (QStringList{"ALFA SRL", "BETA SRL", "GAMMA SRL", "O'BRIEN 100% SRL", "X_Y SRL", "ZETA SRL"}));
    EXPECT_TRUE(frmMain->BitBtn5->isEnabled());
    EXPECT_EQ(panel(0), "Clienti: 6");
}

// Romanian names written with capitals or small letters, and with ş ţ in either spelling
// (cedilla or comma below), are found whichever way the operator types them.
TEST_F(MainWindowTest, SearchIgnoresTheCaseOfRomanianLettersAndTheSpellingOfSAndT)
{
    frmMain.reset();
    dm.reset();
    start(kFirm, R"(
INSERT INTO Clienti (id, Cumparator) VALUES
  (11, 'ȘTEFĂNESCU SRL'), (12, 'ŞTEFĂNESCU IMPEX'), (13, 'STEFANESCU SA'),
  (14, 'Ţesătoria Întâi'), (15, 'ÎNTÂIA ȚESĂTORIE');
)");
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"ștefănescu", {"ŞTEFĂNESCU IMPEX", "ȘTEFĂNESCU SRL"}},
        {"şTEFĂN", {"ŞTEFĂNESCU IMPEX", "ȘTEFĂNESCU SRL"}},
        {"stefanescu", {"STEFANESCU SA"}},
        {"țesăt", {"ÎNTÂIA ȚESĂTORIE", "Ţesătoria Întâi"}},
        {"ÎNTÂI", {"ÎNTÂIA ȚESĂTORIE", "Ţesătoria Întâi"}},
        {"ria î", {"Ţesătoria Întâi"}},
    };
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmMain->edSearch->clear();
        QTest::mouseClick(frmMain->edSearch, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), frmMain->edSearch);
        sys::TypeText(QApplication::focusWidget(), Text(c.typed));
        ASSERT_EQ(frmMain->edSearch->text(), Text(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QStringList names = clientNames();
        names.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(names, expected);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(MainWindowTest, MovingTheClientReloadsItsDocumentsAndThePanels)
{
    struct Case {
        const char* client;
        int invoices, lines, receipts;
        const char* invoicePanel;
        const char* balancePanel;
        bool validate, addLines, deleteLine;
    };
    const Case cases[] = {
        {"BETA SRL", 1, 1, 1, "Factura: 00007 / 31.03.2024", "Sold cumparator: 999,00", true, true, false},
        {"GAMMA SRL", 0, 0, 0, "Factura:  / ", "Sold cumparator: 0,00", false, false, false},
        {"ALFA SRL", 3, 2, 1, "Factura: 00000 / 20.03.2024", "Sold cumparator: 0,00", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        selectClient(Text(c.client));
        EXPECT_EQ(panel(2), QStringLiteral("Client curent: ") + Text(c.client));
        EXPECT_EQ(panel(3), Text(c.invoicePanel));
        EXPECT_EQ(panel(4), Text(c.balancePanel));
        EXPECT_EQ(frmMain->wwDBGrid1->model()->rowCount(), c.invoices);
        EXPECT_EQ(frmMain->wwDBGrid4->model()->rowCount(), c.lines);
        EXPECT_EQ(frmMain->wwDBGrid6->model()->rowCount(), c.receipts);
        EXPECT_EQ(enabled(frmMain->wwDBNavigator3, "wwDBNavigator3Button3"), c.validate);
        EXPECT_EQ(enabled(frmMain->wwDBNavigator2, "wwDBNavigator2Button3"), c.addLines);
        EXPECT_EQ(enabled(frmMain->wwDBNavigator2, "wwDBNavigator2Button2"), c.deleteLine);
    }
    // Another invoice of the same client: its lines and receipts.
    ASSERT_TRUE(frmMain->wwDBGrid1->selectRow(1));
    EXPECT_EQ(panel(3), "Factura: 00005 / 10.03.2024");
    EXPECT_EQ(frmMain->wwDBGrid4->cellText(0, "Denumire"), "Abonament internet");
    EXPECT_EQ(frmMain->wwDBGrid6->cellText(0, "NrChit"), "0012");
}

TEST_F(MainWindowTest, EditSwitchesOfTheContextMenusAndActivationBackToReadOnly)
{
    auto editable = [this] {
        QStringList names;
        for (widgets::DBGrid* g : frmMain->switchedLists())
            if (!g->isReadOnly())
                names << g->objectName();
        names.sort();
        return names;
    };
    const QStringList all{"wwDBGrid1", "wwDBGrid2", "wwDBGrid3", "wwDBGrid4", "wwDBGrid6"};

    // Client menu: all five lists, and back.
    frmMain->Modifica1->trigger();
    EXPECT_EQ(editable(), all);
    EXPECT_EQ(frmMain->Modifica1->text(), "Vreau sa modific in tabel-Off");
    frmMain->Modifica1->trigger();
    EXPECT_EQ(editable(), QStringList{});
    EXPECT_EQ(frmMain->Modifica1->text(), "Vreau sa modific in tabel-On");

    // Line menu: the same switch, with its own caption.
    frmMain->abeledoarinCitireFals1->trigger();
    EXPECT_EQ(editable(), all);
    EXPECT_EQ(frmMain->abeledoarinCitireFals1->text(), "Tabele doar in citire-Adevarat");
    frmMain->abeledoarinCitireFals1->trigger();
    EXPECT_EQ(frmMain->abeledoarinCitireFals1->text(), "Tabele doar in citire-Fals");

    // Invoice menu: the invoice list alone.
    frmMain->abeledoarincitire1->trigger();
    EXPECT_EQ(editable(), QStringList{"wwDBGrid1"});
    EXPECT_EQ(frmMain->abeledoarinCitireFals1->text(), "Vreau sa modific in tabel - On");
    frmMain->abeledoarincitire1->trigger();
    EXPECT_EQ(editable(), QStringList{});
    EXPECT_EQ(frmMain->abeledoarinCitireFals1->text(), "Vreau sa modific in tabel - Off");

    // "Modifica" on the invoice navigator and a double click on the client list.
    frmMain->wwDBNavigator3->pressButton("wwDBNavigator3Button");
    frmMain->wwDBGrid3->doubleClickRow(0);
    EXPECT_EQ((QStringList{"wwDBGrid1", "wwDBGrid3"}), editable());

    // Coming back from a modal dialog makes every list read-only again.
    frmMain->Modifica1->trigger();
    sys::Activate(frmMain.get());
    EXPECT_EQ(editable(), QStringList{});
    EXPECT_EQ(frmMain->Modifica1->text(), "Vreau sa modific in tabel-On");
}

namespace {
void ShowPageOf(widgets::PageControl* pages, QWidget* w); // below, with the keyboard tests
} // namespace

// A click on a cell and a typed "8" + Enter change nothing in the window's lists, however
// the user came to them: right after the login, after a click on another client (which
// once opened the client list to typing), after a modal dialog closed; the edit switch
// opens them, and the typed phone is stored then.
TEST_F(MainWindowTest, ListsTakeNoTypedKeyUntilSwitchedToEditing)
{
    auto tryEveryList = [this] {
        for (widgets::DBGrid* g : frmMain->switchedLists()) {
            ShowPageOf(frmMain->AdvPageControl1, g);
            ShowPageOf(frmMain->AdvPageControl2, g);
            if (!g->isVisible() || g->model()->rowCount() == 0)
                continue; // a list without rows for this client
            const bool clients = g == frmMain->wwDBGrid3;
            sys::ExpectTypedKeyChangesNothing(g, clients ? QStringLiteral("Telefon") : g->fieldNames().first(),
                                              clients ? 1 : 0);
        }
        frmMain->AdvPageControl1->setActivePageIndex(0);
        frmMain->AdvPageControl2->setActivePageIndex(0);
    };
    {
        SCOPED_TRACE("after the login");
        tryEveryList();
    }
    {
        SCOPED_TRACE("after a click on another client");
        sys::ExpectTypedKeyChangesNothing(frmMain->wwDBGrid3, QStringLiteral("Telefon"), 0);
        sys::ExpectTypedKeyChangesNothing(frmMain->wwDBGrid3, QStringLiteral("Telefon"), 2);
    }
    {
        SCOPED_TRACE("after a modal dialog");
        frmMain->Modifica1->trigger();
        QDialog other(frmMain.get());
        other.show();
        sys::Activate(&other);
        other.close();
        sys::Activate(frmMain.get());
        tryEveryList();
    }
    EXPECT_EQ(suite->count("Clienti", "Telefon is not null"), 0);

    // Switched to editing: the same keys go into the client's phone.
    frmMain->Modifica1->trigger();
    sys::TypeIntoCell(frmMain->wwDBGrid3, 1, QStringLiteral("Telefon"), QStringLiteral("8"));
    QTest::keyClick(sys::WindowFocus(frmMain->wwDBGrid3), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(suite->scalar("select Telefon from Clienti where id = 2").toString(), "8");
}

// The working date of the documents made takes the day typed into it, keeping the time of
// day, or refuses a day the month lacks; the data module reads what the box took.
TEST_F(MainWindowTest, TheWorkingDateTakesTheDayTypedOrRefusesAnImpossibleOne)
{
    auto* box = frmMain->calendar;
    ASSERT_TRUE(box->isVisible());
    box->setDate(QDate(2024, 2, 13));
    box->setFocus(Qt::OtherFocusReason);

    sys::ClickIntoDateBox(box, 1);
    sys::TypeText(box, QStringLiteral("31"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), "Data 31.02.2024 nu exista: februarie 2024 are 29 de zile.");
    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), "31.02.2024");
    EXPECT_EQ(dm->windows().dateTime(Window::Main, ctl::WorkingDate), QDateTime(QDate(2024, 2, 13), QTime(10, 30)));
    {
        // The message's window closing activates the main window again: the text stays.
        QDialog message(frmMain.get());
        message.show();
        sys::Activate(&message);
        message.close();
        sys::Activate(frmMain.get());
    }
    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), "31.02.2024");

    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    sys::TypeText(box, QStringLiteral("29.02.2024"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), "29.02.2024");
    EXPECT_EQ(dm->windows().dateTime(Window::Main, ctl::WorkingDate), QDateTime(QDate(2024, 2, 29), QTime(10, 30)));
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(MainWindowTest, CalendarPageListsTheDaysNotesAndTheContractsEndingInTheMonth)
{
    frmMain.reset();
    dm.reset();
    start(kFirm, kMoreClients);
    auto rows = [](widgets::DBGrid* g, const char* field) {
        QStringList values;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            values << g->cellText(r, Text(field));
        values.sort();
        return values;
    };

    // Opening the page shows today (15 April 2024): nobody has a note on the 15th.
    frmMain->AdvPageControl2->setActivePageIndex(3);
    EXPECT_EQ(frmMain->wwCalendar->date(), QDate(2024, 4, 15));
    EXPECT_EQ(rows(frmMain->wwDBGrid15, "Cumparator"), QStringList{});
    EXPECT_EQ(rows(frmMain->wwDBGrid16, "Cumparator"), QStringList{"BETA SRL"});

    struct Case {
        QDate day;
        QStringList notes;     // clients with a note on the day
        QStringList contracts; // contracts ending in the month
    };
    const Case cases[] = {
        // Day 31 of a 31-day month; a contract ending at midnight on the month's last day.
        {QDate(2024, 3, 31), {"O'BRIEN 100% SRL"}, {"X_Y SRL"}},
        // A 30-day month has no day 31: its last day lists the 30th only; a contract ending
        // in the month's last second counts, one ending the same month a year earlier does not.
        {QDate(2024, 4, 30), {"X_Y SRL"}, {"BETA SRL"}},
        {QDate(2023, 4, 1), {}, {"ZETA SRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString().toStdString());
        frmMain->wwCalendar->clickDate(c.day);
        EXPECT_EQ(rows(frmMain->wwDBGrid15, "Cumparator"), c.notes);
        EXPECT_EQ(rows(frmMain->wwDBGrid16, "Cumparator"), c.contracts);
    }

    // A double click on an expiring contract brings back every client and goes to its client.
    frmMain->edSearch->setText("ALFA");
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    frmMain->wwCalendar->clickDate(QDate(2024, 4, 30));
    frmMain->wwDBGrid16->doubleClickRow(0);
    EXPECT_EQ(dm->adoClienti.recordCount(), 6);
    EXPECT_EQ(dm->adoClienti.fieldByName("Cumparator").asString(), "BETA SRL");
    EXPECT_EQ(panel(2), "Client curent: BETA SRL");
}

TEST_F(MainWindowTest, TitleClicksAlternateAcrossListsAndEachListSortsItself)
{
    struct Click {
        widgets::DBGrid* grid;
        const char* field;
        const char* sort; // the sort the clicked list gets
    };
    const Click clicks[] = {
        {frmMain->wwDBGrid3, "Cumparator", "[Cumparator] DESC "},
        {frmMain->wwDBGrid3, "Cumparator", "[Cumparator] ASC "},
        {frmMain->wwDBGrid1, "nf", "[nf] DESC "},
        {frmMain->wwDBGrid3, "Sold", "[Sold] ASC "},
        {frmMain->wwDBGrid13, "Nr", "[Nr] DESC "},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::string(c.grid->objectName().toStdString()) + " " + c.field);
        const QString otherSorts = dm->adoNrFAct.sort() + "|" + dm->adoClienti.sort();
        c.grid->clickTitle(Text(c.field));
        EXPECT_EQ(c.grid->dataSet()->sort().trimmed(), Text(c.sort).trimmed());
        EXPECT_EQ(frmMain->sorting.SortFieldName, Text(c.field));
        if (c.grid == frmMain->wwDBGrid13) { // the contract list leaves the invoice list alone
            EXPECT_EQ(dm->adoNrFAct.sort() + "|" + dm->adoClienti.sort(), otherSorts);
        }
    }
    EXPECT_EQ(frmMain->wwDBGrid3->cellText(0, "Cumparator"), "ALFA SRL");
    EXPECT_EQ(frmMain->wwDBGrid3->cellText(2, "Cumparator"), "BETA SRL"); // sold 999 last
    EXPECT_EQ(frmMain->wwDBGrid1->cellText(0, "nf"), "00005");

    // A sort the list rejects: a message, the list and the direction as they were.
    const bool direction = frmMain->sorting.SortAscending;
    frmMain->TitleButtonClick(*frmMain->wwDBGrid3, "NuExista");
    EXPECT_EQ(dialogs.lastText(), "Eroare la sortare:NuExista");
    EXPECT_EQ(frmMain->sorting.SortAscending, direction);
    EXPECT_EQ(dm->adoClienti.sort().trimmed(), "[Sold] ASC");
}

TEST_F(MainWindowTest, EnterInAListPostsThatListsOwnRow)
{
    selectClient("ALFA SRL");
    frmMain->AdvPageControl1->setActivePageIndex(5);
    frmMain->Modifica1->trigger();
    dm->adoNrFAct.edit();
    dm->adoNrFAct.fieldByName("Luna").setValue("Martie");
    dm->adoNrProf.edit();
    dm->adoNrProf.fieldByName("moneda").setValue("EURO");

    frmMain->wwDBGrid2->pressEnter();
    EXPECT_EQ(dm->adoNrProf.state(), db::DataSetState::Browse);
    EXPECT_EQ(suite->scalar("select moneda from Proforme where id = 1").toString(), "EURO");
    EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Edit); // the invoice is not the delivery note's

    frmMain->wwDBGrid1->pressEnter();
    EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
    EXPECT_EQ(suite->scalar("select Luna from Facturi where id = 1").toString(), "Martie");
}

TEST_F(MainWindowTest, ControlsOfWindowsNotYetBuiltSayWhatTheyAreAndPluggedActionsRun)
{
    // Each of these reaches a window of its own; until it is plugged in, the user is told.
    struct Control {
        std::function<void()> press;
        const char* handler;
    };
    const Control controls[] = {
        {[this] { frmMain->BitBtn1->click(); }, "Adaugaclient1Click"},
        {[this] { frmMain->BitBtn5->click(); }, "BitBtn5Click"},
        {[this] { frmMain->wwDBNavigator3->pressButton("wwDBNavigator3Button3"); }, "wwDBNavigator3Button3Click"},
        {[this] { frmMain->menuAction("Utile > Lista tarife")->trigger(); }, "Listatarife1Click"},
        {[this] { frmMain->menuAction("Setari")->trigger(); }, "Nomenclatoare1Click"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.handler);
        dialogs.clear();
        c.press();
        EXPECT_EQ(dialogs.texts(), QStringList{TfrmMain::NotAvailableText()});
        int runs = 0;
        frmMain->setAction(Text(c.handler), [&runs] { ++runs; });
        dialogs.clear();
        c.press();
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
    // "Contract nou" on the toolbar goes to the contracts page and asks for a new contract there.
    int contracts = 0;
    frmMain->setAction("wwNavButton10Click", [&] {
        EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 2);
        ++contracts;
    });
    frmMain->Button1->click();
    EXPECT_EQ(contracts, 1);

    // "Setari" opens the lists of the settings window first.
    EXPECT_TRUE(dm->adoPr.active() && dm->adoToateFacturile.active() && dm->adoToateIncasarile.active());

    // The client-list report entries say which list they were asked for.
    frmMain->menuAction("Clienti > Arata lista facturilor emise acestui client")->trigger();
    EXPECT_TRUE(frmMain->InvoiceListForClient);
    frmMain->menuAction("Utile > Totalul facturilor/perioada")->trigger();
    EXPECT_FALSE(frmMain->InvoiceListForClient);
    dialogs.clear();

    // Every template entry hands its file and engine to the designer.
    QStringList opened;
    frmMain->editTemplate = [&opened](const QString& name, TemplateEngine) { opened << name; };
    frmMain->menuAction("Program > Editare sabloane > Sabloane diverse > Total Facturi zi")->trigger();
    frmMain->menuAction("Program > Editare sabloane > Sabloane diverse > Toate facturile/client")->trigger();
    frmMain->menuAction(
                "Program > Editare sabloane > Modele Facturi si Chitante > Facturi > Facturi FTVA > A4 matricial")
        ->trigger();
    EXPECT_EQ(opened, (QStringList{"Rapoarte\\totalzi\\totfactzi.prt", "Rapoarte\\totalzi\\totfactzi.prt",
                                   "Rapoarte\\FTVA\\factA4.prt"}));
}

TEST_F(MainWindowTest, PagesAndToolbarCarryTheirCaptions)
{
    auto captions = [](widgets::PageControl* pages) {
        QStringList texts;
        for (int i = 0; i < pages->count(); ++i)
            texts << pages->tabText(i);
        return texts;
    };
    EXPECT_EQ(captions(frmMain->AdvPageControl2),
              (QStringList{"Tabel clienti", "Detalii clienti", "Comentarii client",
                           "Zi diverse, Contracte care expira"}));
    EXPECT_EQ(captions(frmMain->AdvPageControl1),
              (QStringList{"Facturi", "Incasari(chitante, OP etc)", "Contracte", "Garantii", "Comenzi",
                           "Avize de insotire"}));
    // The captions as written, each with its access letter (those the captions give kept).
    const std::pair<QPushButton*, const char*> buttons[] = {
        {frmMain->BitBtn5, "&Filtrare clienti"}, {frmMain->BitBtn6, "&Anulare  filt."},
        {frmMain->BitBtn1, "&Client Nou"},       {frmMain->BitBtn9, "Chi&tanta Noua"},
        {frmMain->Button1, "Contract &nou"},
    };
    for (const auto& [b, caption] : buttons) {
        EXPECT_EQ(b->text(), Text(caption));
        EXPECT_TRUE(b->isVisible());
    }
    for (QPushButton* hidden : {frmMain->BitBtn8, frmMain->BitBtn11, frmMain->BitBtn13, frmMain->BitBtn2})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(frmMain->edSearch->toolTip(), "Introduce numele aproximativ si apasa ENTER");
    EXPECT_EQ(frmMain->StatusBar1->panelCount(), 5);
}

// The program's own start: the operator picked at login is the one the data module
// writes on documents, and the main window opens on the clients.
TEST(MainWindowStartup, LoginOpensTheMainWindowWithTheChosenOperatorAndTheClients)
{
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    Suite suite;
    suite.exec("INSERT INTO Angajati (id, Nume, Prenume) VALUES (2, 'Ionescu', 'Maria');");
    InvoicingStartup program(suite.exeFolder());
    program.showLogin();
    TForm8& login = program.loginWindow();
    login.wwDBGrid1->setCurrentIndex(login.wwDBGrid1->model()->index(1, 0));
    QTest::keyClick(login.MaskEdit1, Qt::Key_Return);

    TfrmMain& frmMain = program.frmMain();
    ASSERT_TRUE(frmMain.isVisible());
    EXPECT_EQ(program.dataModule().Angajati.fieldByName("Nume").asString(), "Ionescu");
    EXPECT_EQ(frmMain.StatusBar1->panelText(0), "Clienti: 3");
    EXPECT_EQ(frmMain.StatusBar1->panelText(2), "Client curent: ALFA SRL");
    EXPECT_TRUE(frmMain.StatusBar1->panelText(3).startsWith("Factura: "));
    EXPECT_EQ(frmMain.windowTitle(), "-- BELMISK-- program de facturari si evidenta clienti");
    // The contracts and their billing are part of the program.
    for (const char* handler : {"Button1Click", "wwNavButton10Click", "wwNavButton22Click", "wwDBNavigator13ButtonClick",
                                "wwDBNavigator10ButtonClick", "wwDBNavigator10Button1Click", "Button4Click",
                                "Adaugaproformadincontracttuturoractivilorlazi1Click",
                                "rececainactivtoticlientiicarenuauplatit1Click"})
        EXPECT_TRUE(frmMain.hasAction(QString::fromUtf8(handler))) << handler;
    frmMain.hide();
}

// The desktop shows each window's caption as it is, with nothing of the program's name
// added; message boxes without a caption of their own still carry "BELMISK".
TEST(MainWindowStartup, WindowTitlesReadExactlyAsTheirCaptions)
{
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    Suite suite;
    InvoicingStartup program(suite.exeFolder());
    program.showLogin();
    TForm8& login = program.loginWindow();
    EXPECT_EQ(sys::DesktopTitle(login).toStdString(), "Fereastra de securitate");
    QTest::keyClick(login.MaskEdit1, Qt::Key_Return);

    TfrmMain& frmMain = program.frmMain();
    ASSERT_TRUE(frmMain.isVisible());
    EXPECT_EQ(sys::DesktopTitle(frmMain).toStdString(), "-- BELMISK-- program de facturari si evidenta clienti");
    QString filterTitle;
    windows.onNextModal([&](QDialog& d) {
        filterTitle = sys::DesktopTitle(d);
        d.reject();
    });
    QTest::mouseClick(frmMain.BitBtn5, Qt::LeftButton);
    EXPECT_EQ(filterTitle.toStdString(), "Filtrare clienti");
    EXPECT_EQ(sys::ProgramTitle(), "BELMISK");
    frmMain.hide();
}

TEST_F(MainWindowTest, PageChangesFollowTheClientsReceiptsAndDeliveryNotes)
{
    struct Case {
        const char* client;
        int invoiceRow;       // the invoice made current before the receipts page; -1: none
        qint64 receiptsOf;    // the invoice the receipts page shows
        bool previewReceipt, validateReceipt;
        bool deliveryButtons; // the delivery-note buttons on the last page
    };
    const Case cases[] = {
        // A numbered receipt can be previewed, not validated again.
        {"ALFA SRL", 1, 2, true, false, true},
        // The proforma's receipt has no number yet.
        {"ALFA SRL", 0, 1, true, true, true},
        // No invoice, no delivery note: nothing to act on.
        {"GAMMA SRL", -1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + std::to_string(c.invoiceRow));
        frmMain->AdvPageControl1->setActivePageIndex(0);
        selectClient(Text(c.client));
        if (c.invoiceRow >= 0) {
            ASSERT_TRUE(frmMain->wwDBGrid1->selectRow(c.invoiceRow));
        }
        frmMain->AdvPageControl1->setActivePageIndex(2); // elsewhere first: the invoice stays
        frmMain->AdvPageControl1->setActivePageIndex(1);
        if (c.receiptsOf) {
            EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), c.receiptsOf);
        }
        EXPECT_EQ(enabled(frmMain->wwDBNavigator6, "wwDBNavigator6Button1"), c.previewReceipt);
        EXPECT_EQ(enabled(frmMain->wwDBNavigator6, "wwDBNavigator6Button"), c.validateReceipt);

        frmMain->AdvPageControl1->setActivePageIndex(5);
        for (const char* b : {"wwDBNavigator4Button", "wwDBNavigator4Button1"})
            EXPECT_EQ(enabled(frmMain->wwDBNavigator4, b), c.deliveryButtons) << b;
        for (const char* b : {"wwNavButton12", "wwNavButton13"})
            EXPECT_EQ(enabled(frmMain->wwDBNavigator5, b), c.deliveryButtons) << b;
    }

    // Orders and delivery notes are lists of the contract mode only.
    for (int factProforma : {1, 0}) {
        dm->adoSetari.edit();
        dm->adoSetari.fieldByName("Factproforma").setValue(factProforma);
        dm->adoSetari.post();
        frmMain->AdvPageControl1->setActivePageIndex(4);
        frmMain->AdvPageControl1->setActivePageIndex(5);
        EXPECT_EQ(!frmMain->wwDBGrid2->isHidden(), factProforma == 0);
        EXPECT_EQ(!frmMain->wwDBGrid11->isHidden(), factProforma == 0);
    }
}

// A quantity typed negative in the invoice's line list, on an invoice that is no storno,
// is asked about first: No keeps the stored quantity, Yes saves it.
TEST_F(MainWindowTest, ANegativeQuantityTypedInTheLineListIsAskedFirst)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1}));
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
    widgets::DBGrid* lines = frmMain->wwDBGrid4;
    // "Vreau sa modific in tabel": the switch follows the client list, pressed until the
    // lines can be typed into.
    for (int i = 0; i < 2 && lines->isReadOnly(); ++i)
        frmMain->abeledoarinCitireFals1->trigger();
    ASSERT_FALSE(lines->isReadOnly());
    const QString router = QStringLiteral("select Cantitate from ServCumparate where id = 1");
    for (const auto& [answer, stored] : {std::pair{sys::Answer::No, 1.0}, std::pair{sys::Answer::Yes, -3.0}}) {
        SCOPED_TRACE(stored);
        dialogs.clear();
        dialogs.answer(answer);
        const int row = dm->adoPrCump.locate("id", {1}) ? dm->adoPrCump.recNo() - 1 : -1;
        ASSERT_GE(row, 0);
        const QPoint cell = lines->visualRect(lines->model()->index(row, lines->columnIndex("Cantitate"))).center();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, cell); // opens the cell
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "-3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // the next cell, left as it is
        QTest::keyClick(lines, Qt::Key_Return);
        EXPECT_EQ(dialogs.texts().value(0), kNegativeQuantityQuestion);
        EXPECT_DOUBLE_EQ(suite->scalar(router).toDouble(), stored);
    }
}

// On a 1024x768 screen the invoice lines show their amounts and footers without// On a 1024x768 screen the invoice lines show their amounts and footers without
// scrolling, and the status bar stays inside the window.
TEST_F(MainWindowTest, At1024x768TheLineAmountsAndTheStatusBarAreInSight)
{
    frmMain->showNormal();
    frmMain->resize(1024, 738); // the screen less the title bar
    QTest::qWait(50);
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1}));
    widgets::DBGrid* lines = frmMain->wwDBGrid4;
    const QHeaderView* header = lines->horizontalHeader();
    for (const char* field : {"Valoare", "ValoareTVA"}) {
        const int column = lines->fieldNames().indexOf(QString::fromLatin1(field));
        ASSERT_GE(column, 0) << field;
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), lines->viewport()->width())
            << field;
    }
    EXPECT_FALSE(lines->horizontalScrollBar()->isVisible());
    EXPECT_LE(frmMain->StatusBar1->geometry().bottom(), frmMain->height());
}

// An invoice deleted through a list other than the client's own (the day list of
// proformas that the proforma printout walks, the list of all invoices) leaves the
// client's list too: the delete ends with its own message only, and no rule writes into
// the invoice that is gone.
TEST_F(MainWindowTest, InvoiceDeletedFromAnotherListLeavesTheClientsListWithoutAnError)
{
    struct Case {
        db::DataSet Tdm::*list;
        qint64 invoice;
    };
    const Case cases[] = {
        {&Tdm::adoNrFactSBL, 1}, // ALFA's proforma of 20.03.2024, one row per line
        {&Tdm::adoToateFacturile, 2},
    };
    dm->adoNrFactSBL.setParam(0, 20);
    dm->adoNrFactSBL.setParam(1, 3);
    dm->adoNrFactSBL.setParam(2, 2024);
    goToClient("ALFA SRL");
    for (const Case& c : cases) {
        db::DataSet& list = (*dm).*c.list;
        SCOPED_TRACE(list.name().toStdString());
        list.open();
        ASSERT_TRUE(list.locate(list.findField("Facturi.id") ? "Facturi.id" : "id", {c.invoice}));
        ASSERT_TRUE(dm->adoNrFAct.locate("id", {c.invoice}));
        const int listed = frmMain->wwDBGrid1->model()->rowCount();

        widgets::DataSource source(&list);
        widgets::DBNavigator navigator(frmMain.get());
        navigator.setDataSource(&source);
        navigator.setButtons({widgets::NavButton::Delete});
        navigator.show();
        dialogs.clear();
        dialogs.answer(sys::Answer::Ok);
        QTest::mouseClick(navigator.button(widgets::NavButton::Delete), Qt::LeftButton);

        EXPECT_EQ(suite->count("Facturi", QStringLiteral("id = %1").arg(c.invoice)), 0);
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{"Stergeti inregistrarea curenta?",
                               "Stergere efectuata.Au fost sterse si eventualele incasari aferente acestei "
                               "facturi/proforme"}));
        EXPECT_EQ(frmMain->wwDBGrid1->model()->rowCount(), listed - 1);
        EXPECT_FALSE(dm->adoNrFAct.locate("id", {c.invoice}));
        list.close();
    }
}

// Deleting the client's last delivery note or last order with the list's "-" leaves no
// lines of the deleted document on the screen.
TEST_F(MainWindowTest, DeletingTheLastDeliveryNoteOrOrderEmptiesTheLineList)
{
    suite->exec("UPDATE Setari SET Factproforma = 0"); // the lists of the contract mode
    dm->adoSetari.requery();
    struct Case {
        int page;
        widgets::DBNavigator* TfrmMain::*navigator;
        widgets::DBGrid* TfrmMain::*documents;
        widgets::DBGrid* TfrmMain::*lines;
        const char* table;
        const char* lineTable;
    };
    const Case cases[] = {
        {ctl::DeliveryNotePage, &TfrmMain::wwDBNavigator4, &TfrmMain::wwDBGrid2, &TfrmMain::wwDBGrid5, "Proforme",
         "ProdusePeProforma"},
        {4, &TfrmMain::wwDBNavigator11, &TfrmMain::wwDBGrid11, &TfrmMain::wwDBGrid12, "Comenzi", "ServiciiComandate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dialogs.clear();
        frmMain->AdvPageControl1->setActivePageIndex(c.page);
        widgets::DBGrid* documents = frmMain.get()->*c.documents;
        widgets::DBGrid* lines = frmMain.get()->*c.lines;
        ASSERT_TRUE(documents->isVisible());
        ASSERT_EQ(documents->model()->rowCount(), 1); // ALFA SRL's only document of the kind
        ASSERT_GT(lines->model()->rowCount(), 0);

        dialogs.answer(sys::Answer::Ok);
        QTest::mouseClick((frmMain.get()->*c.navigator)->button(widgets::NavButton::Delete), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{"Stergeti inregistrarea curenta?"});
        EXPECT_EQ(suite->count(c.table, "id_cump = 1"), 0);
        EXPECT_EQ(suite->count(c.lineTable, "id_fact = 1"), 0);
        EXPECT_EQ(documents->model()->rowCount(), 0);
        EXPECT_EQ(lines->model()->rowCount(), 0);
    }
}

// Switching the client reads the client's documents and nothing else: the date columns
// no rule writes are empty on every database, and their type comes from the schema, not
// from a look through the whole table.
TEST_F(MainWindowTest, SwitchingTheClientReadsOnlyTheClientsDocuments)
{
    const int row = clientNames().indexOf("BETA SRL");
    ASSERT_GE(row, 0);
    widgets::DBGrid* clients = frmMain->wwDBGrid3;
    const QPoint cell = clients->visualRect(clients->model()->index(row, 0)).center();

    sys::StatementLog log(dm->cnc);
    QTest::mouseClick(clients->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(panel(2), "Client curent: BETA SRL");
    EXPECT_FALSE(log.statements.isEmpty());
    // Each reads through a link bound to the client or one of its documents.
    static const QRegularExpression linked(QStringLiteral(R"(=\s*(\?|:\w+))"));
    for (const QString& sql : log.statements)
        EXPECT_TRUE(sql.contains(linked)) << sql.toStdString();

    EXPECT_EQ(suite->count("Facturi", "Datachitantei IS NOT NULL OR DataComenzii IS NOT NULL"), 0);
    EXPECT_EQ(suite->count("Incasari", "Camp7 IS NOT NULL"), 0);
    for (const char* field : {"data", "Datachitantei", "DataComenzii"})
        EXPECT_EQ(dm->adoNrFAct.fieldByName(field).dataType(), db::FieldType::DateTime) << field;
    for (const char* field : {"Datachitantei", "Camp7"})
        EXPECT_EQ(dm->adoIncasari.fieldByName(field).dataType(), db::FieldType::DateTime) << field;
}

// A client switch reads the client's invoices, and the first invoice's lines, totals and
// receipts, once each: on a client with thousands of invoices every repeated read is felt.
TEST_F(MainWindowTest, SwitchingTheClientReadsEachOfItsListsOnce)
{
    widgets::DBGrid* clients = frmMain->wwDBGrid3;
    for (const char* name : {"BETA SRL", "ALFA SRL"}) {
        SCOPED_TRACE(name);
        const int row = clientNames().indexOf(name);
        ASSERT_GE(row, 0);
        const QPoint cell = clients->visualRect(clients->model()->index(row, 0)).center();
        sys::StatementLog log(dm->cnc);
        QTest::mouseClick(clients->viewport(), Qt::LeftButton, {}, cell);
        ASSERT_EQ(panel(2), QStringLiteral("Client curent: ") + name);
        for (const char* read : {"from Facturi Where id_cump", "from ServCumparate Where id_fact",
                                 "from ServCumparate where id_fact", "from Incasari Where id_act"}) {
            const QStringList matching = log.statements.filter(QString::fromUtf8(read));
            EXPECT_EQ(matching.size(), 1) << read;
        }
    }
}

// A long client list shows its first rows at once and is read to its end in the
// background: the count in the status bar is the whole list's, once it is in.
TEST_F(MainWindowTest, ALongClientListIsCountedWhenReadToItsEnd)
{
    frmMain.reset();
    dm.reset();
    start(kFirm, R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO Clienti (Cumparator, Sold) SELECT printf('CLIENT %04d SRL', i), 0 FROM n;)");
    const int all = 3 + 2000;
    frmMain->edSearch->setText("ALFA");
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    EXPECT_EQ(panel(0), "Clienti: 1");

    frmMain->BitBtn6->click();
    ASSERT_TRUE(dm->adoClienti.moreToRead()) << "the list is meant to be long enough to be read in parts";
    EXPECT_LT(frmMain->wwDBGrid3->model()->rowCount(), all);
    EXPECT_EQ(frmMain->wwDBGrid3->cellText(0, "Cumparator"), "ALFA SRL");
    // Read in steps between events: a slow build (the sanitizers) takes well over the default wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel(0) == QStringLiteral("Clienti: %1").arg(all); }, 120000))
        << panel(0).toStdString();
    EXPECT_FALSE(dm->adoClienti.moreToRead());
    EXPECT_EQ(frmMain->wwDBGrid3->model()->rowCount(), all);
    EXPECT_EQ(frmMain->wwDBGrid3->columnFooter("Cumparator"), QStringLiteral(" Clienti=%1").arg(all));
}

namespace {

// The page of a page control that holds `w`, made current.
void ShowPageOf(widgets::PageControl* pages, QWidget* w)
{
    for (int i = 0; i < pages->count(); ++i)
        if (pages->page(i)->isAncestorOf(w))
            pages->setActivePageIndex(i);
}

bool FocusIn(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

} // namespace

// Work without the mouse: Tab leaves every read-only list of the window in one press,
// Ctrl+Tab every editable one, so that Tab from the client list reaches "Factura noua",
// whose Space runs it; a list switched to editing steps through its cells and Ctrl+Tab
// leaves it.
TEST_F(MainWindowTest, TabLeavesEveryListAndReachesNewInvoice)
{
    for (widgets::DBGrid* g : frmMain->findChildren<widgets::DBGrid*>()) {
        SCOPED_TRACE(g->objectName().toStdString());
        if (!frmMain->isActiveWindow()) { // a page's change may hand the activation around
            frmMain->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
        }
        ShowPageOf(frmMain->AdvPageControl1, g);
        ShowPageOf(frmMain->AdvPageControl2, g);
        if (!g->isVisible() || !g->isEnabled())
            continue; // a list no page shows, or one waiting for its master
        g->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(FocusIn(g));
        // The contracts' lists are editable: Ctrl+Tab leaves those.
        const bool steps = !g->isReadOnly() && !g->rowSelect();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, steps ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_FALSE(FocusIn(g));
    }

    frmMain->AdvPageControl1->setActivePageIndex(0);
    frmMain->AdvPageControl2->setActivePageIndex(0);
    int newInvoices = 0;
    frmMain->setAction("BitBtn8Click", [&newInvoices] { ++newInvoices; });
    QWidget* newInvoice = frmMain->wwDBNavigator3->customButton("wwDBNavigator3Button5");
    frmMain->wwDBGrid3->setFocus(Qt::OtherFocusReason);
    int presses = 0;
    while (QApplication::focusWidget() != newInvoice && presses < 30) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ++presses;
    }
    ASSERT_EQ(QApplication::focusWidget(), newInvoice) << presses << " presses";
    EXPECT_LE(presses, 12);
    QTest::keyClick(newInvoice, Qt::Key_Space);
    EXPECT_EQ(newInvoices, 1);

    // "Vreau sa modific in tabel-On": the client list takes typing, Tab moves a cell on.
    frmMain->Modifica1->trigger();
    frmMain->wwDBGrid3->setFocus(Qt::OtherFocusReason);
    frmMain->wwDBGrid3->setCurrentIndex(frmMain->wwDBGrid3->model()->index(0, 0));
    QTest::keyClick(frmMain->wwDBGrid3, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frmMain->wwDBGrid3);
    EXPECT_EQ(frmMain->wwDBGrid3->currentIndex().column(), 1);
    QTest::keyClick(frmMain->wwDBGrid3, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(FocusIn(frmMain->wwDBGrid3));
}

// "Setari" has no menu of its own: reached from the keyboard (F10, Right), Enter opens the
// settings window, and the keyboard goes back to the list it came from.
TEST_F(MainWindowTest, SetariOpensFromTheKeyboard)
{
    int settings = 0;
    frmMain->setAction("Nomenclatoare1Click", [&settings] { ++settings; });
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
    frmMain->wwDBGrid3->setFocus(Qt::OtherFocusReason);
    QMenuBar* bar = frmMain->menuBar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    ASSERT_EQ(bar->activeAction(), frmMain->menuAction("Setari"));
    QWidget* keys = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), frmMain->wwDBGrid3);
}

// Every title and entry of the main menu, and every caption of the toolbar, has its access
// letter, unique where they show together; F10, or Alt pressed and released alone, opens
// the first menu.
TEST_F(MainWindowTest, MenuHasAccessLettersAndOpensWithF10AndAlt)
{
    auto letterOf = [](const QString& caption) {
        const qsizetype i = caption.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        return i < 0 ? QChar() : caption[i + 1].toLower();
    };
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                           const QString& where) {
        QSet<QChar> letters;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QChar letter = letterOf(a->text());
            EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            EXPECT_FALSE(letters.contains(letter)) << where.toStdString() << ": " << a->text().toStdString();
            letters.insert(letter);
            if (a->menu())
                check(a->menu()->actions(), a->text());
        }
    };
    QMenuBar* bar = frmMain->menuBar();
    check(bar->actions(), "bara");
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Program", "&Setari", "&Utile", "&Despre"}));

    QSet<QChar> shown;
    for (QAction* a : bar->actions())
        shown.insert(letterOf(a->text()));
    for (QPushButton* b : {frmMain->BitBtn5, frmMain->BitBtn6, frmMain->BitBtn1, frmMain->BitBtn9, frmMain->Button1}) {
        const QChar letter = letterOf(b->text());
        EXPECT_FALSE(letter.isNull()) << b->text().toStdString();
        EXPECT_FALSE(shown.contains(letter)) << b->text().toStdString();
        shown.insert(letter);
    }

    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
    frmMain->wwDBGrid3->setFocus(Qt::OtherFocusReason);
    QMenu* program = bar->actions().first()->menu();
    widgets::DBGrid* list = frmMain->wwDBGrid3;
    const std::function<void()> openers[] = {
        [list] { QTest::keyClick(list, Qt::Key_F10); },
        [list, bar] {
            QTest::keyPress(list, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(list, Qt::Key_Alt);
            // Styles that handle Alt themselves highlight the first title; Down opens it.
            if (!QApplication::activePopupWidget()) {
                EXPECT_EQ(bar->activeAction(), bar->actions().first());
                QTest::keyClick(bar, Qt::Key_Down);
            }
        },
    };
    for (const auto& open : openers) {
        // The offscreen platform does not give the activation back when a menu closes.
        frmMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
        list->setFocus(Qt::OtherFocusReason);
        open();
        EXPECT_EQ(QApplication::activePopupWidget(), program);
        EXPECT_EQ(bar->activeAction(), bar->actions().first());
        QTest::keyClick(program, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain.get()));
    // Alt used with another key is no menu key.
    QTest::keyPress(frmMain->wwDBGrid3, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(frmMain->wwDBGrid3, Qt::Key_Down, Qt::AltModifier);
    QTest::keyRelease(frmMain->wwDBGrid3, Qt::Key_Alt);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
