/*
 * Checks the rounding helpers and how Currency stores money as a count of ten-thousandths.
 * RoundHalfUp goes to an integer with halves away from zero, and RoundToDecimals applies the same
 * rule to the long double product at a given number of decimals. Currency::fromValue instead
 * rounds to the nearest count with halves to even. Non-finite values and values beyond a 64-bit
 * integer throw MoneyError.
 */
#include "common/money.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using suite::Currency;
using suite::RoundHalfUp;
using suite::RoundToDecimals;

TEST(RoundHalfUp, HalvesGoAwayFromZero)
{
    // 1e15 + 0.5 is exact even in a double, so the half is really present and goes up to
    // 1000000000000001.
    const struct { long double x; std::int64_t want; } cases[] = {
        {2.5L, 3}, {2.4999L, 2}, {-2.5L, -3}, {-2.4L, -2}, {0.5L, 1}, {-0.5L, -1},
        {0.0L, 0}, {-0.0L, 0}, {0.49999L, 0}, {1e15L + 0.5L, 1000000000000001LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.x), c.want) << static_cast<double>(c.x);
}

TEST(RoundHalfUp, RefusesWhatCannotBeRounded)
{
    EXPECT_THROW(RoundHalfUp(std::numeric_limits<long double>::quiet_NaN()), suite::MoneyError);
    EXPECT_THROW(RoundHalfUp(std::numeric_limits<long double>::infinity()), suite::MoneyError);
    // 1e19 exceeds the 64-bit integer maximum of about 9.22e18, so it cannot be returned and
    // throws.
    EXPECT_THROW(RoundHalfUp(1e19L), suite::MoneyError);
    EXPECT_THROW(RoundHalfUp(-1e19L), suite::MoneyError);
}

TEST(RoundToDecimals, DecidesOnTheExtendedProduct)
{
    // A half with no exact binary form rounds the way its extended value lies.
    const long double fromDouble = static_cast<long double>(1.005); // held as a Double
    // 1.005 converted from a double lies just below the half and goes down. The same value
    // computed in long double, on the next line, is expected to go up.
    EXPECT_EQ(RoundToDecimals(fromDouble, 2), 1.00L);
    EXPECT_EQ(RoundToDecimals(10050.0L / 10000.0L, 2), 1.01L);
    // 10.235 computed in long double lies below the half, so it goes down to 10.23.
    EXPECT_EQ(RoundToDecimals(102350.0L / 10000.0L, 2), 10.23L);
    EXPECT_EQ(RoundToDecimals(-10050.0L / 10000.0L, 2), -1.01L);
    EXPECT_EQ(RoundToDecimals(2.5L, 0), 3.0L);
    EXPECT_EQ(RoundToDecimals(-2.5L, 0), -3.0L);
    EXPECT_EQ(RoundToDecimals(1.23456L, 4), 1.2346L);
    EXPECT_EQ(RoundToDecimals(1.2L, 3), 1.2L);
    EXPECT_THROW(RoundToDecimals(std::numeric_limits<long double>::quiet_NaN(), 2), suite::MoneyError);
}

TEST(RoundToDecimals, ZeroDecimalsEqualsRoundHalfUp)
{
    for (long double x : {0.5L, 1.49L, 2.5L, -7.5L, 123.456L, -0.4L})
        EXPECT_EQ(RoundToDecimals(x, 0), static_cast<long double>(RoundHalfUp(x))) << static_cast<double>(x);
}

TEST(CurrencyStorage, RoundsToNearestCountHalvesToEven)
{
    // Halves of a count go to even: 0.00005 is 0.5 counts and gives 0, 0.00015 is 1.5 and gives 2,
    // and 0.00025 is 2.5 and also gives 2.
    const struct { long double v; std::int64_t count; } cases[] = {
        {1.01L, 10100},       {-1.01L, -10100},     {0.00005L, 0},  // half of a count goes to even 0
        {0.00015L, 2},        {0.00025L, 2},         {12.34567L, 123457},
        {-0.00015L, -2},      {922337203685.4775L, 9223372036854775LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromValue(c.v).count, c.count) << static_cast<double>(c.v);
    EXPECT_EQ(Currency::fromCount(10050).value(), 10050.0L / 10000.0L);
    EXPECT_THROW(Currency::fromValue(std::numeric_limits<long double>::quiet_NaN()), suite::MoneyError);
    // 1e16 would be 1e20 counts, beyond a 64-bit integer, so fromValue throws.
    EXPECT_THROW(Currency::fromValue(1e16L), suite::MoneyError);
}
