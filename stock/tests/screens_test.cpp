// Every window of the stock program speaks Romanian and fits a 1024x768 screen: each entry
// of the main window's menus and toolbar and each of its buttons is pressed, and every
// window that opens (and every window the program made at start) is checked.
#include "stock_firm.h"

#include "platform/testing/screen_walk.h"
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

} // namespace
} // namespace stock::testing
