#include "platform/widgets/date_time_picker.h"

#include <QCalendarWidget>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace widgets {

namespace {

// The drop-down of an empty box opens on today, not on the sentinel. The drop-down's calendar
// is made by the editor when the user first opens it (a calendar made for every empty box
// cost a window's start-up more than the rest of the box): today is put in it as it shows.
class TodayWhenEmpty : public QObject {
public:
    explicit TodayWhenEmpty(DateTimePicker* picker) : QObject(picker), picker_(picker)
    {
        picker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == picker_ && e->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(e)->child();
            if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
                child->installEventFilter(this); // the drop-down
        } else if (watched != picker_ && e->type() == QEvent::Show && picker_->isNull()) {
            if (auto* calendar = watched->findChild<QCalendarWidget*>()) {
                QSignalBlocker quiet(calendar);
                calendar->setSelectedDate(QDate::currentDate());
            }
        }
        return false;
    }

private:
    DateTimePicker* picker_;
};

} // namespace

// The lowest date of the editor stands for "no date"; it shows as an empty box.
QDate DateTimePicker::nullDate() { return QDate(1752, 9, 14); }

DateTimePicker::DateTimePicker(QWidget* parent) : QDateEdit(parent)
{
    new TodayWhenEmpty(this);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(nullDate());
    setSpecialValueText(QStringLiteral(" "));
    QDateEdit::setDate(QDate::currentDate());
    last_ = QDateEdit::date();
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate&) {
        const QDate now = date();
        if (now != last_) {
            last_ = now;
            emit changed(now);
        }
    });
}

void DateTimePicker::setDate(const QDate& d)
{
    QDateEdit::setDate(d.isValid() ? d : nullDate());
    // A date set while the signals are blocked is still the one on screen: the user's
    // next pick is a change from it, even back to the date emitted before.
    last_ = date();
}

QDate DateTimePicker::date() const
{
    const QDate d = QDateEdit::date();
    return d == nullDate() ? QDate() : d;
}

bool DateTimePicker::isNull() const { return !date().isValid(); }

void DateTimePicker::clear()
{
    if (allowNull_)
        setDate(QDate());
}

void DateTimePicker::keyPressEvent(QKeyEvent* e)
{
    if (allowNull_ && !isReadOnly() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
        (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
        setDate(QDate());
        e->accept();
        return;
    }
    if (isNull() && !isReadOnly() && e->text().size() == 1 && e->text().at(0).isDigit()) {
        // Typing into an empty box starts from today, so the digits have a date to edit.
        QDateEdit::setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(e);
}

} // namespace widgets
