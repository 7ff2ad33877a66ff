// Amounts as users type them into the programs' dialogs.
#include "common/typed_amount.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

TEST(TypedAmount, EitherDecimalSeparatorIsTakenAndWhatIsNotANumberRefused)
{
    // Both separators are read as decimal. Amounts are rounded to four decimals, so "12,34567"
    // becomes 123457. Mixed separators, several separators and values beyond an amount are
    // refused.
    const struct {
        const char* text;
        std::optional<std::int64_t> count; // ten-thousandths
    } cases[] = {
        {"12,5", 125000},   {"12.5", 125000},   {" 1000 ", 10000000}, {"-3,25", -32500},
        {"0", 0},           {"12,34567", 123457}, {"", std::nullopt},  {"abc", std::nullopt},
        {"12a", std::nullopt}, {"1.234,5", std::nullopt}, {"1,2,3", std::nullopt}, {"1e400", std::nullopt},
        {"---", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<suite::Currency> got = ReadTypedAmount(QString::fromUtf8(c.text));
        // ASSERT ends the case before the count is read from an empty result.
        ASSERT_EQ(got.has_value(), c.count.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->count, *c.count) << c.text;
        }
    }
}

} // namespace
} // namespace suite
