#include "invoicing/invoices/invoice_validation.h"

#include "invoicing/data/data_module.h"
#include "invoicing/receipts/receipt_actions.h"
#include "invoicing/invoices/invoice_stock_exit.h"
#include "invoicing/invoices/stored_invoice.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

#include <QSet>
#include <optional>

namespace invoicing {

db::CounterColumn InvoiceCounter(const QVariant& settingsId)
{
    return {QStringLiteral("Setari"), QStringLiteral("NrdeFactura"), QStringLiteral("ID"), settingsId,
            QStringLiteral("Alocarea numarului de factura")};
}

const db::NumberedColumn& InvoiceNumbers()
{
    // Invoice numbers run over all invoices, whatever their year or series.
    static const db::NumberedColumn numbers{QStringLiteral("Facturi"), QStringLiteral("nf"), {}, {},
                                            QStringLiteral("Alocarea numarului de factura")};
    return numbers;
}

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

enum class Allocation { Done, NumberTaken, NotPositive, Incomplete, NumberedMeanwhile, ChangedMeanwhile };

const QString kNumberedMeanwhile = QStringLiteral("Factura a fost validata intre timp de pe alt calculator.");
const QString kChangedMeanwhile =
    QStringLiteral("Factura a fost stearsa sau modificata intre timp de pe alt calculator. Validare respinsa");

// The counter the number dialog shows, in the settings row the data module holds.
db::CounterColumn InvoiceCounter(Tdm& dm)
{
    return invoicing::InvoiceCounter(ValueOf(dm.adoSetari, QStringLiteral("ID")));
}

const db::NumberedColumn& kInvoiceNumbers = InvoiceNumbers();

// The settings row read again, so the number dialog shows the counter as the database
// holds it now (another workstation may have moved it) and not as it stood at start.
void ReadCounterAgain(Tdm& dm)
{
    CancelPending(dm.adoSetari);
    if (dm.adoSetari.active())
        dm.adoSetari.refresh();
}

// The invoice as stored now, against what the user saw in the list: still there, still
// unnumbered, cancelled or not as shown.
Allocation StoredInvoiceState(Tdm& dm)
{
    db::DataSet& inv = dm.adoNrFAct;
    const std::optional<StoredInvoice> stored =
        ReadStoredInvoice(dm.cnc, FieldOf(inv, "id").value(), QStringLiteral("Alocarea numarului de factura"));
    if (!stored)
        return Allocation::ChangedMeanwhile;
    if (stored->nf != 0)
        return Allocation::NumberedMeanwhile;
    if (stored->bifat != FieldOf(inv, "bifat").asInteger())
        return Allocation::ChangedMeanwhile;
    return Allocation::Done;
}

// Steps 4 to 7 of the validation in one write transaction: a second validation (in this
// program or another copy of it) waits for this one and then finds the invoice numbered.
// `typed` is the number the user typed in the dialog; without it the number is the
// counter as the database holds it.
Allocation AllocateNumber(Tdm& dm, const QDateTime& now, const std::optional<qint64>& typed)
{
    db::DataSet& inv = dm.adoNrFAct;
    db::DataSet& set = dm.adoSetari;
    db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
    try {
        if (const Allocation state = StoredInvoiceState(dm); state != Allocation::Done)
            return state;
        const qint64 nf = typed.has_value() ? typed.value() : db::CounterValue(dm.cnc, InvoiceCounter(dm));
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
        t.commit();
    } catch (...) {
        CancelPending(inv);
        ReadCounterAgain(dm);
        throw;
    }
    // The settings row shows the counter as it now stands; a number typed in the dialog
    // and not posted leaves the edit with it.
    ReadCounterAgain(dm);
    return Allocation::Done;
}

QString RefusalText(Allocation a)
{
    switch (a) {
    case Allocation::NumberTaken:
        return kNumberTaken;
    case Allocation::NotPositive:
        return kNotPositive;
    case Allocation::NumberedMeanwhile:
        return kNumberedMeanwhile;
    case Allocation::ChangedMeanwhile:
        return kChangedMeanwhile;
    case Allocation::Incomplete:
    case Allocation::Done:
        break;
    }
    return kRefusedIncomplete;
}

// The invoice list is read again and the validated invoice made current by its id.
void ShowInvoiceAgain(Tdm& dm, const QVariant& id)
{
    // The requery keeps the current row by its key; the invoice is made current again only
    // when it did not stay so (each move onto it reads its lines and receipts again).
    dm.adoNrFAct.requery();
    if (!HasRows(dm.adoNrFAct) || FieldOf(dm.adoNrFAct, "id").asInteger() != id.toLongLong())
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
void IssueReceipt(Tdm& dm, const InvoiceValidationHooks& hooks,
                  const std::function<void(db::DataSet& clients)>& alsoOnClient = {})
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
        if (alsoOnClient)
            alsoOnClient(dm.adoClienti);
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

void IssueInvoiceReceipt(Tdm& dm, const InvoiceValidationHooks& hooks,
                         const std::function<void(db::DataSet& clients)>& alsoOnClient)
{
    IssueReceipt(dm, hooks, alsoOnClient);
}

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
    ReadCounterAgain(dm);
    const qint64 shown = FieldOf(dm.adoSetari, "NrdeFactura").asInteger();
    if (hooks.showNumberDialog)
        hooks.showNumberDialog();
    // A number the user changed in the dialog, posted or not, is the one asked for; an
    // unchanged one follows the counter, which another workstation may have moved meanwhile.
    const qint64 inDialog = FieldOf(dm.adoSetari, "NrdeFactura").asInteger();
    std::optional<qint64> typed;
    if (inDialog != shown)
        typed = inDialog;

    const QDateTime now = hooks.now ? hooks.now() : QDateTime::currentDateTime();
    const QVariant id = FieldOf(inv, "id").value();
    const Allocation allocation = AllocateNumber(dm, now, typed);
    if (allocation != Allocation::Done) {
        // A number typed in the dialog and not posted is dropped with the refusal; the list
        // shows the invoice as it is stored when another workstation changed it.
        ReadCounterAgain(dm);
        if (allocation == Allocation::NumberedMeanwhile || allocation == Allocation::ChangedMeanwhile) {
            inv.requery();
            inv.locate(QStringLiteral("id"), {id});
        }
        sys::Dialogs().message(RefusalText(allocation));
        return;
    }
    sys::Dialogs().message(QStringLiteral("Data facturii si cea a expeditiei este cea de astazi"));

    // The client's list is read again after the last write of the action where it can be:
    // a write first has a list still being read read to its end, and the busiest client's
    // list is long. The invoice row already holds what was stored.
    SaveClientLastInvoice(dm);
    IssueStockOfCurrentInvoice(dm);

    if (!PaymentModeOffersReceipt(FieldOf(inv, "Comentariu").asString())) {
        dm.RecalcClientBalance();
        ShowInvoiceAgain(dm, id);
        return;
    }
    ShowInvoiceAgain(dm, id);
    // A negative invoice (a storno) is not collected: no receipt is offered for it.
    const bool collectable = FieldOf(inv, "Total").asCurrency().count >= 0;
    if (collectable && sys::Dialogs().askYesNo(QStringLiteral("Doriti sa emiteti si chitanta?")) == sys::Answer::Yes)
        IssueReceipt(dm, hooks);
    else if (hooks.previewInvoice)
        hooks.previewInvoice();
    dm.RecalcClientBalance();
}

} // namespace invoicing
