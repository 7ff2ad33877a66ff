// Invoices: invoice change, new-invoice defaults, the delete cascade, lines, receipts
// and the client balance.
#include "invoicing/data/data_module.h"

#include "common/money_text.h"
#include "invoicing/data/document_rules.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::IgnoreErrors;
using db::Reopen;
using db::ValueOf;

namespace {

// The invoice's key in the client's list, the list of all invoices or the day list of
// proformas (whose joined columns name it "Facturi.id").
QVariant InvoiceIdOf(const db::DataSet& invoices)
{
    QVariant id = ValueOf(invoices, QStringLiteral("Facturi.id"));
    return id.isValid() ? id : ValueOf(invoices, QStringLiteral("id"));
}

QVariant InvoiceFieldOf(const db::DataSet& invoices, const QString& field)
{
    QVariant v = ValueOf(invoices, QStringLiteral("Facturi.") + field);
    return v.isValid() ? v : ValueOf(invoices, field);
}

} // namespace

// ---- Totals and buttons -------------------------------------------------------------

QString OperatorText(const db::DataSet& angajati)
{
    auto op = [&](const char* field) { return ValueOf(angajati, QString::fromUtf8(field)).toString(); };
    const QString card = (op("SerieCI") + QLatin1Char(' ') + op("NrCI")).trimmed();
    return op("Nume") + QLatin1Char(' ') + op("Prenume") +
           (card.isEmpty() ? QString() : QStringLiteral("; Seria BI/CI: ") + card);
}

void Tdm::showInvoiceTotals()
{
    const TotalsText t = RecalcInvoiceTotals(adoNrFAct, adoPrCump.active() ? &adoPrCump : nullptr, MoneyDecimals);
    WindowsPort& w = windows();
    w.setText(Window::Main, ctl::TotalVat, t.vat);
    w.setText(Window::Main, ctl::TotalValue, t.value);
    w.setText(Window::Main, ctl::TotalToPay, t.total);
    w.setFooter(Window::Main, ctl::InvoiceLineGrid, QStringLiteral("Valoare"), t.value);
    w.setFooter(Window::Main, ctl::InvoiceLineGrid, QStringLiteral("ValoareTVA"), t.vat);
}

void Tdm::showInvoiceButtons(bool numbered)
{
    WindowsPort& w = windows();
    if (numbered) {
        for (const char* c : {ctl::ValidateInvoice, ctl::AddInvoiceLines, ctl::DeleteInvoiceLine})
            w.setEnabled(Window::Main, QString::fromUtf8(c), false);
    } else {
        for (const char* c : {ctl::ValidateInvoice, ctl::PreviewInvoice, ctl::AddInvoiceLines, ctl::DeleteInvoiceLine})
            w.setEnabled(Window::Main, QString::fromUtf8(c), true);
    }
}

void Tdm::showReceiptButtons(const db::DataSet& invoices)
{
    WindowsPort& w = windows();
    const bool any = HasRows(adoIncasari) && !invoices.isEmpty();
    w.setEnabled(Window::Main, ctl::PreviewReceipt, any);
    w.setEnabled(Window::Main, ctl::ValidateReceipt,
                 any && adoIncasari.fieldByName(QStringLiteral("NrChit")).asInteger() == 0);
}

// ---- Invoice change -----------------------------------------------------------------

void Tdm::adoNrFActAfterScroll(db::DataSet& invoices)
{
    const QVariant id = InvoiceIdOf(invoices);
    Reopen(adoPrCump, QStringLiteral("pnf"), id);
    showInvoiceTotals();

    IgnoreErrors([&] {
        const db::Field* nf = invoices.findField(QStringLiteral("nf"));
        const db::Field* data = invoices.findField(QStringLiteral("data"));
        windows().setStatusPanel(3, QStringLiteral("Factura: ") + (nf ? nf->displayText() : QString()) +
                                        QStringLiteral(" / ") + (data ? data->displayText() : QString()));
    });

    showInvoiceButtons(InvoiceFieldOf(invoices, QStringLiteral("nf")).toLongLong() != 0);
    LastInvoiceId = id.toDouble();

    Reopen(adoIncasari, QStringLiteral("idf"), id);
    showReceiptButtons(invoices);
}

