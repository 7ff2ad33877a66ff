#pragma once
// Document arithmetic of the invoicing program: line values and VAT, document totals,
// price-list values and the amount still due on a receipt.
//
// Two layers:
//  - pure rules on values (no database), each formula evaluated in long double one
//    operation at a time: a Currency enters as its count, the scale is divided out at
//    the end (10^4 after one count or a sum of counts, 10^8 after a product of two),
//    and the result goes through suite::RoundToDecimals before it is stored;
//  - thin rules on the data module's datasets, called from its events. They read the
//    current rows, run the pure rules and write the fields back. Each one sets the
//    data module's MoneyDecimals (passed by reference) from the document's `moneda`.
#include "common/format.h"
#include "common/money.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
class DataSet;
}

namespace invoicing {

using suite::Currency;

// ---------------------------------------------------------------------------------
// Pure rules
// ---------------------------------------------------------------------------------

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
TotalsText EmptyTotalsText();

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

// The line sums of one document: `table` is ServCumparate, ServiciiComandate or
// ProdusePeProforma, `documentId` the document's id (their id_fact). Without percentage
// lines, lines with UM "%" are left out; a line without a unit always counts.
LineSums SumDocumentLines(db::Connection& cnc, const QString& table, const QVariant& documentId,
                          bool withPercentageLines);

// ---------------------------------------------------------------------------------
// Rules on the data module's datasets (current rows). `moneyDecimals` is the data
// module's MoneyDecimals; every rule sets it from the document it works on.
// ---------------------------------------------------------------------------------

// Invoice line (adoPrCump) whose Cantitate or PretUnitar was validated; `invoice` is
// adoNrFAct. Writes Valoare and ValoareTVA. Errors are swallowed: the fields keep
// what was written before the error.
void RecalcInvoiceLine(db::DataSet& line, const db::DataSet& invoice, int& moneyDecimals);

// Totals of the current invoice (adoNrFAct) from its saved lines; `lines` (adoPrCump,
// may be null) gets its money display formats. Stores Total, Valoare, ValoareTVA
// (0 when no line counts), posting the invoice only when they change. Returns the texts
// for the totals boxes and the footers. An invoice without id shows zeros and stores
// nothing. An error while reading or storing cancels the invoice's edit, so its stored
// totals stay as they were, and is thrown on to the caller (the error box).
TotalsText RecalcInvoiceTotals(db::DataSet& invoice, db::DataSet* lines, int& moneyDecimals);

// After an invoice line was deleted: the same totals rule (same line filter for the
// invoice's TipFact). The caller then clicks "Sold" for the client balance.
TotalsText InvoiceTotalsAfterLineDelete(db::DataSet& invoice, db::DataSet* lines, int& moneyDecimals);

// Totals of the current order (adoComenzi) from its lines (ServiciiComandate, percentage
// lines count). An order without id is stored with zero totals. After the sums are
// read, adoComenzi is requeried and the order made current again; errors from there on
// are swallowed. Returns the footer texts of the order lines.
TotalsText RecalcOrderTotals(db::DataSet& orders, int& moneyDecimals);

// Footers of the delivery-note lines (the note's own totals are written elsewhere):
// sums of ProdusePeProforma of the current note (adoNrProf) without percentage lines.
TotalsText RecalcDeliveryNoteTotals(db::DataSet& note, int& moneyDecimals);

// Delivery-note line (adoPrProforma) whose Cantitate or PretUnitar was validated;
// `note` is adoNrProf.
void RecalcDeliveryNoteLine(db::DataSet& line, const db::DataSet& note, int& moneyDecimals);
// Order line (adoPrComandate) whose Cantitate or PretUnitar was validated; `order` is adoComenzi.
void RecalcOrderLine(db::DataSet& line, const db::DataSet& order, int& moneyDecimals);

// Price-list product (adoProdSort) whose Cantit, cotaTVA, PretUEuro or PretUTVA was
// validated. Errors are swallowed.
void RecalcPriceListRow(db::DataSet& product, int& moneyDecimals);
// Net to gross on the current row of adoPr (in edit), for the price update: ValoareLei,
// TVA and TotalLei from Cantit, Pret and cotaTVA, always in lei with 2 decimals.
void RecalcProductValues(db::DataSet& product, int& moneyDecimals);

// Receipt amount rule, when Suma of the current receipt (adoIncasari) is set:
// Sumaliteral := the amount in words for "RON", "EURO" and "$"; Comentariu := "Rest
// plata:" and what remains after the invoice's other saved receipts and this one.
// It does not touch the invoice: whether it is paid follows its saved receipts only
// (RecalcInvoicePaid).
void ReceiptAmountRule(db::DataSet& receipt, const db::DataSet& invoice, const suite::FormatSettings& fs);

// Achitata of the current invoice (adoNrFAct) from its saved receipts, run after a
// receipt is posted or deleted: paid when it has saved receipts and they cover its total
// (IsPaid). Posts the invoice only when Achitata changes.
void RecalcInvoicePaid(db::DataSet& invoice);

} // namespace invoicing
