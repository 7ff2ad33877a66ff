/*
 * Converts numbers, currency counts and dates to and from text under a FormatSettings value passed
 * on every call; the only shared state is a function-local Romanian QLocale used for day and month
 * names. Number output goes through toDecimal, which renders a magnitude as significant digits and
 * a power of ten, and then toFixed, which rounds that digit string by hand. FormatFloat splits a
 * mask into sections and hands one of them to formatSection. Readers first parse the text, then
 * apply a range check, and paired predicates report the parsed-but-out-of-range case so callers
 * can word their messages.
 */
#include "common/format.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace suite {

// Both factories return the member defaults declared in FormatSettings, unchanged.
FormatSettings FormatSettings::invoicing()
{
    return FormatSettings{};
}

FormatSettings FormatSettings::system()
{
    return FormatSettings{};
}

namespace {

// |value| as decimal digits: value = 0.digits * 10^exp, `sig` significant digits.
struct Decimal {
    std::string digits;
    int exp = 1;
};

// Lets printf's %Le round to `sig` significant digits, then drops the point and shifts the
// exponent by one to fit the 0.digits form: 1234.5 with sig 18 prints 1.23450000000000000e+03,
// giving digits "123450000000000000" and exp 4. Zero returns a single digit instead.
Decimal toDecimal(long double a, int sig)
{
    if (a == 0)
        return {"0", 1};
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.*Le", sig - 1, a);
    std::string s(buf);
    const auto epos = s.find('e');
    std::string mant = s.substr(0, epos);
    const int e = std::stoi(s.substr(epos + 1));
    // The check leaves a one-digit mantissa intact, since sig 1 prints no point.
    if (mant.size() > 1 && mant[1] == '.')
        mant.erase(1, 1);
    return {mant, e + 1};
}

// Fixed-point split of a decimal with n decimals, halves away from zero.
void toFixed(const Decimal& d, int n, std::string& ip, std::string& fp)
{
    std::string digs = d.digits;
    int exp = d.exp;
    // keep is how many leading digits survive: exp integer digits plus n decimals. For example,
    // 9.96 is "996" with exp 1; with n 1, keep is 2, the dropped '6' rounds "99" up, the carry
    // runs off the front, "1" is prepended and exp becomes 2, giving ip "10" and fp "0".
    const int keep = exp + n;
    // A negative keep means the first significant digit lies at least two places past the last
    // kept decimal, so rounding cannot reach it and the result is zero.
    if (keep < 0) {
        ip = "0";
        fp.assign(n, '0');
        return;
    }
    // The rounding digit is read before resizing, and keep 0 is allowed: 0.006 ("6", exp -2) with
    // n 2 keeps nothing, rounds up to "1" with exp -1, and ends as ip "0", fp "01".
    const bool up = keep < static_cast<int>(digs.size()) && digs[keep] >= '5';
    if (keep < static_cast<int>(digs.size()))
        digs.resize(keep);
    else
        digs.append(keep - digs.size(), '0');
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digs[i] == '9')
            digs[i--] = '0';
        if (i >= 0)
            ++digs[i];
        else {
            digs.insert(0, "1");
            ++exp;
        }
    }
    // An exp at or below zero means there are no integer digits, so zeros are padded between the
    // point and the digits.
    if (exp <= 0) {
        ip = "0";
        fp = std::string(-exp, '0') + digs;
    } else {
        ip = digs.substr(0, exp);
        fp = digs.substr(exp);
    }
    // A bare zero integer part stays as "0".
    const auto nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "0" : ip.substr(nz);
}

// A separator goes before each digit that has a multiple of three digits left, counting itself, so
// "1234567" becomes 1.234.567 and "123" gets none.
QString groupThousands(const std::string& ip, QChar sep)
{
    QString out;
    const int n = static_cast<int>(ip.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += QLatin1Char(ip[i]);
    }
    return out;
}

// Splits at ';' outside single or double quotes, keeping the quote characters for formatSection to
// interpret. An unclosed quote swallows the rest of the mask, and the result always holds at least
// one section, possibly empty.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

