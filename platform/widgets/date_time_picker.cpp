#include "platform/widgets/date_time_picker.h"

#include "common/format.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/date_typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWindow>

namespace widgets {

namespace {

// The lowest date of the editor stands for "no date"; it shows as an empty box.
const QDate NullDate(1752, 9, 14);

bool IsSeparatorKey(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(',');
}

// The widget a press goes to: the window system hands it to the window first.
QWidget* TargetOf(QObject* receiver, const QMouseEvent& e)
{
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver);
    if (!receiver->isWindowType())
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == receiver) {
            QWidget* child = top->childAt(e.position().toPoint());
            return child ? child : top;
        }
    return nullptr;
}

// The drop-down of an empty box opens on today, not on the sentinel, and a day picked in it
// ends the typing. The drop-down's calendar is made by the editor when the user first opens
// it (a calendar made for every empty box cost a window's start-up more than the rest of the
// box): it is looked after as it shows.
class DropDownWatch : public QObject {
public:
    DropDownWatch(DateTimePicker* picker, DateBoxTyping* typing) : QObject(picker), picker_(picker), typing_(typing)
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
        } else if (watched != picker_ && e->type() == QEvent::Show) {
            if (auto* calendar = watched->findChild<QCalendarWidget*>()) {
                if (!connected_) {
                    connected_ = true;
                    DateBoxTyping* typing = typing_;
                    connect(calendar, &QCalendarWidget::clicked, typing, [typing] { typing->stop(); });
                }
                if (picker_->isNull()) {
                    QSignalBlocker quiet(calendar);
                    calendar->setSelectedDate(QDate::currentDate());
                }
            }
        }
        return false;
    }

private:
    DateTimePicker* picker_;
    DateBoxTyping* typing_;
    bool connected_ = false;
};

} // namespace

// ---- The typing of a date box ---------------------------------------------------------------

DateBoxTyping::DateBoxTyping(DateTimePicker* box) : QObject(box), box_(box), edit_(box->findChild<QLineEdit*>())
{
    setObjectName(QStringLiteral("typing"));
    box_->installEventFilter(this);
    edit_->installEventFilter(this);
}

DateBoxTyping::~DateBoxTyping() { watchClicks(false); }

QChar DateBoxTyping::separator() const
{
    for (const QChar c : box_->displayFormat())
        if (!c.isLetter())
            return c;
    return QLatin1Char('.');
}

QDate DateBoxTyping::lowest() const
{
    return std::max({box_->minimumDate(), NullDate.addDays(1), suite::FirstBookDay()});
}

QDate DateBoxTyping::typedDate() const
{
    QDate d;
    if (typing_.active() && typing_.check(lowest(), box_->maximumDate(), &d) == DateTyping::Check::Valid)
        return d;
    return {};
}

