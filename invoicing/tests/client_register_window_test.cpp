// The client register plugged into the real main window: its toolbar buttons and client
// menu open the dialogs, and what the dialogs do shows in the window.
#include "main_window_fixture.h"

#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/clients/client_filter_dialog.h"
#include "invoicing/clients/client_new_dialog.h"
#include "invoicing/clients/client_wiring.h"
#include "invoicing/shell/startup.h"
#include "platform/widgets/typed_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include "platform/widgets/radio_group.h"
#include <QTest>
#include <QToolButton>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

const char* kSecondEmployee = R"(
INSERT INTO Angajati (id, Nume, Prenume, CNP, SerieCI, NrCI, Sectia) VALUES
  (2, 'Vasilescu', 'Ana', '2850505123456', 'VS', '777111', 'SPCLEP Vaslui');
UPDATE Setari SET ContractNou = 1;
)";

class ClientRegisterWindowTest : public MainWindowFixture {
protected:
    void SetUp() override { start(kFirm, kSecondEmployee); }
    void plugIn() override
    {
        pswd = std::make_unique<TfrmPswd>();
        InstallClientRegister(*frmMain, *dm, *pswd);
    }
    int listed() const { return frmMain->wwDBGrid3->model()->rowCount(); }

    std::unique_ptr<TfrmPswd> pswd;
};

} // namespace

TEST_F(ClientRegisterWindowTest, NewClientFilterAndDeleteFromTheWindow)
{
    // "&Client Nou": a firm whose delegate is picked from the employees.
    windows.onNextModal([&](QDialog& d) {
        auto& dialog = static_cast<TfrmClientNou&>(d);
        QTest::mouseClick(dialog.cb1, Qt::LeftButton, {}, QPoint(6, dialog.cb1->height() / 2));
        QTest::keyClicks(dialog.edCumparator, "omega net srl");
        dialog.activateWindow(); // as the window manager does for a dialog being used
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.employees->pressButton(widgets::NavButton::Last);
        EXPECT_EQ(dialog.edDelegat->text(), "Vasilescu Ana");
        EXPECT_EQ(dialog.edDelegatCNP->text(), "2850505123456");
        EXPECT_EQ(dialog.edSerie->text(), "VS");
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(panel(2), "Client curent: OMEGA NET SRL");
    EXPECT_EQ(frmMain->wwDBGrid3->cellText(dm->adoClienti.recNo() - 1, "Stare"), "Activ");
    EXPECT_EQ(suite->scalar("select Delegat from Clienti where Cumparator = 'OMEGA NET SRL'").toString(),
              "Vasilescu Ana");
    // The settings ask for a contract after a new client: until contracts are part of
    // the program the window says so, on the page "Contracte".
    EXPECT_EQ(dialogs.lastText(), TfrmMain::NotAvailableText());
    EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 2);
    EXPECT_FALSE(frmMain->NewClientCancelled);

    // "Filtrare clienti": the clients with a positive balance; "Anulare  filt." brings all back.
    windows.onNextModal([&](QDialog& d) {
        auto& filter = static_cast<TfrmFilt&>(d);
        filter.rgfilt->clickItem(FilterSoldPositive);
        QTest::mouseClick(filter.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->BitBtn5, Qt::LeftButton);
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(frmMain->wwDBGrid3->cellText(0, "Cumparator"), "BETA SRL");
    EXPECT_FALSE(frmMain->BitBtn5->isEnabled());
    QTest::mouseClick(frmMain->BitBtn6, Qt::LeftButton);
    EXPECT_EQ(listed(), 4);
    EXPECT_TRUE(frmMain->BitBtn5->isEnabled());

    // "Sterge clientul curent" on the new client.
    ASSERT_TRUE(dm->adoClienti.locate("Cumparator", {"OMEGA NET SRL"}));
    windows.onNextModal([&](QDialog&) {
        QTest::keyClicks(pswd->edParola, "wexo");
        QTest::mouseClick(pswd->BitBtn1, Qt::LeftButton);
    });
    dialogs.answer(sys::Answer::Yes);
    frmMain->menuAction("Clienti > Sterge clientul curent")->trigger();
    EXPECT_EQ(listed(), 3);
    EXPECT_EQ(suite->count("Clienti"), 3);
    EXPECT_EQ(panel(0), "Clienti: 3");
}

// A client added while a search narrows the list to another client becomes the current
// one all the same, the search giving way: the new-contract step that follows never
// touches the client the search had found.
TEST_F(ClientRegisterWindowTest, NewClientBecomesCurrentThroughASearchItDoesNotMatch)
{
    frmMain->edSearch->setFocus();
    QTest::keyClicks(frmMain->edSearch, "alfa");
    QTest::keyClick(frmMain->edSearch, Qt::Key_Return);
    ASSERT_EQ(listed(), 1);
    ASSERT_EQ(panel(2), "Client curent: ALFA SRL"); // its contract has the service "Internet 100"
    const QVariant alfaTipAbon = suite->scalar("select TipAbon from Clienti where id = 1");

    windows.onNextModal([&](QDialog& d) {
        auto& dialog = static_cast<TfrmClientNou&>(d);
        QTest::keyClicks(dialog.edCumparator, "omega net");
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->BitBtn1, Qt::LeftButton);

    EXPECT_EQ(panel(2), "Client curent: OMEGA NET");
    EXPECT_EQ(dm->adoClienti.fieldByName("Cumparator").asString(), "OMEGA NET");
    EXPECT_EQ(listed(), 4);
    EXPECT_EQ(panel(0), "Clienti: 4");
    EXPECT_TRUE(frmMain->edSearch->text().isEmpty());
    // The step ran for the new client, on the page "Contracte".
    EXPECT_EQ(dialogs.lastText(), TfrmMain::NotAvailableText());
    EXPECT_EQ(frmMain->AdvPageControl1->activePageIndex(), 2);
    EXPECT_EQ(suite->scalar("select TipAbon from Clienti where id = 1"), alfaTipAbon);
    EXPECT_TRUE(suite->scalar("select TipAbon from Clienti where Cumparator = 'OMEGA NET'").toString().isEmpty());
}

// The program's own start-up plugs the register into the main window's client actions.
TEST(ClientRegisterStartup, TheWindowsClientActionsOpenTheRegistersDialogs)
{
    Suite suite;
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    InvoicingStartup program(suite.exeFolder());
    TfrmMain& main = program.frmMain();
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();

    windows.onNextModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Client nou");
        d.reject();
    });
    main.runAction("Adaugaclient1Click");
    windows.onNextModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Filtrare clienti");
        d.reject();
    });
    main.runAction("BitBtn5Click");
    windows.onNextModal([&](QDialog& d) {
        EXPECT_EQ(&d, &program.accessCodeDialog());
        d.reject(); // no code: nothing is deleted
    });
    main.runAction("Stergeclient1Click");
    EXPECT_EQ(suite.count("Clienti"), 3);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}
