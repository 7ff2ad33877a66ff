#include "invoicing/invoices/invoice_stock_exit.h"

#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::FieldOf;
using db::HasRows;
using db::ValueOf;

CurrentInvoiceExit ReadCurrentInvoiceExit(Tdm& dm)
{
    CurrentInvoiceExit exit;
    db::DataSet& lines = dm.adoPrCump;
    if (!HasRows(lines))
        return exit;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (FieldOf(lines, "id_magazie").asFloat() > 0)
            exit.hasStockLines = true;
        StockExitLine l;
        l.codm = FieldOf(lines, "codm").asInteger();
        l.cantitate = FieldOf(lines, "Cantitate").asFloat();
        l.valoare = FieldOf(lines, "Valoare").asCurrency();
        l.pretUnitar = FieldOf(lines, "PretUnitar").asCurrency();
        l.idActin = FieldOf(lines, "id_actin").asInteger();
        l.denumire = FieldOf(lines, "Denumire").asString();
        exit.lines.push_back(l);
    }
    lines.first();
    exit.invoice.nf = FieldOf(dm.adoNrFAct, "nf").asInteger();
    exit.invoice.data = FieldOf(dm.adoNrFAct, "data").asDateTime().date();
    exit.invoice.seriaF = FieldOf(dm.adoNrFAct, "SeriaF").asString();
    exit.invoice.cumparator = ValueOf(dm.adoClienti, QStringLiteral("Cumparator")).toString();
    return exit;
}

void IssueStockOfCurrentInvoice(Tdm& dm)
{
    const CurrentInvoiceExit exit = ReadCurrentInvoiceExit(dm);
    if (!exit.hasStockLines)
        return;
    ConfirmAndIssueStockFromInvoice(dm.cncst, exit.invoice, exit.lines);
    dm.adoPrCump.first();
}

void IssueStockOfCurrentInvoiceAgain(Tdm& dm)
{
    db::DataSet& inv = dm.adoNrFAct;
    if (!HasRows(inv))
        return;
    // The list is read again first: the invoice as stored decides, not as it was shown.
    const QVariant id = FieldOf(inv, "id").value();
    inv.requery();
    if (!inv.locate(QStringLiteral("id"), {id})) {
        sys::Dialogs().message(QStringLiteral("Factura a fost stearsa intre timp de pe alt calculator."));
        return;
    }
    if (FieldOf(inv, "nf").asInteger() == 0) {
        sys::Dialogs().message(QStringLiteral("Marfa se scade din stoc doar la validarea facturii."));
        return;
    }
    if (FieldOf(inv, "bifat").asInteger() == 1) {
        sys::Dialogs().message(QStringLiteral("Nu puteti scadea din stoc marfa facturilor anulate."));
        return;
    }
    const CurrentInvoiceExit exit = ReadCurrentInvoiceExit(dm);
    if (!exit.hasStockLines) {
        sys::Dialogs().message(QStringLiteral("Factura nu are produse din stoc."));
        return;
    }
    if (StockExitDone(dm.cncst, exit.invoice, exit.lines)) {
        sys::Dialogs().message(QStringLiteral("Marfa acestei facturi a fost deja scazuta din stoc."));
        return;
    }
    ConfirmAndIssueStockFromInvoice(dm.cncst, exit.invoice, exit.lines);
    dm.adoPrCump.first();
}

} // namespace invoicing
