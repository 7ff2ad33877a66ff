/*
 * Hooks a watcher, owned by the window, into the window's events; on the first Paint the watcher
 * unhooks itself, queues the action on the event loop and deletes itself.
 */
#include "platform/widgets/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget& window, std::function<void()> action) : QObject(&window), action_(std::move(action))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // Unhooked before the action is queued, so a second paint arriving before deleteLater
            // runs cannot queue the already moved-out action again.
            watched->removeEventFilter(this);
            // After the paint has reached the screen, not inside it.
            QTimer::singleShot(0, watched, std::move(action_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> action)
{
    new FirstPaintWatcher(window, std::move(action));
}

} // namespace widgets
