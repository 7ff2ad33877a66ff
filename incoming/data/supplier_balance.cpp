/*
 * Derives the paid mark and the supplier balance from the stored invoice and payment rows, adding
 * money row by row as exact currency counts. CountsAsPaid decides the mark from an invoice's total
 * and PaidOnInvoice. SupplierBalance reads the Bifat marks, so a writer refreshes a mark before it
 * stores the balance. The two store functions only run updates and leave the transaction to the
 * caller.
 */
#include "incoming/data/supplier_balance.h"

#include "common/format.h"
#include "common/money_text.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace incoming {

namespace {

// Less than this left to pay marks an invoice paid: 0.10 lei in ten-thousandths.
constexpr std::int64_t PaidTolerance = 1000;

// Adds the first column of every row exactly, each value taken to 4 decimals (a SUM over the stored
// doubles could drift by a fraction of a ban).
suite::Currency SumColumn(db::Connection& c, const QString& sql, qint64 key)
{
    db::Command q(c, sql);
    q.bind(0, key);
    suite::Currency sum;
    while (q.step())
        sum = sum + db::VariantToCurrency(q.column(0));
    return sum;
}

} // namespace

bool CountsAsPaid(suite::Currency total, suite::Currency paid)
{
    // This is negative when the invoice is overpaid, which also counts as paid. A total of 100.00
    // lei is 1000000 and payments of 99.95 are 999500, so the 500 left is under 1000 and the
    // invoice is paid.
    const std::int64_t left = total.count - paid.count;
    return left < PaidTolerance;
}

suite::Currency PaidOnInvoice(db::Connection& baza, qint64 invoiceId)
{
    return SumColumn(baza, QStringLiteral("SELECT sumaplatita FROM Achitari WHERE id_factura = ?"), invoiceId);
}

suite::Currency SupplierBalance(db::Connection& baza, qint64 supplierId)
{
    // Invoices marked paid, whether by their payments or by a user's tick, drop out of both sums.
    // An unpaid total of 500 with 200 paid on it gives 200 - 500 = -300.
    const suite::Currency invoiced = SumColumn(baza,
                                               QStringLiteral("SELECT SumaTotala FROM FacturiIntrate WHERE "
                                                              "id_cump = ? AND Bifat = 0"),
                                               supplierId);
    const suite::Currency paid = SumColumn(baza,
                                           QStringLiteral("SELECT a.sumaplatita FROM FacturiIntrate f "
                                                          "JOIN Achitari a ON a.id_factura = f.id WHERE "
                                                          "f.id_cump = ? AND f.Bifat = 0"),
                                           supplierId);
    return paid - invoiced;
}

void StoreSupplierBalance(db::Connection& baza, qint64 supplierId)
{
    db::Command u(baza, QStringLiteral("UPDATE dep_Furn SET Sold = ? WHERE CODF = ?"));
    u.bind(0, db::CurrencyVariant(SupplierBalance(baza, supplierId)));
    u.bind(1, supplierId);
    u.execute();
}

bool RefreshPaidMark(db::Connection& baza, qint64 invoiceId)
{
    db::Command t(baza, QStringLiteral("SELECT SumaTotala FROM FacturiIntrate WHERE id = ?"));
    t.bind(0, invoiceId);
    // This overwrites a user's tick whenever the payments fall short, unlike StorePaidMark in the
    // payment records.
    const bool paid = CountsAsPaid(db::VariantToCurrency(t.scalar()), PaidOnInvoice(baza, invoiceId));
    db::Command u(baza, QStringLiteral("UPDATE FacturiIntrate SET Bifat = ? WHERE id = ?"));
    u.bind(0, paid ? 1 : 0);
    u.bind(1, invoiceId);
    u.execute();
    return paid;
}

QString NegativeTotalQuestion(const suite::Currency& total)
{
    suite::FormatSettings fs;
    return QStringLiteral("Totalul facturii este negativ (%1): furnizorul va datora firmei aceasta suma. "
                          "Salvati factura?")
        .arg(suite::MoneyText(total.value(), fs));
}

} // namespace incoming
