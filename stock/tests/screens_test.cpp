// Every window of the stock program speaks Romanian and fits a 1024x768 screen: each entry
// of the main window's menus and toolbar and each of its buttons is pressed, and every
// window that opens (and every window the program made at start) is checked.
#include "stock_firm.h"

#include "platform/testing/damaged_file.h"
#include "platform/testing/screen_walk.h"
#include "platform/testing/test_dialogs.h"
#include "stock/nomenclatures/nomenclatures_window.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include <QApplication>
#include <QTest>

namespace stock::testing {
namespace {

TEST(StockScreens, EveryWindowSpeaksRomanianAndFitsTheScreen)
{
    sys::ScreenWalk walk;
    walk.allowCaption(QStringLiteral("Preview")); // the confirmed receipt's print button
    StockSuite suite;
    sys::CopyFolder(QStringLiteral(SUITE_SOURCE_DIR "/stock/templates"), suite.path(QStringLiteral("Kestova/Rapoarte")));
    StockStartup program(suite.exeFolder());
    TfrmStocuri& frm = program.mainWindow();
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    walk.pressEverything(frm);
    walk.checkEveryWindow();
    EXPECT_EQ(walk.faults().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(walk.checkedTitles().size(), 10) << walk.checkedTitles().join(QLatin1Char('|')).toStdString();
}


// The main window maps before the windows behind its entries are made: they are made
// once it has painted, or at the first call that reaches the main window.
TEST(StockStartup, MakesTheWindowsBehindTheEntriesAfterTheMainWindowShows)
{
    const auto made = [](auto* type) {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += dynamic_cast<decltype(type)>(w) ? 1 : 0;
        return n;
    };
    const auto windows = [&] { return made(static_cast<TfrmNom*>(nullptr)); };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the main window shown" : "the main window reached first");
        StockSuite suite;
        StockStartup program(suite.exeFolder());
        EXPECT_EQ(made(static_cast<TfrmStocuri*>(nullptr)), 1);
        EXPECT_EQ(windows(), 0);
        if (shown) {
            program.show();
            EXPECT_EQ(windows(), 0);
            TfrmStocuri* frm = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TfrmStocuri*>(w))
                    frm = f;
            ASSERT_NE(frm, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
            EXPECT_TRUE(QTest::qWaitFor([&] { return windows() == 1; }));
            program.mainWindow().hide();
        } else {
            program.mainWindow();
            EXPECT_EQ(windows(), 1);
        }
        EXPECT_EQ(windows(), 1);
    }
}


// A busy firm's stock file is not read whole before the main window shows: its check runs
// once the window has painted, and a damage there (in rows the start never reads) is
// reported then, once, naming the file.
TEST(StockStartup, ReadsTheBigFileWholeOnlyAfterTheMainWindowShows)
{
    StockSuite suite;
    const QString baza = suite.path(QStringLiteral("Kestova/db/baza.db"));
    const int pagesBefore = sys::PageCount(baza);
    suite.exec(QStringLiteral("CREATE TABLE Arhiva (Text TEXT); BEGIN; "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                              "INSERT INTO Arhiva SELECT printf('%080d', i) FROM n; COMMIT;"));
    ASSERT_GT(QFileInfo(baza).size(), db::Connection::CheckedAtOnceLimit);
    ASSERT_TRUE(sys::DamagePage(baza, pagesBefore + (sys::PageCount(baza) - pagesBefore) / 2));

    sys::TestDialogs dialogs;
    StockStartup program(suite.exeFolder());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(program.dataModule().adoSort.active()) << "the start reads its lists as before";
    TfrmStocuri* frm = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TfrmStocuri*>(w))
            frm = f;
    ASSERT_NE(frm, nullptr);
    program.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.texts().isEmpty(); }, 20000));
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains(baza + "' este deteriorat")) << dialogs.lastText().toStdString();
    frm->hide();
}

} // namespace
} // namespace stock::testing
