/*
 * Keeps a date being typed as three digit strings for day, month and year, with the section the
 * next key goes to and a fresh flag meaning the next digit replaces that section. startOver or
 * startIn opens a typing, and type and backspace then change it key by key. text and cursor give
 * what the box shows, while check and refusal judge the result against optional lowest and highest
 * dates. SectionAt maps a cursor position in the shown text back to a section, so a click can be
 * passed to startIn or moveTo.
 */
#include "platform/widgets/date_typing.h"

#include <QStringList>

#include <algorithm>

namespace widgets {

namespace {

// Digits a section holds before typing moves on, indexed by Section: two each for the day and the
// month, four for the year.
constexpr int Widths[3] = {2, 2, 4};

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(',') ||
           c == QLatin1Char(' ');
}

QString MonthName(int month)
{
    static const char* const names[] = {"ianuarie", "februarie", "martie",     "aprilie",   "mai",      "iunie",
                                        "iulie",    "august",    "septembrie", "octombrie", "noiembrie", "decembrie"};
    // The month must be 1 to 12; refusal calls this only after testing that.
    return QString::fromLatin1(names[month - 1]);
}

QString DateText(const QDate& d, QChar separator)
{
    const QString sep(separator);
    // Always two-digit day and month and a four-digit year, joined by the box's separator.
    return d.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy"));
}

} // namespace

void DateTyping::startOver()
{
    reset();
    active_ = true;
}

bool DateTyping::startIn(const QString& text, int section, bool keepSection)
{
    QStringList parts;
    QString current;
    // Every non-digit character ends a part, so two separators give three parts, while a doubled
    // or trailing separator leaves an empty part and the text is refused.
    for (const QChar c : text) {
        if (c.isDigit()) {
            current += c;
        } else {
            parts << current;
            current.clear();
        }
    }
    parts << current;
    // Tested before reset, so a refused text leaves the current typing as it was.
    if (parts.size() != 3 || parts.contains(QString()))
        return false;
    reset();
    for (int i = 0; i < 3; ++i)
        parts_[i] = parts[i];
    section_ = std::clamp(section, int(Day), int(Year));
    fresh_ = !keepSection;
    active_ = true;
    return true;
}

void DateTyping::moveTo(int section, bool keepSection)
{
    section_ = std::clamp(section, int(Day), int(Year));
    fresh_ = !keepSection;
}

bool DateTyping::type(QChar c)
{
    // A fresh section is replaced by its first digit; a full section then moves on. For example, 2
    // and 8 into a fresh day give "28", and the section becomes Month with fresh set.
    if (c.isDigit()) {
        QString& part = parts_[section_];
        if (fresh_) {
            part = c;
            fresh_ = false;
        } else if (part.size() < Widths[section_]) {
            part += c;
        } else {
            return false; // the year is whole: nothing follows it
        }
        // The year never advances, so a fifth year digit reaches the refusal above.
        if (part.size() == Widths[section_] && section_ < Year) {
            ++section_;
            fresh_ = true;
        }
        return true;
    }
    if (!IsSeparator(c))
        return false;
    // A separator right after an automatic move is swallowed, so "28" followed by "." stays in the
    // month instead of skipping it.
    if (fresh_)
        return true; // the section was just reached (by a full section or another separator)
    if (section_ == Year)
        return false;
    ++section_;
    fresh_ = true;
    return true;
}

bool DateTyping::backspace()
{
    // From a section not typed into yet, back into the one before.
    if ((fresh_ || parts_[section_].isEmpty()) && section_ > Day) {
        --section_;
        fresh_ = false;
    }
    QString& part = parts_[section_];
    if (part.isEmpty())
        return false;
    part.chop(1);
    // After chopping, the next digit appends instead of replacing the section.
    fresh_ = false;
    return true;
}

QString DateTyping::text(QChar separator) const
{
    QString t = parts_[Day];
    // A later section shows once it is reached or holds digits, so a full day "28" with Month
    // reached shows "28" plus the separator.
    for (int i = Month; i <= Year; ++i)
        if (i <= section_ || !parts_[i].isEmpty())
            t += separator + parts_[i];
    return t;
}

int DateTyping::cursor() const
{
    int position = 0;
    for (int i = Day; i < section_; ++i)
        position += int(parts_[i].size()) + 1;
    // Each earlier section adds its digits plus one separator; in that example the cursor stands
    // at 3, the start of the fresh month.
    return fresh_ ? position : position + int(parts_[section_].size());
}

int DateTyping::SectionAt(const QString& text, int position)
{
    int separators = 0;
    // Counts non-digit characters before the position, so position 4 of a text shaped dd.MM.yyyy
    // passes one separator and gives Month.
    for (int i = 0; i < std::min(position, int(text.size())); ++i)
        if (!text.at(i).isDigit())
            ++separators;
    return std::min(separators, int(Year));
}

DateTyping::Check DateTyping::check(const QDate& lowest, const QDate& highest, QDate* date) const
{
    if (parts_[Day].isEmpty() && parts_[Month].isEmpty() && parts_[Year].isEmpty())
        return Check::Empty;
    // The year needs all four digits, so a two-digit year is Incomplete.
    if (parts_[Day].isEmpty() || parts_[Month].isEmpty() || parts_[Year].size() != Widths[Year])
        return Check::Incomplete;
    const int day = parts_[Day].toInt();
    const int month = parts_[Month].toInt();
    const int year = parts_[Year].toInt();
    if (year < 1)
        return Check::OutOfRange; // there is no year 0
    // The month test short-circuits before QDate(year, month, 1) is built, so daysInMonth only
    // sees a real month; a day 30 with month 2 is Impossible.
    if (month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth())
        return Check::Impossible;
    const QDate d(year, month, day);
    // An invalid bound sets no limit on that side.
    if ((lowest.isValid() && d < lowest) || (highest.isValid() && d > highest))
        return Check::OutOfRange;
    // The date is written only for Valid; otherwise the caller's value stays.
    if (date)
        *date = d;
    return Check::Valid;
}

QString DateTyping::refusal(const QDate& lowest, const QDate& highest, QChar separator) const
{
    const QString example = DateText(QDate(2026, 2, 28), separator);
    const QString typed = text(separator);
    switch (check(lowest, highest)) {
    case Check::Valid:
        return {};
    case Check::Empty:
        return QStringLiteral("Scrieti o data (de exemplu %1).").arg(example);
    case Check::Incomplete:
        return QStringLiteral("Data \"%1\" nu este completa: scrieti ziua, luna si anul cu patru cifre (de exemplu %2).")
            .arg(typed, example);
    case Check::Impossible: {
        // Impossible comes from either the month or the day, so the month is tested again to pick
        // the message.
        const int month = parts_[Month].toInt();
        if (month < 1 || month > 12)
            return QStringLiteral("Data %1 nu exista: luna trebuie sa fie intre 1 si 12.").arg(typed);
        const int year = parts_[Year].toInt();
        return QStringLiteral("Data %1 nu exista: %2 %3 are %4 de zile.")
            .arg(typed, MonthName(month))
            .arg(year)
            .arg(QDate(year, month, 1).daysInMonth());
    }
    case Check::OutOfRange:
        return QStringLiteral("Data %1 nu este permisa: alegeti o data intre %2 si %3.")
            .arg(typed, DateText(lowest, separator), DateText(highest, separator));
    }
    return {};
}

} // namespace widgets
