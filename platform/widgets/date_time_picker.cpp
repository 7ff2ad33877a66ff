#include "platform/widgets/date_time_picker.h"

#include "platform/system/dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWindow>

namespace widgets {

namespace {

bool IsSeparatorKey(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(',');
}

} // namespace

// While a date is being typed, a click outside the box (on another control, on a button of
// the window) first takes the date; when it is not a date the click is refused with the
// message and never reaches its target, so no button acts on a date the box does not show.
class DateTimePicker::LeaveGuard : public QObject {
public:
    explicit LeaveGuard(DateTimePicker* picker) : QObject(picker), picker_(picker) {}

    void watch(bool on)
    {
        if (on == watching_ || !qApp)
            return;
        watching_ = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (!picker_->typing() || !picker_->isVisible())
                return false;
            const auto* press = static_cast<QMouseEvent*>(event);
            // Another window (a message box, the drop-down calendar) is not a way out of
            // the box; a click there leaves the typing as it is.
            QWidget* target = targetOf(object, *press);
            if (!target || target->window() != picker_->window() || target == picker_ || picker_->isAncestorOf(target))
                return false;
            if (picker_->finishTyping())
                return false;
            picker_->refuseTyping();
            // The release of the refused click is eaten too, unless it came while the message
            // was up (then the button is no longer down).
            eatRelease_ = QGuiApplication::mouseButtons() & press->button();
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

private:
    // The widget a press goes to: the window system hands it to the window first.
    static QWidget* targetOf(QObject* object, const QMouseEvent& e)
    {
        if (object->isWidgetType())
            return static_cast<QWidget*>(object);
        if (!object->isWindowType())
            return nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == object) {
                QWidget* child = top->childAt(e.position().toPoint());
                return child ? child : top;
            }
        return nullptr;
    }
    DateTimePicker* picker_;
    bool watching_ = false;
    bool eatRelease_ = false;
};

// The lowest date of the editor stands for "no date"; it shows as an empty box.
QDate DateTimePicker::nullDate() { return QDate(1752, 9, 14); }

DateTimePicker::DateTimePicker(QWidget* parent) : QDateEdit(parent), guard_(new LeaveGuard(this))
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(nullDate());
    setSpecialValueText(QStringLiteral(" "));
    QDateEdit::setDate(QDate::currentDate());
    last_ = QDateEdit::date();
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate&) {
        stopTyping(); // a date from the calendar or from code replaces what was being typed
        const QDate now = date();
        if (now != last_) {
            last_ = now;
            emit changed(now);
        }
    });
    // A day picked in the drop-down, even the one shown, ends the typing.
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { stopTyping(); });
    lineEdit()->installEventFilter(this);
}

DateTimePicker::~DateTimePicker() { guard_->watch(false); }

void DateTimePicker::setDate(const QDate& d)
{
    stopTyping();
    QDateEdit::setDate(d.isValid() ? d : nullDate());
    // A date set while the signals are blocked is still the one on screen: the user's
    // next pick is a change from it, even back to the date emitted before.
    last_ = date();
    if (!d.isValid()) {
        // The drop-down opens on today when the box is empty, not on the sentinel.
        QSignalBlocker quiet(calendarWidget());
        calendarWidget()->setSelectedDate(QDate::currentDate());
    }
}

