/*
 * Reads amounts that users type with either "," or "." as decimal separator. The private Read
 * trims the text, turns "," into ".", parses with fixed settings and sorts the outcome into an
 * amount, no number, or a number too large. The two public functions each pick one outcome out of
 * that single reading.
 */
#include "common/typed_amount.h"

#include "common/format.h"

namespace suite {

namespace {

enum class Reading { Amount, NotANumber, TooLarge };

Reading Read(const QString& text, Currency* amount)
{
    QString t = text.trimmed();
    // One separator only: "1.234,50" could be read two ways and is refused.
    if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')))
        return Reading::NotANumber;
    // Only one kind of separator is left here, so after the replace "12,5" reads as "12.5", while
    // "1,2,3" becomes "1.2.3" and the parser refuses it.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    const std::optional<long double> v = TryStrToFloat(t, fs);
    if (!v)
        return NumberOutOfRange(t, fs) ? Reading::TooLarge : Reading::NotANumber;
    try {
        *amount = Currency::fromValue(RoundToDecimals(*v, 4));
    } catch (const MoneyError&) {
        // A parsed number that still does not fit a count, such as 1e16, counts as too large.
        return Reading::TooLarge; // beyond what an amount can hold
    }
    return Reading::Amount;
}

} // namespace

std::optional<Currency> ReadTypedAmount(const QString& text)
{
    Currency amount;
    if (Read(text, &amount) != Reading::Amount)
        return std::nullopt;
    return amount;
}

bool TypedAmountTooLarge(const QString& text)
{
    Currency amount;
    return Read(text, &amount) == Reading::TooLarge;
}

} // namespace suite