bool isDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// One section of a number mask applied to a non-negative value.
QString formatSection(const QString& section, long double a, const FormatSettings& fs)
{
    // A single pass classifies the section. Text before the first placeholder or '.' is the
    // prefix, and the first other character after them ends the number; that character and
    // everything after it, further placeholders included, become the suffix. For "#,##0.0#" this
    // gives minInt 1, maxDec 2 and minDec 1.
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool thousands = false, seenDigit = false, afterPoint = false, hasPoint = false, done = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        // An opening quote after the number also ends it, so a quoted unit stays a suffix.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (seenDigit)
                done = true;
            continue;
        }
        const bool placeholder = isDigitPlaceholder(c);
        if (!done && placeholder) {
            seenDigit = true;
            if (afterPoint) {
                ++maxDec;
                if (c == QLatin1Char('0'))
                    minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++minInt;
            }
            continue;
        }
        // '.' counts as part of the number, so a mask like ".00" formats, while a second point
        // falls through to the literal branch.
        if (!done && c == QLatin1Char('.') && !afterPoint) {
            afterPoint = hasPoint = true;
            seenDigit = true;
            continue;
        }
        // A ',' anywhere before the point switches grouping on; its position does not matter.
        if (!done && c == QLatin1Char(',') && !afterPoint) {
            thousands = true;
            continue;
        }
        if (seenDigit)
            done = true;
        (seenDigit ? suffix : prefix) += c;
    }
    // A section with no placeholder and no point is pure text and shows no number.
    if (!seenDigit)
        return prefix;

    std::string ip, fp;
    // Eighteen significant digits leave the rounding to toFixed. Trailing zeros are then trimmed
    // back to minDec, so "0.0#" turns 1.50 into 1,5 and 1.25 into 1,25.
    toFixed(toDecimal(a, 18), maxDec, ip, fp);
    while (static_cast<int>(fp.size()) > minDec && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    // With no '0' before the point, a zero integer part is dropped: "#.##" shows 0.5 as ",5".
    if (ip == "0" && minInt == 0)
        ip.clear();
    if (static_cast<int>(ip.size()) < minInt)
        ip.insert(0, minInt - ip.size(), '0');

    QString number = thousands ? groupThousands(ip, fs.thousandSeparator) : QString::fromStdString(ip);
    // The separator is written only when decimals remain, so "0.##" shows 2 rather than "2,".
    if (hasPoint && !fp.empty())
        number += fs.decimalSeparator + QString::fromStdString(fp);
    return prefix + number + suffix;
}

// Counts the placeholders right after the section's first '.' and reports whether the value rounds
// to all zeros at that many decimals. Under "0.00", 0.004 does and 0.005 does not, since halves go
// away from zero.
bool roundsToZero(long double a, const QString& section)
{
    int decimals = 0;
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    if (point >= 0)
        for (qsizetype i = point + 1; i < section.size() && isDigitPlaceholder(section[i]); ++i)
            ++decimals;
    std::string ip, fp;
    toFixed(toDecimal(a, 18), decimals, ip, fp);
    return ip == "0" && fp.find_first_not_of('0') == std::string::npos;
}

} // namespace

