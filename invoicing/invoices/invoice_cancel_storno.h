#pragma once
// Cancelling an invoice (it keeps its number, lines and receipts and stops counting in
// the client's balance) and storno: a copy of the invoice with number 0, dated now,
// whose lines carry the negated quantity and price. The storno invoice keeps the lines'
// stock references, so validating it puts the goods back into stock.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace invoicing {

class Tdm;

// The invoice menu's "Anuleaza aceasta factura" on dm.adoNrFAct's current invoice.
void CancelInvoice(Tdm& dm);

// The invoice menu's "Storneaza aceasta factura": refusals, question, clone, negation.
// The storno invoice is left current in the invoice list.
void StornoInvoice(Tdm& dm, const QDateTime& now);

// The clone: a new Facturi row with every non-null column of invoice `sourceId` but its
// key, then nf 0, `now` as its date, unpaid, and its comment without the references of
// the source's receipts; every line copied the same way onto it. Returns the new
// invoice's id.
qint64 CloneInvoice(Tdm& dm, qint64 sourceId, const QDateTime& now);

// Negates quantity, unit price, value and VAT of every line of the current invoice
// (dm.adoPrCump), in line order: value and VAT become exactly the negatives of the
// stored ones, whatever the invoice's type; the line events keep the totals.
void NegateCurrentInvoiceLines(Tdm& dm);

// A payment comment without the receipt references that validation appended to it
// (ReceiptReference and the date, for each receipt of `receipts`: series and number).
QString WithoutReceiptReferences(QString comment, const QList<QPair<QString, qint64>>& receipts);

} // namespace invoicing
