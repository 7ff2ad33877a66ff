// The nomenclatures and settings window driven as a user drives it.
#include "invoicing/settings/nomenclatoare.h"
#include "invoicing/settings/operator_password_change.h"
#include "invoicing/shell/login_window.h"
#include "invoicing/data/widget_windows.h"
#include "nomenclatoare_fixture.h"
#include "platform/reports/report_preview.h"
#include "platform/reports/prepared_report.h"
#include "platform/reports/report.h"
#include "platform/system/shell.h"
#include "platform/testing/grid_input.h"
#include "platform/testing/statement_log.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace invoicing;
using namespace invoicing::testing;

// Gives each test a settings window built on the fixture's data module, plus a recorder of the
// messages the window shows.
class NomenclatoareTest : public InvoicingDataTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the window is built on a data module that DataModuleCreate
        // has already opened.
        InvoicingDataTest::SetUp();
        window = std::make_unique<TNomenclatoare>(dm);
    }

    void TearDown() override
    {
        // A visible window is closed before it is destroyed, and the window is reset before the
        // base TearDown clears invoicing::dm.
        if (window && window->isVisible())
            window->close();
        window.reset();
        InvoicingDataTest::TearDown();
    }

    void ShowPage(TNomenclatoare::Page page)
    {
        // The window is shown only when hidden, so later page switches reuse the shown window.
        if (!window->isVisible())
            window->show();
        window->PageControl1->setActivePageIndex(page);
    }

    // The tests read texts(), lastText() and count() from this recorder.
    sys::TestDialogs dialogs;
    std::unique_ptr<TNomenclatoare> window;
};

// The program's current folder moved to a fresh folder, where the exports land, and the
// shell recording what it is asked to open; both restored afterwards.
struct ExportFolder {
    QTemporaryDir cwd;
    // Captured by its initializer, before the constructor body changes the current folder.
    QString previous = QDir::currentPath();
    sys::RecordingShell shell;
    ExportFolder()
    {
        QDir::setCurrent(cwd.path());
        sys::SetShell(&shell);
    }
    // Undone in reverse order: the shell is removed first, then the previous folder is restored.
    ~ExportFolder()
    {
        sys::SetShell(nullptr);
        QDir::setCurrent(previous);
    }
};

TEST_F(NomenclatoareTest, TitleClicksAlternateOneDirectionAcrossEveryGridOfTheWindow)
{
    struct Click {
        // Pointers to members let one table name a grid of the window and the dataset it sorts.
        widgets::DBGrid* TNomenclatoare::*grid;
        const char* field;
        db::DataSet Tdm::*dataSet;
        const char* sort;
    };
    // The expected directions alternate DESC, ASC, DESC down the table even when the grid changes,
    // so one direction is shared by all the grids and flipped by each accepted click.
    const Click clicks[] = {
        {&TNomenclatoare::wwDBGrid3, "Cumparator", &Tdm::adoClienti, "[Cumparator] DESC "},
        {&TNomenclatoare::wwDBGrid3, "Cumparator", &Tdm::adoClienti, "[Cumparator] ASC "},
        {&TNomenclatoare::wwDBGrid1, "DenPr", &Tdm::adoProdSort, "[DenPr] DESC "},
        {&TNomenclatoare::wwDBGrid8, "Nume", &Tdm::Angajati, "[Nume] ASC "},
        // The delegates grid sorts the delegates, not the operators.
        {&TNomenclatoare::wwDBGrid14, "Prenume", &Tdm::Delegati, "[Prenume] DESC "},
        {&TNomenclatoare::wwDBGrid7, "Denumire", &Tdm::adoMat, "[Denumire] ASC "},
        {&TNomenclatoare::wwDBGrid9, "Total", &Tdm::statistica, "[Total] DESC "},
        {&TNomenclatoare::wwDBGrid13, "Total", &Tdm::adoTotalServicii, "[Total] ASC "},
        {&TNomenclatoare::wwDBGrid12, "Suma", &Tdm::adoTotalIncasari, "[Suma] DESC "},
        {&TNomenclatoare::wwDBGrid2, "nf", &Tdm::adoToateFacturile, "[nf] ASC "},
        {&TNomenclatoare::wwDBGrid11, "Suma", &Tdm::adoToateIncasarile, "[Suma] DESC "},
        {&TNomenclatoare::wwDBGrid4, "data", &Tdm::Proforme, "[data] ASC "},
    };
    window->show();
    // These three lists are opened here if they are not already open, so their sort can be set and
    // read.
    for (db::DataSet* ds : {&dm.adoToateFacturile, &dm.adoToateIncasarile, &dm.Proforme})
        if (!ds->active())
            ds->open();
    for (const Click& c : clicks) {
        (window.get()->*c.grid)->clickTitle(QString::fromLatin1(c.field));
        // Both sides are trimmed because the sort text ends in a space.
        EXPECT_EQ((dm.*c.dataSet).sort().trimmed().toStdString(), QByteArray(c.sort).trimmed().toStdString()) << c.field;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A sort the list refuses: a message, the order kept and the direction not flipped.
    window->TitleButtonClick(dm.adoClienti, QStringLiteral("NuExista"));
    EXPECT_EQ(dialogs.lastText(), "Eroare la sortare:NuExista");
    EXPECT_EQ(dm.adoClienti.sort().trimmed(), "[Cumparator] ASC");
    // The last accepted click gave ASC. The refused sort did not flip the direction, so this click
    // on Sediul gives DESC.
    window->wwDBGrid3->clickTitle(QStringLiteral("Sediul"));
    EXPECT_EQ(dm.adoClienti.sort().trimmed(), "[Sediul] DESC");
}

TEST_F(NomenclatoareTest, PasswordChangeStoresAHashThatTheLoginAcceptsAndRefusesOneTooLong)
{
    Exec(QStringLiteral("insert into Angajati (Nume, Prenume) values ('Pop', 'Ana')"));
    dm.Angajati.requery();
    // The new operator is made current, since the password box changes the current operator.
    ASSERT_TRUE(dm.Angajati.locate(QStringLiteral("Nume"), {QStringLiteral("Pop")}));
    const QVariant id = dm.Angajati.fieldByName("id").value();
    auto storedParola = [&] {
        return Scalar(QStringLiteral("select Parola from Angajati where id = ?"), {id}).toString();
    };
    ShowPage(TNomenclatoare::PageOperators);

    // Fifteen characters, exactly MaxOperatorPasswordLength.
    const QString fifteen = QStringLiteral("Parola-de-15ch!");
    ASSERT_EQ(fifteen.size(), MaxOperatorPasswordLength);
    // Spaces are typed around the password. Enter saves it, reports the change and empties the
    // box.
    QTest::keyClicks(window->wwDBEdit7, QStringLiteral("  ") + fifteen + QStringLiteral(" "));
    QTest::keyClick(window->wwDBEdit7, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), "parola schimbata");
    EXPECT_TRUE(window->wwDBEdit7->text().isEmpty());

    const QString stored = storedParola();
    // The stored value is derived from the password and does not contain its plain text.
    EXPECT_FALSE(stored.contains(fifteen));

    // The login window, on the operators as read back from the database, admits Pop
    // with the new password only.
    dm.Angajati.requery();
    ASSERT_TRUE(dm.Angajati.locate(QStringLiteral("id"), {id}));
    // A bare QWidget stands in for the main window; the login shows it only on success.
    QWidget mainWindow;
    TForm8 login;
    login.setOperators(&dm.Angajati);
    login.setMainWindow(&mainWindow);
    // Three wrong tries: the password upper-cased, nothing at all, and one character short. Each
    // is refused and the main window stays hidden.
    for (const QString& wrong : {fifteen.toUpper(), QString(), fifteen.left(14)}) {
        login.MaskEdit1->setText(wrong);
        login.BitBtn1Click();
        EXPECT_EQ(dialogs.lastText(), "Parola gresita. Nu sunteti autorizat sa lucrati in program");
        EXPECT_FALSE(mainWindow.isVisible());
    }
    dialogs.clear();
    // One leading space with the right fifteen characters is accepted, so the spaces around the
    // password count neither when it is saved nor when it is checked.
    login.MaskEdit1->setText(QStringLiteral(" ") + fifteen);
    login.BitBtn1Click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(mainWindow.isVisible());
    mainWindow.hide();
    // Outside a password change, Parola is read-only and a direct write throws.
    EXPECT_TRUE(dm.Angajati.fieldByName("Parola").readOnly);
    EXPECT_THROW(dm.Angajati.fieldByName("Parola").setValue(QStringLiteral("x")), std::exception);

    // Sixteen characters: refused with a message, the stored password unchanged.
    QTest::keyClicks(window->wwDBEdit7, fifteen + QStringLiteral("x"));
    QTest::keyClick(window->wwDBEdit7, Qt::Key_Return);
    // Sixteen characters are refused before anything is saved, and the dataset stays browsing.
    EXPECT_TRUE(dialogs.lastText().startsWith("Parola este prea lunga"));
    EXPECT_EQ(dm.Angajati.fieldByName("Parola").asString(), stored);
    EXPECT_EQ(storedParola(), stored);
    EXPECT_EQ(dm.Angajati.state(), db::DataSetState::Browse);
}

