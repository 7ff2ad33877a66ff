#pragma once
// The controls a program's main window builds by the dozen, each running its action
// guarded (see guarded.h): toolbar buttons with a text, menu entries named by their path.
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace widgets {

// The main toolbar: fixed in place, its controls spaced.
QToolBar* MainToolBar(QWidget* parent, const QString& objectName);
// A text-only tool button reached by Tab, its click running `onClick` guarded.
QToolButton* GuardedToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                               std::function<void()> onClick);
// A menu entry whose object name is its path ("Program > Iesire"), running `onClick` guarded.
QAction* GuardedMenuEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick);

} // namespace widgets
