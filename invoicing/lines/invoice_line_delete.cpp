#include "invoicing/lines/invoice_line_delete.h"

#include "invoicing/data/data_module.h"
#include "invoicing/data/document_rules.h"
#include "invoicing/invoices/stored_invoice.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::ValueOf;

bool IsInstallationSubscription(const QString& name)
{
    return name.contains(QLatin1String("abona"), Qt::CaseInsensitive) &&
           name.contains(QLatin1String("instalare"), Qt::CaseInsensitive);
}

double ReturnedQuantity(double productQuantity, double lineQuantity)
{
    const double sum = productQuantity + lineQuantity;
    return sum > 0 ? sum : 0;
}

void ReturnLineQuantity(Tdm& dm, const QString& name)
{
    if (IsInstallationSubscription(name))
        return;
    db::DataSet& products = dm.adoProdSort;
    if (!HasRows(products) ||
        !products.locate(QStringLiteral("DenPr"), {name}, db::LocateCaseInsensitive))
        return;
    EnsureEditing(products);
    db::Field& cantit = products.fieldByName(QStringLiteral("Cantit"));
    cantit.setAsFloat(ReturnedQuantity(cantit.asFloat(), dm.OldQuantity));
    products.post();
}

void ShowInvoiceTotals(Tdm& dm, const TotalsText& t)
{
    WindowsPort& w = dm.windows();
    w.setText(Window::Main, ctl::TotalVat, t.vat);
    w.setText(Window::Main, ctl::TotalValue, t.value);
    w.setText(Window::Main, ctl::TotalToPay, t.total);
    w.setFooter(Window::Main, ctl::InvoiceLineGrid, QStringLiteral("Valoare"), t.value);
    w.setFooter(Window::Main, ctl::InvoiceLineGrid, QStringLiteral("ValoareTVA"), t.vat);
}

namespace {

// The invoice's only line: the line list closes and the line goes by a statement, so
// no line event runs; the invoice's totals (now 0) and the client's balance are
// recomputed here instead.
TotalsText DeleteOnlyLine(Tdm& dm)
{
    const QVariant invoiceId = ValueOf(dm.adoNrFAct, QStringLiteral("id"));
    dm.adoPrCump.close();
    dm.cmd.setSql(QStringLiteral("Delete from ServCumparate Where id_fact = :id"));
    dm.cmd.setPurpose(QStringLiteral("Stergerea produsului de pe factura"));
    dm.cmd.bind(QStringLiteral("id"), invoiceId);
    dm.cmd.execute();
    const TotalsText totals = RecalcInvoiceTotals(dm.adoNrFAct, nullptr, dm.MoneyDecimals);
    dm.RecalcClientBalance();
    return totals;
}

// Under the write lock: the stored invoice has a number (or is gone).
bool NumberedMeanwhile(Tdm& dm)
{
    const std::optional<StoredInvoice> stored =
        ReadStoredInvoice(dm.cnc, dm.adoNrFAct.fieldByName(QStringLiteral("id")).value(),
                          QStringLiteral("Stergerea produsului de pe factura"));
    return !stored || stored->nf != 0;
}

} // namespace

void DeleteInvoiceLine(Tdm& dm)
{
    if (!HasRows(dm.adoNrFAct) || !HasRows(dm.adoPrCump))
        return;
    dm.OldQuantity = dm.adoPrCump.fieldByName(QStringLiteral("Cantitate")).asFloat();
    const QString name = dm.adoPrCump.fieldByName(QStringLiteral("Denumire")).asString();
    // The line, the invoice's totals, the client's balance and the product's quantity
    // change together or not at all.
    db::Transaction t(dm.cnc);
    // Only an invoice still without a number loses lines: another workstation may have
    // validated it since this list was read.
    if (NumberedMeanwhile(dm)) {
        t.rollback();
        sys::Dialogs().message(QStringLiteral("Factura a fost validata intre timp de pe alt calculator."));
        dm.adoNrFAct.requery();
        return;
    }
    const bool onlyLine = dm.adoPrCump.recordCount() == 1;
    TotalsText totals;
    if (onlyLine)
        totals = DeleteOnlyLine(dm);
    else
        dm.adoPrCump.deleteRecord(); // the line events recompute totals and balance
    ReturnLineQuantity(dm, name);
    t.commit();
    if (onlyLine)
        ShowInvoiceTotals(dm, totals);
}

} // namespace invoicing