void Tdm::adoNrFActnfValidate(db::Field& nf)
{
    if (nf.asInteger() == 0)
        windows().setEnabled(Window::Main, ctl::ValidateInvoice, true);
}

// ---- New invoice --------------------------------------------------------------------

void Tdm::InsertInvoice(const NewInvoiceDefaults& defaults)
{
    pendingInvoice_ = defaults;
    struct Clear {
        std::optional<NewInvoiceDefaults>& p;
        ~Clear() { p.reset(); }
    } clear{pendingInvoice_};
    adoNrFAct.insert();
}

void Tdm::adoNrFActNewRecord(db::DataSet& invoices)
{
    if (!pendingInvoice_) {
        sys::Dialogs().message(QStringLiteral("Factura noua se introduce din fereastra \"Factura noua\"."),
                               sys::MessageKind::Warning);
        db::Abort();
    }
    // An invoice without a client would be in no client's list.
    if (ValueOf(adoClienti, QStringLiteral("id")).isNull()) {
        sys::Dialogs().message(QStringLiteral("Alegeti intai clientul facturii."), sys::MessageKind::Warning);
        db::Abort();
    }
    const NewInvoiceDefaults& d = *pendingInvoice_;
    WindowsPort& w = windows();
    auto set = [&](const char* field, const QVariant& value) {
        invoices.fieldByName(QString::fromUtf8(field)).setValue(value);
    };
    auto client = [&](const char* field) { return ValueOf(adoClienti, QString::fromUtf8(field)); };
    auto settings = [&](const char* field) { return ValueOf(adoSetari, QString::fromUtf8(field)); };

    w.setEnabled(Window::Main, ctl::InvoiceGrid, true);
    set("nf", 0);
    set("data", QDateTime(d.data, QTime(0, 0)));
    set("Curs", d.curs);
    set("cotaTVA", d.invoiceTypeText);
    set("TipFact", d.tipFact);
    set("Termenplata", d.termenPlata);
    set("Comentariu", d.payment);
    set("moneda", d.moneda);
    set("id_cump", client("id"));
    const QDateTime working = w.dateTime(Window::Main, ctl::WorkingDate);
    set("DataExped", working.isValid() ? working : QDateTime::currentDateTime());

    // Delegate: the name from the client, the identity card and transport from the settings.
    set("NumeDelegat", client("Delegat"));
    set("DelegatCNP", client("CNPDelegat"));
    set("SeriaBuletin", settings("SerieBI"));
    set("NrBuletin", settings("NrBul"));
    set("Sectia", settings("Sectia"));
    set("Transport", settings("Mijl"));
    set("Nr", settings("Nr"));
    set("contract", client("Comentariu")); // the client's current contract

    // The operator chosen at login.
    set("Operator", OperatorText(Angajati));
    set("CNP", ValueOf(Angajati, QStringLiteral("CNP")));

    // The buyer as it is today.
    set("Cumparator", client("Cumparator"));
    set("CUI_Cumparator", client("CUI"));
    set("RegCom_Cumparator", client("RegCom"));
    set("SediulCumparator", client("Sediul"));
    set("judetulCumparator", client("Judet"));
    set("ContulCumparator", client("Cont"));
    set("BancaCumparator", client("Banca"));

    LastInvoiceId = 0; // the database gives the id when the row is saved
    w.setEnabled(Window::Main, ctl::ValidateInvoice, true);
    w.setEnabled(Window::Main, ctl::PreviewInvoice, true);
}

// ---- Invoice delete -----------------------------------------------------------------

void Tdm::adoNrFActBeforeDelete(db::DataSet& invoices)
{
    // Lines and receipts go with the invoice, whether or not it has lines.
    const QVariant id = InvoiceIdOf(invoices);
    deletedInvoiceClient_ = InvoiceFieldOf(invoices, QStringLiteral("id_cump"));
    deleteWithChildren(QStringLiteral("Facturi"), id, {{"ServCumparate", "id_fact"}, {"Incasari", "id_act"}});
}

