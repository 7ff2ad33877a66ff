#include "platform/widgets/db_date_time_picker.h"

#include "platform/widgets/date_typing.h"

#include <QKeyEvent>

#include <stdexcept>

namespace widgets {

DBDateTimePicker::DBDateTimePicker(QWidget* parent) : DateTimePicker(parent), link_(new FieldLink(this))
{
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) {
        QString why;
        if (!TypingOf(*this).finish(&why)) // a post takes no date the box does not show
            throw std::runtime_error(why.toStdString());
        if (isNull())
            f.clear();
        else
            f.setAsDateTime(QDateTime(date(), QTime(0, 0)));
    };
    // Typing starts the row's Edit at once, so that a post asks for the date being typed.
    connect(&TypingOf(*this), &DateBoxTyping::typingStarted, this, [this] {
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
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !TypingOf(*this).active())
        link_->commit(); // a date refused stays for the user to mend
}

void DBDateTimePicker::focusOutEvent(QFocusEvent* e)
{
    DateTimePicker::focusOutEvent(e);
    link_->commit();
}

} // namespace widgets
