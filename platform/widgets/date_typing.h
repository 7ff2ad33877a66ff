#pragma once
// What a user types into a date box, kept as typed until it makes a whole date: the day,
// the month and the year, one section after another. A section fills from its first digit
// and the typing moves on to the next one when it is full or a separator is typed, so that
// "28022026", "28.02.2026" and "1.3.2026" all read as typed. Typing over the whole text
// starts from nothing; typing after a click into a section replaces that section and keeps
// the others.
#include <QDate>
#include <QString>

namespace widgets {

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

} // namespace widgets