void Tdm::adoNrFActAfterDelete(db::DataSet& invoices)
{
    const QVariant client = deletedInvoiceClient_;
    deletedInvoiceClient_ = QVariant();
    // Deleted through another list (all invoices, the day list of proformas): the client's
    // own list lets go of it too, or the totals rule of the next invoice change would
    // write into a row that is gone.
    if (&invoices != &adoNrFAct && adoNrFAct.active() && !client.isNull() &&
        adoNrFAct.param(QStringLiteral("pic")).toLongLong() == client.toLongLong())
        adoNrFAct.requery();
    IgnoreErrors([&] {
        if (!client.isNull())
            RecalcClientBalance(client.toLongLong());
    });
    sys::Dialogs().message(
        QStringLiteral("Stergere efectuata.Au fost sterse si eventualele incasari aferente acestei facturi/proforme"));
}

// ---- Client balance -----------------------------------------------------------------

void Tdm::RecalcClientBalance()
{
    if (HasRows(adoClienti))
        RecalcClientBalance(adoClienti.fieldByName(QStringLiteral("id")).asInteger());
}

void Tdm::RecalcClientBalance(qint64 clientId, ClientListRefresh refresh)
{
    Reopen(soldClient, QStringLiteral("pc"), clientId);
    const suite::Currency invoiced = soldClient.isEmpty() ? suite::Currency{} : soldClient.field(0).asCurrency();
    soldClient.close();

    // Paid: what the receipts of the client's invoices in force bring in; with products
    // invoices only numbered invoices count, in contract mode the proformas too.
    const bool products = ValueOf(adoSetari, QStringLiteral("Factproforma")).toBool();
    cmd.setSql(QStringLiteral("Select Sum(Suma) As Achitat from Incasari Where id_act in "
                              "(Select id from Facturi where id_cump = :pc and %1 and (bifat = 0 or bifat is null))")
                   .arg(products ? QStringLiteral("nf > 0") : QStringLiteral("nf >= 0")));
    cmd.setPurpose(QStringLiteral("Soldul clientului"));
    cmd.bind(QStringLiteral("pc"), clientId);
    const suite::Currency paid = db::VariantToCurrency(cmd.scalar());
    const suite::Currency sold = invoiced - paid;

    const bool current = HasRows(adoClienti) && adoClienti.fieldByName(QStringLiteral("id")).asInteger() == clientId;
    if (current) {
        EnsureEditing(adoClienti);
        adoClienti.fieldByName(QStringLiteral("Sold")).setAsCurrency(sold);
        adoClienti.post();
        windows().setStatusPanel(4, QStringLiteral("Sold cumparator: ") +
                                        suite::MoneyText(sold.value(), fs));
    } else {
        cmd.setSql(QStringLiteral("Update Clienti Set Sold = :sold Where id = :id"));
        cmd.bind(QStringLiteral("sold"), db::CurrencyVariant(sold));
        cmd.bind(QStringLiteral("id"), clientId);
        cmd.execute();
        if (refresh == ClientListRefresh::Now && adoClienti.active() && adoClienti.state() == db::DataSetState::Browse)
            adoClienti.refresh();
    }
}

// ---- Invoice lines ------------------------------------------------------------------

void Tdm::adoPrCumpAfterOpen()
{
    for (const char* f : {"PretUnitar", "Valoare", "ValoareTVA"})
        if (db::Field* field = adoPrCump.findField(QString::fromUtf8(f)))
            field->displayFormat = QStringLiteral("0.00");
}

void Tdm::adoPrCumpBeforeEdit()
{
    OldQuantity = adoPrCump.fieldByName(QStringLiteral("Cantitate")).asFloat();
}

