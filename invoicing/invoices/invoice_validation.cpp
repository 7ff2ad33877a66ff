#include "invoicing/invoices/invoice_validation.h"

#include "invoicing/data/data_module.h"
#include "invoicing/receipts/receipt_actions.h"
#include "invoicing/invoices/stock_exit.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

#include <QSet>
#include <optional>
#include <vector>

namespace invoicing {

using db::EnsureEditing;
using db::FieldOf;
using db::HasRows;
using db::ValueOf;

namespace {

const QString kRefusedNumbered =
    QStringLiteral("Factura deja are numar sau nu este introdusa sau nu aveti produse pe factura! Validare respinsa");
const QString kRefusedIncomplete =
    QStringLiteral("Factura deja are numar sau nu este introdusa sau nu aveti produse pe factura!Realocare respinsa");
const QString kNumberTaken = QStringLiteral("Acest nr a mai fost alocat.Alocare respinsa");
const QString kNotPositive = QStringLiteral("Numarul facturii trebuie sa fie mai mare decat 0. Alocare respinsa");

// Leaves a dataset out of edit after a failed write, so the list shows what is stored.
void CancelPending(db::DataSet& ds)
{
    if (ds.active() && ds.state() != db::DataSetState::Browse)
        ds.cancel();
}

enum class Allocation { Done, NumberTaken, NotPositive, Incomplete };

// The counter the number dialog shows, in the settings row the data module holds.
db::CounterColumn InvoiceCounter(Tdm& dm)
{
    return {QStringLiteral("Setari"), QStringLiteral("NrdeFactura"), QStringLiteral("ID"),
            ValueOf(dm.adoSetari, QStringLiteral("ID")), QStringLiteral("Alocarea numarului de factura")};
}

// Invoice numbers run over all invoices, whatever their year or series.
const db::NumberedColumn kInvoiceNumbers{QStringLiteral("Facturi"), QStringLiteral("nf"), {}, {},
                                         QStringLiteral("Alocarea numarului de factura")};

// Steps 4 to 7 of the validation in one write transaction: a second validation (in this
// program or another copy of it) waits for this one and then finds the number taken. The
// number is the one the dialog shows, raised or lowered by the user, posted or not.
Allocation AllocateNumber(Tdm& dm, const QDateTime& now)
{
    db::DataSet& inv = dm.adoNrFAct;
    db::DataSet& set = dm.adoSetari;
    const qint64 nf = FieldOf(set, "NrdeFactura").asInteger();

    db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
    try {
        switch (db::TakeChosenNumber(dm.cnc, InvoiceCounter(dm), nf, kInvoiceNumbers)) {
        case db::ChosenNumber::Taken:
            return Allocation::NumberTaken;
        case db::ChosenNumber::NotPositive:
            return Allocation::NotPositive;
        case db::ChosenNumber::Given:
            break;
        }

        const QVariant id = FieldOf(inv, "id").value();
        dm.cmd.setSql(QStringLiteral("Select count(*) from ServCumparate where id_fact = :id"));
        dm.cmd.setPurpose(QStringLiteral("Alocarea numarului de factura"));
        dm.cmd.bind(QStringLiteral("id"), id);
        if (FieldOf(inv, "data").isNull() || dm.cmd.scalar().toLongLong() == 0)
            return Allocation::Incomplete;

        EnsureEditing(inv);
        FieldOf(inv, "nf").setAsInteger(nf);
        FieldOf(inv, "data").setAsDateTime(now);
        FieldOf(inv, "SeriaF").setValue(FieldOf(set, "SeriaFact").value());
        FieldOf(inv, "DataExped").setAsDateTime(now);
        inv.post();

        // The settings row shows the counter as it now stands; a number typed in the
        // dialog and not posted leaves the edit with it.
        EnsureEditing(set);
        FieldOf(set, "NrdeFactura").setAsInteger(nf + 1);
        set.post();
        t.commit();
    } catch (...) {
        CancelPending(inv);
        CancelPending(set);
        throw;
    }
    return Allocation::Done;
}

// The invoice list is read again and the validated invoice made current by its id.
void ShowInvoiceAgain(Tdm& dm, const QVariant& id)
{
    dm.adoNrFAct.requery();
    dm.adoNrFAct.locate(QStringLiteral("id"), {id});
    dm.LastInvoiceId = id.toDouble();
}

void SaveClientLastInvoice(Tdm& dm)
{
    if (!HasRows(dm.adoClienti))
        return;
    EnsureEditing(dm.adoClienti);
    FieldOf(dm.adoClienti, "UltimaFactura").setValue(FieldOf(dm.adoNrFAct, "data").value());
    dm.adoClienti.post();
}

// The stock lines go out of stock (or back, for a storno) after the user confirms.
void IssueStock(Tdm& dm)
{
    db::DataSet& lines = dm.adoPrCump;
    if (!HasRows(lines))
        return;
    bool anyStockLine = false;
    std::vector<StockExitLine> exitLines;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (FieldOf(lines, "id_magazie").asFloat() > 0)
            anyStockLine = true;
        StockExitLine l;
        l.codm = FieldOf(lines, "codm").asInteger();
        l.cantitate = FieldOf(lines, "Cantitate").asFloat();
        l.valoare = FieldOf(lines, "Valoare").asCurrency();
        l.pretUnitar = FieldOf(lines, "PretUnitar").asCurrency();
        l.idActin = FieldOf(lines, "id_actin").asInteger();
        l.denumire = FieldOf(lines, "Denumire").asString();
        exitLines.push_back(l);
    }
    lines.first();
    if (!anyStockLine)
        return;

