#include "invoicing/invoices/invoice_stock_exit.h"

#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::FieldOf;
using db::HasRows;
using db::ValueOf;

namespace {

// A number read from a stored value, an amount included.
double NumberOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<suite::Currency>())
        return static_cast<double>(v.value<suite::Currency>().value());
    return v.toDouble();
}

} // namespace

CurrentInvoiceExit ReadCurrentInvoiceExit(Tdm& dm)
{
    CurrentInvoiceExit exit;
    db::DataSet& lines = dm.adoPrCump;
    if (!HasRows(lines))
        return exit;
    // The line list stands on its first line (a line being edited is saved first); the
    // lines are read where they are held, without walking the cursor over them: a walk
    // would repaint the line grid and run the line events once per line.
    lines.first();
    const int codm = FieldOf(lines, "codm").index();
    const int cantitate = FieldOf(lines, "Cantitate").index();
    const int valoare = FieldOf(lines, "Valoare").index();
    const int pretUnitar = FieldOf(lines, "PretUnitar").index();
    const int idActin = FieldOf(lines, "id_actin").index();
    const int denumire = FieldOf(lines, "Denumire").index();
    const int idMagazie = FieldOf(lines, "id_magazie").index();
    const int count = lines.recordCount();
    exit.lines.reserve(static_cast<std::size_t>(count));
    for (int rec = 1; rec <= count; ++rec) {
        if (NumberOf(lines.valueAt(rec, idMagazie)) > 0)
            exit.hasStockLines = true;
        StockExitLine l;
        l.codm = lines.valueAt(rec, codm).toLongLong();
        l.cantitate = NumberOf(lines.valueAt(rec, cantitate));
        l.valoare = db::VariantToCurrency(lines.valueAt(rec, valoare));
        l.pretUnitar = db::VariantToCurrency(lines.valueAt(rec, pretUnitar));
        l.idActin = lines.valueAt(rec, idActin).toLongLong();
        l.denumire = lines.valueAt(rec, denumire).toString();
        exit.lines.push_back(l);
    }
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
