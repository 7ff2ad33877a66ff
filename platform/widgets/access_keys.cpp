#include "platform/widgets/access_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>

namespace widgets {

namespace {

// The position of the access letter's "&" ("&&" is a plain ampersand), or -1.
qsizetype AccessMark(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// Records the letter a caption already has.
void TakeExisting(const QString& caption, QSet<QChar>& taken)
{
    if (const qsizetype mark = AccessMark(caption); mark >= 0)
        taken.insert(caption[mark + 1].toLower());
}

bool Usable(QChar c, const QSet<QChar>& taken)
{
    return c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c.toLower());
}

void OpenFirstMenu(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    bar->setActiveAction(nullptr); // a title left highlighted would not open again
    for (QAction* a : bar->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            bar->setActiveAction(a);
            return;
        }
    }
}

// Alt pressed and released alone, in the window while it is active. Styles that do this
// themselves (Windows) are left to it.
class AltAlone : public QObject {
public:
    explicit AltAlone(QMainWindow* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            armed_ = key->key() == Qt::Key_Alt && !key->isAutoRepeat() && inWindow(watched);
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt && armed_ && inWindow(watched)) {
                armed_ = false;
                if (!window_->menuBar()->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr,
                                                           window_->menuBar()))
                    OpenFirstMenu(window_);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            armed_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool inWindow(QObject* watched) const
    {
        auto* w = qobject_cast<QWidget*>(watched);
        return w && w->window() == window_ && window_->isActiveWindow() && !QApplication::activePopupWidget();
    }

    QMainWindow* window_;
    bool armed_ = false;
};

// A title without a menu ("Setari") is reached with the arrow keys like the others, but
// the menu bar only opens menus: Enter (or Space) on it runs it here.
class RunTitleWithoutMenu : public QObject {
public:
    explicit RunTitleWithoutMenu(QMainWindow* window) : QObject(window), window_(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QMenuBar* bar = window_->menuBar();
        auto* w = qobject_cast<QWidget*>(watched);
        // A title lit under the mouse is the mouse's; one lit with the mouse elsewhere was
        // reached from the keyboard (the focus may have stayed in a list).
        if (!w || w->window() != window_ || QApplication::activePopupWidget() || bar->underMouse())
            return false;
        QAction* title = bar->activeAction();
        if (!title || title->menu() || !title->isEnabled() || !title->isVisible())
            return false;
        // Escape leaves the bar as the user would, the focus back where it was.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
        title->trigger();
        return true;
    }

private:
    QMainWindow* window_;
};

// Letters the captions already have stay; the others choose around them.
void AssignToActions(const QList<QAction*>& actions)
{
    QSet<QChar> taken;
    for (QAction* a : actions)
        TakeExisting(a->text(), taken);
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        a->setText(WithAccessKey(a->text(), taken));
        if (a->menu())
            AssignAccessKeys(a->menu());
    }
}

} // namespace

QString WithAccessKey(const QString& caption, QSet<QChar>& taken)
{
    if (AccessMark(caption) >= 0) {
        TakeExisting(caption, taken);
        return caption;
    }
    qsizetype pick = -1;
    for (qsizetype i = 0; i < caption.size() && pick < 0; ++i) // first letters of words
        if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && Usable(caption[i], taken))
            pick = i;
    for (qsizetype i = 0; i < caption.size() && pick < 0; ++i)
        if (Usable(caption[i], taken))
            pick = i;
    if (pick < 0)
        return caption;
    taken.insert(caption[pick].toLower());
    QString out = caption;
    out.insert(pick, QLatin1Char('&'));
    return out;
}

void AssignAccessKeys(QMenu* menu)
{
    AssignToActions(menu->actions());
}

void AssignAccessKeys(QMenuBar* bar)
{
    AssignToActions(bar->actions());
}

void AssignAccessKeys(const QList<QAbstractButton*>& buttons, QSet<QChar>& taken)
{
    for (QAbstractButton* b : buttons)
        TakeExisting(b->text(), taken);
    for (QAbstractButton* b : buttons)
        b->setText(WithAccessKey(b->text(), taken));
}

QSet<QChar> AccessKeysOf(QMenuBar* bar)
{
    QSet<QChar> taken;
    for (QAction* a : bar->actions())
        TakeExisting(a->text(), taken);
    return taken;
}

void InstallMenuKeys(QMainWindow* window)
{
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, window, [window] { OpenFirstMenu(window); });
    new AltAlone(window);
    new RunTitleWithoutMenu(window);
}

} // namespace widgets
