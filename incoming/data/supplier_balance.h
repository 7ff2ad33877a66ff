#pragma once
// The supplier balance and the paid mark, both derived from the stored invoices and payments so
// that any writer (this program, the due list, a deleted payment) lands on the same figures.
#include "common/money.h"

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace incoming {

// The question asked before a negative invoice total is stored (typed in the entry dialog or
// in the invoice grid): the supplier then owes the firm.
QString NegativeTotalQuestion(const suite::Currency& total);

// An invoice counts as paid when what is left to pay is under 0.10 lei, or when it was overpaid.
bool CountsAsPaid(suite::Currency total, suite::Currency paid);

// The sum of an invoice's payments.
suite::Currency PaidOnInvoice(db::Connection& baza, qint64 invoiceId);

// Payments on the supplier's unpaid invoices minus those invoices' totals: a debt is negative, a
// paid invoice counts neither its total nor its payments.
suite::Currency SupplierBalance(db::Connection& baza, qint64 supplierId);

// Stores SupplierBalance in dep_Furn.Sold. Runs inside the caller's write transaction.
void StoreSupplierBalance(db::Connection& baza, qint64 supplierId);

// Sets the invoice's Bifat from its remaining payments (CountsAsPaid) and returns it. Runs inside
// the caller's write transaction.
bool RefreshPaidMark(db::Connection& baza, qint64 invoiceId);

} // namespace incoming
