#pragma once
// The document arithmetic on the data module's datasets, called from its events: the
// rules read the current rows, run the pure rules of document_arithmetic.h and write
// the fields back. Each one sets the data module's MoneyDecimals (passed by reference)
// from the document's `moneda`.
#include "invoicing/arithmetic/document_arithmetic.h"

namespace db {
class Connection;
class DataSet;
}

namespace invoicing {

// The line sums of one document: `table` is ServCumparate, ServiciiComandate or
// ProdusePeProforma, `documentId` the document's id (their id_fact). Without percentage
// lines, lines with UM "%" are left out; a line without a unit always counts.
LineSums SumDocumentLines(db::Connection& cnc, const QString& table, const QVariant& documentId,
                          bool withPercentageLines);

// Rules on the data module's datasets (current rows). `moneyDecimals` is the data
// module's MoneyDecimals; every rule sets it from the document it works on.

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
// The same product whose Pret (without VAT) was typed: its PretUTVA follows from it, and
// with it the values as above; the Pret typed is kept. Errors are swallowed.
void RecalcPriceListRowFromPrice(db::DataSet& product, int& moneyDecimals);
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
