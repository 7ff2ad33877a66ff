/*
 * Implements WindowRegistry, which keeps windows by number in a map of QPointer so a destroyed
 * window reads as absent. Every control operation goes through control(). It finds a child by
 * objectName, or else a navigator's custom button by name. Each operation then uses qobject_cast
 * to pick what the control's class supports. A missing window or control, or an unsupported widget
 * class, makes setters do nothing and getters return empty, -1 or nullptr.
 */
#include "platform/widgets/widget_windows.h"

#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/status_bar.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace widgets {

void WindowRegistry::setWindow(int w, QWidget* window)
{
    // A nullptr is stored as it is, and window() then answers nullptr, the same as for a number
    // never set.
    windows_[w] = window;
}

QWidget* WindowRegistry::window(int w) const
{
    const auto it = windows_.find(w);
    // QPointer yields nullptr once the widget is destroyed, so a stale entry reads as closed.
    return it == windows_.end() ? nullptr : it->second.data();
}

QWidget* WindowRegistry::control(int w, const QString& name) const
{
    QWidget* win = window(w);
    if (!win)
        return nullptr;
    // This searches all descendants by object name and takes the first match. A navigator button
    // is looked up only when no child has that name.
    if (QWidget* c = win->findChild<QWidget*>(name))
        return c;
    // A navigator's own button, known by its name.
    for (DBNavigator* nav : win->findChildren<DBNavigator*>())
        if (QToolButton* b = nav->customButton(name))
            return b;
    return nullptr;
}

bool WindowRegistry::isOpen(int w) const
{
    return window(w) != nullptr;
}

bool WindowRegistry::isShown(int w) const
{
    QWidget* win = window(w);
    return win && win->isVisible();
}

bool WindowRegistry::isActive(int w) const
{
    QWidget* win = window(w);
    return win && win->isActiveWindow();
}

void WindowRegistry::setEnabled(int w, const QString& name, bool enabled)
{
    if (QWidget* c = control(w, name))
        c->setEnabled(enabled);
}

void WindowRegistry::setReadOnly(int w, const QString& name, bool readOnly)
{
    QWidget* c = control(w, name);
    if (auto* grid = qobject_cast<DBGrid*>(c))
        grid->setReadOnly(readOnly);
    else if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setReadOnly(readOnly);
}

void WindowRegistry::setText(int w, const QString& name, const QString& text)
{
    QWidget* c = control(w, name);
    // The text can be set on edits, labels and buttons, but text() reads back only edits and
    // labels.
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(c))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(c))
        button->setText(text);
}

QString WindowRegistry::text(int w, const QString& name) const
{
    QWidget* c = control(w, name);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->text();
    return {};
}

QDateTime WindowRegistry::dateTime(int w, const QString& name) const
{
    QWidget* c = control(w, name);
    if (auto* picker = qobject_cast<DateTimePicker*>(c))
        return picker->date().isValid() ? picker->dateTime() : QDateTime();
    if (auto* calendar = qobject_cast<MonthCalendar*>(c))
        return QDateTime(calendar->date(), QTime(0, 0));
    if (auto* edit = qobject_cast<QDateTimeEdit*>(c))
        return edit->dateTime();
    return {};
}

int WindowRegistry::currentPage(int w, const QString& name) const
{
    auto* pages = qobject_cast<QTabWidget*>(control(w, name));
    return pages ? pages->currentIndex() : -1;
}

void WindowRegistry::setFooter(int w, const QString& grid, const QString& field, const QString& text)
{
    if (auto* g = qobject_cast<DBGrid*>(control(w, grid)))
        g->setColumnFooter(field, text);
}

db::DataSet* WindowRegistry::gridDataSet(int w, const QString& grid) const
{
    auto* g = qobject_cast<DBGrid*>(control(w, grid));
    return g && g->dataSource() ? g->dataSource()->dataSet() : nullptr;
}

void WindowRegistry::setGridDataSet(int w, const QString& grid, db::DataSet* dataSet)
{
    auto* g = qobject_cast<DBGrid*>(control(w, grid));
    if (!g)
        return;
    // The window's own data source for that dataset, or a new one owned by the window.
    QWidget* win = window(w);
    DataSource* source = nullptr;
    // When several sources share the dataset, the last one found is used. A new source is parented
    // to the window and is destroyed with it.
    for (DataSource* s : win->findChildren<DataSource*>())
        if (s->dataSet() == dataSet)
            source = s;
    if (!source)
        source = new DataSource(dataSet, win);
    g->setDataSource(source);
}

void WindowRegistry::setCaption(int w, const QString& caption)
{
    if (QWidget* win = window(w))
        win->setWindowTitle(caption);
}

void WindowRegistry::show(int w)
{
    if (QWidget* win = window(w)) {
        // Raising and activating bring an already shown window to the front.
        win->show();
        win->raise();
        win->activateWindow();
    }
}

void WindowRegistry::setStatusPanel(int panel, const QString& text)
{
    // The status bar is looked up in statusWindow_ on each call. A panel index outside 0 to
    // panelCount()-1 is ignored.
    QWidget* win = window(statusWindow_);
    auto* bar = win ? win->findChild<StatusBar*>() : nullptr;
    if (bar && panel >= 0 && panel < bar->panelCount())
        bar->setPanelText(panel, text);
}

} // namespace widgets
