/*
 * Checks that numbers, money and dates are turned into text and read back under one program's
 * settings. Masks cover digit placeholders, grouping, quoted literals and sections for negative
 * and zero values, and dates cover day, month, year and time fields. The reading tests separate
 * text that is no number or day from text that names a value beyond the allowed range, because
 * callers word their messages differently for each. The allowed range is a double's finite range
 * for numbers and 01.01.1900 to 31.12.9998 for days.
 */
#include "common/format.h"

#include <gtest/gtest.h>

using namespace suite;

namespace {
// One settings object is shared by every test. The expected texts show "," as decimal separator,
// "." for thousands and days written as dd.mm.yyyy.
const FormatSettings ro = FormatSettings::invoicing();
}

TEST(FormatFloat, MasksThePrograms_use)
{
    // Each case is a mask, a value and the expected text. "#" drops unneeded digits, so 0.5 with
    // "#.##" gives ",5". A ";" separates the formats for positive, negative and zero values, and
    // an empty mask gives the general form.
    const struct { const char* mask; long double v; const char* want; } cases[] = {
        {"0.00", 1.005L, "1,01"},          // decimal text rounds half away from zero
        {"0.00", 2.0L, "2,00"},
        {"0.00", -3.456L, "-3,46"},
        {"0.00", -0.001L, "0,00"},          // no "-0,00"
        {"0.0000", 1.23456L, "1,2346"},
        {"00", 7.0L, "07"},
        {"00", 123.0L, "123"},
        {"0000000", 120.0L, "0000120"},
        {"#,##0.00", 1234567.891L, "1.234.567,89"},
        {"#,##0.00", 0.5L, "0,50"},
        {"#,##0.00", -1234.5L, "-1.234,50"},
        {"#.##", 0.5L, ",5"},
        {"0.##", 2.10L, "2,1"},
        {"0", 2.5L, "3"},
        {"'Nr. '0000", 12.0L, "Nr. 0012"},
        {"0.00' lei'", 3.0L, "3,00 lei"},
        {"0.00;(0.00)", -5.0L, "(5,00)"},
        {"0.00;-0.00;'zero'", 0.0L, "zero"},
        {"", 2.5L, "2,5"},
    };
    // The mask is streamed on failure so the failing case is named.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.v, ro).toStdString(), c.want) << c.mask;
}

TEST(FormatFloat, GeneralAndCurrencyText)
{
    // The long double sum is not exactly 0.3, yet the general form is expected to show "0,3"
    // without the binary residue.
    EXPECT_EQ(FloatToStr(0.1L + 0.2L, ro), "0,3");
    EXPECT_EQ(FloatToStr(1234.5L, ro), "1234,5");
    EXPECT_EQ(FloatToStr(-2.0L, ro), "-2");
    // Very large and very small values switch to exponent form, written without a "+" and without
    // leading zeros in the exponent.
    EXPECT_EQ(FloatToStr(1e20L, ro), "1E20");
    EXPECT_EQ(FloatToStr(0.000001L, ro), "1E-6");
    EXPECT_EQ(FloatToStr(100.0L, ro), "100");
    // A currency count is ten-thousandths with trailing zeros dropped: 123450 shows as "12,345"
    // and 5 as "0,0005".
    EXPECT_EQ(CurrToStr(123450, ro), "12,345");
    EXPECT_EQ(CurrToStr(-10000, ro), "-1");
    EXPECT_EQ(CurrToStr(5, ro), "0,0005");
    EXPECT_EQ(FormatThousands(1234.5L, 2, ro), "1.234,50");
}

TEST(FormatDateTime, DateAndTimeMasks)
{
    // Day, month, hour, minute and second are all single digits, so the masks show where padding
    // happens.
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4));
    const struct { const char* mask; const char* want; } cases[] = {
        {"dd.mm.yyyy", "07.03.2026"},
        {"d.m.yy", "7.3.26"},
        {"dd.mm.yyyy hh:nn", "07.03.2026 09:05"},
        {"hh:mm", "09:05"},              // mm after an hour is minutes
        {"dd/mm/yyyy", "07.03.2026"},    // "/" is the date separator
        {"yyyy-mm-dd", "2026-03-07"},
        {"'Data: 'dd.mm", "Data: 07.03"},
        {"mmmm yyyy", "martie 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mask), dt, ro).toStdString(), c.want) << c.mask;
    // Only the separator changes, so the same "/" in the mask now prints "/": the mask's "/"
    // stands for the settings' separator and is no literal.
    FormatSettings slash = ro;
    slash.dateSeparator = QLatin1Char('/');
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", dt, slash), "07/03/2026");
    EXPECT_EQ(DateToStr(QDate(2024, 2, 29), ro), "29.02.2024");
}

TEST(TextToNumber, UsesTheProgramsSeparator)
{
    // Blanks around the number are allowed.
    EXPECT_EQ(StrToFloat(" 12,5 ", ro), 12.5L);
    EXPECT_EQ(StrToFloat("-0,25", ro), -0.25L);
    EXPECT_EQ(StrToFloat("3", ro), 3.0L);
    // Under ro only "," is a decimal separator; "12.5" is refused even though "." is printed as
    // the thousand separator.
    for (const char* bad : {"", "12.5", "1,2,3", "abc", "1e", ",", "12,5x", "--1"})
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(bad), ro).has_value()) << bad;
    // The throwing form raises ConvertError where the Try form gives nullopt.
    EXPECT_THROW(StrToFloat("x", ro), ConvertError);
    EXPECT_EQ(StrToInt(" 42 "), 42);
}

