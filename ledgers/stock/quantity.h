#pragma once
// Stock quantities have at most three decimals. The ledger compares and subtracts
// them as whole thousandths, so that 0.1 + 0.2 taken by a line of 0.3 empties both
// layers exactly instead of leaving a layer of 0.00000000000000003.
#include "common/money.h"

#include <QString>
#include <cmath>
#include <cstdint>

namespace stock {

using Milli = std::int64_t;

// The largest quantity a document line may hold (in either sign): a billion units,
// whose thousandths and values stay well inside what the ledger's numbers hold.
inline constexpr long double MaxQuantity = 1e9L;
// The largest amount (price, value) a document line may hold, in lei.
inline constexpr long double MaxAmount = 1e12L;

// A stored quantity as thousandths, halves away from zero.
inline Milli ToMilli(long double quantity)
{
    return suite::RoundHalfUp(quantity * 1000.0L);
}

inline double FromMilli(Milli m)
{
    return static_cast<double>(m) / 1000.0;
}

// A quantity a user may type: a number within MaxQuantity with at most three decimals
// (0.1234 would lose its last digit in the ledger).
inline bool IsQuantityInRange(long double q)
{
    return std::isfinite(q) && std::fabs(q) < MaxQuantity;
}
inline bool HasAtMostThreeDecimals(long double q)
{
    if (!IsQuantityInRange(q))
        return false;
    const long double thousandths = q * 1000.0L;
    return std::fabs(thousandths - std::nearbyint(thousandths)) < 1e-6L;
}

// An amount a user may type: a number within MaxAmount.
inline bool IsAmountInRange(long double a)
{
    return std::isfinite(a) && std::fabs(a) <= MaxAmount;
}

// The refusal of a number typed into the box `caption` that lies outside what it may hold.
inline QString OutOfRangeText(const QString& caption)
{
    return QStringLiteral("Valoarea din campul \"%1\" este in afara domeniului permis.").arg(caption);
}

// The refusal of a text typed into the box `caption` that holds a NUL character (only
// pasting brings one; it would end the text early for the searches and reports); empty
// when it holds none.
inline QString NulTextRefusal(const QString& text, const QString& caption)
{
    if (!text.contains(QChar(0)))
        return {};
    return QStringLiteral("Textul din campul \"%1\" contine caracterul nul (cod 0), care nu este permis.").arg(caption);
}

// The refusal of a typed stock quantity (out of range, or more than three decimals),
// naming its box; empty when it is sound.
inline QString QuantityRefusal(long double quantity, const QString& caption)
{
    if (!IsQuantityInRange(quantity))
        return OutOfRangeText(caption);
    if (!HasAtMostThreeDecimals(quantity))
        return QStringLiteral("Cantitatea din campul \"%1\" poate avea cel mult 3 zecimale.").arg(caption);
    return {};
}

} // namespace stock
