#pragma once
// Cancelling an invoice (it keeps its number, lines and receipts and stops counting in
// the client's balance) and storno: a copy of the invoice with number 0, dated now,
// whose lines carry the negated quantity and price. The storno invoice keeps the lines'
// stock references, so validating it puts the goods back into stock.
#include <QDateTime>

namespace invoicing {

class Tdm;

// The invoice menu's "Anuleaza aceasta factura" on dm.adoNrFAct's current invoice.
void CancelInvoice(Tdm& dm);

// The invoice menu's "Storneaza aceasta factura": refusals, question, clone, negation.
// The storno invoice is left current in the invoice list.
void StornoInvoice(Tdm& dm, const QDateTime& now);

// The clone: a new Facturi row with every non-null column of invoice `sourceId` but its
// key, then nf 0 and `now` as its date; every line copied the same way onto it.
// Returns the new invoice's id.
qint64 CloneInvoice(Tdm& dm, qint64 sourceId, const QDateTime& now);

// Negates quantity, unit price, value and VAT of every line of the current invoice
// (dm.adoPrCump), in line order, through the lines' own rules.
void NegateCurrentInvoiceLines(Tdm& dm);

} // namespace invoicing
