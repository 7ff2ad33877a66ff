// Every window of the cash book speaks Romanian and fits a 1024x768 screen: each entry of
// the main window's menus and toolbar and each of its buttons is pressed, and every
// window that opens (and every window the program made at start) is checked.
#include "cashbook_fixture.h"

#include "platform/testing/screen_walk.h"

namespace cashbook::testing {
namespace {

class CashBookScreens : public CashBookProgramTest {};

TEST_F(CashBookScreens, EveryWindowSpeaksRomanianAndFitsTheScreen)
{
    const qint64 sheet = rows.addSheet(QDate(2024, 3, 4), 100);
    rows.addOperation(sheet, 1, 50, 0, QStringLiteral("Incasare factura"));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    sys::ScreenWalk walk;
    walk.pressEverything(*frm);
    walk.checkEveryWindow();
    EXPECT_EQ(walk.faults().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(walk.checkedTitles().size(), 5) << walk.checkedTitles().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace cashbook::testing
