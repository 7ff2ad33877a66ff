#pragma once
// The arithmetic of stock values: amounts rounded to cents, values stored as Currency,
// and a quantity times a Currency price (the count enters the product exactly and the
// scale is divided out last).
#include "common/money.h"

namespace stock {

inline long double R2(long double x)
{
    return suite::RoundToDecimals(x, 2);
}

inline suite::Currency ToCurrency(long double x)
{
    return suite::Currency::fromValue(x);
}

inline long double Times(long double quantity, suite::Currency price)
{
    return quantity * price.countAsExtended() / suite::Currency::Scale;
}

inline suite::Currency Abs(suite::Currency c)
{
    return suite::Currency::fromCount(c.count < 0 ? -c.count : c.count);
}

} // namespace stock