void DateBoxTyping::watchClicks(bool on)
{
    if (on == watching_ || !qApp)
        return;
    watching_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool DateBoxTyping::start(bool backspace)
{
    const QString text = edit_->text();
    const int section = DateTyping::SectionAt(text, edit_->cursorPosition());
    const bool whole = edit_->hasSelectedText() && edit_->selectedText() == text;
    const bool fresh = !typing_.active();
    if (whole || (fresh && box_->isNull())) {
        typing_.startOver();
    } else if (!fresh) {
        typing_.moveTo(section, backspace); // the cursor was put into another section
    } else if (!typing_.startIn(text, section, backspace)) {
        return false;
    }
    if (fresh) {
        // The box's own validator would read the text as a date and mend it to another.
        validator_ = edit_->validator();
        edit_->setValidator(nullptr);
        watchClicks(true);
        emit typingStarted(); // a data-aware box may refuse it (stopping the typing)
    }
    return typing_.active();
}

void DateBoxTyping::show()
{
    // Quietly: the date editor would read the text as a date at each cursor move and put
    // its own date back.
    QSignalBlocker quiet(edit_);
    edit_->setText(typing_.text(separator()));
    typedCursor_ = typing_.cursor();
    edit_->setCursorPosition(typedCursor_);
}

void DateBoxTyping::stop(bool showDate)
{
    if (!typing_.active())
        return;
    typing_.reset();
    typedCursor_ = -1;
    watchClicks(false);
    edit_->setValidator(validator_);
    if (showDate)
        box_->setDateTime(box_->QDateEdit::dateTime()); // the box's date in its own form
}

bool DateBoxTyping::finish(QString* why)
{
    if (!typing_.active())
        return true;
    QDate d;
    const DateTyping::Check check = typing_.check(lowest(), box_->maximumDate(), &d);
    if (check == DateTyping::Check::Empty && box_->allowNull()) {
        stop();
        box_->setDate(QDate());
        return true;
    }
    if (check != DateTyping::Check::Valid) {
        if (why)
            *why = typing_.refusal(lowest(), box_->maximumDate(), separator());
        return false;
    }
    stop();
    box_->setDate(d); // shown in the box's own form; a change is announced
    return true;
}

void DateBoxTyping::refuse()
{
    QString why;
    if (finish(&why))
        return;
    sys::Dialogs().message(why, sys::MessageKind::Warning);
    if (!box_->hasFocus())
        box_->setFocus(Qt::OtherFocusReason);
    show();
}

bool DateBoxTyping::keyPress(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Only a day-month-year form is typed this way.
    if (!box_->displayFormat().startsWith(QLatin1Char('d')))
        return false;
    const int key = e->key();
    // A modifier pressed alone (the Shift of Shift+Tab) is no key of the date: refusing
    // the date there put the message up before the key it goes with.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
        key == Qt::Key_Meta || key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
        return typing_.active();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (finish())
            return false; // Enter goes on, to the window's default button
        refuse();
        return true;
    }
    if (typing_.active() && key == Qt::Key_Escape) {
        stop(true); // back to the date the box had
        return true;
    }
    if (typing_.active() && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)) {
        const int length = int(edit_->text().size());
        int position = edit_->cursorPosition();
        position = key == Qt::Key_Left    ? std::max(0, position - 1)
                   : key == Qt::Key_Right ? std::min(length, position + 1)
                   : key == Qt::Key_Home  ? 0
                                          : length;
        QSignalBlocker quiet(edit_);
        edit_->deselect();
        edit_->setCursorPosition(position);
        typedCursor_ = position;
        typing_.moveTo(DateTyping::SectionAt(edit_->text(), position));
        return true;
    }
    const bool backspace = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const QChar c = e->text().size() == 1 ? e->text().at(0) : QChar();
    if (!backspace && !c.isDigit() && !IsSeparatorKey(c)) {
        if (!typing_.active())
            return false;
        if (c.isPrint()) {
            QApplication::beep(); // nothing but digits and separators goes into a date
            return true;
        }
        // Any other key (the arrows up and down, page keys) works on a whole date only.
        if (finish())
            return false;
        refuse();
        return true;
    }
    const bool restart = !typing_.active() || edit_->hasSelectedText() || edit_->cursorPosition() != typedCursor_;
    if (restart && !start(backspace))
        return false;
    if (!(backspace ? typing_.backspace() : typing_.type(c)))
        QApplication::beep();
    show();
    return true;
}

bool DateBoxTyping::clickLeavesBox(QObject* receiver, const QEvent& event) const
{
    // Another window (a message box, the drop-down calendar) is not a way out of the box;
    // a click there leaves the typing as it is.
    QWidget* target = TargetOf(receiver, static_cast<const QMouseEvent&>(event));
    return target && box_->isVisible() && target->window() == box_->window() && target != box_ &&
           !box_->isAncestorOf(target);
}

