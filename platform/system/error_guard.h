#pragma once
// An error escaping an event handler ends the handler, shows the error box and leaves the
// program running. Windows wrap their slots in RunGuarded; the program's application
// object (GuardedApplication) catches what escapes any other event; it also makes the
// program speak Romanian and keeps its windows on the screen.
#include <QApplication>
#include <exception>
#include <functional>

namespace sys {

// The text the error box shows for an error in flight (call inside a catch block).
QString EscapedErrorText(std::exception_ptr error);

// Runs the handler; an error it raises goes to the error box. Returns false after an error.
bool RunGuarded(const std::function<void()>& handler);

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace sys
