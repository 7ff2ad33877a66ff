#pragma once
// Document arithmetic of the invoicing program: line values and VAT, document totals,
// price-list values and the amount still due on a receipt.
//
// Pure rules on values (no database): each formula evaluated in long double one
// operation at a time: a Currency enters as its count, the scale is divided out at the
// end (10^4 after one count or a sum of counts, 10^8 after a product of two), and the
// result goes through suite::RoundToDecimals before it is stored. The same rules on
// the data module's datasets are in invoicing/data/document_rules.h.
#include "common/format.h"
#include "common/money.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace invoicing {

using suite::Currency;

// 2 for exactly "RON" (case-sensitive), 4 for anything else ("EURO", "$", "Euro", "").
int MoneyDecimals(const QString& moneda);

// Stores a rounded amount the way the database keeps it (a count of ten-thousandths).
inline Currency Store(long double rounded) { return Currency::fromValue(rounded); }

struct LineValues {
    Currency valoare;
    Currency valoareTva;
};

// Invoice line: Valoare := R(Cantitate * c(PretUnitar) / 10^4);
// ValoareTVA := R(c(cotaTVA) * c(Valoare) / 100 / 10^8) on the stored Valoare.
LineValues InvoiceLineValues(double cantitate, Currency pretUnitar, Currency cotaTva, int decimals);
// Delivery-note line: VAT from the unrounded product:
// ValoareTVA := R(c(cotaTVA) / 100 * (c(PretUnitar) * Cantitate) / 10^8).
LineValues DeliveryNoteLineValues(double cantitate, Currency pretUnitar, Currency cotaTva, int decimals);
// Order line: ValoareTVA := R(c(Valoare) * c(cotaTVA) / 100 / 10^8) on the stored Valoare.
LineValues OrderLineValues(double cantitate, Currency pretUnitar, Currency cotaTva, int decimals);

// Whether percentage lines (UM "%") count in an invoice's totals: they do for the
// invoice types 0, 1, 2 and 4 and are left out for every other TipFact.
bool PercentageLinesCount(int tipFact);

// The three sums of a document's lines as read back from the database.
struct LineSums {
    bool anyLine = false; // false when no line counts (every sum empty)
    Currency vat;         // Sum(ValoareTVA)
    Currency value;       // Sum(Valoare)
    Currency total;       // Sum(Valoare+ValoareTVA)
};

struct DocumentTotals {
    Currency valoare;
    Currency valoareTva;
    Currency total;
    friend bool operator==(const DocumentTotals&, const DocumentTotals&) = default;
};

// Stored totals of a document: each sum rounded to `decimals`; 0 when no line counts.
DocumentTotals RoundTotals(const LineSums& sums, int decimals);

// What the totals boxes and the grid footers show.
struct TotalsText {
    QString vat;   // Edit2 and the footer "ValoareTVA"
    QString value; // Edit1 and the footer "Valoare"
    QString total; // edit3
};
// The sums with thousands separators and `decimals` decimals; no line shows 0.
TotalsText FormatTotals(const LineSums& sums, int decimals, const suite::FormatSettings& fs);
// Shown when there is no saved document.
TotalsText EmptyTotalsText(const suite::FormatSettings& fs);

// A price-list product (ListaProduse). Prices are entered with VAT; the net values
// are derived. In: cantit, pretUTva, cotaTva, pretUUsa, pretUEuro, moneda.
struct PriceListRow {
    double cantit = 0;
    Currency pretUTva;
    Currency cotaTva;
    Currency pretUUsa;
    Currency pretUEuro;
    QString moneda;
    // Out:
    Currency totalLei, valoareLei, tva, pret;
    Currency valoareUsa, tvaUsa, totalUsa;
    Currency valoareEuro, tvaEuro, totalEuro;
};
// Computes the out fields from the in fields (lei values with MoneyDecimals(moneda),
// dollar and euro values with 4 decimals). A Cantit of 0 gives Pret = ValoareLei.
void ComputePriceListRow(PriceListRow& row);
// The unit price with VAT of a price-list product whose price without VAT was typed:
// Pret x (1 + cotaTVA / 100), rounded to `decimals`.
Currency PriceWithVat(Currency pret, Currency cotaTva, int decimals);

// Net to gross for the price update: values in lei, always with 2 decimals.
struct ProductValues {
    Currency valoareLei, tva, totalLei;
};
ProductValues ComputeProductValues(double cantit, Currency pret, Currency cotaTva);

// The currency code that the amount in words uses for a document currency:
// 2 for "RON", 6 for "EURO", 10 for "$"; nullopt for any other text (no words).
std::optional<int> WordsCurrencyCode(const QString& moneda);

// "Rest plata:" and the amount still due after `suma`, given the invoice total and the
// sum of the invoice's other saved receipts (nullopt when there is none). nullopt when
// the receipt is the first one and pays exactly the total (the comment stays as it was).
std::optional<QString> RemainderComment(Currency total, std::optional<Currency> otherReceipts, Currency suma,
                                        const suite::FormatSettings& fs);

// An invoice is paid when its saved receipts cover its total: nothing remains, or more
// than the total was paid (a negative total is covered by receipts down to it).
bool IsPaid(Currency total, Currency paid);

} // namespace invoicing
