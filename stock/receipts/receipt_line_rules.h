#pragma once
// The arithmetic of one receipt line as the line editor shows it: value, VAT and total
// from the quantity, the unit price and the VAT rate; the unit price derived from a value
// with VAT; the sign of a negative receipt; and the checks before a line is added.
// Everything works on the boxes' texts, read and written with the program's separators.
#include "common/format.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace stock {

// The three computed boxes: "Val. FTVA", "Total 4426", "Total 401".
struct NirLineAmounts {
    QString valoareFtva;
    QString tva;
    QString total;
};

// RecalcNIRLine: value = R2(price x quantity), VAT = R2(rate x value / 100), total =
// R2(VAT + value), each as plain decimal text. Nothing when the quantity or the price box
// is empty or any of the three does not hold a number (the boxes keep what they show).
std::optional<NirLineAmounts> RecalcNIRLine(const QString& quantity, const QString& unitPrice, const QString& rate,
                                            const suite::FormatSettings& fs);

// The unit price from a value with VAT: value / ((rate / 100 + 1) x quantity), to four
// decimals (a price below a cent is kept).
struct DerivedUnitPrice {
    QString unitPrice; // the text for "Pret unitar" when `error` is empty
    QString error;     // why it cannot be derived
};
DerivedUnitPrice UnitPriceFromValue(const QString& value, const QString& quantity, const QString& rate,
                                    const suite::FormatSettings& fs);

// "NIR pe minus": checked puts a leading "-" on the quantity, unchecked takes it away.
QString SignedQuantityText(const QString& quantity, bool negative);

// The question asked before a line whose quantity was typed below 0 while "NIR pe minus"
// is not ticked: such a line takes the quantity out of stock. `quantity` as typed.
QString NegativeLineQuestion(const QString& quantity);

// The amounts of a temporary line corrected in the confirmation grid, as the line editor
// computes them: value = R2(price x quantity), VAT = R2(rate x value / 100), total =
// R2(VAT + value), the unit price with VAT total / quantity (0 for a quantity of 0).
struct TempLineAmounts {
    long double valoareFtva = 0;
    long double tva = 0;
    long double total = 0;
    long double pretUnTva = 0;
};
TempLineAmounts RecalcTempLine(long double quantity, long double unitPrice, int rate);

// What the line editor knows when "Adauga prod in NIR temporar" is pressed.
struct NewLineBoxes {
    QString productName;
    QString quantity;
    QString unitPrice;
    QString valoareFtva;
    QString tva;
    QString total;
    QString rate;
    QString exitPrice;
};

// The refusal to show, or empty when the line can be added. A product must be chosen,
// the quantity and the unit price must be numbers other than 0 (negative ones are a
// negative receipt), the quantity with at most three decimals, the other amounts numbers,
// every number within what a line may hold (the refusal names its box) and the VAT rate
// a whole number from 0 to 99.
QString CheckNewLine(const NewLineBoxes& boxes, const suite::FormatSettings& fs);

// A VAT rate typed or chosen: a whole number from 0 to 99.
std::optional<int> ParseVatRate(const QString& text);
QString VatRateText(); // the refusal of any other rate

// The rates offered by the line editor: the invoicing settings' rate first, then the
// rates a Romanian firm uses (21, 19, 11, 9, 5, 0).
QStringList VatRates(const QVariant& settingsRate);

} // namespace stock