QString FormatFloat(const QString& mask, long double value, const FormatSettings& fs)
{
    // NaN and the infinities skip the mask and get FloatToStr's NAN/INF words.
    if (std::isnan(value) || std::isinf(value))
        return FloatToStr(value, fs);
    // An empty mask also falls back to general text.
    if (mask.isEmpty())
        return FloatToStr(value, fs);
    const QStringList sections = splitSections(mask);
    const long double a = std::fabs(value);
    QString section = sections[0];
    bool sign = value < 0;
    // The zero section wins when the value would show as zero under the positive section, and it
    // is given 0 so its placeholders print zero: with "0.00;(0.00);-", 0.001 prints "-".
    if (sections.size() >= 3 && !sections[2].isEmpty() && (a == 0 || roundsToZero(a, sections[0])))
        return formatSection(sections[2], 0, fs);
    // A non-empty negative section supplies its own sign marks and is fed the magnitude, so no '-'
    // is added.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        sign = false;
    }
    QString text = formatSection(section, a, fs);
    // No minus is prepended when the shown digits are all zero, so -0.001 under "0.00" prints
    // 0,00.
    if (sign && !roundsToZero(a, section))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FloatToStr(long double value, const FormatSettings& fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    const long double a = std::fabs(value);
    // Fifteen significant digits are kept, then trailing zeros are trimmed: 12.5 becomes "125"
    // with exp 2 and prints as 12,5.
    Decimal d = toDecimal(a, 15);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const int n = static_cast<int>(d.digits.size());
    // Exponent form is used from 10^15 up (exp 16 or more) and below 0.00001: 1.5e-6 is "15" with
    // exp -5 and prints 1,5E-6.
    if (d.exp > 15 || a < 0.00001L) {
        out += QLatin1Char(d.digits[0]);
        if (n > 1)
            out += fs.decimalSeparator + QString::fromStdString(d.digits.substr(1));
        out += QStringLiteral("E") + QString::number(d.exp - 1);
        return out;
    }
    // A value below 1, such as 0.00123 ("123", exp -2), gets zeros after the separator: 0,00123.
    if (d.exp <= 0)
        return out + QLatin1Char('0') + fs.decimalSeparator + QString(-d.exp, QLatin1Char('0'))
            + QString::fromStdString(d.digits);
    // When all digits are integer digits, 1200 ("12", exp 4) is padded with two zeros.
    if (n <= d.exp)
        return out + QString::fromStdString(d.digits) + QString(d.exp - n, QLatin1Char('0'));
    return out + QString::fromStdString(d.digits.substr(0, d.exp)) + fs.decimalSeparator
        + QString::fromStdString(d.digits.substr(d.exp));
}

QString CurrToStr(std::int64_t count, const FormatSettings& fs)
{
    const bool neg = count < 0;
    // The negation is done in unsigned arithmetic, so the most negative count still has a
    // magnitude.
    const std::uint64_t a = neg ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    QString out = (neg ? QStringLiteral("-") : QString()) + QString::number(a / 10000);
    // The four-digit fraction is zero-padded before trailing zeros are cut: -12345 gives -1,2345,
    // 15000 gives 1,5, and 10000 gives 1 with no separator.
    QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        out += fs.decimalSeparator + frac;
    return out;
}

QString FormatThousands(long double value, int decimals, const FormatSettings& fs)
{
    // Two decimals build "#,##0.00", while zero or negative decimals build "#,##0" with no point.
    QString mask = QStringLiteral("#,##0");
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return FormatFloat(mask, value, fs);
}

