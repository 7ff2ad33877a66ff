/*
 * Converts extended-precision values to the 64-bit Currency count and rounds to integers or
 * decimals with halves away from zero. NaN, infinity and magnitudes from 2^63 up raise MoneyError.
 * fromValue relies on nearbyint's rounding, while RoundHalfUp builds its own rounding on
 * truncToInt64.
 */
#include "common/money.h"

#include <cmath>

namespace suite {

namespace {

// Truncation towards zero that refuses what a 64-bit integer cannot hold.
std::int64_t truncToInt64(long double x)
{
    if (std::isnan(x))
        throw MoneyError("Operatie invalida: valoarea nu este un numar");
    const long double t = std::trunc(x);
    // 2^63 is exactly representable in extended precision.
    constexpr long double limit = 9223372036854775808.0L;
    // -2^63 passes because int64 holds it, while +2^63 is refused.
    if (t >= limit || t < -limit)
        throw MoneyError("Operatie invalida: valoarea depaseste domeniul permis");
    return static_cast<std::int64_t>(t);
}

} // namespace

Currency Currency::fromValue(long double value)
{
    const long double scaled = value * static_cast<long double>(Scale);
    if (std::isnan(scaled) || std::isinf(scaled))
        throw MoneyError("Valoare monetara invalida");
    const long double rounded = std::nearbyint(scaled); // default mode: to nearest, ties to even
    constexpr long double limit = 9223372036854775808.0L;
    if (rounded >= limit || rounded < -limit)
        throw MoneyError("Valoare monetara in afara domeniului");
    return Currency{static_cast<std::int64_t>(rounded)};
}

std::int64_t RoundHalfUp(long double x)
{
    const std::int64_t t = truncToInt64(x);
    const long double f = x - std::trunc(x);
    // f keeps x's sign, so trunc(2f) is -1, 0 or 1: 2.5 gives 2 + 1 = 3, -2.5 gives -2 - 1 = -3,
    // and 2.4 gives 2 + 0.
    return t + static_cast<std::int64_t>(std::trunc(2.0L * f));
}

long double RoundToDecimals(long double x, std::uint16_t n)
{
    long double p = 1.0L;
    for (std::uint16_t i = 0; i < n; ++i)
        p *= 10.0L;
    // A scaled value that is NaN or beyond 64 bits throws MoneyError from RoundHalfUp.
    return static_cast<long double>(RoundHalfUp(x * p)) / p;
}

} // namespace suite