bool DateBoxTyping::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!typing_.active())
        return false;
    if (watched == edit_) {
        // While a date is being typed, a click into the text only puts the cursor there
        // (the next digit goes into that section); a double click selects the whole text.
        switch (type) {
        case QEvent::MouseButtonPress: {
            QSignalBlocker quiet(edit_);
            edit_->deselect();
            typedCursor_ = edit_->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            edit_->setCursorPosition(typedCursor_);
            typing_.moveTo(DateTyping::SectionAt(edit_->text(), typedCursor_));
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            QSignalBlocker quiet(edit_);
            edit_->selectAll();
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
    }
    if (watched == box_) {
        switch (type) {
        case QEvent::FocusOut:
            // A date not yet whole stays as typed: Tab and clicks were refused before the
            // focus could go, so this is the window losing the activation, and the user
            // comes back to it. The box would put its own date back.
            if (finish())
                return false;
            QCoreApplication::sendEvent(edit_, event);
            return true;
        case QEvent::Hide:
            stop(true); // a window shown again shows its date, not a text left unfinished
            return false;
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !finish()) {
                // Taken here: a key handed on after the refusal (Shift+Tab came back
                // unaccepted from the text inside the box) would move the focus away and
                // leave the refused text on screen over the box's own date.
                event->accept();
                refuse();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }
    // Clicks anywhere in the application while typing.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!clickLeavesBox(watched, *event) || finish())
            return false;
        refuse();
        // The release of the refused click is eaten too, unless it came while the message
        // was up (then the button is no longer down).
        eatRelease_ = QGuiApplication::mouseButtons() & static_cast<QMouseEvent*>(event)->button();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!eatRelease_)
            return false;
        eatRelease_ = false;
        return true;
    default:
        return false;
    }
}

DateBoxTyping& TypingOf(const DateTimePicker& box)
{
    return *box.typing_;
}

// ---- The date box -----------------------------------------------------------------------------

QDate DateTimePicker::nullDate() { return NullDate; }

DateTimePicker::DateTimePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(nullDate());
    // No day after the book's last one, typed, picked or stepped to (the lowest stays the
    // empty box; typing refuses the days before the book's first one).
    setMaximumDate(suite::LastBookDay());
    setSpecialValueText(QStringLiteral(" "));
    QDateEdit::setDate(QDate::currentDate());
    last_ = QDateEdit::date();
    auto* typing = typing_ = new DateBoxTyping(this);
    connect(this, &QDateEdit::dateChanged, this, [this, typing](const QDate&) {
        typing->stop(); // a date from the calendar or from code replaces what was being typed
        const QDate now = date();
        if (now.isValid() && !suite::IsBookDay(now)) {
            // A day before the book's first one, picked in the drop-down or stepped to: the
            // box keeps the date it had.
            const QSignalBlocker quiet(this);
            QDateEdit::setDate(last_.isValid() ? last_ : nullDate());
            return;
        }
        if (now != last_) {
            last_ = now;
            emit changed(now);
        }
    });
    // A day picked in the drop-down, even the one shown, ends the typing.
    new DropDownWatch(this, typing);
}

void DateTimePicker::setDate(const QDate& d)
{
    TypingOf(*this).stop();
    QDateEdit::setDate(d.isValid() ? d : nullDate());
    // A date set while the signals are blocked is still the one on screen: the user's
    // next pick is a change from it, even back to the date emitted before.
    last_ = date();
}

void DateTimePicker::setDateTime(const QDateTime& dt)
{
    if (!keepsTime_ || !dt.isValid()) {
        setDate(dt.date());
        return;
    }
    // The editor keeps the time of day with every later date it is given.
    setTime(dt.time());
    setDate(dt.date());
}

QDateTime DateTimePicker::dateTime() const
{
    const QDate d = date();
    if (!d.isValid())
        return {};
    return QDateTime(d, keepsTime_ ? QDateEdit::time() : QTime(0, 0));
}

QDate DateTimePicker::date() const
{
    // What is being typed counts once it is a whole date.
    if (const QDate typed = TypingOf(*this).typedDate(); typed.isValid())
        return typed;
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
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    DateBoxTyping& typing = TypingOf(*this);
    const bool whole = lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
    if (allowNull_ && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
        ((!typing.active() && isNull()) || whole)) {
        setDate(QDate());
        e->accept();
        return;
    }
    if (typing.keyPress(e)) {
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

} // namespace widgets