TEST_F(NomenclatoareTest, PasswordChangeWithoutOperatorDoesNothing)
{
    Exec(QStringLiteral("delete from Angajati"));
    dm.Angajati.requery();
    // With no operator in the list, the change reports NoOperator and shows no message.
    EXPECT_EQ(ChangeOperatorPassword(dm.Angajati, QStringLiteral("abc")), PasswordChange::NoOperator);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Both operator password boxes, the login's and this window's, show a "*" for each
// character typed: on the screen the box looks as it would with "***" written in it.
TEST_F(NomenclatoareTest, OperatorPasswordBoxesShowAStarForEachTypedCharacter)
{
    ShowPage(TNomenclatoare::PageOperators);
    QWidget mainWindow;
    TForm8 login;
    login.setOperators(&dm.Angajati);
    login.setMainWindow(&mainWindow);
    login.show();
    // The same steps run on the login's box and on this window's box.
    for (QLineEdit* box : {login.MaskEdit1, window->wwDBEdit7}) {
        SCOPED_TRACE(box->window()->windowTitle().toStdString());
        box->window()->activateWindow();
        // The box's window must be active before a mouse click can give the box the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        QTest::mouseClick(box, Qt::LeftButton);
        // Keys go to the focused widget, as the user's keyboard would send them.
        for (const char key : {'a', 'b', 'c'})
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(box->text(), "abc");
        EXPECT_EQ(box->displayText().toStdString(), "***");

        box->clearFocus(); // no cursor in either picture
        const QImage typed = box->grab().toImage();
        // The reference picture is the same box in Normal echo showing three real stars, with the
        // caret at the end as after typing.
        box->setEchoMode(QLineEdit::Normal);
        box->setText(QStringLiteral("***"));
        box->setCursorPosition(3);
        EXPECT_TRUE(box->grab().toImage() == typed) << "the box paints something else than stars";
        // The box is emptied before the other window's turn.
        box->clear();
    }
    login.hide();
}

TEST_F(NomenclatoareTest, InvoiceExportWritesTheListToTheCurrentFolderAndOpensIt)
{
    // The current folder and the shell are swapped by hand here and put back at the end of the
    // test.
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    sys::RecordingShell shell;
    sys::SetShell(&shell);

    const qint64 c = AddClient("GAMMA SRL");
    // Number 4711, so the invoice can be found in the exported text.
    AddInvoice(c, 4711, QDateTime(QDate(2026, 2, 3), QTime(10, 0)), 1234.5);
    ShowPage(TNomenclatoare::PageInvoices);
    window->wwDBNavigator3->pressButton(QStringLiteral("ExportExcel"));

    QFile file(cwd.filePath("raport_facturi.slk"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    // A SYLK file begins with an ID record and ends with an E record. The file is also searched
    // for the client, the number and the "Nr fact" title.
    EXPECT_TRUE(text.startsWith("ID;")) << text.toStdString();
    EXPECT_TRUE(text.contains("GAMMA SRL"));
    EXPECT_TRUE(text.contains("4711"));
    EXPECT_TRUE(text.contains("Nr fact"));
    EXPECT_TRUE(text.trimmed().endsWith("E"));
    // The shell is asked to open exactly the written file, by its absolute path.
    EXPECT_EQ(shell.paths(), QStringList{QFileInfo(file).absoluteFilePath()});

    // The next export replaces the file.
    AddInvoice(c, 4712, QDateTime(QDate(2026, 2, 4), QTime(10, 0)), 10);
    // Leaving the invoices page and coming back reads the list again, so invoice 4712 is in the
    // second export.
    window->PageControl1->setActivePageIndex(TNomenclatoare::PageReceipts);
    window->PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
    window->wwDBNavigator3->pressButton(QStringLiteral("ExportExcel"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString again = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(again.contains("4712"));
    // GAMMA SRL appears once per invoice, so twice in all. Had the new export been appended to the
    // old file, the first export's row would make three.
    EXPECT_EQ(again.count("GAMMA SRL"), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    sys::SetShell(nullptr);
    QDir::setCurrent(previous);
}

// The invoice and receipt exports colour every second row: each cell of the second and
// fourth record's rows is shaded, no other.
TEST_F(NomenclatoareTest, InvoiceAndReceiptExportsShadeEverySecondRow)
{
    ExportFolder exports;
    const QDir cwd(exports.cwd.path());
    const qint64 c = AddClient(QStringLiteral("GAMMA SRL"));
    // Four invoices, numbered 1 to 4 and dated on successive days, are each paid by one receipt of
    // its own total: 10, 20, 30 and 40.
    for (int nf = 1; nf <= 4; ++nf)
        AddReceipt(AddInvoice(c, nf, QDateTime(QDate(2026, 2, nf), QTime(10, 0)), 10 * nf), 10 * nf);
    struct Case {
        TNomenclatoare::Page page;
        widgets::DBNavigator* TNomenclatoare::*navigator;
        const char* file;
    };
    const Case cases[] = {
        {TNomenclatoare::PageInvoices, &TNomenclatoare::wwDBNavigator3, "raport_facturi.slk"},
        {TNomenclatoare::PageReceipts, &TNomenclatoare::wwDBNavigator12, "raport_incasari.slk"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        ShowPage(k.page);
        // Each export is started with a mouse click on its own page's navigator.
        QTest::mouseClick((window.get()->*k.navigator)->customButton(QStringLiteral("ExportExcel")), Qt::LeftButton);
        QFile file(cwd.filePath(QString::fromLatin1(k.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        // Where each record lies (its number in the first column) and how wide the sheet is.
        const QRegularExpression numberCell(QStringLiteral("C;Y(\\d+);X1;K(\\d+)"));
        const QRegularExpression shading(QStringLiteral("F;SS;Y(\\d+);X(\\d+)"));
        // In a C record, Y is the row and K the value. The value in column 1 tells which record a
        // row holds, whatever order the export writes the records in.
        QMap<int, int> rowOf;
        for (const auto& m : numberCell.globalMatch(text))
            rowOf[m.captured(2).toInt()] = m.captured(1).toInt();
        ASSERT_EQ(rowOf.keys(), (QList<int>{1, 2, 3, 4})) << text.toStdString();
        // The B record gives the sheet's bounds, and its X is the column count.
        const auto bounds = QRegularExpression(QStringLiteral("B;Y\\d+;X(\\d+)")).match(text);
        ASSERT_TRUE(bounds.hasMatch());
        const int columns = bounds.captured(1).toInt();
        QStringList shaded, expected;
        for (const auto& m : shading.globalMatch(text))
            shaded << m.captured(1) + ':' + m.captured(2);
        // Built in row-then-column order. With record 2 on row 3 and five columns, for example,
        // that is 3:1 to 3:5. Comparing the two lists also checks the order of the F records.
        for (int record : {2, 4})
            for (int x = 1; x <= columns; ++x)
                expected << QStringLiteral("%1:%2").arg(rowOf[record]).arg(x);
        EXPECT_EQ(shaded, expected);
    }
    // Each export opened its own file once.
    EXPECT_EQ(exports.shell.paths().size(), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(NomenclatoareTest, PerServiceExportIsNamedAfterTodayAndAnUnwritableFileOpensNothing)
{
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    sys::RecordingShell shell;
    sys::SetShell(&shell);

    // Today's date, formatted dd.MM.yyyy, follows the name stem with no separator.
    const QString name = QStringLiteral("raport_facturi_serv") + QDate::currentDate().toString("dd.MM.yyyy") + ".slk";
    ShowPage(TNomenclatoare::PageTotals);
    window->wwDBNavigator13->pressButton(QStringLiteral("Excel"));
    // The per-service export wrote its file and asked the shell to open it once.
    EXPECT_TRUE(QFileInfo::exists(cwd.filePath(name)));
    EXPECT_EQ(shell.paths().size(), 1);

    // A folder in the way of the collected-per-category file.
    const QString blocked = QStringLiteral("raport_incasari_serv") + QDate::currentDate().toString("dd.MM.yyyy") + ".slk";
    // A folder with the file's exact name keeps the export from writing the file. One error is
    // shown and the shell is not asked to open anything else.
    ASSERT_TRUE(QDir(cwd.path()).mkdir(blocked));
    window->wwDBNavigator14->pressButton(QStringLiteral("Excel"));
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_EQ(shell.paths().size(), 1);

    sys::SetShell(nullptr);
    QDir::setCurrent(previous);
}

TEST_F(NomenclatoareTest, MenuShowOpensTheListsAndClosingSavesSettingsAndClosesThem)
{
    sys::TestWindows windows;
    // ShowFromMenu runs the window modally, so all its checks run in this handler, which leaves
    // through Iesire.
    windows.onNextModal([&](QDialog&) {
        EXPECT_EQ(window->PageControl1->activePageIndex(), TNomenclatoare::PagePriceList);
        EXPECT_TRUE(dm.adoPr.active());
        EXPECT_TRUE(dm.adoToateIncasarile.active());
        // On showing, the end picker holds today and the calendar holds the same day a month back,
        // and the statistics and service totals are open.
        EXPECT_EQ(window->dt2->date(), QDate::currentDate());
        EXPECT_EQ(window->wwDBMonthCalendar1->date(), QDate::currentDate().addMonths(-1));
        EXPECT_TRUE(dm.statistica.active());
        EXPECT_TRUE(dm.adoTotalServicii.active());

        window->PageControl1->setActivePageIndex(TNomenclatoare::PageSettings);
        // A settings edit is left pending. Switching to the invoices page must post it, as the
        // Browse check shows.
        dm.adoSetari.edit();
        dm.adoSetari.fieldByName("CursDolar").setAsCurrency(Lei(4.61));
        // Moving to the invoices saves the settings edit.
        window->PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
        EXPECT_EQ(dm.adoSetari.state(), db::DataSetState::Browse);
        EXPECT_TRUE(dm.adoToateFacturile.active());

        window->PageControl1->setActivePageIndex(TNomenclatoare::PageSettings);
        dm.adoSetari.edit();
        // A second edit is left pending when Iesire is pressed; closing saves it too.
        dm.adoSetari.fieldByName("NumeFirma").setAsString(QStringLiteral("FIRMA MEA SRL"));
        window->wwDBNavigator4->pressButton(QStringLiteral("Iesire"));
    });
    window->ShowFromMenu();

    EXPECT_EQ(db::VariantToCurrency(Scalar("select CursDolar from Setari")), Lei(4.61));
    EXPECT_EQ(Scalar("select NumeFirma from Setari").toString(), "FIRMA MEA SRL");
    // Closing shuts the statistics and the all-invoices and all-receipts lists but leaves
    // adoNrFAct open.
    EXPECT_FALSE(dm.statistica.active());
    EXPECT_FALSE(dm.adoToateFacturile.active());
    EXPECT_FALSE(dm.adoToateIncasarile.active());
    EXPECT_TRUE(dm.adoNrFAct.active());
}

TEST_F(NomenclatoareTest, PriceListBecomesEditableOnlyWithModificaInTabelAndStockStaysReadOnly)
{
    ShowPage(TNomenclatoare::PagePriceList);
    for (widgets::DBGrid* g : {window->wwDBGrid10, window->wwDBGrid5, window->wwDBGrid1}) {
        // The typed-key check below needs a visible grid with at least one row to click into.
        EXPECT_TRUE(g->isReadOnly());
        // A click on a cell, "8" and Enter change nothing in a read-only list.
        if (g->isVisible() && g->model()->rowCount() > 0)
            sys::ExpectTypedKeyChangesNothing(g, g->fieldNames().first());
    }
    // Categories and sub-categories offer only "+" until then.
    for (widgets::DBNavigator* n : {window->wwDBNavigator15, window->wwDBNavigator5})
        for (const widgets::NavButton b : {widgets::NavButton::Delete, widgets::NavButton::Post, widgets::NavButton::Cancel})
            EXPECT_FALSE(n->button(b)->isVisible()) << n->objectName().toStdString();
    // The products navigator wwDBNavigator6 also stays disabled until editing starts.
    EXPECT_FALSE(window->wwDBNavigator6->isEnabled());

    // This one button makes all three price-list grids editable and enables their navigators.
    window->wwDBNavigator1->pressButton(QStringLiteral("ModificaInTabel"));
    for (widgets::DBGrid* g : {window->wwDBGrid10, window->wwDBGrid5, window->wwDBGrid1})
        EXPECT_FALSE(g->isReadOnly());
    EXPECT_TRUE(window->wwDBNavigator15->button(widgets::NavButton::Delete)->isVisible());
    for (widgets::DBNavigator* n :
         {window->wwDBNavigator15, window->wwDBNavigator5, window->wwDBNavigator6, window->wwDBNavigator1})
        EXPECT_TRUE(n->isEnabled());

    // The stock grids wwDBGrid7 and wwDBGrid6 stay read-only. The clients and operators grids are
    // editable without the button.
    EXPECT_TRUE(window->wwDBGrid7->isReadOnly());
    EXPECT_TRUE(window->wwDBGrid6->isReadOnly());
    EXPECT_FALSE(window->wwDBGrid3->isReadOnly());
    EXPECT_FALSE(window->wwDBGrid8->isReadOnly());
}

TEST_F(NomenclatoareTest, SubCategoryChangeReopensTheTotalsForTheWindowsCalendars)
{
    // The port lets the data module reach this window's calendars. The window is registered as
    // Settings, and no main window is registered.
    WidgetWindows port;
    port.setWindow(Window::Settings, window.get());
    dm.setWindows(&port);
    EXPECT_TRUE(port.isOpen(Window::Settings));
    EXPECT_FALSE(port.isOpen(Window::Main));

    const QDate day(2025, 11, 20);
    const qint64 c = AddClient("DELTA SRL");
    // One invoice line at 18:00 on the chosen day, in category Servicii.
    AddLine(AddInvoice(c, 9, QDateTime(day, QTime(18, 0)), 10), "Montaj", "Servicii", 1, 10, 0);
    const qint64 cat = Exec(QStringLiteral("insert into Categorii (Categorie) values ('Servicii')"));
    // Two sub-categories, so adoSortim.next() has a row to move to.
    Exec(QStringLiteral("insert into Sortimente (id_categorie, Categorie) values (?, 'A')"), {cat});
    Exec(QStringLiteral("insert into Sortimente (id_categorie, Categorie) values (?, 'B')"), {cat});
    dm.adoCategorii.requery();
    ASSERT_TRUE(dm.adoCategorii.locate(QStringLiteral("id"), {cat}));

    {
        // Signals are blocked so that setting the calendars reopens nothing; the blockers end with
        // this scope.
        const QSignalBlocker b1(window->wwDBMonthCalendar1), b2(window->wwDBMonthCalendar2);
        window->wwDBMonthCalendar1->setDate(day);
        window->wwDBMonthCalendar2->setDate(day);
    }
    EXPECT_EQ(port.dateTime(Window::Settings, QString::fromLatin1(ctl::TotalsTo)).date(), day);
    // The totals are closed by hand so that the reopen caused by the sub-category move can be
    // seen.
    dm.adoTotalServicii.close();
    dm.adoSortim.next();
    ASSERT_TRUE(dm.adoTotalServicii.active());
    // The totals reopened over the calendars' day and hold the one line.
    EXPECT_EQ(dm.adoTotalServicii.recordCount(), 1);

    // The user's own change of a calendar does the same.
    window->wwDBMonthCalendar1->clickDate(day.addDays(1));
    // Moving the first calendar one day past the line's day reopens the totals empty.
    EXPECT_TRUE(dm.adoTotalServicii.isEmpty());
    // The data module's pointer to the local port is cleared before the port goes out of scope.
    dm.setWindows(nullptr);
}

namespace {

// The texts of a prepared page's items with the given name, in order.
QStringList TextsOf(const reports::PreparedPage& page, const QString& name)
{
    QStringList out;
    // Items with other names are skipped. An item of several lines gives one string.
    for (const reports::PreparedItem& item : page.items)
        if (item.name == name)
            out << item.lines.join(QLatin1Char(' '));
    return out;
}

} // namespace

TEST_F(NomenclatoareTest, EnvelopesGiveOnePagePerOperatorWithItsName)
{
    Exec(QStringLiteral("delete from Angajati"));
    Exec(QStringLiteral("insert into Angajati (Nume, Prenume, Adresa) values ('Pop', 'Ana', 'Str. Mare 2')"));
    Exec(QStringLiteral("insert into Angajati (Nume, Prenume) values ('Ionescu', 'Dan')"));
    dm.Angajati.requery();

    // One page per operator, in list order; Ionescu has no address.
    const reports::PreparedReport& pages = window->PrepareEnvelopes();
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(TextsOf(pages.pages[0], "prMemoObj1"), QStringList{"Pop Ana"});
    EXPECT_EQ(TextsOf(pages.pages[0], "prMemoObj2"), QStringList{"Str. Mare 2"});
    EXPECT_EQ(TextsOf(pages.pages[1], "prMemoObj1"), QStringList{"Ionescu Dan"});
}

TEST_F(NomenclatoareTest, ClientListDrillsDownIntoTheUnpaidInvoicesOfTheClickedClient)
{
    Exec(QStringLiteral("update Setari set NumeFirma = 'FIRMA MEA SRL'"));
    dm.adoSetari.requery();
    const qint64 alfa = AddClient("ALFA SRL");
    const qint64 beta = AddClient("BETA SRL");
    AddInvoice(alfa, 21, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), 100);
    AddInvoice(alfa, 22, QDateTime(QDate(2026, 1, 6), QTime(9, 0)), 50);
    // Invoice 22 is marked paid, so only invoice 21 of ALFA counts as unpaid.
    Exec(QStringLiteral("update Facturi set Achitata = 1 where nf = 22"));
    AddInvoice(beta, 23, QDateTime(QDate(2026, 1, 7), QTime(9, 0)), 70);
    dm.adoClienti.requery();

    const reports::PreparedReport& list = window->PrepareClientList();
    ASSERT_EQ(list.pageCount(), 1);
    EXPECT_TRUE(TextsOf(list.pages[0], "prMemoObj1").contains("FIRMA MEA SRL"));
    EXPECT_EQ(TextsOf(list.pages[0], "prMemoObj6"), (QStringList{"ALFA SRL", "BETA SRL"}));
    // The clients are numbered 1 and 2 in list order.
    EXPECT_EQ(TextsOf(list.pages[0], "prMemoObj8"), (QStringList{"1", "2"}));
    EXPECT_EQ(TextsOf(list.pages[0], "prMemoObj10"), QStringList{"Pagina 1 din 1"});
    QStringList userData;
    // Each name item carries its client's id as user data, and the drill-down is given that id.
    for (const reports::PreparedItem& item : list.pages[0].items)
        if (item.name == QLatin1String("prMemoObj6"))
            userData << item.userData;
    EXPECT_EQ(userData, (QStringList{QString::number(alfa), QString::number(beta)}));

    // The unpaid-invoices template of the program folder.
    window->setProgramFolder(folder->path(QStringLiteral("Belmisk")));
    // The template is written where the drill-down reads it, under the program folder: a single
    // band over adoraportcl that prints nf.
    QDir().mkpath(folder->path(QStringLiteral("Belmisk/Rapoarte/facturi_pe_client")));
    QFile tpl(folder->path(QStringLiteral("Belmisk/Rapoarte/facturi_pe_client/factneachitate.prt")));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    tpl.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic" title="Facturi neachitate">
  <page width="210" height="297" orientation="portrait"/>
  <variables/>
  <band kind="masterData" name="Facturi" height="6" dataset="adoraportcl">
    <text name="nf" left="0" top="0" width="30" height="6">[adoraportcl.nf]</text>
  </band>
</report>
)");
    tpl.close();

    // Drilling into ALFA's id makes ALFA current and fills adoraportcl with its one unpaid
    // invoice, 21.
    window->ClientDrillDown(userData.value(0));
    EXPECT_EQ(dm.adoClienti.fieldByName("id").asInteger(), alfa);
    EXPECT_EQ(dm.adoraportcl.recordCount(), 1);
    const reports::PreparedReport& unpaid = window->unpaidInvoicesReport().prepared();
    ASSERT_EQ(unpaid.pageCount(), 1);
    EXPECT_EQ(TextsOf(unpaid.pages[0], "nf"), QStringList{"21"});
    // Any preview the drill-down left on screen is closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("reports::ReportPreview") && w->isVisible())
            w->close();

    // A click on a client no longer in the list changes nothing.
    window->ClientDrillDown(QStringLiteral("999999"));
    // An id not in the list leaves the last result in place and shows no message.
    EXPECT_EQ(dm.adoraportcl.recordCount(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(NomenclatoareTest, ReceiptsPrintWithoutItsTemplateShowsTheErrorBox)
{
    window->setProgramFolder(folder->path(QStringLiteral("Belmisk")));
    ShowPage(TNomenclatoare::PageReceipts);
    window->wwDBNavigator12->pressButton(QStringLiteral("Print"));
    // Without the totalincasari template under Rapoarte/Servicii, printing shows one error naming
    // the template.
    ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains("totalincasari", Qt::CaseInsensitive)) << dialogs.lastText().toStdString();
}

// The program ships the template of "Print" on the receipts page: it lists every receipt
// with its total.
TEST_F(NomenclatoareTest, ReceiptsPrintShowsTheShippedTemplate)
{
    // The shipped template is copied from the source tree into the program folder's report path.
    const QString root = folder->path(QStringLiteral("Belmisk/Rapoarte/Servicii"));
    QDir().mkpath(root);
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates/Servicii/totalincasari.fr3"),
                            root + QStringLiteral("/totalincasari.fr3")));
    window->setProgramFolder(folder->path(QStringLiteral("Belmisk")));
    const qint64 alfa = AddClient("ALFA SRL");
    // Two receipts of 60,50 and 39,50, which the preview must total as 100,00.
    AddReceipt(AddInvoice(alfa, 21, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), 100), 60.5);
    AddReceipt(AddInvoice(alfa, 22, QDateTime(QDate(2026, 1, 6), QTime(9, 0)), 50), 39.5);
    ShowPage(TNomenclatoare::PageReceipts);
    window->wwDBNavigator12->pressButton(QStringLiteral("Print"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    reports::ReportPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<reports::ReportPreview*>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    // The dump of the prepared pages is searched for the title, each amount, the count and the
    // total.
    const QString text = preview->pages().dump();
    for (const char* expected : {"INCASARI FACUTE", "60,50", "39,50", "2 incasari, total", "100,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    preview->close();
}

TEST_F(NomenclatoareTest, EnterInAnEditableGridSavesThatGridsOwnList)
{
    AddClient("ALFA SRL");
    const qint64 c = AddClient("OMEGA SRL");
    // The proforma belongs to OMEGA. Proforme is opened here rather than re-read with the other
    // three lists.
    Exec(QStringLiteral("insert into Proforme (nf, data, id_cump) values (3, ?, ?)"),
         {db::ToIsoText(QDateTime(QDate(2026, 1, 2), QTime(8, 0))), c});
    Exec(QStringLiteral("insert into Delegati (Nume, Prenume) values ('Vasile', 'Ion')"));
    for (db::DataSet* ds : {&dm.adoClienti, &dm.Angajati, &dm.Delegati})
        ds->requery();
    dm.Proforme.open();

    struct Case {
        widgets::DBGrid* TNomenclatoare::*grid;
        db::DataSet Tdm::*dataSet;
        const char* field;
        const char* table;
    };
    const Case cases[] = {
        {&TNomenclatoare::wwDBGrid3, &Tdm::adoClienti, "Sediul", "Clienti"},
        {&TNomenclatoare::wwDBGrid8, &Tdm::Angajati, "Telefon", "Angajati"},
        {&TNomenclatoare::wwDBGrid14, &Tdm::Delegati, "Telefon", "Delegati"},
        {&TNomenclatoare::wwDBGrid4, &Tdm::Proforme, "Nr", "Proforme"},
    };
    window->show();
    // For each grid the last row is edited and Enter is pressed in that grid; only that grid's
    // dataset must post.
    for (const Case& k : cases) {
        db::DataSet& ds = dm.*k.dataSet;
        ds.last();
        const QVariant id = ds.fieldByName("id").value();
        ds.edit();
        ds.fieldByName(k.field).setAsString(QStringLiteral("0722"));
        (window.get()->*k.grid)->pressEnter();
        EXPECT_EQ(ds.state(), db::DataSetState::Browse) << k.table;
        // The value is read back from the table by id, so the check sees what was saved rather
        // than the dataset's buffer.
        EXPECT_EQ(Scalar(QStringLiteral("select %1 from %2 where id = ?").arg(k.field, k.table), {id}).toString(),
                  "0722")
            << k.table;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(NomenclatoareTest, ProductInsertOpensThePriceListForEditingWithTheNewProductsDefaults)
{
    Exec(QStringLiteral("update Setari set cotaTVA = 19"));
    dm.adoSetari.requery();
    const qint64 cat = Exec(QStringLiteral("insert into Categorii (Categorie) values ('Servicii')"));
    const qint64 sub = Exec(QStringLiteral("insert into Sortimente (id_categorie, Categorie) values (?, 'Internet')"), {cat});
    dm.adoCategorii.requery();
    ASSERT_TRUE(dm.adoCategorii.locate(QStringLiteral("id"), {cat}));

    ShowPage(TNomenclatoare::PagePriceList);
    // Insert on the products navigator starts editing without ModificaInTabel being pressed.
    window->wwDBNavigator1->pressButton(widgets::NavButton::Insert);
    EXPECT_TRUE(window->priceListEditing());
    EXPECT_FALSE(window->wwDBGrid1->isReadOnly());
    ASSERT_EQ(dm.adoProdSort.state(), db::DataSetState::Insert);
    // The new product takes the current sub-category, a quantity of 1 and the settings' VAT rate
    // of 19.
    EXPECT_EQ(dm.adoProdSort.fieldByName("id_sort").asInteger(), sub);
    EXPECT_EQ(dm.adoProdSort.fieldByName("Cantit").asFloat(), 1.0);
    EXPECT_EQ(dm.adoProdSort.fieldByName("cotaTVA").asCurrency(), Lei(19));

    dm.adoProdSort.fieldByName("DenPr").setAsString(QStringLiteral("Abonament"));
    // Posted from wwDBNavigator6, the products list's own navigator.
    window->wwDBNavigator6->pressButton(widgets::NavButton::Post);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ListaProduse where id_sort = ? and DenPr = 'Abonament'"), {sub})
                  .toInt(),
              1);
}

TEST_F(NomenclatoareTest, RatesAreTypedOnTheSettingsPageAndABadRateIsRefused)
{
    Exec(QStringLiteral("update Setari set CursEuro = ?"), {Money(4.9)});
    dm.adoSetari.requery();
    ShowPage(TNomenclatoare::PageSettings);
    window->activateWindow();

    struct Case {
        const char* typed;
        long double stored;
        bool refused;
    };
    // The cases run in order, and the second expects the 5.0123 saved by the first to survive its
    // refusal.
    const Case cases[] = {{"5,0123", 5.0123L, false}, {"cinci", 5.0123L, true}};
    for (const Case& c : cases) {
        dialogs.clear();
        window->edCursEuro->setFocus();
        // Selecting all makes the typed rate replace the old one.
        window->edCursEuro->selectAll();
        QTest::keyClicks(window->edCursEuro, QString::fromLatin1(c.typed));
        QTest::keyClick(window->edCursEuro, Qt::Key_Return);
        // Only an accepted edit still pending after Enter is posted.
        if (dm.adoSetari.state() == db::DataSetState::Edit && !c.refused)
            window->wwDBNavigator8->pressButton(widgets::NavButton::Post);
        if (c.refused) {
            EXPECT_FALSE(dialogs.texts().isEmpty()) << c.typed;
            // A refused edit is cancelled so the next case starts from browsing.
            if (dm.adoSetari.state() != db::DataSetState::Browse)
                dm.adoSetari.cancel();
        }
        EXPECT_EQ(db::VariantToCurrency(Scalar("select CursEuro from Setari")), Lei(c.stored)) << c.typed;
    }
}

// The VAT rate is a Byte: a rate it cannot hold is refused with a message naming the
// field, and the settings keep the rate they had.
TEST_F(NomenclatoareTest, VatRateOutsideItsColumnIsRefusedAndNothingIsWritten)
{
    Exec(QStringLiteral("update Setari set cotaTVA = 19"));
    dm.adoSetari.requery();
    ShowPage(TNomenclatoare::PageSettings);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    struct Case {
        const char* typed;
        int stored;
        const char* message; // empty: accepted
    };
    // 300 is outside the byte column's 0 to 255 and is refused; 9 is accepted and saved.
    const Case cases[] = {
        {"300", 19, "Valoarea 300 nu este permisa pentru campul Cota TVA (intre 0 si 255)."},
        {"9", 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        QTest::mouseClick(window->DBEdit2, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier); // over the old rate
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::mouseClick(window->wwDBNavigator8->button(widgets::NavButton::Post), Qt::LeftButton);
        // With no messages the join gives an empty string, which matches the accepted case.
        EXPECT_EQ(dialogs.texts().join('\n').toStdString(), c.message);
        EXPECT_EQ(Scalar(QStringLiteral("select cotaTVA from Setari")).toInt(), c.stored);
        if (*c.message) // the user gives up the change
            QTest::mouseClick(window->wwDBNavigator8->button(widgets::NavButton::Cancel), Qt::LeftButton);
        // Whether posted or cancelled, the settings end up browsing.
        EXPECT_EQ(dm.adoSetari.state(), db::DataSetState::Browse);
    }
}

// "+" on a list puts the keyboard focus into that list's grid: what the user types next
// names the new row and leaves the row of the other list on the page as it was.
TEST_F(NomenclatoareTest, InsertButtonsSendTheTypingToTheirOwnList)
{
    Exec(QStringLiteral("delete from Angajati"));
    Exec(QStringLiteral("delete from Delegati"));
    Exec(QStringLiteral("insert into Angajati (Nume, Prenume) values ('Pop', 'Ana')"));
    Exec(QStringLiteral("insert into Delegati (Nume, Prenume) values ('Radu', 'Ion')"));
    dm.Angajati.requery();
    dm.Delegati.requery();
    ShowPage(TNomenclatoare::PageOperators);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    struct Case {
        widgets::DBNavigator* navigator;
        widgets::DBGrid* grid;
        db::DataSet* typedInto;
        db::DataSet* untouched;
    };
    const Case cases[] = {
        {window->wwDBNavigator16, window->wwDBGrid14, &dm.Delegati, &dm.Angajati},
        {window->wwDBNavigator10, window->wwDBGrid8, &dm.Angajati, &dm.Delegati},
    };
    for (const Case& c : cases) {
        // The focus starts in the other list, as after a click on its current row.
        widgets::DBGrid* other = c.grid == window->wwDBGrid8 ? window->wwDBGrid14 : window->wwDBGrid8;
        // The focus starts in the other list's grid.
        other->setFocus();
        const QString before = c.untouched->fieldByName("Nume").asString();
        QTest::mouseClick(c.navigator->button(widgets::NavButton::Insert), Qt::LeftButton);
        ASSERT_EQ(c.typedInto->state(), db::DataSetState::Insert);
        // The focus lands on the grid itself or on a cell editor inside it.
        EXPECT_TRUE(QApplication::focusWidget() == c.grid || c.grid->isAncestorOf(QApplication::focusWidget()));
        // Each key goes where the focus is, as the user's keyboard does.
        for (const char key : {'N', 'o', 'u'})
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the cell editor hands its value over, Enter posts it
        EXPECT_EQ(c.typedInto->state(), db::DataSetState::Browse);
        EXPECT_EQ(c.untouched->state(), db::DataSetState::Browse);
        // The other list's current Nume is unchanged, so the typing reached only the new row.
        EXPECT_EQ(c.untouched->fieldByName("Nume").asString(), before);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1 where Nume = 'Nou'")
                             .arg(c.typedInto == &dm.Delegati ? "Delegati" : "Angajati"))
                      .toInt(),
                  1);
    }
}

// A sub-category deleted from its navigator takes its products with it; when the products
// cannot go, the sub-category stays with them and the error is shown. The other
// sub-category's products are never touched.
TEST_F(NomenclatoareTest, SubCategoryGoesWithItsProductsOrNotAtAll)
{
    const qint64 cat = Exec(QStringLiteral("insert into Categorii (Categorie) values ('Servicii')"));
    const qint64 other = Exec(QStringLiteral("insert into Sortimente (id_categorie, Categorie) values (?, 'TV')"), {cat});
    // One product under TV, which must survive both deletions.
    Exec(QStringLiteral("insert into ListaProduse (id_sort, DenPr) values (?, 'Cablu TV')"), {other});
    auto products = [&](qint64 sub) {
        return Scalar(QStringLiteral("select count(*) from ListaProduse where id_sort = ?"), {sub}).toInt();
    };
    ShowPage(TNomenclatoare::PagePriceList);
    // ModificaInTabel makes Delete visible on the sub-category navigator.
    QTest::mouseClick(window->wwDBNavigator1->customButton(QStringLiteral("ModificaInTabel")), Qt::LeftButton);

    struct Case {
        const char* what;
        bool productsBlocked;
    };
    // The first case runs before the blocking trigger exists. Once created, the trigger stays for
    // the rest of the test.
    const Case cases[] = {{"deleted with its products", false}, {"products cannot go", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 sub =
            Exec(QStringLiteral("insert into Sortimente (id_categorie, Categorie) values (?, 'Internet')"), {cat});
        for (const char* name : {"Abonament", "Router"})
            Exec(QStringLiteral("insert into ListaProduse (id_sort, DenPr) values (?, ?)"), {sub, QString::fromLatin1(name)});
        // The ABORT trigger refuses every delete from ListaProduse, so the products cannot go.
        if (c.productsBlocked)
            Exec(QStringLiteral("CREATE TRIGGER keep_products BEFORE DELETE ON ListaProduse "
                                "BEGIN SELECT RAISE(ABORT, 'blocat'); END"));
        dm.adoCategorii.requery();
        ASSERT_TRUE(dm.adoCategorii.locate(QStringLiteral("id"), {cat}));
        ASSERT_TRUE(dm.adoSortim.locate(QStringLiteral("id"), {sub}));

        dialogs.clear();
        // Ok answers the delete confirmation.
        dialogs.answer(sys::Answer::Ok);
        QTest::mouseClick(window->wwDBNavigator5->button(widgets::NavButton::Delete), Qt::LeftButton);

        // When blocked, the sub-category and both its products are kept and one error is shown;
        // otherwise all three rows are gone.
        const int subs = Scalar(QStringLiteral("select count(*) from Sortimente where id = ?"), {sub}).toInt();
        EXPECT_EQ(subs, c.productsBlocked ? 1 : 0);
        EXPECT_EQ(products(sub), c.productsBlocked ? 2 : 0);
        // locate finds the sub-category in the dataset only when it was kept.
        EXPECT_EQ(dm.adoSortim.locate(QStringLiteral("id"), {sub}), c.productsBlocked);
        EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), c.productsBlocked ? 1 : 0);
        EXPECT_EQ(products(other), 1);
    }
}

// A save the database refuses shows nothing and changes nothing: the operator's edit is
// cancelled, Parola is read-only again and the box is empty for another try.
TEST_F(NomenclatoareTest, RefusedPasswordChangeIsSilentAndLeavesTheOperatorAsItWas)
{
    Exec(QStringLiteral("insert into Angajati (Nume, Prenume, Parola) values ('Pop', 'Ana', 'vechi')"));
    // Every update of Angajati aborts, so saving the new password fails.
    Exec(QStringLiteral("CREATE TRIGGER keep_operators BEFORE UPDATE ON Angajati "
                        "BEGIN SELECT RAISE(ABORT, 'blocat'); END"));
    dm.Angajati.requery();
    ASSERT_TRUE(dm.Angajati.locate(QStringLiteral("Nume"), {QStringLiteral("Pop")}));
    const QVariant id = dm.Angajati.fieldByName("id").value();
    ShowPage(TNomenclatoare::PageOperators);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The box is reached by mouse, as a user would reach it.
    QTest::mouseClick(window->wwDBEdit7, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), window->wwDBEdit7);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("noua1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    // The database and the dataset both keep "vechi".
    EXPECT_EQ(Scalar(QStringLiteral("select Parola from Angajati where id = ?"), {id}).toString(), "vechi");
    EXPECT_EQ(dm.Angajati.fieldByName("Parola").asString(), "vechi");
    EXPECT_EQ(dm.Angajati.state(), db::DataSetState::Browse);
    EXPECT_TRUE(dm.Angajati.fieldByName("Parola").readOnly);
    EXPECT_TRUE(window->wwDBEdit7->text().isEmpty());
}

// The settings window fits a 1024x768 screen, every page of it.
TEST_F(NomenclatoareTest, FitsA1024x768Screen)
{
    window->show();
    for (int page = 0; page < window->PageControl1->count(); ++page) {
        window->PageControl1->setActivePageIndex(page);
        // The short wait lets pending events, such as the page's layout, run before the sizes are
        // read.
        QTest::qWait(10);
        // The least size is the larger of the layout's hint and any minimum set on the window.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), 1024) << window->PageControl1->tabText(page).toStdString();
        // The check leaves 30 pixels of the screen height free.
        EXPECT_LE(least.height(), 768 - 30) << window->PageControl1->tabText(page).toStdString();
    }
}

// A new user's first price list: the first sub-category lets products in at once, and a
// new product is priced in lei (two decimals) until its currency is changed.
TEST_F(NomenclatoareTest, FirstSubCategoryTakesProductsAtOnceAndTheyStartInLei)
{
    Exec(QStringLiteral("delete from ListaProduse"));
    Exec(QStringLiteral("delete from Sortimente"));
    Exec(QStringLiteral("delete from Categorii"));
    const qint64 cat = Exec(QStringLiteral("insert into Categorii (Categorie) values ('Servicii')"));
    dm.adoCategorii.requery();
    ASSERT_TRUE(dm.adoCategorii.locate(QStringLiteral("id"), {cat}));
    ShowPage(TNomenclatoare::PagePriceList);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(window->wwDBNavigator1->customButton(QStringLiteral("ModificaInTabel")), Qt::LeftButton);
    QToolButton* newProduct = window->wwDBNavigator1->button(widgets::NavButton::Insert);
    // With no sub-category, the product "+" is disabled.
    EXPECT_FALSE(newProduct->isEnabled()) << "no sub-category yet";

    // Types one key per character into the focused widget, presses Enter, and lets the events run
    // so the row posts.
    auto type = [](const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    QTest::mouseClick(window->wwDBNavigator5->button(widgets::NavButton::Insert), Qt::LeftButton);
    type(QStringLiteral("Internet"));
    ASSERT_EQ(dm.adoSortim.state(), db::DataSetState::Browse);
    // The product "+" becomes enabled as soon as the first sub-category is saved.
    EXPECT_TRUE(newProduct->isEnabled()) << "\"Introducere produs nou\" right after the first sub-category";

    QTest::mouseClick(newProduct, Qt::LeftButton);
    ASSERT_EQ(dm.adoProdSort.state(), db::DataSetState::Insert);
    // A new product starts in RON.
    EXPECT_EQ(dm.adoProdSort.fieldByName("moneda").asString(), QStringLiteral("RON"));
    dm.adoProdSort.fieldByName("DenPr").setAsString(QStringLiteral("Abonament"));
    dm.adoProdSort.fieldByName("cotaTVA").setAsFloat(19);
    // 24.19 / 1.19 = 20.3277..., which rounds to 20.33 in lei, leaving 24.19 − 20.33 = 3.86 of
    // VAT.
    dm.adoProdSort.fieldByName("PretUTVA").setAsFloat(24.19);
    dm.adoProdSort.post();
    const qint64 id = dm.adoProdSort.fieldByName("id").asInteger();
    auto stored = [&](const char* column) {
        return Scalar(QStringLiteral("select %1 from ListaProduse where id = ?").arg(column), {id}).toDouble();
    };
    EXPECT_DOUBLE_EQ(stored("ValoareLei"), 20.33); // lei: two decimals
    EXPECT_DOUBLE_EQ(stored("TVA"), 3.86);

    // Another currency recomputes the row with four decimals.
    dm.adoProdSort.edit();
    dm.adoProdSort.fieldByName("moneda").setAsString(QStringLiteral("EURO"));
    dm.adoProdSort.post();
    // In EURO the same value keeps four decimals: 20.3277.
    EXPECT_DOUBLE_EQ(stored("ValoareLei"), 20.3277);
}

// A new shop's empty price list is begun with the categories' "+", no "Modifica in tabel"
// first; a price without VAT typed into the products list fills the price with VAT and
// the values: 84,03 at 19 % is 99,9957, so 100,00 with VAT, of which 100 / 1,19 = 84,03
// value and 15,97 VAT.
TEST_F(NomenclatoareTest, AnEmptyPriceListIsBegunWithPlusAndATypedPriceFillsTheValues)
{
    Exec(QStringLiteral("update Setari set cotaTVA = 19"));
    dm.adoSetari.requery();
    Exec(QStringLiteral("delete from ListaProduse"));
    Exec(QStringLiteral("delete from Sortimente"));
    Exec(QStringLiteral("delete from Categorii"));
    dm.adoCategorii.requery();
    ShowPage(TNomenclatoare::PagePriceList);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto type = [](const QString& text) {
        // Each character is sent as key text with an unknown key code, so the focused editor
        // receives it as typed text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };

    QToolButton* newCategory = window->wwDBNavigator15->button(widgets::NavButton::Insert);
    // The categories' "+" is shown and enabled before any ModificaInTabel.
    ASSERT_TRUE(newCategory->isVisible() && newCategory->isEnabled());
    QTest::mouseClick(newCategory, Qt::LeftButton);
    type(QStringLiteral("Echipamente"));
    QTest::mouseClick(window->wwDBNavigator5->button(widgets::NavButton::Insert), Qt::LeftButton);
    type(QStringLiteral("Routere"));
    QTest::mouseClick(window->wwDBNavigator1->button(widgets::NavButton::Insert), Qt::LeftButton);
    ASSERT_EQ(dm.adoProdSort.state(), db::DataSetState::Insert) << dialogs.texts().join('\n').toStdString();
    // The name and the price without VAT are typed into row 0; the Enter after them posts the row.
    sys::TypeIntoCell(window->wwDBGrid1, 0, QStringLiteral("DenPr"), QStringLiteral("Router"));
    sys::TypeIntoCell(window->wwDBGrid1, 0, QStringLiteral("Pret"), QStringLiteral("84,03"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Scalar(QStringLiteral("select count(*) from ListaProduse where DenPr = 'Router'")).toInt(), 1)
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dm.adoProdSort.state(), db::DataSetState::Browse);
    auto stored = [&](const char* column) {
        return Scalar(QStringLiteral("select %1 from ListaProduse where DenPr = 'Router'").arg(column)).toDouble();
    };
    EXPECT_DOUBLE_EQ(stored("Pret"), 84.03);
    EXPECT_DOUBLE_EQ(stored("PretUTVA"), 100.0);
    EXPECT_DOUBLE_EQ(stored("TotalLei"), 100.0);
    EXPECT_DOUBLE_EQ(stored("ValoareLei"), 84.03);
    EXPECT_DOUBLE_EQ(stored("TVA"), 15.97);
    // The grid shows the computed total with a comma decimal.
    EXPECT_EQ(window->wwDBGrid1->cellText(0, QStringLiteral("TotalLei")), "100,00");
}

TEST_F(NomenclatoareTest, StatisticsFollowThePickedStartDateOnEveryShowOfTheWindow)
{
    // The window resets its pickers on every show; picking the start date of the
    // previous visit again must still reopen the statistics from it.
    const qint64 c = AddClient("DELTA SRL");
    // The sale is seven months back: outside the proposed last month, but inside the year before
    // the proposed start.
    const QDateTime sold(QDate::currentDate().addMonths(-7), QTime(10, 0));
    AddLine(AddInvoice(c, 9, sold, 10), "Montaj", "Servicii", 2, 10, 0);

    QDate picked;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ShowPage(TNomenclatoare::PageStatistics);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_TRUE(dm.statistica.isEmpty()); // the proposed last month
        const QDate yearBefore = window->dt1->date().addYears(-1);
        // Into the start date's box, to its year, one year back.
        auto* box = window->dt1->findChild<QLineEdit*>();
        ASSERT_TRUE(box);
        // The click puts the caret at the box's left end; End moves it to the year and Down takes
        // one year off.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(window->dt1->date(), yearBefore);
        if (visit == 2) {
            // The second visit picks the same date as the first, yet the statistics must still
            // reopen from it.
            ASSERT_EQ(yearBefore, picked); // the same date as on the first visit
        }
        picked = yearBefore;
        ASSERT_TRUE(dm.statistica.active());
        EXPECT_EQ(dm.statistica.recordCount(), 1);
        EXPECT_EQ(dm.statistica.fieldByName("Denumire").asString(), "Montaj");
        // Closing lets the next visit show the window afresh.
        window->close();
    }
}

// A busy firm's lists show their first rows when the window opens; showing their page
// straight after reads them no more, and only a later visit reads them again.
TEST_F(NomenclatoareTest, BigListsShowTheirFirstRowsAndArePagedInOnce)
{
    constexpr int Rows = 20000;
    const qint64 client = AddClient(QStringLiteral("ALFA SRL"));
    // 20000 invoices and 20000 receipts, numbered 1 to 20000 by a recursive CTE.
    Exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                        "INSERT INTO Facturi (nf, data, id_cump, Total, Achitata) "
                        "SELECT i, '2024-01-01 00:00:00', ?, i, 0 FROM k").arg(Rows),
         {client});
    Exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                        "INSERT INTO Incasari (id_act, Suma, NrChit, AmPrimitDeLa) SELECT i, i, i, 'x' FROM k").arg(Rows));
    // Counts the logged statements that contain a list's query fragment, ignoring case.
    auto reads = [](const sys::StatementLog& log, const char* list) {
        return log.statements.filter(QString::fromLatin1(list), Qt::CaseInsensitive).size();
    };
    sys::TestWindows windows;
    windows.onNextModal([&](QDialog&) {
        // On opening, only the first rows of each list were read.
        EXPECT_LT(dm.adoToateFacturile.rowsRead(), Rows);
        EXPECT_LT(dm.adoToateIncasarile.rowsRead(), Rows);
        // This log counts only the statements run from here on.
        sys::StatementLog log(dm.cnc);
        window->PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
        // Showing the invoices page straight after opening runs no new query, and the grid holds
        // just the rows already read.
        EXPECT_EQ(reads(log, "F.nf <> 0 order by F.data desc"), 0);
        EXPECT_LT(dm.adoToateFacturile.rowsRead(), Rows);
        EXPECT_EQ(window->wwDBGrid2->model()->rowCount(), dm.adoToateFacturile.rowsRead());
        window->PageControl1->setActivePageIndex(TNomenclatoare::PageReceipts);
        window->PageControl1->setActivePageIndex(TNomenclatoare::PageInvoices);
        // A later visit reads each list once more, and this time the invoices come in all 20000
        // rows.
        EXPECT_EQ(reads(log, "F.nf <> 0 order by F.data desc"), 1);
        EXPECT_EQ(reads(log, "from Incasari order by id desc"), 1);
        EXPECT_EQ(dm.adoToateFacturile.recordCount(), Rows);
        // Leaves the modal window so that ShowFromMenu returns.
        window->wwDBNavigator1IesireClick();
    });
    sys::StatementLog opening(dm.cnc);
    window->ShowFromMenu();
    // Opening the window read the invoices list exactly once.
    EXPECT_EQ(reads(opening, "F.nf <> 0 order by F.data desc"), 1);
}
