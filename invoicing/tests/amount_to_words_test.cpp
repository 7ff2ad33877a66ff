// Amounts written in Romanian words, as receipts carry them.
#include "invoicing/arithmetic/amount_to_words.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using invoicing::AmountToWords;
using suite::Currency;

namespace {

// Builds the words for a count of ten-thousandths with the numbers option, Romanian, and letters
// left as they are, so each case below varies only the amount and the currency code; 10000 is one
// whole unit.
QString Words(std::int64_t count, int code = invoicing::WordsCurrencyLei)
{
    // Currency::fromCount keeps the exact count, so no amount passes through a binary float before
    // it reaches AmountToWords.
    return AmountToWords(invoicing::WordsOptionNumbers, invoicing::WordsLanguageRomanian, code,
                         Currency::fromCount(count), invoicing::WordsLetterCaseAsIs);
}

} // namespace

// The table mixes worked amounts with edge cases: teen numbers in each group, one of a thousand or
// a million, the plural forms, rounding of the sub-units, and the largest count.
TEST(AmountToWords, WritesEachAmountAsTheTablesGiveIt)
{
    // Each row is an amount in ten-thousandths, a currency code, and the expected text. Code 2
    // writes lei and bani, 6 writes eur and cen, and 10 writes Rp. and sen. Example: 1255000 is
    // 125.5, which gives "unasutadouazecisicinci" lei plus "si" and "cincizeci" bani.
    const struct {
        std::int64_t count;
        int code;
        const char* text;
    } cases[] = {
        // Worked amounts.
        {1255000, 2, "unasutadouazecisicincileisicincizecibani"},
        {10000, 2, "unulei"},
        {5000, 2, "sicincizecibani"},
        {0, 2, ""},
        {120000, 2, "doisprezecelei"},
        {1100000, 2, "unasutazecelei"},
        {10000000, 2, "unamielei"},
        {20000000, 2, "doimiilei"},
        {1010000000, 2, "unasutaunumielei"},
        {10000000000, 2, "unumilionlei"},
        {50000000000, 2, "cincimilioanelei"},
        {199900, 2, "nouasprezeceleisinouazecisinouabani"},
        {210000, 6, "douazecisiuneur"},
        {10000000, 6, "unmieeur"},
        // Teens always from the second column, in every group.
        {110000, 2, "unsprezecelei"},
        {150000, 2, "cincisprezecelei"},
        {120000000, 2, "doisprezecemiilei"},
        {1120000000, 2, "unasutadoisprezecemiilei"},
        {120000000000, 2, "doisprezecemilioanelei"},
        // Thousands: "unamie" only for a group of exactly 001.
        {10010000, 2, "unamieunulei"},
        {210000000, 2, "douazecisiunumielei"},
        {50000000, 2, "cincimiilei"},
        {220000000, 2, "douazecisidoimiilei"},
        {1000000000, 2, "unasutamiilei"},
        // Millions and above always write "unu"; forms follow the last digit.
        {10000000, 10, "unamieRp."},
        {10000000000, 6, "unumilioneur"},
        {20000000000, 2, "doimilionlei"},
        {10000000000000, 2, "unumiliardlei"},
        {10010010000, 2, "unumilionunamieunulei"},
        // Currency codes 6 and 10: "un" only for the euro's units and thousands.
        {10100, 6, "uneursiuncen"},
        {10100, 10, "unuRp.siunusen"},
        {123456700, 10, "doisprezecemiitreisutepatruzecisicinciRp.sisasezecisisaptesen"},
        // Exact hundredths where a binary float would lose them.
        {2900, 2, "sidouazecisinouabani"},
        {11500, 2, "unuleisicincisprezecebani"},
        {43500, 2, "patruleisitreizecisicincibani"},
        {500, 2, "sicincibani"},
        // Sub-units of a four-decimal amount: halves to even, 100 carries into the units.
        {1250, 2, "sidoisprezecebani"},
        {1350, 2, "sipaisprezecebani"},
        {109999, 2, "unsprezecelei"},
        {9950, 2, "unulei"},
        {40, 2, ""},
        // The largest amount a Currency holds.
        {std::numeric_limits<std::int64_t>::max(), 2,
         "nouasutedouazecisidoitriliardtreisutetreizecisisaptemiliardedouasutetreimilion"
         "sasesuteoptzecisicincimiipatrusutesaptezecisisapteleisicincizecisioptbani"},
    };
    // The streamed count and code name the failing row, since every expectation shares one line.
    for (const auto& c : cases)
        EXPECT_EQ(Words(c.count, c.code), QString::fromLatin1(c.text)) << c.count << " code " << c.code;
}

