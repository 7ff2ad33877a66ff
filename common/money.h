#pragma once
// Money rules shared by every program: the Currency storage type and the rounding
// that amounts, prices and VAT go through before they are stored.
#include <cstdint>
#include <limits>
#include <stdexcept>

static_assert(std::numeric_limits<long double>::digits == 64,
              "amount arithmetic needs the 80-bit extended long double of x86-64");

namespace suite {

// Raised when a value cannot be rounded or stored (NaN, infinity, beyond 64 bits).
class MoneyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A 64-bit signed count of ten-thousandths, as amounts are kept in the databases.
struct Currency {
    std::int64_t count = 0;

    static constexpr std::int64_t Scale = 10000;

    // Stores a (usually already rounded) value: value * 10000 rounded to the nearest
    // count, an exact half to the even neighbour.
    static Currency fromValue(long double value);
    static constexpr Currency fromCount(std::int64_t c) { return Currency{c}; }

    // The value as it enters a formula divided by the scale, in extended precision.
    long double value() const { return static_cast<long double>(count) / Scale; }
    // The count as it enters a formula before the scale is divided out.
    long double countAsExtended() const { return static_cast<long double>(count); }

    friend constexpr bool operator==(Currency a, Currency b) { return a.count == b.count; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.count <=> b.count; }
    friend constexpr Currency operator+(Currency a, Currency b) { return Currency{a.count + b.count}; }
    friend constexpr Currency operator-(Currency a, Currency b) { return Currency{a.count - b.count}; }
};

// Rounds to an integer, halves away from zero: trunc(x) + trunc(2 * frac(x)).
std::int64_t RoundHalfUp(long double x);

// Rounds x to n decimals, halves away from zero: RoundHalfUp(x * 10^n) / 10^n.
// There is deliberately no correction for binary representation.
long double RoundToDecimals(long double x, std::uint16_t n);

} // namespace suite
