/*
 * Writes a money amount as Romanian words joined without spaces, using fixed word tables.
 * AmountToWords checks its arguments and splits the signed count into whole units and hundredths
 * rounded half to even, carrying 100 hundredths into the units. It then calls DigitsToWords once
 * for each part. DigitsToWords cuts the decimal string into three-digit groups, has GroupText
 * spell each group with its group word, and appends the currency's unit or sub-unit name.
 * GroupText picks the plural form through PluralFormOf and joins the pieces through
 * JoinGroupWords.
 */
#include "invoicing/arithmetic/amount_to_words.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace invoicing {
namespace {

// One row per digit value: two spellings of the units word, the tens word and the hundreds word;
// UnitWord chooses between the two units columns.
struct DigitWords {
    const char* unitA;
    const char* unitB;
    const char* tens;
    const char* hundreds;
};

// Rows 0..19. Rows 10..19 are read only in the unit B column (the teens).
constexpr std::array<DigitWords, 20> kDigits{{
    {"", "", "", "zero"},
    {"un", "unu", "", "unasuta"},
    {"doi", "doi", "douazeci", "douasute"},
    {"trei", "trei", "treizeci", "treisute"},
    {"patru", "patru", "patruzeci", "patrusute"},
    {"cinci", "cinci", "cincizeci", "cincisute"},
    {"sase", "sase", "sasezeci", "sasesute"},
    {"sapte", "sapte", "saptezeci", "saptesute"},
    {"opt", "opt", "optzeci", "optsute"},
    {"noua", "noua", "nouazeci", "nouasute"},
    {"zece", "zece", "", ""},
    {"unsprezece", "unsprezece", "", ""},
    {"douasprezece", "doisprezece", "", ""},
    {"treisprezece", "treisprezece", "", ""},
    {"paisprezece", "paisprezece", "", ""},
    {"cincisprezece", "cincisprezece", "", ""},
    {"saisprezece", "saisprezece", "", ""},
    {"saptesprezece", "saptesprezece", "", ""},
    {"optsprezece", "optsprezece", "", ""},
    {"nouasprezece", "nouasprezece", "", ""},
}};

// Group words by group (1 thousands .. 4 trillions) and form 1..3.
constexpr std::array<std::array<const char*, 3>, 4> kGroups{{
    {"mie", "mii", "mii"},
    {"milion", "milion", "milioane"},
    {"miliard", "miliard", "miliarde"},
    {"triliard", "triliard", "triliarde"},
}};

struct CurrencyWords {
    const char* unit;
    const char* subUnit;
};

constexpr std::array<CurrencyWords, 11> kCurrencies{{
    {"grn", "cop"}, {"krb", "cop"}, {"lei", "bani"}, {"rub", "cop"}, {"dm", "pfg"}, {"pnd", "p"},
    {"eur", "cen"}, {"R", "c"},     {"BF", ""},      {"RD", "cts"},  {"Rp.", "sen"},
}};

// Only the rightmost 15 digits are tested when deciding whether a number is zero.
constexpr int kMaxDigits = 15; // groups 0..4 have words

void CheckArguments(int options, int language, int currencyCode)
{
    if (options != WordsOptionNumbers || language != WordsLanguageRomanian)
        throw std::invalid_argument("amount in words: only numbers in Romanian words are written");
    if (currencyCode < 0 || currencyCode >= static_cast<int>(kCurrencies.size()))
        throw std::invalid_argument("amount in words: unknown currency code");
}

// Column A ("un") for the units and thousands groups of codes 0, 4 and 6, else column B ("unu").
QString UnitWord(int digit, int group, int currencyCode)
{
    // Units group is 0 and thousands group is 1, so column A never applies to millions and above.
    const bool columnA = group <= 1 && (currencyCode == 0 || currencyCode == 4 || currencyCode == 6);
    return QString::fromLatin1(columnA ? kDigits[digit].unitA : kDigits[digit].unitB);
}

QString GroupText(int group, QChar h, QChar t, QChar u, int currencyCode)
{
    // The caller has already checked that every character is a digit, so each digitValue is 0..9
    // and indexes kDigits directly.
    const int hd = h.digitValue(), td = t.digitValue(), ud = u.digitValue();
    const QString hundreds = hd == 0 ? QString() : QString::fromLatin1(kDigits[hd].hundreds);
    QString tens, units;
    if (td == 0) {
        units = ud == 0 ? QString() : UnitWord(ud, group, currencyCode);
    } else if (td == 1) {
        tens = QString::fromLatin1(kDigits[10 + ud].unitB);
    } else {
        tens = QString::fromLatin1(kDigits[td].tens);
        // A tens digit of 2..9 joins its units word with "si", for example "25" gives "douazeci" +
        // "si" + "cinci".
        if (ud != 0)
            tens += QStringLiteral("si") + UnitWord(ud, group, currencyCode);
    }
    QString groupWord;
    const bool empty = hd == 0 && td == 0 && ud == 0;
    // Group 0 (units) has no group word, and a group whose three digits are all zero writes
    // nothing at all, so 1000000 gives no "mii".
    if (group >= 1 && group <= static_cast<int>(kGroups.size()) && !empty) {
        // Teens always take form 3; otherwise the units digit decides, for example 2000 gives form
        // 2 "mii", 1000000 gives form 1 "milion" and 20000 (units digit '0') gives form 3 "mii".
        const int form = td == 1 ? 3 : PluralFormOf(u);
        groupWord = QString::fromLatin1(kGroups[group - 1][form - 1]);
    }
    QString text = JoinGroupWords(hundreds, tens, units, groupWord);
    // A group that is exactly one thousand written with column B would read "unu" + "mie"; this
    // line replaces that whole group text.
    if (text == QLatin1String("unumie"))
        text = QStringLiteral("unamie");
    return text;
}

// Sub-units: the hundredths of a count's fraction (0..9999), halves to the even neighbour.
std::uint64_t HundredthsHalfEven(std::uint64_t fraction)
{
    // fraction counts ten-thousandths: 2950 gives q 29 and r 50, and q is odd, so the result is
    // 30; 2850 stays at 28; 9950 rounds to 100.
    std::uint64_t q = fraction / 100;
    const std::uint64_t r = fraction % 100;
    if (r > 50 || (r == 50 && q % 2 == 1))
        ++q;
    return q;
}

} // namespace

