#pragma once
// Amounts typed into the programs' dialogs. Users type "2345,50" or "2345.50" depending on
// the keyboard and the habit, not on the machine's regional settings: either separator is
// read as the decimal one.
#include "common/money.h"

#include <QString>
#include <optional>

namespace suite {

// The amount, blanks around it allowed, rounded to 4 decimals; nullopt for text that is no
// plain number (letters, both separators as in "1.234,50", or a value beyond what an amount
// can hold).
std::optional<Currency> ReadTypedAmount(const QString& text);
// True for a plain number too large for an amount ("99999999999999999"), which
// ReadTypedAmount refuses: the message can then say so instead of "not a number".
bool TypedAmountTooLarge(const QString& text);

} // namespace suite
