#include "platform/widgets/db_date_time_picker.h"

#include <QKeyEvent>

#include <stdexcept>

namespace widgets {

DBDateTimePicker::DBDateTimePicker(QWidget* parent) : DateTimePicker(parent), link_(new FieldLink(this))
{
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) {
        QString why;
        if (!finishTyping(&why)) // a post does not take a date the box does not show
            throw std::runtime_error(why.toStdString());
        if (isNull())
            f.clear();
        else
            f.setAsDateTime(QDateTime(date(), QTime(0, 0)));
    };
    // Typing starts the row's Edit at once, so that a post asks for the date being typed.
    connect(this, &DateTimePicker::typingStarted, this, [this] {
        if (!refreshing_)
            link_->userChanged();
    });
    connect(this, &DateTimePicker::changed, this, [this] {
        if (refreshing_ || !link_->userChanged())
            return;
        if (!hasFocus())
            link_->commit(); // a choice from the drop-down is complete at once
    });
    refresh();
}

void DBDateTimePicker::refresh()
{
    refreshing_ = true;
    db::Field* f = link_->field();
    setDate(f && !f->isNull() ? f->asDateTime().date() : QDate());
    refreshing_ = false;
}

void DBDateTimePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && link_->modified()) {
        link_->reset();
        return;
    }
    DateTimePicker::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        link_->commit();
}

void DBDateTimePicker::focusOutEvent(QFocusEvent* e)
{
    DateTimePicker::focusOutEvent(e);
    if (!typing()) // a date still being typed waits for the user's return
        link_->commit();
}

} // namespace widgets