// The sign is written as a "minus" prefix on the words of the absolute value; nothing is written
// when no words follow.
TEST(AmountToWords, NegativeAmountsReadMinusAndTheirAbsoluteValue)
{
    EXPECT_EQ(Words(-1255000), QStringLiteral("minusunasutadouazecisicincileisicincizecibani"));
    EXPECT_EQ(Words(-5000), QStringLiteral("minussicincizecibani"));
    // A count of 40 is 0.004, which rounds to 0 bani, so the text is empty and "minus" is left out
    // too.
    EXPECT_EQ(Words(-40), QString()); // nothing to write: no lone "minus"
    // The magnitude of the minimum is one above the maximum and cannot be negated in int64. The
    // maximum ends in 5807, which is 58.07 bani, and the magnitude ends in 5808, which is 58.08
    // bani. Both round to 58, so the words match the maximum's.
    EXPECT_EQ(Words(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("minus") + Words(std::numeric_limits<std::int64_t>::max()));
}

TEST(AmountToWords, RefusesWhatTheProgramNeverAsksFor)
{
    // 10000 is one whole unit, a valid amount, so each refusal comes from another argument.
    const Currency one = Currency::fromCount(10000);
    // Refused values: option 0, language 1, letter case 1, and currency codes 11 and -1. Each
    // throws std::invalid_argument rather than returning text.
    EXPECT_THROW(AmountToWords(0, 2, 2, one, 0), std::invalid_argument);
    EXPECT_THROW(AmountToWords(1, 1, 2, one, 0), std::invalid_argument);
    EXPECT_THROW(AmountToWords(1, 2, 2, one, 1), std::invalid_argument);
    EXPECT_THROW(AmountToWords(1, 2, 11, one, 0), std::invalid_argument);
    EXPECT_THROW(AmountToWords(1, 2, -1, one, 0), std::invalid_argument);
}

// The first argument selects the part: 1 is whole units and ends with the currency word, and 0 is
// sub-units, prefixed with "si". The digit string must hold only digits.
TEST(DigitsToWords, PartsZeroTestAndDigits)
{
    using invoicing::DigitsToWords;
    // Leading zeros are skipped: "007" reads as seven.
    EXPECT_EQ(DigitsToWords(1, "007", 1, 2, 2), QStringLiteral("saptelei"));
    EXPECT_EQ(DigitsToWords(0, "7", 1, 2, 2), QStringLiteral("sisaptebani"));
    EXPECT_EQ(DigitsToWords(1, "000", 1, 2, 2), QString());
    // Only the last fifteen digits are looked at for zero.
    EXPECT_EQ(DigitsToWords(1, "1000000000000000", 1, 2, 2), QString());
    // Code 8 names only the whole units; its sub-units get the "si" prefix but no currency word.
    EXPECT_EQ(DigitsToWords(1, "8", 1, 8, 2), QStringLiteral("optBF"));
    EXPECT_EQ(DigitsToWords(0, "8", 1, 8, 2), QStringLiteral("siopt"));
    // A decimal point or a sign in the digits is refused with std::invalid_argument.
    EXPECT_THROW(DigitsToWords(1, "1.5", 1, 2, 2), std::invalid_argument);
    EXPECT_THROW(DigitsToWords(1, "-3", 1, 2, 2), std::invalid_argument);
}

TEST(GroupWords, JoinAndPluralForms)
{
    using invoicing::JoinGroupWords;
    using invoicing::PluralFormOf;
    // Joins the hundreds, tens, units and group words in order, so empty pieces drop out; all four
    // empty give an empty string.
    EXPECT_EQ(JoinGroupWords("unasuta", "", "unu", "mie"), QStringLiteral("unasutaunumie"));
    EXPECT_EQ(JoinGroupWords("", "", "", ""), QString());
    // The plural form follows the last digit: 1 is form 1, 2 to 4 are form 2, and 0 or 5 to 9 are
    // form 3.
    const struct {
        char digit;
        int form;
    } forms[] = {{'0', 3}, {'1', 1}, {'2', 2}, {'3', 2}, {'4', 2}, {'5', 3}, {'9', 3}};
    for (const auto& f : forms)
        EXPECT_EQ(PluralFormOf(QLatin1Char(f.digit)), f.form) << f.digit;
}
