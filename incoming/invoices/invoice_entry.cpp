/*
 * Checks the values typed in the invoice entry dialog, one refusal at a time, and stores an
 * invoice that passes in one write transaction that also recomputes its supplier's balance.
 * CheckInvoiceEntry comes first, because StoreInvoice takes its NewInvoice, whose total is already
 * parsed and whose series is upper case.
 */
#include "incoming/invoices/invoice_entry.h"

#include "common/money_text.h"
#include "incoming/data/supplier_balance.h"
#include "common/typed_amount.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

namespace incoming {

// The checks run in a fixed order and the first that fails returns its message. For example, a
// blank total with both dates set fails neither zero test and gets the "Nr facturii" message, not
// a parse error.
std::variant<QString, NewInvoice> CheckInvoiceEntry(const InvoiceEntry& e)
{
    if (!e.day.isValid() || !e.dueDay.isValid())
        return QStringLiteral("Nu ati completat data facturiin sau data scadenta!");
    const QString total = e.total.trimmed();
    const std::optional<suite::Currency> amount = suite::ReadTypedAmount(total);
    // "0,00" is as much a zero total as "0".
    if (total == QLatin1String("0") || (amount && amount->count == 0))
        return QStringLiteral("Ati bagat suma 0. Nu se poate!");
    if (e.number.trimmed().isEmpty() || total.isEmpty())
        return QStringLiteral("Nu ati completat Nr facturii sau aveti campuri 0!");
    // Reached only with a non-empty, non-zero text that did not parse. It is read again only to
    // choose between the two messages.
    if (!amount)
        return (suite::TypedAmountTooLarge(total) ? QStringLiteral("Total factura este prea mare: ")
                                           : QStringLiteral("Total factura nu este un numar: ")) +
               total;
    bool digits = false;
    // Leading zeros are lost here: "00123" is stored as 123.
    const double number = e.number.trimmed().toDouble(&digits);
    if (!digits)
        return QStringLiteral("Numarul facturii trebuie sa contina doar cifre.");
    if (e.supplierId == 0)
        return QStringLiteral("Alegeti intai furnizorul facturii.");
    // Without a category the payment's "Tip" list is empty and the totals per category leave the
    // invoice out.
    if (e.categoryId.isNull())
        return QStringLiteral("Factura trebuie sa aiba o categorie: adaugati o categorie in lista si alegeti-o.");
    return NewInvoice{e.supplierId, e.categoryId, e.day, e.dueDay, number, e.series.trimmed().toUpper(), *amount,
                      e.comment};
}

qint64 StoreInvoice(db::Connection& baza, const NewInvoice& inv)
{
    // Opened before the supplier check, so the check, the insert and the balance share one
    // transaction. The early return writes nothing.
    db::Transaction t(baza);
    db::Command s(baza, QStringLiteral("SELECT 1 FROM dep_Furn WHERE CODF = ?"));
    s.bind(0, inv.supplierId);
    if (!s.step()) // deleted by the stock program since the dialog opened
        return 0;
    db::Command i(baza, QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, SerieFact, Data, DataScad, "
                                       "SumaTotala, Bifat, tipFact, Comentariu) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"));
    i.bind(0, inv.supplierId);
    i.bind(1, inv.number);
    i.bind(2, inv.series);
    i.bind(3, db::ToIsoText(inv.day));
    i.bind(4, db::ToIsoText(inv.dueDay));
    i.bind(5, db::CurrencyVariant(inv.total));
    i.bind(6, inv.categoryId);
    i.bind(7, inv.comment);
    i.execute();
    const qint64 id = i.lastInsertId();
    // The balance is recomputed after the insert and inside the same transaction, so the invoice
    // and the balance are committed together.
    StoreSupplierBalance(baza, inv.supplierId);
    t.commit();
    return id;
}

} // namespace incoming
