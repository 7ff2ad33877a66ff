/*
 * Reads one incoming invoice with its supplier's name and builds the texts a payment of that
 * invoice starts with. ReadInvoiceToPay fills an InvoiceToPay from a single row. PrefillPayment
 * and PaymentDescription then work only from that struct and need no database.
 */
#include "incoming/payments/payment_form.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace incoming {

namespace {

// The width of Achitari.Coments.
constexpr int DescriptionLength = 50;

} // namespace

InvoiceToPay ReadInvoiceToPay(db::Connection& baza, qint64 invoiceId, const suite::FormatSettings& fs)
{
    db::Command q(baza, QStringLiteral("SELECT f.SerieFact, f.NF, f.Comentariu, f.SumaTotala, f.tipFact, s.Denumire "
                                       "FROM FacturiIntrate f LEFT JOIN dep_Furn s ON s.CODF = f.id_cump "
                                       "WHERE f.id = ?"));
    q.bind(0, invoiceId);
    // When no row has this id, a default InvoiceToPay is returned with found still false, so
    // callers test found before trusting the other fields.
    if (!q.step())
        return {};
    InvoiceToPay i;
    i.found = true;
    i.invoiceId = invoiceId;
    i.series = q.column(0).toString();
    // NF is read as a number and written with the general number format, so a stored 17 becomes
    // "17". A null NF leaves number empty rather than "0".
    i.number = q.column(1).isNull() ? QString() : suite::FloatToStr(q.column(1).toDouble(), fs);
    i.comment = q.column(2).toString();
    i.total = db::VariantToCurrency(q.column(3));
    i.categoryId = q.column(4);
    i.supplierName = q.column(5).toString();
    return i;
}

PaymentPrefill PrefillPayment(const InvoiceToPay& invoice, suite::Currency paid, const suite::FormatSettings& fs)
{
    PaymentPrefill p;
    // paid is what was paid before this payment: a total of 100.00 with 30.00 paid gives a due of
    // 70.00.
    p.due = invoice.total - paid;
    p.amount = suite::CurrToStr(p.due.count, fs);
    p.annex = invoice.series + QLatin1Char(' ') + invoice.number;
    p.explanation = invoice.supplierName + QStringLiteral(" - ") + invoice.comment;
    return p;
}

QString PaymentDescription(const InvoiceToPay& invoice)
{
    return (invoice.supplierName + QStringLiteral(" - contraval factura ") + invoice.series + QLatin1Char(' ') +
            invoice.number + QStringLiteral(" din ") + invoice.comment)
        .left(DescriptionLength);
}

} // namespace incoming
