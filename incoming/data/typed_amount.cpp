/*
 * Parses an amount typed by the user into a currency value, with either a comma or a period as the
 * decimal mark. The private reader sorts each text into an amount, a non-number or a too-large
 * value, and each public function runs it and reports one side of that answer.
 */
#include "incoming/data/typed_amount.h"

#include "common/format.h"

namespace incoming {

namespace {

enum class Reading { Amount, NotANumber, TooLarge };

Reading Read(const QString& text, suite::Currency* amount)
{
    QString t = text.trimmed();
    // One separator only: "1.234,50" could be read two ways and is refused.
    if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')))
        return Reading::NotANumber;
    // The comma becomes the decimal point, so "12,5" and "12.5" both read as 12.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    suite::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    const std::optional<long double> v = suite::TryStrToFloat(t, fs);
    if (!v)
        return suite::NumberOutOfRange(t, fs) ? Reading::TooLarge : Reading::NotANumber;
    try {
        *amount = suite::Currency::fromValue(suite::RoundToDecimals(*v, 4));
    } catch (const suite::MoneyError&) {
        return Reading::TooLarge;
    }
    return Reading::Amount;
}

} // namespace

std::optional<suite::Currency> ReadTypedAmount(const QString& text)
{
    suite::Currency amount;
    if (Read(text, &amount) != Reading::Amount)
        return std::nullopt;
    return amount;
}

bool TypedAmountTooLarge(const QString& text)
{
    suite::Currency amount;
    return Read(text, &amount) == Reading::TooLarge;
}

} // namespace incoming
