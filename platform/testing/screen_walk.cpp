/*
 * Checks windows for what a Romanian user must not meet, and drives a program's windows to reach
 * them. ScreenFaults judges one window: a caption that is its object name, class name or a
 * code-like name, buttons and actions whose plain text is a standard English word not allowed, and
 * a minimum size bigger than the screen. ScreenWalk installs itself as the window runner; every
 * window it shows, finds waiting through its timer, or sees newly opened after a press goes
 * through check, which records title and faults once per widget. pressEverything collects menu and
 * toolbar entries, then buttons, and runs each through press, which turns a thrown exception into
 * a fault and closes what opened.
 */
#include "platform/testing/screen_walk.h"

#include "platform/system/romanian.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QWidget>

namespace sys {
namespace {

// The words of the standard buttons and entries in English, as a whole text.
const char* const kEnglish[] = {
    "Cancel", "Close", "Apply", "Yes", "No", "Save", "Save All", "Open", "Help", "Reset", "Discard", "Don't Save",
    "Abort", "Retry", "Ignore", "Browse", "Delete", "Back", "Next", "Previous", "Finish", "Exit", "Quit", "Print",
    "Preview",
    "Add", "Remove", "Edit", "New", "Find", "Search", "Refresh", "Clear", "Select All", "Copy", "Paste", "Cut",
    "Undo", "Redo", "Options", "Settings", "Properties", "Done", "Yes to All", "No to All", "Show Details",
    "Hide Details", "Restore Defaults", "Insert", "Update", "First", "Last",
};

// A caption or entry as the user reads it: no access-key marks, no "..." at the end.
QString Plain(QString text)
{
    // A shortcut after a tab is dropped too, so "&Save...\tCtrl+S" becomes "Save..." here and
    // "Save" after the dots are chopped.
    text.remove(QLatin1Char('&'));
    text = text.section(QLatin1Char('\t'), 0, 0).trimmed();
    // Every trailing dot goes, so "Open." and "Open..." both read "Open"; trimmed again because
    // "Open ..." leaves a space before the dots.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

// The allowed list is matched against the plain form exactly and with case, so
// allowCaption("Print") exempts "&Print..." but not "PRINT"; the English words match in any case.
bool IsEnglish(const QString& text, const QStringList& allowed)
{
    const QString plain = Plain(text);
    if (allowed.contains(plain))
        return false;
    for (const char* word : kEnglish)
        if (plain.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A window with object name "frmClienti" and title "Clienti" is named frmClienti "Clienti"; an
// empty object name falls back to the class name.
QString Name(const QWidget& window)
{
    const QString title = window.windowTitle();
    return QStringLiteral("%1 \"%2\"").arg(window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                                                          : window.objectName(),
                                            title);
}

// Only top-level windows of type Window or Dialog count, so popups and tool tips are left out; a
// QMenu is excluded by class as well.
bool IsWindowToCheck(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !qobject_cast<const QMenu*>(w);
}

} // namespace

// Each file keeps its path relative to `from`, its folder made first; QFile::copy does not
// overwrite, so a file already at the target stays, and a failed copy goes unreported.
void CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

QStringList ScreenFaults(const QWidget& window, const QStringList& allowed, QSize screen)
{
    QStringList faults;
    const QString name = Name(window);

    // A caption that is a name from the code.
    const QString title = window.windowTitle().trimmed();
    // The namespace is cut off, so the class name compares as the caption would be written.
    QString className = QString::fromLatin1(window.metaObject()->className());
    className = className.section(QStringLiteral("::"), -1);
    // Catches a caption such as "TFormMain" even when it is neither the object nor the class name;
    // an empty caption is never a fault.
    static const QRegularExpression codeName(QStringLiteral("^(T?frm|TForm|Form|Dialog|MainWindow)[A-Za-z0-9_]*$"));
    if (!title.isEmpty() &&
        (title.compare(window.objectName(), Qt::CaseInsensitive) == 0 || title == className || codeName.match(title).hasMatch()))
        faults << name + QStringLiteral(": the caption is a name from the code");

    // Buttons and entries in English.
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->window() == &window && IsEnglish(b->text(), allowed))
            faults << name + QStringLiteral(": button \"%1\"").arg(b->text());
    // Unlike buttons, actions are not filtered by window, so an action owned by a child window is
    // reported under this window's name too.
    for (const QAction* a : window.findChildren<QAction*>())
        if (IsEnglish(a->text(), allowed))
            faults << name + QStringLiteral(": entry \"%1\"").arg(a->text());

    // A layout that needs more than the screen (less a title bar and borders).
    const QSize room = screen - QSize(8, 34);
    // Room is the screen less 8x34, so on 1024x768 a window needing 1017 wide or 735 high is a
    // fault.
    const QSize needed = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (needed.width() > room.width() || needed.height() > room.height())
        faults << name + QStringLiteral(": needs %1x%2, more than a %3x%4 screen gives")
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(screen.width())
                             .arg(screen.height());
    return faults;
}

// The unanswered handler swallows each question, so a question gets a refusal without a failure;
// the 20 ms timer, while events run, catches a modal window the program opens without the runner.
ScreenWalk::ScreenWalk()
{
    SpeakRomanian();
    dialogs_.setUnansweredHandler([](const QString&) {}); // every question is refused
    SetDialogs(&dialogs_);
    SetWindows(this);
    SetShell(&shell_);
    watch_.setInterval(20);
    QObject::connect(&watch_, &QTimer::timeout, [this] { answerWaitingWindow(); });
    watch_.start();
}

// Uninstalled before the members they point at are destroyed.
ScreenWalk::~ScreenWalk()
{
    SetShell(nullptr);
    SetWindows(nullptr);
    SetDialogs(nullptr);
}

void ScreenWalk::check(QWidget& window)
{
    // Keyed by address: each widget is checked once however many routes reach it.
    if (!checked_.insert(&window).second)
        return;
    titles_ << window.windowTitle();
    faults_ << ScreenFaults(window, allowed_);
}

void ScreenWalk::checkEveryWindow()
{
    // allWidgets holds hidden widgets too, so windows built but never shown are checked.
    for (QWidget* w : QApplication::allWidgets())
        if (IsWindowToCheck(w))
            check(*w);
}

// The dialog is never run: shown just long enough to be checked, hidden, and the caller always
// gets Rejected, as if the user had cancelled.
int ScreenWalk::showModal(QDialog& dialog)
{
    dialog.show();
    check(dialog);
    dialog.hide();
    return QDialog::Rejected;
}

void ScreenWalk::showModeless(QWidget& window)
{
    window.show();
    check(window);
}

// An open popup (a menu) is closed first; a modal widget that is not a QDialog is left alone.
void ScreenWalk::answerWaitingWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (auto* waiting = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        check(*waiting);
        waiting->reject();
    }
}

// Only windows visible now, not visible before and of a checked type are checked and closed;
// processEvents lets the closing take effect.
void ScreenWalk::closeWhatOpened(const std::set<QWidget*>& before)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsWindowToCheck(w) && w->isVisible() && !before.count(w)) {
            check(*w);
            w->close();
        }
    QApplication::processEvents();
}

