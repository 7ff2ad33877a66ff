// The operator login window, the access-code dialog and the program's start, driven
// through the windows as a user's keys and clicks drive them.
#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/shell/login_window.h"
#include "invoicing/data/data_module.h"
#include "invoicing/shell/operator_passwords.h"
#include "invoicing/shell/main_window.h"
#include "invoicing/settings/nomenclatoare.h"
#include "invoicing/shell/startup.h"
#include "platform/widgets/typed_edit.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "platform/testing/test_windows.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/status_bar.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace invoicing;

namespace {

const QString kWrongPassword = QStringLiteral("Parola gresita. Nu sunteti autorizat sa lucrati in program");

// A new invoicing database whose operators table holds the given rows
// (name, first name, stored password), opened as the data module opens it.
struct Operators {
    struct Row {
        QString nume, prenume;
        QVariant parola;
    };
    sys::TestSuiteFolder suite{sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR)};
    db::Connection cnc{"cnc"};
    db::DataSet Angajati{"Angajati", &cnc};

    explicit Operators(const QList<Row>& rows)
    {
        cnc.open(suite.path("Belmisk/db/produse.db"));
        db::Command(cnc, "DELETE FROM Angajati").execute();
        for (const Row& r : rows)
            db::Command(cnc, "INSERT INTO Angajati (Nume, Prenume, Parola) VALUES (:n, :p, :pw)")
                .bind("n", r.nume).bind("p", r.prenume).bind("pw", r.parola).execute();
        Angajati.setTableName("Angajati");
        Angajati.open();
    }
};

// The login window with its main window, shown as at start.
struct LoginFixture {
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    QMainWindow main;
    TForm8 login;

    explicit LoginFixture(db::DataSet* operators)
    {
        login.setOperators(operators);
        login.setMainWindow(&main);
        login.show();
        QApplication::processEvents();
    }
    void pickRow(int row)
    {
        widgets::DBGrid* grid = login.wwDBGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void typePassword(const QString& text)
    {
        login.MaskEdit1->setFocus();
        QTest::keyClicks(login.MaskEdit1, text);
    }
    bool loggedIn() const { return main.isVisible() && !login.isVisible(); }
};

} // namespace

TEST(Login, AdmitsTheChosenOperatorOnlyWithHisPassword)
{
    Operators operators({{"Popescu", "Ion", OperatorPasswordHash("Ion#1")},
                         {"Ionescu", "Maria", OperatorPasswordHash("maria")},
                         {"Vasile", "Fara parola", QVariant()}});
    struct Case {
        int row;
        const char* typed;
        bool admitted;
    };
    const Case cases[] = {
        {0, "maria", false},     // another operator's password
        {0, "ion#1", false},     // letter case counts
        {0, " Ion#1  ", true},   // blanks around are ignored
        {1, "maria", true},
        {1, "", false},
        {2, "", true},           // an operator without a password
        {2, "x", false},
    };
    for (const Case& c : cases) {
        LoginFixture f(&operators.Angajati);
        f.pickRow(c.row);
        EXPECT_EQ(operators.Angajati.recNo(), c.row + 1); // the operator who will issue documents
        f.typePassword(c.typed);
        QTest::mouseClick(f.login.BitBtn1, Qt::LeftButton);
        const std::string where = std::to_string(c.row) + " '" + c.typed + "'";
        EXPECT_EQ(f.loggedIn(), c.admitted) << where;
        if (c.admitted) {
            EXPECT_TRUE(f.dialogs.texts().isEmpty()) << where;
        } else {
            EXPECT_EQ(f.dialogs.texts(), QStringList{kWrongPassword}) << where;
            EXPECT_TRUE(f.login.MaskEdit1->text().isEmpty()) << where; // emptied for the next try
            EXPECT_TRUE(f.login.isVisible()) << where;
        }
    }
}

