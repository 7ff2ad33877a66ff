/*
 * Routes the data module's window calls to registered Qt windows: each call finds the window by
 * its id, then the control by objectName, and acts according to the widget class the control turns
 * out to be. Windows are held through QPointer, so one destroyed after registering reads as null
 * and every call on it does nothing or returns an empty value. Controls of a class a method does
 * not handle are skipped the same way.
 */
#include "invoicing/widget_windows.h"

#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/status_bar.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace invoicing {

void WidgetWindows::registerWindow(Window w, QWidget* window)
{
    // Registering again under the same id replaces the earlier window.
    windows_.insert(w, QPointer<QWidget>(window));
}

QWidget* WidgetWindows::window(Window w) const
{
    // A missing id yields a default QPointer, so an unregistered window and a destroyed one both
    // give nullptr.
    return windows_.value(w).data();
}

QWidget* WidgetWindows::control(Window w, const QString& name) const
{
    QWidget* win = window(w);
    if (!win)
        return nullptr;
    // findChild searches only descendants, so the window itself is matched by name here.
    if (win->objectName() == name)
        return win;
    return win->findChild<QWidget*>(name);
}

bool WidgetWindows::isOpen(Window w) const
{
    return window(w) != nullptr;
}

bool WidgetWindows::isActive(Window w) const
{
    QWidget* win = window(w);
    // A window that is open but hidden, or visible but not the active top-level window, answers
    // false.
    return win && win->isVisible() && win->isActiveWindow();
}

void WidgetWindows::setEnabled(Window w, const QString& name, bool enabled)
{
    if (QWidget* c = control(w, name))
        c->setEnabled(enabled);
}

void WidgetWindows::setReadOnly(Window w, const QString& name, bool readOnly)
{
    QWidget* c = control(w, name);
    // qobject_cast of nullptr is nullptr, so a missing control falls through every branch, as does
    // a control of any other class.
    if (auto* grid = qobject_cast<widgets::DBGrid*>(c))
        grid->setReadOnly(readOnly);
    else if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(c))
        text->setReadOnly(readOnly);
}

void WidgetWindows::setText(Window w, const QString& name, const QString& text)
{
    QWidget* c = control(w, name);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(c))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(c))
        button->setText(text);
    else if (auto* memo = qobject_cast<QTextEdit*>(c))
        memo->setPlainText(text);
}

QString WidgetWindows::text(Window w, const QString& name) const
{
    // A missing control or an unlisted class gives an empty string.
    QWidget* c = control(w, name);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(c))
        return button->text();
    if (auto* memo = qobject_cast<QTextEdit*>(c))
        return memo->toPlainText();
    return {};
}

QDateTime WidgetWindows::dateTime(Window w, const QString& name) const
{
    QWidget* c = control(w, name);
    // An empty picker gives a null QDateTime rather than its displayed value; a calendar gives its
    // selected date at midnight.
    if (auto* picker = qobject_cast<widgets::DateTimePicker*>(c))
        return picker->isNull() ? QDateTime() : picker->dateTime();
    if (auto* edit = qobject_cast<QDateTimeEdit*>(c))
        return edit->dateTime();
    if (auto* calendar = qobject_cast<QCalendarWidget*>(c))
        return QDateTime(calendar->selectedDate(), QTime(0, 0));
    return {};
}

int WidgetWindows::currentPage(Window w, const QString& name) const
{
    if (auto* pages = qobject_cast<QTabWidget*>(control(w, name)))
        return pages->currentIndex();
    // -1 for a missing control or one that is not a tab widget, the same value QTabWidget gives
    // when it has no pages.
    return -1;
}

void WidgetWindows::setFooter(Window w, const QString& grid, const QString& field, const QString& text)
{
    if (auto* g = qobject_cast<widgets::DBGrid*>(control(w, grid)))
        g->setColumnFooter(field, text);
}

db::DataSet* WidgetWindows::gridDataSet(Window w, const QString& grid) const
{
    if (auto* g = qobject_cast<widgets::DBGrid*>(control(w, grid)))
        return g->dataSet();
    return nullptr;
}

void WidgetWindows::setGridDataSet(Window w, const QString& grid, db::DataSet* dataSet)
{
    auto* g = qobject_cast<widgets::DBGrid*>(control(w, grid));
    if (!g)
        return;
    // Reuse a source of the window that already shows this dataset, else make one.
    QWidget* win = window(w);
    // win is non-null here because the grid was found in it; only data sources parented to this
    // window are searched. A new source is parented to the window, so it is freed with it and
    // reused by later calls for the same dataset.
    for (widgets::DataSource* s : win->findChildren<widgets::DataSource*>())
        if (s->dataSet() == dataSet) {
            g->setDataSource(s);
            return;
        }
    g->setDataSource(new widgets::DataSource(dataSet, win));
}

void WidgetWindows::setCaption(Window w, const QString& caption)
{
    if (QWidget* win = window(w))
        win->setWindowTitle(caption);
}

void WidgetWindows::show(Window w)
{
    if (QWidget* win = window(w))
        sys::Windows().showModeless(*win);
}

void WidgetWindows::setStatusPanel(int panel, const QString& text)
{
    // The status bar is looked up only in the Main window; without that window or bar the text is
    // dropped.
    if (QWidget* main = window(Window::Main))
        if (auto* bar = main->findChild<widgets::StatusBar*>())
            bar->setPanelText(panel, text);
}

} // namespace invoicing