int PluralFormOf(QChar digit)
{
    if (digit == QLatin1Char('1'))
        return 1;
    if (digit >= QLatin1Char('2') && digit <= QLatin1Char('4'))
        return 2;
    return 3;
}

QString JoinGroupWords(const QString& hundreds, const QString& tens, const QString& units, const QString& groupWord)
{
    QString text;
    for (const QString* piece : {&hundreds, &tens, &units, &groupWord})
        if (!piece->isEmpty())
            text += *piece;
    return text;
}

QString DigitsToWords(int part, const QString& digits, int options, int currencyCode, int language)
{
    CheckArguments(options, language, currencyCode);
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw std::invalid_argument("amount in words: not a digit string");
    // An all-zero number returns empty before any unit name or "si" is added, so a zero sub-unit
    // part writes nothing.
    if (digits.right(kMaxDigits).count(QLatin1Char('0')) == digits.right(kMaxDigits).size())
        return {};

    // Groups are ceil(size / 3) after left-padding with zeros: "1234" gives 2 groups and padded
    // "001234". The loop then goes from group 0 at the right end leftward, prepending each group's
    // text.
    const int groups = (static_cast<int>(digits.size()) + 2) / 3;
    const QString padded = digits.rightJustified(groups * 3, QLatin1Char('0'));
    QString words;
    for (int g = 0; g < groups; ++g) {
        const int at = static_cast<int>(padded.size()) - 3 * (g + 1);
        words = GroupText(g, padded[at], padded[at + 1], padded[at + 2], currencyCode) + words;
    }
    const CurrencyWords& cw = kCurrencies[currencyCode];
    if (part == 1)
        return words + QString::fromLatin1(cw.unit);
    // Worked through: 125.50 lei gives "unasutadouazecisicinci" + "lei", then "050" gives "si" +
    // "cincizeci" + "bani".
    return QStringLiteral("si") + words + QString::fromLatin1(cw.subUnit);
}

QString AmountToWords(int options, int language, int currencyCode, suite::Currency amount, int letterCase)
{
    CheckArguments(options, language, currencyCode);
    if (letterCase != WordsLetterCaseAsIs)
        throw std::invalid_argument("amount in words: only the tables' letter case is written");

    const bool negative = amount.count < 0;
    // The magnitude as unsigned, so that the most negative count does not overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(amount.count)
                                             : static_cast<std::uint64_t>(amount.count);
    std::uint64_t whole = magnitude / suite::Currency::Scale;
    std::uint64_t hundredths = HundredthsHalfEven(magnitude % suite::Currency::Scale);
    if (hundredths == 100) { // 10.9999 is eleven units, not ten and one hundred sub-units
        ++whole;
        hundredths = 0;
    }
    const QString words = DigitsToWords(1, QString::number(whole), options, currencyCode, language)
                        + DigitsToWords(0, QString::number(hundredths), options, currencyCode, language);
    // An amount that writes as empty (zero, or a count below half a hundredth such as -0.0001)
    // gets no "minus".
    if (negative && !words.isEmpty())
        return QStringLiteral("minus") + words;
    return words;
}

} // namespace invoicing
