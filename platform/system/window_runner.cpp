/*
 * Shows windows in two ways behind one WindowRunner interface. The on-screen runner uses each
 * dialog's own event loop. The scripted runner shows the dialog, runs the next queued test script
 * on it, then hides it and returns its result. Windows() returns the runner set with SetWindows,
 * or the on-screen one when none is set. OnActivate attaches an event filter to a window, and
 * Activate sends it the activation event that filter reacts to.
 */
#include "platform/system/window_runner.h"

#include <QApplication>
#include <QEvent>
#include <stdexcept>

namespace sys {

namespace {

// The runner set by SetWindows; while it is null, Windows() returns the on-screen runner.
WindowRunner* installed = nullptr;

class ActivationFilter : public QObject {
public:
    ActivationFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Reacts only to the window it is installed on. It returns false so the window still gets
        // the event.
        if (watched == parent() && event->type() == QEvent::WindowActivate)
            handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

} // namespace

int OnScreenWindowRunner::showModal(QDialog& dialog)
{
    return dialog.exec();
}

void OnScreenWindowRunner::showModeless(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

int ScriptedWindowRunner::showModal(QDialog& dialog)
{
    titles_.push_back(dialog.windowTitle());
    // Preset to Rejected, so a script that never calls accept, reject or done yields Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // Runs the window's OnActivate handlers as a window manager's activation would.
    Activate(&dialog);
    if (scripts_.empty()) {
        const QString what = QStringLiteral("No script queued for the modal window \"%1\"").arg(dialog.windowTitle());
        // Hidden before the report or the throw, so a dialog with no script is not left shown.
        dialog.hide();
        if (unanswered_)
            unanswered_(what);
        else
            throw std::logic_error(what.toStdString());
        return QDialog::Rejected;
    }
    // The script is taken off the queue before it runs, so a modal dialog the script opens gets
    // the next script.
    Script script = std::move(scripts_.front());
    scripts_.pop_front();
    script(dialog);
    // accept()/reject()/done() inside the script set the result and hide the dialog.
    const int result = dialog.result();
    dialog.hide();
    return result;
}

void ScriptedWindowRunner::showModeless(QWidget& window)
{
    titles_.push_back(window.windowTitle());
    window.show();
    Activate(&window);
}

WindowRunner& Windows()
{
    if (installed)
        return *installed;
    static OnScreenWindowRunner onScreen;
    return onScreen;
}

void SetWindows(WindowRunner* runner)
{
    installed = runner;
}

void OnActivate(QWidget* window, std::function<void()> handler)
{
    // The filter is parented to the window, so it is deleted together with it.
    window->installEventFilter(new ActivationFilter(window, std::move(handler)));
}

void Activate(QWidget* window)
{
    QEvent event(QEvent::WindowActivate);
    QApplication::sendEvent(window, &event);
}

} // namespace sys
