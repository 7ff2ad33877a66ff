#pragma once
// Date picker that can hold no date: an empty box means NULL (Delete or Backspace
// clears it, typing or the calendar drop-down sets it again).
//
// What the user types is kept as typed (DateTyping) until he leaves the box or presses
// Enter: then a whole date is taken as it is, and anything else (an impossible date such
// as 31.02.2026, a date not finished) is refused with a message while the focus and the
// text stay for him to mend. Typing never turns into another date.
#include "platform/widgets/date_typing.h"

#include <QDate>
#include <QDateEdit>

namespace widgets {

class DateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);
    ~DateTimePicker() override;

    // An invalid QDate clears the box. A date set by code replaces what was being typed.
    void setDate(const QDate& d);
    // The date shown: the one being typed as soon as it is whole; invalid while the box is
    // empty.
    QDate date() const;
    bool isNull() const;
    void clear() override;
    void setDateTime(const QDateTime& dt) { setDate(dt.date()); }
    QDateTime dateTime() const { return QDateTime(date(), QTime(0, 0)); }

    // Whether the user may empty the box.
    void setAllowNull(bool allow) { allowNull_ = allow; }
    bool allowNull() const { return allowNull_; }

    // Whether the user is typing a date not yet taken.
    bool typing() const { return typing_.active(); }
    // Takes the date being typed: true when there is none or it is a whole date (which is
    // then shown as the box's date); otherwise the refusal's text goes to `why`.
    bool finishTyping(QString* why = nullptr);
    // Refuses what is being typed: the message, and the focus back to the box.
    void refuseTyping();

signals:
    // Every change of the shown date, NULL included (an invalid date).
    void changed(const QDate& date);
    // The user began typing a date.
    void typingStarted();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    class LeaveGuard;
    static QDate nullDate();
    bool typeKey(QKeyEvent* e);
    bool startTyping(bool backspace);
    void showTyped();
    void stopTyping();
    QChar separator() const;
    QDate lowest() const;
    bool allowNull_ = true;
    QDate last_;
    DateTyping typing_;
    int typedCursor_ = -1; // where the box's cursor stood after the last key typed
    LeaveGuard* guard_ = nullptr;
};

} // namespace widgets
