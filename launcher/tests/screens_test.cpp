// Every window of the launcher speaks Romanian and fits a 1024x768 screen: the password
// window, then the selector with each of its buttons pressed.
#include "launcher/password_window.h"
#include "launcher/program_selector_window.h"
#include "platform/system/settings_store.h"
#include "platform/testing/screen_walk.h"
#include "platform/testing/test_suite_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LauncherScreens, EveryWindowSpeaksRomanianAndFitsTheScreen)
{
    sys::TestSuiteFolder suite;
    sys::ScreenWalk walk;
    launcher::TrfmPrgDistrib selector(suite.root(), [] {});
    launcher::TfrmParola password(selector, sys::Settings(), [] {});
    password.show();
    walk.check(password);
    QTest::keyClicks(password.MaskEdit1, QStringLiteral("5086"));
    QTest::keyClick(password.MaskEdit1, Qt::Key_Return);
    ASSERT_TRUE(selector.isVisible());
    walk.pressEverything(selector);
    walk.checkEveryWindow();
    EXPECT_EQ(walk.faults().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(walk.checkedTitles().size(), 2);
}

} // namespace
