#pragma once
// Stock quantities have at most three decimals. The ledger compares and subtracts
// them as whole thousandths, so that 0.1 + 0.2 taken by a line of 0.3 empties both
// layers exactly instead of leaving a layer of 0.00000000000000003.
#include "common/money.h"

#include <cstdint>

namespace stock {

using Milli = std::int64_t;

// A stored quantity as thousandths, halves away from zero.
inline Milli ToMilli(long double quantity)
{
    return suite::RoundHalfUp(quantity * 1000.0L);
}

inline double FromMilli(Milli m)
{
    return static_cast<double>(m) / 1000.0;
}

} // namespace stock
