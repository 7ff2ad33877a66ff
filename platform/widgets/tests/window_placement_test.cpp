// Windows open maximised the first time and where the user left them afterwards.
#include "widget_fixture.h"

#include "platform/widgets/window_placement.h"

#include <QTest>

namespace {

class WindowPlacement : public widgets::testing::ClientTable {};

TEST_F(WindowPlacement, FirstOpensMaximisedThenWhereTheUserLeftIt)
{
    const QString key = QStringLiteral("\\Software\\Belmisk\\frmTest");
    {
        QWidget window;
        widgets::KeepWindowPlacement(window, key);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.isMaximized());
        // The user makes it smaller and moves it, then closes it.
        window.showNormal();
        window.setGeometry(40, 50, 700, 500);
        QTest::qWait(20);
        window.close();
    }
    QWidget again;
    widgets::KeepWindowPlacement(again, key);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(again.size(), QSize(700, 500));

    // Another window keeps its own placement.
    QWidget other;
    widgets::KeepWindowPlacement(other, QStringLiteral("\\Software\\Belmisk\\frmOther"));
    other.show();
    EXPECT_TRUE(other.isMaximized());
}

} // namespace
