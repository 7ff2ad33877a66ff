#include "common/typed_amount.h"

#include "common/format.h"

namespace suite {

std::optional<Currency> ReadTypedAmount(const QString& text)
{
    QString t = text.trimmed();
    // One separator only: "1.234,50" could be read two ways and is refused.
    if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')))
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    const std::optional<long double> v = TryStrToFloat(t, fs);
    if (!v)
        return std::nullopt;
    try {
        return Currency::fromValue(RoundToDecimals(*v, 4));
    } catch (const MoneyError&) {
        return std::nullopt; // beyond what an amount can hold
    }
}

} // namespace suite
