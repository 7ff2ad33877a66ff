#pragma once
// Time bounds of tests that guard against runaway work (a quadratic loop, a search that
// rereads the table). Under the address sanitizer every step costs several times more,
// so the same bound is widened there instead of failing on a sound build.
#include <QtGlobal>

namespace sys {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 kSanitizerSlowdown = 10;
#else
inline constexpr qint64 kSanitizerSlowdown = 1;
#endif

constexpr qint64 TimeBudgetMs(qint64 ms)
{
    return ms * kSanitizerSlowdown;
}

} // namespace sys
