// Windows shown by the programs stay inside the screen's available area, frame included.
#include "platform/system/screen_fit.h"

#include <QDialog>
#include <QMainWindow>
#include <QRect>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window's outer rectangle: its client geometry grown on each side by the frame margins, so
// the title bar counts too.
QRect Framed(const QWidget& w)
{
    const sys::FrameMargins f = sys::WindowFrame(w);
    return w.geometry().adjusted(-f.left, -f.top, f.right, f.bottom);
}

} // namespace

TEST(ScreenFit, EveryShownWindowFitsTheAvailableAreaWithItsFrame)
{
    // Installed before any dialog is shown, so each show() below is fitted.
    sys::KeepWindowsOnScreen();
    QDialog probe;
    const QRect area = sys::AvailableArea(probe);
    // The area must be wider than 300 pixels so the 200-pixel cases have room inside it.
    ASSERT_GT(area.width(), 300);
    struct Case {
        const char* what;
        QSize size;
        QPoint at; // relative to the area's top left corner
        bool unchanged;
    } cases[] = {
        {"a window taller and wider than the screen", QSize(3000, 3000), QPoint(0, 0), false},
        {"a window whose bottom is below the screen", QSize(200, 200), QPoint(40, area.height() - 50), false},
        {"a window past the right edge", QSize(200, 200), QPoint(area.width() - 20, 60), false},
        {"a window above and left of the screen", QSize(200, 200), QPoint(-150, -150), false},
        {"a window inside the screen stays as it is", QSize(200, 150), QPoint(60, 70), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        dialog.resize(c.size);
        // Positions are relative to the area. A 200-high window placed 50 above the bottom sticks
        // out by 150.
        dialog.move(area.topLeft() + c.at);
        const QPoint before = dialog.pos();
        dialog.show();
        EXPECT_TRUE(area.contains(Framed(dialog))) << Framed(dialog).x() << "," << Framed(dialog).y() << " "
                                                   << Framed(dialog).width() << "x" << Framed(dialog).height();
        if (c.unchanged) {
            EXPECT_EQ(dialog.pos(), before);
            EXPECT_EQ(dialog.size(), c.size);
        }
        else
            EXPECT_LE(dialog.width(), c.size.width());
    }

    // A main window opened maximised is the window manager's to place.
    QMainWindow main;
    main.resize(3000, 3000);
    main.setWindowState(Qt::WindowMaximized);
    main.show();
    // A maximised window keeps its state and is not resized by the fitting.
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
}

TEST(ScreenFit, AWindowIsNeverMadeSmallerThanItsMinimumButStillStartsOnScreen)
{
    QDialog dialog;
    const QRect area = sys::AvailableArea(dialog);
    // The minimum width exceeds the area by 100, so fitting cannot shrink the window; it can only
    // move it.
    dialog.setMinimumSize(area.width() + 100, 100);
    dialog.move(area.topLeft() + QPoint(300, 300));
    sys::FitOnScreen(dialog);
    EXPECT_EQ(dialog.width(), area.width() + 100);
    // With no room, the window is placed at the area's left edge instead of being centred or left
    // at x 300.
    EXPECT_EQ(dialog.pos().x(), area.left()) << "the title bar and the left edge stay reachable";
}
