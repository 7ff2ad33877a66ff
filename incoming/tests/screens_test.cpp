// Every window of the incoming-invoices program speaks Romanian and fits a 1024x768
// screen: each entry of the main window's menus and toolbar and each of its buttons is
// pressed, and every window that opens (and every window made at start) is checked.
#include "incoming_program.h"

#include "incoming/invoices/invoice_entry_dialog.h"
#include "platform/testing/screen_walk.h"

#include <QApplication>

namespace incoming::testing {
namespace {

class IncomingScreens : public IncomingProgramTest {};

TEST_F(IncomingScreens, EveryWindowSpeaksRomanianAndFitsTheScreen)
{
    sys::CopyFolder(QStringLiteral(SUITE_SOURCE_DIR "/incoming/templates"), suite->path(QStringLiteral("Ostrela/Rapoarte")));
    sys::ScreenWalk walk;
    walk.allowCaption(QStringLiteral("Save"));  // the payment dialog's button
    walk.allowCaption(QStringLiteral("Print")); // the due list's print button
    walk.pressEverything(*frm);
    walk.checkEveryWindow();
    EXPECT_EQ(walk.faults().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(walk.checkedTitles().size(), 5) << walk.checkedTitles().join(QLatin1Char('|')).toStdString();
}


// The main window maps before the windows behind its entries are made: they are made
// once it has painted, or at the first call that reaches the main window.
TEST(IncomingStartup, MakesTheWindowsBehindTheEntriesAfterTheMainWindowShows)
{
    const auto made = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += dynamic_cast<TfrmINOUT*>(w) ? 1 : 0;
        return n;
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the main window shown" : "the main window reached first");
        sys::TestSuiteFolder suite(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        sys::TestDialogs dialogs;
        IncomingStartup program(suite.path(QStringLiteral("Ostrela")));
        EXPECT_EQ(made(), 0);
        if (shown) {
            program.show();
            EXPECT_EQ(made(), 0);
            TfrmMain* frm = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TfrmMain*>(w))
                    frm = f;
            ASSERT_NE(frm, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
            EXPECT_TRUE(QTest::qWaitFor([&] { return made() == 1; }));
            program.mainWindow().hide();
        } else {
            program.mainWindow();
            EXPECT_EQ(made(), 1);
        }
        EXPECT_EQ(made(), 1);
    }
}

} // namespace
} // namespace incoming::testing