bool Tdm::ConfirmNegativeQuantity(double quantity)
{
    if (quantity >= 0 || !HasRows(adoNrFAct))
        return true;
    db::Command q(cnc, QStringLiteral("Select count(*) from ServCumparate where id_fact = :id and Cantitate < 0"),
                  QStringLiteral("Factura storno"));
    q.bind(QStringLiteral("id"), ValueOf(adoNrFAct, QStringLiteral("id")));
    if (q.scalar().toInt() > 0)
        return true; // a storno, or an invoice whose returns were already accepted
    return sys::Dialogs().askYesNo(kNegativeQuantityQuestion) == sys::Answer::Yes;
}

void Tdm::adoPrCumpCantitateValidate()
{
    // A quantity typed negative over a line that was not: asked first (new lines are asked
    // by the line-entry window before it writes them).
    if (adoPrCump.state() == db::DataSetState::Edit && !NegatingStornoLines && OldQuantity >= 0 &&
        !ConfirmNegativeQuantity(adoPrCump.fieldByName(QStringLiteral("Cantitate")).asFloat()))
        db::Abort();
    OldQuantity = 0;
    windows().setEnabled(Window::Main, ctl::ConfirmInvoiceLine, true);
    RecalcInvoiceLine(adoPrCump, adoNrFAct, MoneyDecimals);
}

void Tdm::adoPrCumpPretUnitarValidate()
{
    windows().setEnabled(Window::Main, ctl::ConfirmInvoiceLine, true);
    RecalcInvoiceLine(adoPrCump, adoNrFAct, MoneyDecimals);
}

void Tdm::adoPrCumpAfterPost()
{
    if (HasRows(adoNrFAct))
        showInvoiceTotals();
}

void Tdm::adoPrCumpBeforeDelete()
{
    // A subscription installation line has no product in the price list.
    const QString name = adoPrCump.fieldByName(QStringLiteral("Denumire")).asString();
    if (name.contains(QLatin1String("abona"), Qt::CaseInsensitive) &&
        name.contains(QLatin1String("instalare"), Qt::CaseInsensitive))
        return;
    // Saving the product of the same name requeries the product list (its after-post);
    // without such a product in the current sub-category there is nothing to refresh.
    if (!HasRows(adoProdSort) ||
        !adoProdSort.locate(QStringLiteral("DenPr"), {name}, db::LocateCaseInsensitive))
        return;
    EnsureEditing(adoProdSort);
    adoProdSort.post();
}

void Tdm::adoPrCumpAfterDelete()
{
    const TotalsText t = InvoiceTotalsAfterLineDelete(adoNrFAct, &adoPrCump, MoneyDecimals);
    WindowsPort& w = windows();
    w.setText(Window::Main, ctl::TotalVat, t.vat);
    w.setText(Window::Main, ctl::TotalValue, t.value);
    w.setText(Window::Main, ctl::TotalToPay, t.total);
    w.setFooter(Window::Main, ctl::InvoiceLineGrid, QStringLiteral("Valoare"), t.value);
    w.setFooter(Window::Main, ctl::InvoiceLineGrid, QStringLiteral("ValoareTVA"), t.vat);
    RecalcClientBalance();
}

void Tdm::adoPrCumpAfterScroll()
{
    if (windows().isOpen(Window::GuaranteeProducts))
        windows().setText(Window::GuaranteeProducts, ctl::ProductCode,
                          ValueOf(adoPrCump, QStringLiteral("Serie")).toString());
}

// ---- Receipts -----------------------------------------------------------------------

void Tdm::adoIncasariAfterScroll()
{
    showReceiptButtons(adoNrFAct);
}

void Tdm::adoIncasariSumaValidate()
{
    ReceiptAmountRule(adoIncasari, adoNrFAct, fs);
}

void Tdm::adoIncasariAfterPost()
{
    if (HasRows(adoNrFAct))
        RecalcInvoicePaid(adoNrFAct);
}

void Tdm::adoIncasariAfterDelete()
{
    if (HasRows(adoNrFAct))
        RecalcInvoicePaid(adoNrFAct);
    RecalcClientBalance();
}

} // namespace invoicing
