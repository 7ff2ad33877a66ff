// Every window of the invoicing program speaks Romanian and fits a 1024x768 screen: the
// login window, then each entry of the main window's menus and toolbar and each of its
// buttons pressed, every window that opens (and every window made at start) checked.
#include "dm_fixture.h"

#include "invoicing/shell/login_window.h"
#include "invoicing/shell/main_window.h"
#include "invoicing/shell/startup.h"
#include "platform/testing/screen_walk.h"

#include <QLineEdit>
#include <QTest>

namespace invoicing::testing {
namespace {

TEST(InvoicingScreens, EveryWindowSpeaksRomanianAndFitsTheScreen)
{
    sys::ScreenWalk walk;
    walk.allowCaption(QStringLiteral("Print")); // the receipts' and the calendar's print buttons
    Suite suite;
    sys::CopyFolder(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), suite.path("Belmisk/Rapoarte"));
    InvoicingStartup program(suite.exeFolder());
    program.showLogin();
    TForm8& login = program.loginWindow();
    walk.check(login);
    QTest::keyClick(login.MaskEdit1, Qt::Key_Return);
    TfrmMain& frmMain = program.frmMain();
    ASSERT_TRUE(frmMain.isVisible());
    walk.pressEverything(frmMain);
    walk.checkEveryWindow();
    EXPECT_EQ(walk.faults().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(walk.checkedTitles().size(), 25) << walk.checkedTitles().join(QLatin1Char('|')).toStdString();
    frmMain.hide();
}

} // namespace
} // namespace invoicing::testing
