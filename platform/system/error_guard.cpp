/*
 * Turns an escaping error into the error box: RunGuarded runs a handler and reports any failure
 * through Dialogs(), and GuardedApplication sends every event through it after setting up the
 * language and window placement.
 */
#include "platform/system/error_guard.h"

#include "platform/system/romanian.h"
#include "platform/system/screen_fit.h"
#include "platform/system/dialogs.h"
#include "platform/db/dataset.h"

namespace sys {

QString EscapedErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        // An error with an empty what() and one of a non-standard type get the same fallback text.
        return text.isEmpty() ? QStringLiteral("Eroare necunoscuta") : text;
    } catch (...) {
        return QStringLiteral("Eroare necunoscuta");
    }
}

bool RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const db::AbortSilently&) {
        // A deliberate, silent stop of the action (as the handlers that raise it intend).
        return false;
    } catch (...) {
        // current_exception is only valid inside a catch block, which is where EscapedErrorText
        // needs it.
        Dialogs().error(EscapedErrorText(std::current_exception()));
        return false;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    SpeakRomanian();
    KeepWindowsOnScreen();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    // After an error handled stays false, so the event counts as not handled.
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace sys
