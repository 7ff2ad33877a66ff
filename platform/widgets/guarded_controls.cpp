/*
 * Builds the main window's toolbar and its controls so that each click or menu choice runs through
 * RunGuarded. An error thrown by the action is then reported, and the window keeps running instead
 * of the exception leaving the Qt event loop.
 */
#include "platform/widgets/guarded_controls.h"

#include "platform/widgets/guarded.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace widgets {

QToolBar* MainToolBar(QWidget* parent, const QString& objectName)
{
    auto* bar = new QToolBar(QStringLiteral("Bara de unelte"), parent);
    bar->setObjectName(objectName);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 6px; padding: 3px; }"));
    return bar;
}

QToolButton* GuardedToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                               std::function<void()> onClick)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::TabFocus);
    // The handler is moved into the lambda, and the button is the connection's context, so the
    // connection goes away with the button; RunGuarded's result is not needed here.
    QObject::connect(b, &QToolButton::clicked, b, [handler = std::move(onClick)] { RunGuarded(handler); });
    return b;
}

QAction* GuardedMenuEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(path);
    QObject::connect(a, &QAction::triggered, a, [handler = std::move(onClick)] { RunGuarded(handler); });
    return a;
}

} // namespace widgets
