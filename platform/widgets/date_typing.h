#pragma once
// What a user types into a date box, kept as typed until it makes a whole date: the day,
// the month and the year, one section after another. A section fills from its first digit
// and the typing moves on to the next one when it is full or a separator is typed, so that
// "28022026", "28.02.2026" and "1.3.2026" all read as typed. Typing over the whole text
// starts from nothing; typing after a click into a section replaces that section and keeps
// the others.
#include <QDate>
#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QValidator;

namespace widgets {

class DateTimePicker;

class DateTyping {
public:
    enum Section { Day, Month, Year };
    enum class Check { Empty, Incomplete, Impossible, OutOfRange, Valid };

    bool active() const { return active_; }
    void reset() { *this = DateTyping(); }
    // Typing over a whole selected (or empty) text.
    void startOver();
    // Typing into `section` of a date shown as `text` (day, month, year in this order);
    // `keepSection` keeps what the section holds (Backspace chops it) instead of the
    // next digit replacing it. False when the text is not three sections of digits.
    bool startIn(const QString& text, int section, bool keepSection = false);
    // The user put the cursor into another section: the next digit replaces it (or, with
    // `keepSection`, Backspace chops it).
    void moveTo(int section, bool keepSection = false);

    // A digit or a separator ('.', '/', '-', ',', ' '); false when it has nowhere to go.
    bool type(QChar c);
    // Takes back the last digit typed; false when there is nothing left to take.
    bool backspace();

    int section() const { return section_; }
    // The text as the box shows it, sections joined by one separator character, and where
    // its cursor goes: after the last digit typed, or at the start of the section reached.
    QString text(QChar separator) const;
    int cursor() const;
    // The section that a cursor at `position` of `text` stands in.
    static int SectionAt(const QString& text, int position);

    // Whether the sections make a date between `lowest` and `highest`; `date` gets it.
    Check check(const QDate& lowest, const QDate& highest, QDate* date = nullptr) const;
    // Why the text is refused, in the user's words; empty for a valid date.
    QString refusal(const QDate& lowest, const QDate& highest, QChar separator) const;

private:
    QString parts_[3];
    int section_ = Day;
    bool fresh_ = true; // the next digit starts the section afresh
    bool active_ = false;
};

// The typing of one date box (made with it, its child): keeps the sections typed and shows
// them, takes the date when the user leaves the box or presses Enter, and refuses what is
// not a date with a message, the focus and the text staying for him to mend. While he
// types, a click elsewhere in the window first takes the date or is refused (and never
// reaches its target), so no button acts on a date the box does not show.
class DateBoxTyping : public QObject {
    Q_OBJECT
public:
    explicit DateBoxTyping(DateTimePicker* box);
    ~DateBoxTyping() override;

    bool active() const { return typing_.active(); }
    // The date being typed once it is whole (invalid before).
    QDate typedDate() const;
    // A key for the box: true when it was a key of the typing.
    bool keyPress(QKeyEvent* e);
    // Takes the date being typed: true when there is none or it is whole (the box then
    // shows it as its date); otherwise the refusal's text goes to `why`.
    bool finish(QString* why = nullptr);
    // Refuses what is being typed: the message, and the focus back to the box.
    void refuse();
    // Drops what is being typed (the box's date shows again when `showDate`).
    void stop(bool showDate = false);

signals:
    // The user began typing a date.
    void typingStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool start(bool backspace);
    void show();
    void watchClicks(bool on);
    bool clickLeavesBox(QObject* receiver, const QEvent& event) const;
    QChar separator() const;
    QDate lowest() const;
    DateTimePicker* box_;
    QLineEdit* edit_;
    DateTyping typing_;
    int typedCursor_ = -1;          // where the cursor stood after the last key typed
    const QValidator* validator_ = nullptr; // the box's own, set aside while typing
    bool watching_ = false;
    bool eatRelease_ = false;
};

// The typing of a date box.
DateBoxTyping& TypingOf(const DateTimePicker& box);

} // namespace widgets
