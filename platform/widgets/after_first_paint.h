#pragma once
// Work a window does not need to show itself, run once it has painted for the first
// time: a program's first window maps before the windows behind its menus are made and
// before its long lists are read.
#include <QObject>

#include <functional>

class QWidget;

namespace widgets {

// Runs `action` from the event loop after `window`'s first paint (once; dropped when the
// window goes first). The watcher is owned by the window.
void AfterFirstPaint(QWidget& window, std::function<void()> action);

} // namespace widgets