// What a number box or a grid cell may be fed: only a finite value that fits a double
// is a number; a value past it is told apart so that the caller can say it is too large.
TEST(TextToNumber, RefusesWhatIsNoFiniteDouble)
{
    // A NUL inside the text is refused and does not end the text early.
    const QString nul = QString("12") + QChar(0) + "5";
    const struct {
        QString text;
        bool outOfRange;
    } refused[] = {
        {"inf", false}, {"-inf", false}, {"INF", false}, {"nan", false}, {"NaN", false}, {"infinity", false},
        {"0x10", false}, {nul, false}, {"1e400", true}, {"-1e400", true}, {"1,8e308", true},
        {"1e99999", true}, {QString(400, '9'), true},
    };
    // Every refused text fails both the Try and the throwing form. Only finite numbers too large
    // for a double report out of range, so written infinity and NaN count as no number.
    for (const auto& c : refused) {
        EXPECT_FALSE(TryStrToFloat(c.text, ro).has_value()) << c.text.toStdString();
        EXPECT_THROW(StrToFloat(c.text, ro), ConvertError) << c.text.toStdString();
        EXPECT_EQ(NumberOutOfRange(c.text, ro), c.outOfRange) << c.text.toStdString();
    }
    // 1e308 lies below a double's maximum of about 1.797e308 and is taken, while 1,8e308 lies
    // above it and is refused.
    EXPECT_EQ(StrToFloat("1e308", ro), 1e308L);
    EXPECT_EQ(StrToFloat("-1,7e308", ro), -1.7e308L);
    EXPECT_FALSE(NumberOutOfRange("1e308", ro));
    // Twenty digits exceed even a 64-bit integer, so the text is refused.
    EXPECT_FALSE(TryStrToInt("99999999999999999999").has_value());
    EXPECT_FALSE(TryStrToInt(QString("4") + QChar(0)).has_value());
    // The message quotes the value without its surrounding blanks and names the field.
    EXPECT_EQ(OutOfRangeMessage(" 1e400 ", "Cantitate"),
              "Valoarea 1e400 nu este permisa pentru campul Cantitate (depaseste domeniul permis).");
    EXPECT_THROW(StrToInt("4.2"), ConvertError);
}

TEST(TextToDate, ShortDateFormat)
{
    EXPECT_EQ(StrToDate("29.02.2024", ro), QDate(2024, 2, 29));
    // A two-digit year is read in this century: "26" becomes 2026.
    EXPECT_EQ(StrToDate("1.3.26", ro), QDate(2026, 3, 1));
    // A sign is no part of a date: "-5" as a year once read as 1995.
    for (const char* bad : {"29.02.2023", "31.04.2026", "12/03/2026", "", "aa.bb.cccc", "1.2", "31.02.2020",
                            "01.01.-5", "01.01.+5", "-1.01.2020", "01.-1.2020", "01.01.0000"})
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(bad), ro).has_value()) << bad;
    // A trailing NUL is refused, just as one inside a number is.
    EXPECT_FALSE(TryStrToDate(QString("01.01.20") + QChar(0), ro).has_value());
    EXPECT_THROW(StrToDate("01.01.-5", ro), ConvertError);
    // With shortDateFormat "mm/dd/yyyy", "03/12/2026" is March 12, so the field order follows the
    // settings.
    FormatSettings us = ro;
    us.shortDateFormat = "mm/dd/yyyy";
    us.dateSeparator = QLatin1Char('/');
    EXPECT_EQ(StrToDate("03/12/2026", us), QDate(2026, 3, 12));
}

// A book holds the days from 01.01.1900 to 31.12.9998: 31.12.9999 has no next day that
// a stored date can write, and a year before 1900 is a slip of the keys.
TEST(TextToDate, OnlyTheDaysABookHolds)
{
    const struct {
        const char* text;
        QDate taken; // invalid: refused
    } cases[] = {
        {"31.12.9998", QDate(9998, 12, 31)}, {"01.01.1900", QDate(1900, 1, 1)},
        {"31.12.9999", QDate()},             {"01.01.9999", QDate()},
        {"31.12.1899", QDate()},             {"01.01.0026", QDate()},
        {"28.02.0226", QDate()},
    };
    // An invalid QDate in the table means refusal, and value_or(QDate()) lets both outcomes be
    // compared the same way.
    for (const auto& c : cases) {
        const auto d = TryStrToDate(QString::fromUtf8(c.text), ro);
        EXPECT_EQ(d.value_or(QDate()), c.taken) << c.text;
        // Every day accepted also passes IsBookDay.
        if (c.taken.isValid())
            EXPECT_TRUE(IsBookDay(c.taken)) << c.text;
    }
    EXPECT_FALSE(IsBookDay(QDate()));
    EXPECT_THROW(StrToDate("31.12.9999", ro), ConvertError);
    // Told apart from text that is no day at all, for a message naming the allowed days.
    EXPECT_TRUE(DateOutsideBook("31.12.9999", ro));
    EXPECT_TRUE(DateOutsideBook("01.01.0026", ro));
    EXPECT_FALSE(DateOutsideBook("31.12.9998", ro));
    // 31.02.9999 is no calendar day at all, so it counts as no day even though its year is outside
    // the book.
    EXPECT_FALSE(DateOutsideBook("31.02.9999", ro));
    EXPECT_FALSE(DateOutsideBook("abc", ro));
    // The message quotes the day without its surrounding blanks and names both ends of the allowed
    // range.
    EXPECT_EQ(DayOutsideBookMessage(" 31.12.9999 "),
              "Data 31.12.9999 nu este permisa: alegeti o data intre 01.01.1900 si 31.12.9998.");
}
