#pragma once
// Amounts as every window shows them: two fixed decimals with the program's decimal
// separator ("96,80", "714,00"), halves rounded away from zero. Quantities keep their own
// form.
#include "common/format.h"

namespace suite {

inline QString MoneyText(long double value, const FormatSettings& fs)
{
    return FormatFloat(QStringLiteral("0.00"), value, fs);
}

} // namespace suite
