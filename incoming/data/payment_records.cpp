#include "incoming/data/payment_records.h"

#include "common/format.h"
#include "incoming/data/write_locks.h"
#include "common/money_text.h"
#include "incoming/data/cash_posting.h"
#include "incoming/data/supplier_balance.h"
#include "ledgers/stock/supplier_references.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

#include <stdexcept>

namespace incoming {

namespace {

struct InvoiceRow {
    bool found = false;
    qint64 supplierId = 0;
    suite::Currency total;
    QVariant number, category, paid;
};

InvoiceRow ReadInvoice(db::Connection& baza, qint64 invoiceId)
{
    db::Command q(baza,
                  QStringLiteral("SELECT id_cump, SumaTotala, NF, tipFact, "
                                 "Bifat FROM FacturiIntrate WHERE id = ?"));
    q.bind(0, invoiceId);
    if (!q.step())
        return {};
    return {true, q.column(0).toLongLong(), db::VariantToCurrency(q.column(1)), q.column(2), q.column(3), q.column(4)};
}

struct PaymentRow {
    bool found = false;
    qint64 invoiceId = 0;
    QString type;
    suite::Currency amount;
    QDate day;
    QString documentNumber;
    QVariant category;
};

PaymentRow ReadPayment(db::Connection& baza, qint64 paymentId)
{
    db::Command q(baza, QStringLiteral("SELECT a.id_factura, a.modplata, a.sumaplatita, a.data, a.nrdoc, f.tipFact "
                                       "FROM Achitari a LEFT JOIN FacturiIntrate f ON f.id = a.id_factura "
                                       "WHERE a.id = ?"));
    q.bind(0, paymentId);
    if (!q.step())
        return {};
    return {true,
            q.column(0).toLongLong(),
            q.column(1).toString(),
            db::VariantToCurrency(q.column(2)),
            db::FromIsoText(q.column(3).toString()).date(),
            q.column(4).toString(),
            q.column(5)};
}

QList<qint64> PaymentsOf(db::Connection& baza, qint64 invoiceId)
{
    db::Command q(baza,
                  QStringLiteral("SELECT id FROM Achitari WHERE id_factura "
                                 "= ? ORDER BY data DESC, id DESC"));
    q.bind(0, invoiceId);
    QList<qint64> ids;
    while (q.step())
        ids.append(q.column(0).toLongLong());
    return ids;
}

// The paid mark after an edit: paid once the payments cover the invoice; a tick of the user's
// stays unless the edit leaves more to pay than before. Runs inside the caller's write.
void StorePaidMark(db::Connection& baza, const InvoiceRow& invoice, qint64 invoiceId, bool moreLeftToPay)
{
    const bool paid = CountsAsPaid(invoice.total, PaidOnInvoice(baza, invoiceId)) ||
                      (invoice.paid.toInt() == 1 && !moreLeftToPay);
    db::Command u(baza, QStringLiteral("UPDATE FacturiIntrate SET Bifat = ? WHERE id = ?"));
    u.bind(0, paid ? 1 : 0);
    u.bind(1, invoiceId);
    u.execute();
}

bool Accepts(const InvoiceRow& invoice)
{
    return invoice.found && !invoice.number.isNull() && !invoice.number.toString().trimmed().isEmpty() &&
        invoice.paid.toInt() != 1;
}

// The supplier of an invoice's payments is the invoice's, its category too.
qint64 InsertPayment(db::Connection& baza, const NewPayment& p, const InvoiceRow& invoice)
{
    const suite::Currency others = PaidOnInvoice(baza, p.invoiceId);
    db::Command i(baza,
                  QStringLiteral("INSERT INTO Achitari (id_factura, "
                                 "id_client, sumaplatita, data, modplata, "
                                 "nrdoc, RestPlata, Coments, tipfact) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    i.bind(0, p.invoiceId);
    i.bind(1, invoice.supplierId);
    i.bind(2, db::CurrencyVariant(p.amount));
    i.bind(3, db::ToIsoText(p.day));
    i.bind(4, p.type);
    i.bind(5, p.documentNumber);
    i.bind(6, RestPlataText(invoice.total, others, p.amount));
    i.bind(7, p.description);
    i.bind(8, invoice.category.isNull() ? QVariant() : QVariant(invoice.category.toString()));
    i.execute();
    return i.lastInsertId();
}

} // namespace

bool AcceptsPayment(db::Connection& baza, qint64 invoiceId)
{
    return Accepts(ReadInvoice(baza, invoiceId));
}

QString CheckPayment(const NewPayment& p)
{
    if (p.amount.count <= 0)
        return QStringLiteral("Suma platita trebuie sa fie mai mare decat 0");
    if (p.documentNumber.trimmed().isEmpty())
        return QStringLiteral("Introduceti numarul documentului de plata");
    if (!p.day.isValid())
        return QStringLiteral("Data platii nu este valida");
    if (!suite::IsBookDay(p.day))
        return suite::DayOutsideBookMessage(p.day.toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}

QString RestPlataText(suite::Currency total, suite::Currency others, suite::Currency amount)
{
    return suite::MoneyText((total - others - amount).value(), suite::FormatSettings::system());
}

qint64 StorePayment(db::Connection& baza, const NewPayment& payment)
{
    const QString refusal = CheckPayment(payment);
    if (!refusal.isEmpty())
        throw std::invalid_argument(refusal.toStdString());
    db::Transaction t(baza);
    const InvoiceRow invoice = ReadInvoice(baza, payment.invoiceId);
    if (!Accepts(invoice)) // paid or deleted on another workstation meanwhile
        return 0;
    const qint64 id = InsertPayment(baza, payment, invoice);
    RefreshPaidMark(baza, payment.invoiceId);
    StoreSupplierBalance(baza, invoice.supplierId);
    t.commit();
    return id;
}

namespace {

// The payment's row goes; its invoice's paid mark and its supplier's balance follow, in the
// caller's write transaction.
void RemovePaymentRow(db::Connection& baza, const PaymentRow& payment, qint64 paymentId)
{
    db::Command d(baza, QStringLiteral("DELETE FROM Achitari WHERE id = ?"));
    d.bind(0, paymentId);
    d.execute();
    RefreshPaidMark(baza, payment.invoiceId);
    const InvoiceRow invoice = ReadInvoice(baza, payment.invoiceId);
    if (invoice.found)
        StoreSupplierBalance(baza, invoice.supplierId);
}

} // namespace

bool DeletePayment(db::Connection& baza, db::Connection& rc, qint64 paymentId)
{
    const QString notDeleted = QStringLiteral("Nu am putut sterge din Reg de Casa. Plata nu a fost stearsa.");
    // A payment that is not cash never reached the cash book: it goes without waiting for it (an
    // operation left by a type edit stopped half way is found at start with the others).
    if (ReadPayment(baza, paymentId).type != CashPaymentType) {
        db::Transaction t(baza);
        const PaymentRow payment = ReadPayment(baza, paymentId);
        if (!payment.found)
            return false;
        if (payment.type != CashPaymentType) {
            RemovePaymentRow(baza, payment, paymentId);
            t.commit();
            return true;
        }
    }
    // Both write locks: the payment and its cash operation go together. The payment's side
    // commits first: a program stopped between the two commits leaves an operation whose
    // payment is gone, which HalfDoneCashPayments finds; a payments' commit that fails leaves
    // both as they were.
    std::optional<BothWriteLocks> locks;
    try {
        locks.emplace(baza, rc);
    } catch (const CashBookBusy&) {
        sys::Dialogs().message(notDeleted + QLatin1Char(' ') + CashBookBusyText, sys::MessageKind::Warning);
        return false;
    }
    const PaymentRow payment = ReadPayment(baza, paymentId);
    if (!payment.found)
        return false;
    bool removed = false;
    try {
        RemovePaymentRow(baza, payment, paymentId);
        // The operation is found by the payment's id whatever its type says now.
        removed = RemoveCashPayment(rc, paymentId);
        locks->commitPayments();
    } catch (const std::exception&) {
        locks.reset(); // both rolled back
        sys::Dialogs().error(notDeleted);
        return false;
    }
    try {
        locks->commitBook();
    } catch (const std::exception&) {
        // Only the cash book's commit failed: the removal is half done and is finished later.
        sys::Dialogs().error(QStringLiteral("Nu am putut sterge din Reg de Casa"));
        return true;
    }
    if (removed)
        sys::Dialogs().message(QStringLiteral("Am sters chitanta  din Reg de Casa"));
    return true;
}

QString SavePaymentEdit(db::Connection& baza, db::Connection& rc, qint64 paymentId, const PaymentEdit& edit)
{
    const QString again = QStringLiteral(" Stergeti plata si introduceti-o din nou.");
    // Only a payment that is or becomes cash reaches the cash book; any other is stored without
    // waiting for it.
    const bool reachesBook = edit.type == CashPaymentType || ReadPayment(baza, paymentId).type == CashPaymentType;
    std::optional<BothWriteLocks> locks;
    std::optional<db::Transaction> alone;
    try {
        if (reachesBook)
            locks.emplace(baza, rc);
        else
            alone.emplace(baza);
    } catch (const CashBookBusy&) {
        return CashBookBusyText;
    }
    const PaymentRow before = ReadPayment(baza, paymentId);
    if (!before.found)
        return QStringLiteral("Plata nu mai exista (a fost stearsa de pe alt calculator).");
    if (!reachesBook && before.type == CashPaymentType)
        return QStringLiteral("Plata a fost modificata pe alt calculator. Incercati din nou.");
    db::Command u(baza, QStringLiteral("UPDATE Achitari SET sumaplatita = ?, data = ?, modplata = ?, nrdoc = ? "
                                       "WHERE id = ?"));
    u.bind(0, db::CurrencyVariant(edit.amount));
    u.bind(1, db::ToIsoText(edit.day));
    u.bind(2, edit.type);
    u.bind(3, edit.documentNumber);
    u.bind(4, paymentId);
    u.execute();
    // The paid mark and the balance in the same write (a program stopped after it leaves neither
    // stale): a lowered amount may reopen the invoice.
    const InvoiceRow invoice = ReadInvoice(baza, before.invoiceId);
    if (invoice.found) {
        StorePaidMark(baza, invoice, before.invoiceId, edit.amount.count < before.amount.count);
        StoreSupplierBalance(baza, invoice.supplierId);
    }
    if (alone) {
        alone->commit();
        return {};
    }
    // A cash payment left unbooked stays so (it is offered to be finished); a booked one follows.
    const bool booked = IsBookedInCashBook(rc, paymentId);
    const bool madeCash = edit.type == CashPaymentType && before.type != CashPaymentType;
    if (booked || madeCash) {
        const std::optional<CashPayment> now = StoredCashPayment(baza, rc, paymentId);
        if (FollowPayment(rc, paymentId, now, now ? &*now : nullptr) == CashFollow::NeedsOpening)
            return QStringLiteral("Data platii este inaintea primei fise din Registrul de casa.") + again;
    }
    locks->commit();
    return {};
}

bool DeleteInvoice(db::Connection& baza, db::Connection& rc, qint64 invoiceId)
{
    for (qint64 paymentId : PaymentsOf(baza, invoiceId)) {
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa stergeti aceasta incasare?")) == sys::Answer::Yes)
            DeletePayment(baza, rc, paymentId);
    }
    db::Transaction t(baza);
    const InvoiceRow invoice = ReadInvoice(baza, invoiceId);
    if (!invoice.found)
        return false;
    if (!PaymentsOf(baza, invoiceId).isEmpty()) {
        t.rollback();
        sys::Dialogs().message(QStringLiteral("Factura are plati care nu au fost sterse. Stergeti "
                                              "intai platile, apoi factura."),
                               sys::MessageKind::Warning);
        return false;
    }
    db::Command d(baza, QStringLiteral("DELETE FROM FacturiIntrate WHERE id = ?"));
    d.bind(0, invoiceId);
    d.execute();
    StoreSupplierBalance(baza, invoice.supplierId);
    t.commit();
    return true;
}

void SetInvoicePaid(db::Connection& baza, qint64 invoiceId, bool paid)
{
    db::Transaction t(baza);
    const InvoiceRow invoice = ReadInvoice(baza, invoiceId);
    if (!invoice.found)
        return;
    db::Command u(baza, QStringLiteral("UPDATE FacturiIntrate SET Bifat = ? WHERE id = ?"));
    u.bind(0, paid ? 1 : 0);
    u.bind(1, invoiceId);
    u.execute();
    StoreSupplierBalance(baza, invoice.supplierId);
    t.commit();
}

bool SupplierCanBeDeleted(db::Connection& baza, qint64 supplierId)
{
    // The stock program's products and goods receipts name the supplier too: without it they
    // would point at nothing.
    const QString references = stock::SupplierReferences(baza, supplierId);
    if (references.isEmpty())
        return true;
    db::Command q(baza, QStringLiteral("SELECT 1 FROM FacturiIntrate WHERE id_cump = ? LIMIT 1"));
    q.bind(0, supplierId);
    sys::Dialogs().message(q.step() ? QStringLiteral("Acest client are inregistrate facturi. Nu il puteti sterge")
                                    : QStringLiteral("Acest furnizor nu poate fi sters: il folosesc ") + references +
                               QLatin1Char('.'),
                           sys::MessageKind::Warning);
    return false;
}

} // namespace incoming

namespace incoming {

void RecomputePaidMark(db::Connection& baza, qint64 invoiceId, bool moreLeftToPay)
{
    db::Transaction t(baza);
    const InvoiceRow invoice = ReadInvoice(baza, invoiceId);
    if (!invoice.found)
        return;
    StorePaidMark(baza, invoice, invoiceId, moreLeftToPay);
    StoreSupplierBalance(baza, invoice.supplierId);
    t.commit();
}

} // namespace incoming
