#pragma once
// Writing invoices' payments and removing payments and invoices, each with the paid mark and the
// supplier balance brought up to date in the same write transaction.
#include "common/money.h"
#include "incoming/data/cash_posting.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace incoming {

// A new payment as the payment dialog hands it over.
struct NewPayment {
    qint64 invoiceId = 0;
    suite::Currency amount;
    QDate day;
    QString type;           // modplata
    QString documentNumber; // nrdoc
    QString description;    // Coments
};

// The refusal of a new payment on no invoice, an invoice without number or a paid one.
inline const QString NoPayableInvoice = QStringLiteral("Nu aveti selectata o factura sau e bifata ca achitata");

// Whether the invoice takes a new payment: it has a number and is not paid.
bool AcceptsPayment(db::Connection& baza, qint64 invoiceId);

// The message that refuses the payment's values, empty when they can be stored.
QString CheckPayment(const NewPayment& payment);

// What is left to pay after `amount`, written as the payment row keeps it and the lists show
// it: two decimals, the decimal separator of the (Romanian) system, no thousands separator.
QString RestPlataText(suite::Currency total, suite::Currency others, suite::Currency amount);

// Stores the payment (category and supplier taken from its invoice, the day without time of day),
// marks the invoice paid when it is, stores the supplier's balance. Returns the payment's id; 0
// when the invoice no longer takes payments (nothing written). Raises on values CheckPayment
// refuses.
qint64 StorePayment(db::Connection& baza, const NewPayment& payment);

// Deletes a payment; the invoice's paid mark follows the payments left, the supplier's balance is
// stored, and its cash operation leaves the cash book, under the write locks of both databases
// (the payment's side commits first). When the cash book cannot be written nothing is deleted
// ("Nu am putut sterge din Reg de Casa"), so that no operation is left without its payment.
// Returns false when the payment was already gone or could not be deleted.
bool DeletePayment(db::Connection& baza, db::Connection& rc, qint64 paymentId);

// A payment edited in the payments grid: the values that reach its cash operation.
struct PaymentEdit {
    suite::Currency amount;
    QDate day;
    QString type;
    QString documentNumber;
};

// Stores the edit of the payment's amount, day, type and document number together with its cash
// operation under the write locks of both databases: a booked cash payment's operation takes the
// new amount and document and moves to the new day's sheet, a payment no longer cash loses it, a
// payment made cash is booked; the invoice's paid mark follows the new amount (as
// RecomputePaidMark) and the supplier's balance is stored. Returns the refusal (nothing written)
// or an empty text.
QString SavePaymentEdit(db::Connection& baza, db::Connection& rc, qint64 paymentId, const PaymentEdit& edit);

// Deletes an invoice after its payments, each confirmed by the user; an invoice that keeps a
// payment stays, so that no payment is left without its invoice. Returns true when the invoice was
// deleted.
bool DeleteInvoice(db::Connection& baza, db::Connection& rc, qint64 invoiceId);

// Ticks (paid) or unticks an invoice in the due list and stores the supplier's balance.
void SetInvoicePaid(db::Connection& baza, qint64 invoiceId, bool paid);

// A supplier that has invoices, products or goods receipts cannot be deleted; shows the refusal
// and returns false.
bool SupplierCanBeDeleted(db::Connection& baza, qint64 supplierId);

} // namespace incoming

namespace incoming {

// An invoice's total was edited in its grid: the invoice's paid mark follows its payments
// (paid once they cover it; a tick of the user's stays unless the edit leaves more to pay than
// before: a total raised) and the supplier's balance is stored. One write
// transaction.
void RecomputePaidMark(db::Connection& baza, qint64 invoiceId, bool moreLeftToPay);

} // namespace incoming
