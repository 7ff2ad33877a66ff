#pragma once
// For tests only: a walk through a program's windows that fails on what a Romanian user
// with a 1024x768 screen must not meet: a button or menu entry in English, a caption that
// is the window's object or class name, a window whose layout cannot fit the screen.
//
//   sys::ScreenWalk walk;              // windows and questions answered by the walk
//   walk.pressEverything(mainWindow);  // each window opened is checked, then closed
//   walk.checkEveryWindow();           // and every window the program made at start
//   EXPECT_EQ(walk.faults(), QStringList());
#include "platform/system/scripted_dialogs.h"
#include "platform/system/shell.h"
#include "platform/system/window_runner.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <set>

class QAction;
class QWidget;

namespace sys {

// Copies a folder with its sub-folders (a program's templates, as the layout script does).
void CopyFolder(const QString& from, const QString& to);

// What is wrong with one window (empty when nothing is), each line naming the window.
// `allowed`: English words that are a program's own captions ("Print").
QStringList ScreenFaults(const QWidget& window, const QStringList& allowed = {}, QSize screen = QSize(1024, 768));

class ScreenWalk : public WindowRunner {
public:
    // Installs itself as the window runner, a dialog service that refuses every question
    // and a shell that only records; the toolkit speaks Romanian as in the programs.
    ScreenWalk();
    ~ScreenWalk() override;
    ScreenWalk(const ScreenWalk&) = delete;
    ScreenWalk& operator=(const ScreenWalk&) = delete;

    // Triggers every enabled entry of the window's menus and toolbars and clicks every
    // enabled button of it (buttons whose object name is in `skip` excepted), one at a
    // time; every window that opens is checked, then closed.
    void pressEverything(QWidget& window, const QStringList& skip = {});
    // Checks every window the application holds now, shown or not.
    void checkEveryWindow();
    void check(QWidget& window);
    // A caption the program has always carried, though it is an English word.
    void allowCaption(const QString& caption) { allowed_ << caption; }

    QStringList faults() const { return faults_; }
    QStringList checkedTitles() const { return titles_; }

    int showModal(QDialog& dialog) override;
    void showModeless(QWidget& window) override;

private:
    void press(const QString& what, const std::function<void()>& act);
    void closeWhatOpened(const std::set<QWidget*>& before);
    void answerWaitingWindow();

    ScriptedDialogs dialogs_;
    RecordingShell shell_;
    QTimer watch_; // closes a window that waits for the user outside the runner
    std::set<const QWidget*> checked_;
    QStringList faults_;
    QStringList allowed_;
    QStringList titles_;
};

} // namespace sys