TEST(Login, PasswordBoxShowsStarsAndEnterConfirmsAfterAnyNumberOfTries)
{
    Operators operators({{"Popescu", "Ion", OperatorPasswordHash("ion")}});
    LoginFixture f(&operators.Angajati);
    EXPECT_EQ(f.login.focusWidget(), f.login.MaskEdit1); // the window opens on the password box
    EXPECT_EQ(f.login.wwDBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Nume");
    EXPECT_EQ(f.login.wwDBGrid1->model()->headerData(1, Qt::Horizontal).toString(), "Prenume");
    for (int attempt = 0; attempt < 3; ++attempt) {
        f.typePassword("gresit");
        QTest::keyClick(f.login.MaskEdit1, Qt::Key_Return);
    }
    EXPECT_EQ(f.dialogs.count(sys::ScriptedDialogs::Call::Message), 3);
    f.typePassword("ion");
    EXPECT_EQ(f.login.MaskEdit1->displayText(), "***");
    // Enter in the operators grid confirms too: "Confirma" is the window's default button.
    QTest::keyClick(f.login.wwDBGrid1, Qt::Key_Return);
    EXPECT_TRUE(f.loggedIn());
}

TEST(Login, NoOperatorAdmitsOnlyAnEmptyPassword)
{
    Operators none({});
    LoginFixture f(&none.Angajati);
    f.typePassword("x");
    QTest::mouseClick(f.login.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(f.loggedIn());
    QTest::mouseClick(f.login.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(f.loggedIn());
}

TEST(AccessCode, OnlyTheStoredCodeLetsTheActionGoOnWhicheverButtonClosed)
{
    sys::TestWindows windows;
    sys::TestDialogs dialogs;
    TfrmPswd dialog;
    const QString wexo = HashSecret("wexo");
    const QString changed = HashSecret("alt cod");
    auto typeAndClose = [&](const QString& code, QPushButton* button) {
        windows.onNextModal([&, code, button](QDialog&) {
            EXPECT_TRUE(dialog.edParola->text().isEmpty()); // emptied on every activation
            EXPECT_EQ(dialog.focusWidget(), dialog.edParola);
            QTest::keyClicks(dialog.edParola, code);
            QTest::mouseClick(button, Qt::LeftButton);
        });
    };
    struct Case {
        QString stored;
        const char* typed;
        bool closeButton;
        bool granted;
    };
    const Case cases[] = {
        {wexo, "wexo", false, true},
        {wexo, "wexo", true, true},  // the close button after the right code still lets it go on
        {wexo, "Wexo", false, false},
        {wexo, "wexo ", false, false},
        {wexo, "", false, false},
        {changed, "alt cod", false, true},
        {changed, "wexo", false, false},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        typeAndClose(c.typed, c.closeButton ? dialog.BitBtn2 : dialog.BitBtn1);
        EXPECT_EQ(AskAccessCode(dialog, c.stored), c.granted) << c.typed << (c.closeButton ? " closed" : " OK");
        // A wrong code confirmed with OK is told, in Romanian; the access stays refused.
        EXPECT_EQ(dialogs.texts(), c.granted ? QStringList{}
                                             : QStringList{"Codul de acces nu este corect. Operatia nu a fost efectuata."})
            << c.typed;
    }
    // Closed without a code: the user gave up, nothing to tell.
    dialogs.clear();
    typeAndClose("", dialog.BitBtn2);
    EXPECT_FALSE(AskAccessCode(dialog, wexo));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The code box is the dialog's only box: Enter there presses OK; Escape closes the dialog.
TEST(AccessCode, EnterInTheCodeBoxPressesOkAndEscapeCloses)
{
    sys::TestWindows windows;
    sys::TestDialogs dialogs;
    TfrmPswd dialog;
    windows.onNextModal([&](QDialog&) {
        QTest::keyClicks(dialog.edParola, "wexo");
        EXPECT_EQ(dialog.edParola->displayText(), "****");
        QTest::keyClick(dialog.edParola, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(AskAccessCode(dialog, HashSecret("wexo")));
    windows.onNextModal([&](QDialog&) {
        QTest::keyClicks(dialog.edParola, "gresit");
        QTest::keyClick(dialog.edParola, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    EXPECT_FALSE(AskAccessCode(dialog, HashSecret("wexo")));
}

// The program as it starts from a suite folder with a new database: the login window
// shows the first operator, refuses a wrong password and opens the main window.
TEST(Startup, LogsInThroughTheRealWindowWithTheNewDatabaseOperator)
{
    sys::TestSuiteFolder suite(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
    for (const char* other : {"Kestova/db/baza.db", "Dum_Trel/db/rc.db"})
        suite.addEmptyDatabase(other); // what the layout puts where a database is still to come
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    InvoicingStartup program(suite.path("Belmisk"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(QApplication::applicationDisplayName(), "BELMISK");
    program.showLogin();
    QApplication::processEvents();

    TForm8& login = program.loginWindow();
    EXPECT_EQ(login.windowTitle(), "Fereastra de securitate");
    ASSERT_EQ(login.wwDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(login.wwDBGrid1->cellText(0, "Nume"), DefaultOperatorName);
    EXPECT_FALSE(program.mainWindow().isVisible());

    QTest::keyClicks(login.MaskEdit1, "Admin");
    QTest::keyClick(login.MaskEdit1, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{kWrongPassword});
    EXPECT_TRUE(login.MaskEdit1->text().isEmpty());
    EXPECT_FALSE(program.mainWindow().isVisible());

    QTest::keyClicks(login.MaskEdit1, QString(" ") + DefaultOperatorPassword);
    QTest::keyClick(login.MaskEdit1, Qt::Key_Return);
    EXPECT_TRUE(program.mainWindow().isVisible());
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(program.dataModule().Angajati.fieldByName("Nume").asString(), DefaultOperatorName);

    // The access code of the new database is the default one.
    EXPECT_EQ(frmPswd, &program.accessCodeDialog());
    windows.onNextModal([&](QDialog&) {
        QTest::keyClicks(frmPswd->edParola, DefaultAccessCode);
        QTest::mouseClick(frmPswd->BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(AccessCodeGranted());

    // The main menu's settings entry opens the settings window.
    bool opened = false;
    windows.onNextModal([&](QDialog& w) {
        opened = dynamic_cast<TNomenclatoare*>(&w) != nullptr;
        w.reject();
    });
    auto* frmMain = static_cast<TfrmMain*>(&program.mainWindow());
    frmMain->Nomenclatoare1Click();
    EXPECT_TRUE(opened);
    program.mainWindow().hide();
}

TEST(Startup, MissingDatabaseShowsOneErrorAndTheLoginStillOpens)
{
    sys::TestSuiteFolder empty;
    sys::TestDialogs dialogs;
    InvoicingStartup program(empty.path("Belmisk"));
    ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains("produse.db"));
    EXPECT_EQ(program.loginWindow().wwDBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(StoredAccessCode(program.dataModule().adoSetari).isEmpty());
}

// The login window maps before the working windows are made: they are made once it has
// painted (while the operator types the password), or at the first call that reaches one.
TEST(Startup, MakesTheWorkingWindowsAfterTheLoginWindowShows)
{
    const auto made = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += dynamic_cast<TfrmMain*>(w) || dynamic_cast<TNomenclatoare*>(w) ? 1 : 0;
        return n;
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the login window shown" : "a working window reached first");
        sys::TestSuiteFolder suite(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        for (const char* other : {"Kestova/db/baza.db", "Dum_Trel/db/rc.db"})
            suite.addEmptyDatabase(other); // what the layout puts where a database is still to come
        sys::TestDialogs dialogs;
        sys::TestWindows windows;
        InvoicingStartup program(suite.path("Belmisk"));
        EXPECT_EQ(made(), 0);
        if (shown) {
            program.showLogin();
            EXPECT_EQ(made(), 0);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.loginWindow()));
            EXPECT_TRUE(QTest::qWaitFor([&] { return made() == 2; }));
        } else {
            EXPECT_FALSE(program.mainWindow().isVisible());
            EXPECT_EQ(made(), 2);
        }
        EXPECT_EQ(frmPswd, &program.accessCodeDialog());
        EXPECT_EQ(made(), 2);
        program.loginWindow().hide();
    }
}

// The login window shows before the client list is read (on a busy firm reading and
// sorting the clients took most of the start); the list is read while the operator types
// the password, or as the main window shows when he logs in before that.
TEST(Startup, ReadsTheClientListAfterTheLoginWindowShows)
{
    for (const bool waitForLoginWindow : {true, false}) {
        SCOPED_TRACE(waitForLoginWindow ? "after the login window painted" : "logged in at once");
        sys::TestSuiteFolder suite(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        for (const char* other : {"Kestova/db/baza.db", "Dum_Trel/db/rc.db"})
            suite.addEmptyDatabase(other); // what the layout puts where a database is still to come
        {
            db::Connection c;
            c.open(suite.path("Belmisk/db/produse.db"));
            c.executeScript("INSERT INTO Clienti (Cumparator) VALUES ('BETA SRL'), ('alfa srl');");
        }
        sys::TestDialogs dialogs;
        sys::TestWindows windows;
        InvoicingStartup program(suite.path("Belmisk"));
        Tdm& dm = program.dataModule();
        EXPECT_FALSE(dm.adoClienti.active());
        program.showLogin();
        TForm8& login = program.loginWindow();
        if (waitForLoginWindow) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
            EXPECT_TRUE(QTest::qWaitFor([&] { return dm.adoClienti.active(); }));
        }
        QTest::keyClicks(login.MaskEdit1, DefaultOperatorPassword);
        QTest::keyClick(login.MaskEdit1, Qt::Key_Return);
        auto& frmMain = static_cast<TfrmMain&>(program.mainWindow());
        ASSERT_TRUE(frmMain.isVisible());
        ASSERT_TRUE(dm.adoClienti.active());
        EXPECT_EQ(frmMain.wwDBGrid3->model()->rowCount(), 2);
        EXPECT_EQ(frmMain.wwDBGrid3->cellText(0, "Cumparator"), "alfa srl");
        EXPECT_EQ(frmMain.StatusBar1->panelText(2), "Client curent: alfa srl");
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        frmMain.hide();
    }
}
