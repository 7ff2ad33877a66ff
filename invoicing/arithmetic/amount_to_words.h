#pragma once
// An amount written in Romanian words, as receipts carry it (Incasari.Sumaliteral):
// 125.50 lei reads "unasutadouazecisicincileisicincizecibani". Words are joined without
// spaces, in lower case and without diacritics. Pure functions over fixed tables.
#include "common/money.h"

#include <QChar>
#include <QString>

namespace invoicing {

// The only arguments the program passes: numbers in words, Romanian, case as in the tables.
constexpr int WordsOptionNumbers = 1;
constexpr int WordsLanguageRomanian = 2;
constexpr int WordsLetterCaseAsIs = 0;

// Currency codes of the words table that the program uses.
constexpr int WordsCurrencyLei = 2;
constexpr int WordsCurrencyEuro = 6;
constexpr int WordsCurrencyDollar = 10;

// The amount's integer part in words followed by the unit's short name, then "si", the
// sub-units (hundredths, halves to even) in words and the sub-unit's short name. A zero
// part writes nothing. Sub-units that round to 100 carry into the integer part. A
// negative amount writes "minus" before the words of its absolute value.
// Computed from the exact count, so 0.29 and 4.35 keep their true hundredths.
// Throws std::invalid_argument for arguments outside the ones above or a currency code
// outside 0..10.
QString AmountToWords(int options, int language, int currencyCode, suite::Currency amount, int letterCase);

// The words of one decimal digit string: part 1 the integer part (followed by the unit's
// short name), part 0 the sub-units ("si", the words, the sub-unit's short name).
// Empty when the number is zero. Throws std::invalid_argument on a non-digit.
QString DigitsToWords(int part, const QString& digits, int options, int currencyCode, int language);

// The group's pieces joined without separators; empty pieces are skipped.
QString JoinGroupWords(const QString& hundreds, const QString& tens, const QString& units, const QString& groupWord);

// Grammatical form of a group word after a units digit: 1 for '1', 2 for '2'..'4', 3 otherwise.
int PluralFormOf(QChar digit);

} // namespace invoicing