namespace {

// Returns the length of the run starting at i whose characters lowercase to `lower`, so "DdD"
// counts as three; for a non-letter the run is just repeats of that character.
int runLength(const QString& m, qsizetype i, QChar lower)
{
    int n = 0;
    while (i + n < m.size() && m[i + n].toLower() == lower)
        ++n;
    return n;
}

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatDateTime(const QString& mask, const QDateTime& dt, const FormatSettings& fs)
{
    // Day and month names always come from this Romanian locale, whatever the settings hold.
    static const QLocale ro(QLocale::Romanian, QLocale::Romania);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // An h token sets afterHour and any other date or time token clears it, but literals and
    // separators do not, so the mm in "hh:mm" still reads as minutes.
    bool afterHour = false;
    // Once am/pm appears anywhere in the mask, before or after the hours, every hour token uses
    // the 12-hour clock.
    bool twelveHour = mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        // A quote copies everything up to the same quote character verbatim; an unclosed quote
        // copies the rest of the mask.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            out += mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        if (lc == QLatin1Char('a') && mask.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // The mask's casing of am/pm is not kept; lower case is written.
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        // Expands to the short date, plus the long time unless the time is midnight or invalid, by
        // recursing with the settings' own masks.
        if (lc == QLatin1Char('c')) {
            out += FormatDateTime(fs.shortDateFormat, dt, fs);
            if (t.isValid() && t != QTime(0, 0))
                out += QLatin1Char(' ') + FormatDateTime(fs.longTimeFormat, dt, fs);
            ++i;
            afterHour = false;
            continue;
        }
        const int n = runLength(mask, i, lc);
        if (lc == QLatin1Char('d')) {
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += ro.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += ro.dayName(d.dayOfWeek(), QLocale::LongFormat);
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // After an hour only m and mm become minutes; mmm and longer still give month names.
            if (afterHour && n <= 2) out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += ro.monthName(d.month(), QLocale::ShortFormat);
            else out += ro.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // Two or fewer y give the year modulo 100, and any longer run gives four digits, so
            // yyy prints 2026 for 2026.
            out += n <= 2 ? two(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            int h = t.hour();
            // Hour 0 shows as 12 and hour 13 as 1.
            if (twelveHour) { h %= 12; if (h == 0) h = 12; }
            out += n == 1 ? QString::number(h) : two(h);
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
        } else if (lc == QLatin1Char('z')) {
            // zzz and longer runs pad to three digits; z and zz print the milliseconds unpadded.
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
            afterHour = false;
        } else {
            // Any other run is copied, with '/' and ':' replaced by the settings' separators;
            // unrecognised letters come through as themselves.
            for (int k = 0; k < n; ++k) {
                if (c == QLatin1Char('/')) out += fs.dateSeparator;
                else if (c == QLatin1Char(':')) out += fs.timeSeparator;
                else out += c;
            }
        }
        i += n;
    }
    return out;
}

QString DateToStr(const QDate& d, const FormatSettings& fs)
{
    // Only the day is written: a fixed-offset date-time carries it without asking the time
    // zone (a local one costs a reading of the zone file per date, thousands in a report).
    return FormatDateTime(fs.shortDateFormat, QDateTime(d, QTime(0, 0), Qt::UTC), fs);
}

namespace {

// The text as a decimal number, read in extended precision; a magnitude past what a
// long double holds reads as infinity. Nothing but the plain decimal grammar is taken:
// "nan", "inf" and hexadecimal forms are not numbers here.
std::optional<long double> readDecimal(const QString& text, const FormatSettings& fs)
{
    // Each character is mapped to ASCII for strtold: the decimal separator becomes '.', and
    // anything other than ASCII digits, signs, e/E and that separator rejects the text, so with
    // ',' as separator a grouped "1.234,5" is refused.
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    std::string ascii;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == fs.decimalSeparator)
            ascii += '.';
        else if (c.isDigit() && c.unicode() < 128)
            ascii += static_cast<char>(c.unicode());
        else if (c == QLatin1Char('-') || c == QLatin1Char('+'))
            ascii += static_cast<char>(c.unicode());
        else if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            ascii += 'e';
        else
            return std::nullopt;
    }
    // Same grammar as a plain decimal: sign, digits, one separator, optional exponent.
    size_t pos = 0;
    auto digitsAt = [&](size_t& p) { size_t s0 = p; while (p < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[p]))) ++p; return p - s0; };
    if (pos < ascii.size() && (ascii[pos] == '+' || ascii[pos] == '-')) ++pos;
    size_t intDigits = digitsAt(pos);
    size_t fracDigits = 0;
    if (pos < ascii.size() && ascii[pos] == '.') { ++pos; fracDigits = digitsAt(pos); }
    // At least one digit is needed on either side of the separator: ",5" and "5," pass, a lone ","
    // does not.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (pos < ascii.size() && ascii[pos] == 'e') {
        ++pos;
        if (pos < ascii.size() && (ascii[pos] == '+' || ascii[pos] == '-')) ++pos;
        if (digitsAt(pos) == 0)
            return std::nullopt;
    }
    if (pos != ascii.size())
        return std::nullopt;
    // The grammar check has already consumed the whole string, so no end pointer is needed.
    return std::strtold(ascii.c_str(), nullptr);
}

// Numbers are stored and shown as doubles: one past that range would turn into infinity.
bool fitsDouble(long double v)
{
    // 1e308 passes, while 1e309 fits a long double but exceeds the largest double, so it fails.
    return std::isfinite(v) && std::fabs(v) <= static_cast<long double>(std::numeric_limits<double>::max());
}

} // namespace

std::optional<long double> TryStrToFloat(const QString& text, const FormatSettings& fs)
{
    const auto v = readDecimal(text, fs);
    // Malformed text and out-of-range values both give nullopt here; NumberOutOfRange tells the
    // two apart.
    if (!v || !fitsDouble(*v))
        return std::nullopt;
    return v;
}