QDate DateTimePicker::date() const
{
    QDate typed;
    if (typing_.active() && typing_.check(lowest(), maximumDate(), &typed) == DateTyping::Check::Valid)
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

QChar DateTimePicker::separator() const
{
    for (const QChar c : displayFormat())
        if (!c.isLetter())
            return c;
    return QLatin1Char('.');
}

QDate DateTimePicker::lowest() const { return std::max(minimumDate(), nullDate().addDays(1)); }

bool DateTimePicker::finishTyping(QString* why)
{
    if (!typing_.active())
        return true;
    QDate d;
    const DateTyping::Check check = typing_.check(lowest(), maximumDate(), &d);
    if (check == DateTyping::Check::Empty && allowNull_) {
        setDate(QDate());
        return true;
    }
    if (check != DateTyping::Check::Valid) {
        if (why)
            *why = typing_.refusal(lowest(), maximumDate(), separator());
        return false;
    }
    stopTyping();
    QDateEdit::setDate(d); // shows it in the box's own form; a change is announced
    QDateEdit::setDateTime(QDateEdit::dateTime());
    return true;
}

void DateTimePicker::refuseTyping()
{
    QString why;
    if (finishTyping(&why))
        return;
    sys::Dialogs().message(why, sys::MessageKind::Warning);
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    showTyped();
}

void DateTimePicker::stopTyping()
{
    typing_.reset();
    typedCursor_ = -1;
    guard_->watch(false);
}

bool DateTimePicker::startTyping(bool backspace)
{
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int section = DateTyping::SectionAt(text, edit->cursorPosition());
    const bool whole = edit->hasSelectedText() && edit->selectedText() == text;
    const bool fresh = !typing_.active();
    if (whole || (fresh && isNull())) {
        typing_.startOver();
    } else if (!fresh) {
        typing_.moveTo(section, backspace); // the cursor was put into another section
    } else if (!typing_.startIn(text, section, backspace)) {
        return false;
    }
    guard_->watch(true);
    if (fresh)
        emit typingStarted(); // a data-aware box may refuse it (stopping the typing)
    return typing_.active();
}

void DateTimePicker::showTyped()
{
    // Quietly: the date editor would read the text as a date at each cursor move and put
    // its own date back.
    QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typing_.text(separator()));
    typedCursor_ = typing_.cursor();
    lineEdit()->setCursorPosition(typedCursor_);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    // While a date is being typed, a click into the text only puts the cursor there (the
    // next digit goes into that section); a double click selects the whole text.
    if (watched == lineEdit() && typing_.active()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            QSignalBlocker quiet(lineEdit());
            lineEdit()->deselect();
            typedCursor_ = lineEdit()->cursorPositionAt(e->position().toPoint());
            lineEdit()->setCursorPosition(typedCursor_);
            typing_.moveTo(DateTyping::SectionAt(lineEdit()->text(), typedCursor_));
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            QSignalBlocker quiet(lineEdit());
            lineEdit()->selectAll();
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DateTimePicker::typeKey(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Only a day-month-year form is typed this way.
    if (!displayFormat().startsWith(QLatin1Char('d')))
        return false;
    const int key = e->key();
    QLineEdit* edit = lineEdit();
    if (typing_.active() && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)) {
        const int length = int(edit->text().size());
        int position = edit->cursorPosition();
        position = key == Qt::Key_Left    ? std::max(0, position - 1)
                   : key == Qt::Key_Right ? std::min(length, position + 1)
                   : key == Qt::Key_Home  ? 0
                                          : length;
        QSignalBlocker quiet(edit);
        edit->deselect();
        edit->setCursorPosition(position);
        typedCursor_ = position;
        typing_.moveTo(DateTyping::SectionAt(edit->text(), position));
        return true;
    }
    const bool backspace = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const QChar c = e->text().size() == 1 ? e->text().at(0) : QChar();
    if (!backspace && !c.isDigit() && !IsSeparatorKey(c)) {
        if (typing_.active() && c.isPrint()) {
            QApplication::beep(); // nothing but digits and separators goes into a date
            return true;
        }
        return false;
    }
    const bool restart = !typing_.active() || edit->hasSelectedText() || edit->cursorPosition() != typedCursor_;
    if (restart && !startTyping(backspace))
        return false;
    if (!(backspace ? typing_.backspace() : typing_.type(c)))
        QApplication::beep();
    showTyped();
    return true;
}

void DateTimePicker::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    const bool whole = lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
    if (allowNull_ && (key == Qt::Key_Delete || key == Qt::Key_Backspace) && ((!typing_.active() && isNull()) || whole)) {
        setDate(QDate());
        e->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!finishTyping()) {
            refuseTyping();
            e->accept();
            return;
        }
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (key == Qt::Key_Escape && typing_.active()) {
        stopTyping(); // back to the date the box had
        QDateEdit::setDateTime(QDateEdit::dateTime());
        e->accept();
        return;
    }
    if (typeKey(e)) {
        e->accept();
        return;
    }
    if (typing_.active() && !finishTyping()) { // the arrows step a whole date only
        refuseTyping();
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

void DateTimePicker::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    if (typing_.active())
        showTyped(); // back to what was being typed, not the date the box had
}

void DateTimePicker::focusOutEvent(QFocusEvent* e)
{
    // A date not yet whole stays as typed: Tab and clicks were refused before the focus
    // could go, so this is the window losing the activation, and the user comes back to it.
    if (typing_.active() && !finishTyping()) {
        QCoreApplication::sendEvent(lineEdit(), e);
        QWidget::focusOutEvent(e);
        return;
    }
    QDateEdit::focusOutEvent(e);
}

void DateTimePicker::hideEvent(QHideEvent* e)
{
    if (typing_.active()) {
        stopTyping(); // a window shown again shows its date, not a text left unfinished
        QDateEdit::setDateTime(QDateEdit::dateTime());
    }
    QDateEdit::hideEvent(e);
}

bool DateTimePicker::focusNextPrevChild(bool next)
{
    if (typing_.active() && !finishTyping()) {
        refuseTyping();
        return true;
    }
    // Tab leaves the box, as it leaves every control (the arrows go through its sections).
    return QWidget::focusNextPrevChild(next);
}

QValidator::State DateTimePicker::validate(QString& input, int& pos) const
{
    // What is being typed is the picker's own to judge (when it is taken).
    return typing_.active() ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void DateTimePicker::fixup(QString& input) const
{
    if (!typing_.active())
        QDateEdit::fixup(input);
}

} // namespace widgets
