// Every window of the incoming-invoices program speaks Romanian and fits a 1024x768
// screen: each entry of the main window's menus and toolbar and each of its buttons is
// pressed, and every window that opens (and every window made at start) is checked.
#include "incoming_program.h"

#include "platform/testing/screen_walk.h"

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

} // namespace
} // namespace incoming::testing