bool NumberOutOfRange(const QString& text, const FormatSettings& fs)
{
    const auto v = readDecimal(text, fs);
    return v && !fitsDouble(*v);
}

QString OutOfRangeMessage(const QString& value, const QString& field)
{
    return QStringLiteral("Valoarea %1 nu este permisa pentru campul %2 (depaseste domeniul permis).")
        .arg(value.trimmed(), field);
}

long double StrToFloat(const QString& text, const FormatSettings& fs)
{
    if (auto v = TryStrToFloat(text, fs))
        return *v;
    // The error quotes the text exactly as given, blanks included.
    throw ConvertError(QStringLiteral("'%1' nu este un numar valid").arg(text).toStdString());
}

std::optional<std::int64_t> TryStrToInt(const QString& text)
{
    if (text.contains(QChar(0))) // Qt would read only up to it
        return std::nullopt;
    bool ok = false;
    // The text is trimmed, then read in base 10 with an optional sign; a value beyond 64 bits sets
    // ok to false.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::int64_t StrToInt(const QString& text)
{
    if (auto v = TryStrToInt(text))
        return *v;
    throw ConvertError(QStringLiteral("'%1' nu este un numar intreg valid").arg(text).toStdString());
}

namespace {

// Unlike QChar::isDigit, this accepts only 0 to 9 and not the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The day written in the short date format, whether or not a book may hold it.
std::optional<QDate> ParseShortDate(const QString& text, const FormatSettings& fs)
{
    // Order of day, month and year as the short date format gives it.
    QString order;
    // The first appearance of each of d, m and y fixes the order: "dd.mm.yyyy" gives dmy and
    // "yyyy/mm/dd" gives ymd, and a format lacking one of them falls back to dmy.
    for (QChar c : fs.shortDateFormat.toLower())
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    // The text must split into exactly three parts on the date separator, so "1.2.2026.5" fails.
    const QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString p = parts[i].trimmed();
        // Digits only: a sign would slip through toInt ("-5" as a year gave 1995).
        if (p.isEmpty() || p.size() > 4 || !std::all_of(p.begin(), p.end(), isAsciiDigit))
            return std::nullopt;
        // Years of up to two digits use a pivot, so 49 reads as 2049 and 50 as 1950. Three or four
        // digits are taken literally, so 026 is year 26, which IsBookDay later refuses.
        const int v = p.toInt();
        if (order[i] == QLatin1Char('d')) day = v;
        else if (order[i] == QLatin1Char('m')) month = v;
        else year = p.size() <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v;
    }
    // QDate rejects impossible days such as 31.02.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QDate> TryStrToDate(const QString& text, const FormatSettings& fs)
{
    const auto d = ParseShortDate(text, fs);
    // Malformed text and a day outside the book both give nullopt; DateOutsideBook separates the
    // second case.
    if (!d || !IsBookDay(*d))
        return std::nullopt;
    return d;
}

bool DateOutsideBook(const QString& text, const FormatSettings& fs)
{
    const auto d = ParseShortDate(text, fs);
    return d && !IsBookDay(*d);
}

QDate StrToDate(const QString& text, const FormatSettings& fs)
{
    if (auto d = TryStrToDate(text, fs))
        return *d;
    throw ConvertError(QStringLiteral("'%1' nu este o data valida").arg(text).toStdString());
}

QDate FirstBookDay()
{
    return QDate(1900, 1, 1);
}

QDate LastBookDay()
{
    return QDate(9998, 12, 31);
}

bool IsBookDay(const QDate& d)
{
    // Both ends are inclusive, and an invalid QDate is never a book day.
    return d.isValid() && d >= FirstBookDay() && d <= LastBookDay();
}

QString DayOutsideBookMessage(const QString& typed)
{
    // The bounds are printed with Qt's own pattern, where MM is the month, not with this file's
    // mask language, so they use dots whatever the settings hold.
    return QStringLiteral("Data %1 nu este permisa: alegeti o data intre %2 si %3.")
        .arg(typed.trimmed(), FirstBookDay().toString(QStringLiteral("dd.MM.yyyy")),
             LastBookDay().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace suite