    StockExitInvoice invoice;
    invoice.nf = FieldOf(dm.adoNrFAct, "nf").asInteger();
    invoice.data = FieldOf(dm.adoNrFAct, "data").asDateTime().date();
    invoice.seriaF = FieldOf(dm.adoNrFAct, "SeriaF").asString();
    invoice.cumparator = ValueOf(dm.adoClienti, QStringLiteral("Cumparator")).toString();
    ConfirmAndIssueStockFromInvoice(dm.cncst, invoice, exitLines);
    lines.first();
}

QSet<qint64> ReceiptIds(Tdm& dm)
{
    QSet<qint64> ids;
    dm.cmd.setSql(QStringLiteral("Select id from Incasari where id_act = :id"));
    dm.cmd.bind(QStringLiteral("id"), FieldOf(dm.adoNrFAct, "id").value());
    while (dm.cmd.step())
        ids.insert(dm.cmd.column(0).toLongLong());
    dm.cmd.reset();
    return ids;
}

// The invoice's payment text names the receipt just numbered.
void NameReceiptOnInvoice(Tdm& dm, qint64 number)
{
    db::DataSet& inv = dm.adoNrFAct;
    db::DataSet& rec = dm.adoIncasari;
    const QString seria = FieldOf(dm.adoSetari, "SeriaChit").asString();
    try {
        EnsureEditing(inv);
        FieldOf(inv, "Comentariu").setAsString(FieldOf(inv, "Comentariu").asString() + ReceiptReference(seria, number) +
                                               FieldOf(rec, "Datachitantei").asString());
        inv.post();
    } catch (...) {
        CancelPending(inv);
        throw;
    }
}

// "Doriti sa emiteti si chitanta?" answered Yes.
void IssueReceipt(Tdm& dm, const InvoiceValidationHooks& hooks)
{
    const QSet<qint64> before = ReceiptIds(dm);
    if (hooks.showReceiptDialog)
        hooks.showReceiptDialog(QStringLiteral("Chitanta  facturii cu nr: ") + FieldOf(dm.adoNrFAct, "nf").asString() +
                                QStringLiteral(" din ") + FieldOf(dm.adoNrFAct, "data").asString());
    dm.RecalcClientBalance();

    // Only a receipt that the dialog saved counts: a cancelled dialog leaves the client's
    // last payment and the receipt counter as they were.
    db::DataSet& rec = dm.adoIncasari;
    if (!HasRows(rec) || rec.state() != db::DataSetState::Browse || FieldOf(rec, "id").isNull() ||
        before.contains(FieldOf(rec, "id").asInteger()))
        return;

    if (HasRows(dm.adoClienti)) {
        EnsureEditing(dm.adoClienti);
        FieldOf(dm.adoClienti, "Ultimaplata").setAsString(FieldOf(rec, "Datachitantei").asString());
        FieldOf(dm.adoClienti, "UltimaIncasare").setValue(FieldOf(rec, "Datachitantei").value());
        dm.adoClienti.post();
    }
    dm.windows().setEnabled(Window::Main, ctl::ValidateReceipt, false);

    if (FieldOf(rec, "ModPlata").asString().contains(QLatin1String("FISCALA")) &&
        FieldOf(rec, "NrChit").asInteger() == 0) {
        dm.RecalcClientBalance();
        if (const std::optional<qint64> number = NumberFiscalReceipt(dm))
            NameReceiptOnInvoice(dm, *number);
        dm.windows().setEnabled(Window::Main, ctl::ValidateReceipt, false);
        if (hooks.previewInvoice)
            hooks.previewInvoice();
    }
}

} // namespace

bool PaymentModeOffersReceipt(const QString& comentariu)
{
    return comentariu.contains(QLatin1String("FISCALA")) || comentariu.contains(QLatin1String("fiscala"));
}

void ValidateInvoice(Tdm& dm, const InvoiceValidationHooks& hooks)
{
    db::DataSet& inv = dm.adoNrFAct;
    if (!HasRows(inv) || FieldOf(inv, "nf").asInteger() != 0) {
        sys::Dialogs().message(kRefusedNumbered);
        return;
    }
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa validati factura?")) != sys::Answer::Yes)
        return;
    if (hooks.showNumberDialog)
        hooks.showNumberDialog();

    const QDateTime now = hooks.now ? hooks.now() : QDateTime::currentDateTime();
    const Allocation allocation = AllocateNumber(dm, now);
    if (allocation != Allocation::Done) {
        // A number typed in the dialog and not posted is dropped with the refusal.
        CancelPending(dm.adoSetari);
        sys::Dialogs().message(allocation == Allocation::NumberTaken   ? kNumberTaken
                               : allocation == Allocation::NotPositive ? kNotPositive
                                                                       : kRefusedIncomplete);
        return;
    }
    sys::Dialogs().message(QStringLiteral("Data facturii si cea a expeditiei este cea de astazi"));

    ShowInvoiceAgain(dm, FieldOf(inv, "id").value());
    SaveClientLastInvoice(dm);
    IssueStock(dm);

    if (PaymentModeOffersReceipt(FieldOf(inv, "Comentariu").asString())) {
        // A negative invoice (a storno) is not collected: no receipt is offered for it.
        const bool collectable = FieldOf(inv, "Total").asCurrency().count >= 0;
        if (collectable &&
            sys::Dialogs().askYesNo(QStringLiteral("Doriti sa emiteti si chitanta?")) == sys::Answer::Yes)
            IssueReceipt(dm, hooks);
        else if (hooks.previewInvoice)
            hooks.previewInvoice();
    }
    dm.RecalcClientBalance();
}

} // namespace invoicing
