#pragma once
// For tests only (header-only): the title the desktop shows for a shown window. Qt's
// platform layer (xcb, Windows) appends the application's display name to every window
// title that does not already end with it, once the program has set a display name; the
// offscreen platform of the tests draws no title bar, so this tells what one would show.
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace sys {

inline QString DesktopTitle(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QString title = handle ? handle->title() : QString();
    // An application without a display name of its own shows its name in that place, and
    // that follows every change of the name.
    const QString name = QCoreApplication::applicationName();
    const QString display = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name + QStringLiteral("-probe"));
    const bool ownDisplayName = QGuiApplication::applicationDisplayName() == display;
    QCoreApplication::setApplicationName(name);
    if (!ownDisplayName || title.endsWith(display))
        return title;
    return title.isEmpty() ? display : title + QStringLiteral(" \u2014 ") + display;
}

} // namespace sys