// Only std::exception is turned into a fault; processEvents runs the action's queued work, so
// windows it opens that way are visible when closeWhatOpened looks.
void ScreenWalk::press(const QString& what, const std::function<void()>& act)
{
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    try {
        act();
    } catch (const std::exception& e) {
        faults_ << what + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    QApplication::processEvents();
    closeWhatOpened(before);
}

void ScreenWalk::pressEverything(QWidget& window, const QStringList& skip)
{
    check(window);
    // Menus, entry by entry (sub-menus included), and the toolbars' entries.
    std::vector<QPointer<QAction>> entries;
    // Sub-menus are walked for their entries; the action that opens a sub-menu and separators are
    // not pressed.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                collect(a->menu());
            else if (!a->isSeparator())
                entries.emplace_back(a);
        }
    };
    // Only menu-bar entries that open a menu are followed.
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (a->menu())
                collect(a->menu());
    // A toolbar action with a menu is skipped, and so are its menu's entries.
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && !a->menu())
                entries.emplace_back(a);
    // A window an entry closed (an exit) is shown again for the next one.
    const auto again = [&] {
        // A button's isVisible is false while its window is hidden, so without this an exit entry
        // would make every later button be skipped.
        if (!window.isVisible())
            window.show();
    };
    // QPointer because a press may delete later entries; a pointer gone null is skipped.
    for (const QPointer<QAction>& a : entries)
        if (a && a->isEnabled() && a->isVisible() && !skip.contains(a->objectName())) {
            press(a->text(), [&] { a->trigger(); });
            again();
        }

    // The window's own buttons (those of the toolbars were pressed above).
    std::vector<QPointer<QAbstractButton>> buttons;
    // Toolbar buttons were pressed as actions, and buttons of child windows belong to those
    // windows.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->window() == &window && !qobject_cast<QToolBar*>(b->parentWidget()))
            buttons.emplace_back(b);
    for (const QPointer<QAbstractButton>& b : buttons)
        if (b && b->isEnabled() && b->isVisible() && !skip.contains(b->objectName())) {
            // The fault label is the object name followed by the text.
            press(b->objectName() + QStringLiteral(" ") + b->text(), [&] { b->click(); });
            again();
        }
}

} // namespace sys
