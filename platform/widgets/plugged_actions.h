#pragma once
// What a program's main window shares with the windows of other features: actions
// plugged in by the name of the handler that runs them (a window not built yet leaves
// its controls telling the user so), and the about box.
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

namespace widgets {

class PluggedActions {
public:
    // An empty action unplugs the handler.
    void set(const QString& handler, std::function<void()> action);
    bool has(const QString& handler) const { return actions_.contains(handler); }
    // Runs the handler's action, or tells the user the function is not available yet.
    void run(const QString& handler) const;
    static QString NotAvailableText();

private:
    QMap<QString, std::function<void()>> actions_;
};

// The about box, modal: the program's name in bold over `subtitle`, its version, "OK".
void ShowAboutBox(QWidget* parent, const QString& objectName, const QString& program, const QString& subtitle);

} // namespace widgets
