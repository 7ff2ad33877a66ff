/*
 * Keeps top-level windows inside the available area of their screen, frame included. AvailableArea
 * and WindowFrame supply the area and the frame margins; FitOnScreen first shrinks the window to
 * fit and then moves it in. OnScreenKeeper is installed once by KeepWindowsOnScreen as an
 * application-wide event filter, and it calls FitOnScreen whenever a normal window or dialog is
 * shown.
 */
#include "platform/system/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace sys {

QRect AvailableArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a fixed fallback rectangle stands in for the available area.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

FrameMargins WindowFrame(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // The real frame is measured only once the window is visible and the window manager has given
    // it a frame larger than its client area.
    if (window.isVisible() && outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    // Not framed yet: room for a usual title bar and thin borders.
    return {4, 30, 4, 4};
}

void FitOnScreen(QWidget& window)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = AvailableArea(window);
    const FrameMargins f = WindowFrame(window);
    const QSize room(area.width() - f.left - f.right, area.height() - f.top - f.bottom);
    // The size is bounded to the room left after the frame, but never below the minimum size, so a
    // window whose minimum exceeds the room still sticks out and is then placed by the moves
    // below. Example: an area of 1920x1050, a frame of {4,30,4,4} and a 1000x1200 window give a
    // room of 1912x1016 and a new size of 1000x1016.
    const QSize fitted = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (fitted != window.size())
        window.resize(fitted);

    // pos() is where the frame starts (the window's own top left before it has one).
    const QRect outer(window.pos(), window.size() + QSize(f.left + f.right, f.top + f.bottom));
    int dx = 0, dy = 0;
    // The right and bottom edges are checked before the left and top, so when both edges stick out
    // the left and top alignment wins. Continuing the example at pos (100,50): the outer bottom is
    // 1099, past the area's 1049, so dy is -50 and the window moves to (100,0).
    if (outer.right() > area.right())
        dx = area.right() - outer.right();
    if (outer.left() + dx < area.left())
        dx = area.left() - outer.left();
    if (outer.bottom() > area.bottom())
        dy = area.bottom() - outer.bottom();
    if (outer.top() + dy < area.top())
        dy = area.top() - outer.top();
    if (dx != 0 || dy != 0)
        window.move(window.pos() + QPoint(dx, dy));
}

namespace {

class OnScreenKeeper : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            // Only plain windows and dialogs are fitted; other window types, such as popups and
            // tooltips, pass untouched.
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog))
                FitOnScreen(*w);
        }
        // Returning false lets the Show event go on to the window as usual.
        return false;
    }
};

} // namespace

void KeepWindowsOnScreen()
{
    static OnScreenKeeper* keeper = nullptr;
    // The static pointer makes later calls do nothing. With no application object yet nothing is
    // installed, and a later call can still install the filter. Parenting it to the application
    // deletes it with the application.
    if (!keeper && QCoreApplication::instance()) {
        keeper = new OnScreenKeeper;
        keeper->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keeper);
    }
}

} // namespace sys
