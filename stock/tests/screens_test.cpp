// Every window of the stock program speaks Romanian and fits a 1024x768 screen: each entry
// of the main window's menus and toolbar and each of its buttons is pressed, and every
// window that opens (and every window the program made at start) is checked.
#include "stock_firm.h"

#include "platform/testing/screen_walk.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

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

} // namespace
} // namespace stock::testing
