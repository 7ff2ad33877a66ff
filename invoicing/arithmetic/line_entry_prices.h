#pragma once
// Prices and values of a document line added from the price list or from stock: the
// discounted unit price, the sale price proposed from a layer's purchase price and a
// markup, and the unit price, value and VAT of an invoice line by the invoice type,
// percentage lines included. Pure rules on values; the appending itself is in
// line_entry_append.h.
#include "common/money.h"

#include <QString>

namespace invoicing {

using suite::Currency;

// The price-list line's name: the product's name, " pe ", the month, "/", the year.
QString PeriodLineName(const QString& denPr, const QString& month, const QString& year);

// P - P * d / 100, kept at four decimals (invoice lines store it so).
Currency DiscountedPrice(Currency p, qint64 discount);

// The sale price proposed for a stock layer: R2(Pret * (1 + markup / 100)).
Currency ProposedSalePrice(Currency pret, long double markup);

// A line whose unit contains "%" takes a percentage of the invoice's other lines.
bool IsPercentageUnit(const QString& um);

// Whether the percentage base of an invoice type leaves out the lines whose unit is
// exactly "%" (types 3 and 20), and whether the type has a percentage rule at all.
bool PercentageBaseWithoutPercentLines(int tipFact);
bool HasPercentageRule(int tipFact);

// The three computed fields of a line.
struct LineAmounts {
    Currency pretUnitar;
    Currency valoare;
    Currency valoareTva;
    friend bool operator==(const LineAmounts&, const LineAmounts&) = default;
};

// An invoice line from the price list. `p` is the product's Pret, `cotaTva` the firm's
// rate (whole number), `base` the sum of Valoare of the saved lines that a percentage
// line takes its share of (only read for a percentage line).
struct InvoiceLineInput {
    Currency p;
    qint64 discount = 0;
    double quantity = 0;
    int cotaTva = 0;
    int tipFact = 0;
    bool percentage = false;
    Currency base;
    int decimals = 2;
};
LineAmounts PriceListInvoiceLine(const InvoiceLineInput& in);

// An invoice line from stock. `salePrice` is the price box, `pretIesire` the layer's
// exit price (the unit VAT of a type-3 invoice is the difference of the two).
struct StockInvoiceLineInput {
    Currency salePrice;
    Currency pretIesire;
    double quantity = 0;
    int cotaTva = 0;
    int tipFact = 0;
    bool percentage = false;
    Currency base;
    int decimals = 2;
};
LineAmounts StockInvoiceLine(const StockInvoiceLineInput& in);

// A delivery-note or order line from the price list: R(P - P * d / 100), its value,
// VAT on the stored value with the line's own rate.
LineAmounts PriceListNoteLine(Currency p, qint64 discount, double quantity, Currency cotaTva, int decimals);

// A delivery-note line from stock: the layer's exit price, VAT on the unrounded
// product with the firm's rate.
LineAmounts StockNoteLine(Currency pretIesire, double quantity, Currency cotaTva, int decimals);

} // namespace invoicing
