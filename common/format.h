#pragma once
// Number and date text as the programs write and read it. Each program has its own
// FormatSettings (the invoicing program: "," for decimals, "." for dates); nothing
// here reads or changes a global locale.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace suite {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('.');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd.mm.yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    int currencyDecimals = 2;

    // The settings of the invoicing program once its main window exists.
    static FormatSettings invoicing();
    // The settings that stand for the system's own (a Romanian desktop).
    static FormatSettings system();
};

class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Number masks: "0.00", "0.0000", "00", "0000000", "#,##0.00", up to three sections
// "positive;negative;zero", quoted literals. "." stands for the decimal separator and
// "," (anywhere before it) switches on thousands separators. Halves round away from zero.
QString FormatFloat(const QString& mask, long double value, const FormatSettings& fs);

// General number text: up to 15 significant digits, no trailing zeros, no thousands separator.
QString FloatToStr(long double value, const FormatSettings& fs);
// General text of a Currency count (up to 4 decimals, no trailing zeros).
QString CurrToStr(std::int64_t count, const FormatSettings& fs);
// Fixed text with `decimals` decimals and thousands separators ("1.234,50").
QString FormatThousands(long double value, int decimals, const FormatSettings& fs);

// Date/time masks: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz, am/pm,
// "/" for the date separator, ":" for the time separator, quoted literals, and "c".
// "m"/"mm" right after an hour means minutes.
QString FormatDateTime(const QString& mask, const QDateTime& dt, const FormatSettings& fs);
QString DateToStr(const QDate& d, const FormatSettings& fs);

// Text to number with the program's decimal separator (surrounding blanks allowed).
// Only plain decimals whose value fits a double are taken.
std::optional<long double> TryStrToFloat(const QString& text, const FormatSettings& fs);
// True for text written as a number whose value does not fit a double ("1e400"), which
// TryStrToFloat refuses like any other text; the caller can then say the value is too large.
bool NumberOutOfRange(const QString& text, const FormatSettings& fs);
// "Valoarea 1e400 nu este permisa pentru campul Cantitate (depaseste domeniul permis)."
QString OutOfRangeMessage(const QString& value, const QString& field);
long double StrToFloat(const QString& text, const FormatSettings& fs); // throws ConvertError
std::optional<std::int64_t> TryStrToInt(const QString& text);
std::int64_t StrToInt(const QString& text); // throws ConvertError
// Text in the short date format (day, month, year in the format's order, digits only;
// 2-digit years are taken in 1950..2049). Throws ConvertError on a date that does not exist.
// A day outside the book's days (FirstBookDay..LastBookDay) is refused like one that does
// not exist.
std::optional<QDate> TryStrToDate(const QString& text, const FormatSettings& fs);
QDate StrToDate(const QString& text, const FormatSettings& fs);
// True for text written as a day that exists but lies outside the book's days, which
// TryStrToDate refuses; the caller can then say which days are allowed.
bool DateOutsideBook(const QString& text, const FormatSettings& fs);

// The days a book may hold. A day's records are found as those stored from that day up to
// the next one, and a stored date keeps a four-digit year: the last day is the one whose
// next day still has four digits (31.12.9999 has none). Nothing of a firm's paperwork is
// dated before 1900; a year typed there is a slip (0226 for 2026), and 30.12.1899 is what
// an empty date read as 0 used to show.
QDate FirstBookDay(); // 01.01.1900
QDate LastBookDay();  // 31.12.9998
bool IsBookDay(const QDate& d);
// "Data 31.12.9999 nu este permisa: alegeti o data intre 01.01.1900 si 31.12.9998."
QString DayOutsideBookMessage(const QString& typed);

} // namespace suite
