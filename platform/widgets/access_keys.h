#pragma once
// Work without the mouse: access letters ("&") for captions that have none, and the main
// menu opened with F10 or with Alt pressed and released alone.
#include <QList>
#include <QSet>
#include <QString>

class QAbstractButton;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace widgets {

// `caption` with an access letter not in `taken` (which then holds it): the first letter
// of a word when free, else any free letter. A caption that has one keeps it (and its
// letter is taken); one without a free letter stays as it is.
QString WithAccessKey(const QString& caption, QSet<QChar>& taken);

// The letters of a menu bar's titles are unique in the bar, those of a menu's entries in
// that menu, submenus included.
void AssignAccessKeys(QMenuBar* bar);
void AssignAccessKeys(QMenu* menu);
// Buttons that are on screen together; `taken` holds the letters already used there.
void AssignAccessKeys(const QList<QAbstractButton*>& buttons, QSet<QChar>& taken);

// The letters the titles of a menu bar use (Alt and the letter opens that menu).
QSet<QChar> AccessKeysOf(QMenuBar* bar);

// F10, and Alt pressed and released with no other key between, open the first menu of
// the window's menu bar while the window is active; Enter (or Space) on a title that has
// no menu runs its action.
void InstallMenuKeys(QMainWindow* window);

} // namespace widgets
