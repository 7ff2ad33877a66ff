#pragma once
// How windows show other windows. On screen a modal dialog runs its own loop and a
// modeless window is shown and brought to the front; in tests a ScriptedWindowRunner
// shows the dialog without a loop, lets the test act on it, and returns its result.
//
// Activation: OnActivate(window, handler) runs the handler each time the window becomes
// the active window; Activate(window) raises that event, so tests and the runner can
// drive it where no window manager activates windows.
#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

namespace sys {

class WindowRunner {
public:
    virtual ~WindowRunner() = default;
    // Shows the dialog modally; returns its result (QDialog::Accepted / Rejected or done()'s code).
    virtual int showModal(QDialog& dialog) = 0;
    // Shows the window without waiting and makes it the active one.
    virtual void showModeless(QWidget& window) = 0;
};

class OnScreenWindowRunner : public WindowRunner {
public:
    int showModal(QDialog& dialog) override;
    void showModeless(QWidget& window) override;
};

// For tests: the dialog is shown (offscreen) and activated, the next queued script acts on
// it (fills editors, presses buttons), then the dialog is hidden and its result returned.
// A modal dialog with no script queued goes to the unanswered handler (throws by default)
// and is rejected.
class ScriptedWindowRunner : public WindowRunner {
public:
    using Script = std::function<void(QDialog&)>;
    void onNextModal(Script script) { scripts_.push_back(std::move(script)); }
    int showModal(QDialog& dialog) override;
    void showModeless(QWidget& window) override;

    const std::vector<QString>& shownTitles() const { return titles_; }
    int pendingScripts() const { return int(scripts_.size()); }
    void setUnansweredHandler(std::function<void(const QString&)> handler) { unanswered_ = std::move(handler); }

private:
    std::deque<Script> scripts_;
    std::vector<QString> titles_;
    std::function<void(const QString&)> unanswered_;
};

WindowRunner& Windows();
void SetWindows(WindowRunner* runner); // nullptr restores the on-screen runner

// Runs `handler` whenever `window` becomes active (the handler lives as long as the window).
void OnActivate(QWidget* window, std::function<void()> handler);
// Delivers the activation event to the window, as the window manager does.
void Activate(QWidget* window);

} // namespace sys
