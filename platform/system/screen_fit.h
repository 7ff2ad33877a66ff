#pragma once
// Every window stays inside the screen's available area (the screen less its panels),
// title bar and frame included: a window larger than the area is made smaller, one that
// sticks out is moved in. A window too tall for a small screen would otherwise hide its
// buttons and status bar below the screen's edge, where no mouse reaches them.
class QRect;
class QWidget;

namespace sys {

// The available area of the screen the window shows on (the primary screen before it
// has one).
QRect AvailableArea(const QWidget& window);

// What the window manager adds around a window (title bar and borders): the real frame
// once the window is shown with one, else what a usual title bar takes.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};
FrameMargins WindowFrame(const QWidget& window);

// Makes a top-level window fit the available area with its frame: no larger (down to
// its minimum size) and no part outside. A maximised or full-screen window is left alone.
void FitOnScreen(QWidget& window);

// From now on every top-level window and dialog of the application fits on screen each
// time it is shown. Call once, after the application object exists.
void KeepWindowsOnScreen();

} // namespace sys
