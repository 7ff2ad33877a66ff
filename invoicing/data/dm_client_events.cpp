// Settings row, client change, the client's contracts and guarantees, operators.
#include "invoicing/data/data_module.h"
#include "invoicing/data/month_names.h"

#include "common/money_text.h"
#include "invoicing/arithmetic/document_arithmetic.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::IgnoreErrors;
using db::Reopen;
using db::ValueOf;

namespace {

void SetDisplayFormat(db::DataSet& ds, const QString& field, const QString& format)
{
    ds.fieldDefaults(field).displayFormat = format;
    if (ds.active())
        if (db::Field* f = ds.findField(field))
            f->displayFormat = format;
}

} // namespace

// ---- Settings -----------------------------------------------------------------------

void Tdm::adoSetariNewRecord()
{
    db::Abort(); // the settings table keeps its single row
}

void Tdm::adoSetariFormatNFValidate()
{
    const QString format = ValueOf(adoSetari, QStringLiteral("FormatNF")).toString();
    SetDisplayFormat(adoSetari, QStringLiteral("NrdeFactura"), format);
    SetDisplayFormat(adoNrFAct, QStringLiteral("nf"), format);
}

void Tdm::adoSetariFormatNCValidate()
{
    const QString format = ValueOf(adoSetari, QStringLiteral("FormatNC")).toString();
    SetDisplayFormat(adoSetari, QStringLiteral("Nrdechitanta"), format);
    SetDisplayFormat(adoIncasari, QStringLiteral("NrChit"), format);
}

// ---- Client change ------------------------------------------------------------------

void Tdm::adoClientiAfterScroll()
{
    WindowsPort& w = windows();
    const QVariant clientId = ValueOf(adoClienti, QStringLiteral("id"));

    // 1. The delivery notes follow the client only while their page is shown.
    if (w.currentPage(Window::Main, ctl::DocumentPages) == ctl::DeliveryNotePage) {
        Reopen(adoNrProf, QStringLiteral("pic"), clientId);
        const bool any = !adoNrProf.isEmpty();
        if (!any)
            adoPrProforma.close();
        for (const char* c : {ctl::PreviewDeliveryNote, ctl::ValidateDeliveryNote, ctl::AddDeliveryNoteLines,
                              ctl::DeleteDeliveryNoteLine})
            w.setEnabled(Window::Main, QString::fromUtf8(c), any);
    }

    // 2, 3. Service calls and orders.
    Reopen(adoService, QStringLiteral("idc"), clientId);
    Reopen(adoComenzi, QStringLiteral("idc"), clientId);
    if (adoComenzi.isEmpty())
        adoPrComandate.close();

    // 4. The client list keeps its read-only state: moving to another client (a click on
    //    it) does not open it to typing; only the window's edit switches do.

    // 5. Invoices, their lines and the client's guarantees. The open stands on the first
    //    invoice and its scroll has already read that invoice's lines, totals and
    //    receipts: reading them again here would only repeat the same statements, which
    //    on a busy client is most of the switch. The guarantees are open for every
    //    client, one without invoices too: its first invoice may be made before the
    //    list moves again, and its first guarantee then needs them.
    Reopen(adoNrFAct, QStringLiteral("pic"), clientId);
    OpenGuarantees();
    if (!adoNrFAct.isEmpty()) {
        for (const char* c : {ctl::ValidateInvoice, ctl::PreviewInvoice, ctl::AddInvoiceLines})
            w.setEnabled(Window::Main, QString::fromUtf8(c), true);
        w.setEnabled(Window::Main, ctl::DeleteInvoiceLine, adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger() == 0);
    } else {
        adoPrCump.close();
        for (const char* c : {ctl::ValidateInvoice, ctl::PreviewInvoice, ctl::AddInvoiceLines, ctl::DeleteInvoiceLine})
            w.setEnabled(Window::Main, QString::fromUtf8(c), false);
    }

    // 6. Status bar.
    w.setStatusPanel(2, QStringLiteral("Client curent: ") + ValueOf(adoClienti, QStringLiteral("Cumparator")).toString());
    const db::Field* sold = HasRows(adoClienti) ? adoClienti.findField(QStringLiteral("Sold")) : nullptr;
    // The balance with two decimals, as every amount shows.
    w.setStatusPanel(4, QStringLiteral("Sold cumparator: ") +
                            (sold && !sold->isNull() ? suite::MoneyText(sold->asCurrency().value(), fs)
                                                     : QString()));

    // 7. The client's invoice totals (TVA, value, to pay).
    Reopen(adoTotalF, QStringLiteral("pc"), clientId);

    // 8. Receipt buttons.
    const bool receipts = HasRows(adoIncasari) && !adoNrFAct.isEmpty();
    if (!receipts)
        adoIncasari.close();
    w.setEnabled(Window::Main, ctl::ValidateReceipt, receipts);
    w.setEnabled(Window::Main, ctl::PreviewReceipt, receipts);

    // 9. Contracts (their services and free months follow).
    IgnoreErrors([&] { Reopen(adoClientContracte, QStringLiteral("idc"), clientId); });
}

void Tdm::adoClientiAfterDelete()
{
    const int count = adoClienti.recordCount();
    windows().setStatusPanel(0, QStringLiteral("Clienti: ") + QString::number(count));
    windows().setFooter(Window::Main, ctl::ClientGrid, QStringLiteral("Cumparator"),
                        QStringLiteral(" Clienti=") + QString::number(count));
    if (count == 0)
        windows().setEnabled(Window::Main, ctl::NewDeliveryNote, false);
}

void Tdm::adoClientiCalcFields()
{
    const QVariant clientId = adoClienti.fieldByName(QStringLiteral("id")).value();
    IgnoreErrors([&] {
        ADODataSet5.reset();
        ADODataSet5.bind(QStringLiteral("idc"), clientId);
        QString next = QStringLiteral("/");
        if (ADODataSet5.step())
            next = ADODataSet5.column(0).toString() + QLatin1Char('/') + ADODataSet5.column(1).toString();
        ADODataSet5.reset();
        adoClienti.fieldByName(QStringLiteral("UrmLunaGrat")).setValue(next);

        adoContracteTest.reset();
        adoContracteTest.bind(QStringLiteral("idc"), clientId);
        QString contract = QStringLiteral("/");
        if (adoContracteTest.step()) {
            const QDateTime start = db::FromIsoText(adoContracteTest.column(1).toString());
            contract = adoContracteTest.column(0).toString() + QLatin1Char('/') +
                       (start.isValid() ? suite::DateToStr(start.date(), fs) : QString());
        }
        adoContracteTest.reset();
        adoClienti.fieldByName(QStringLiteral("NrCtrct")).setValue(contract);
    });
}

// ---- Contracts ----------------------------------------------------------------------

void Tdm::saveClientField(const QString& field, const QVariant& value)
{
    EnsureEditing(adoClienti);
    adoClienti.fieldByName(field).setValue(value);
}

void Tdm::adoClientContracteAfterScroll()
{
    const QVariant contractId = ValueOf(adoClientContracte, QStringLiteral("id"));
    Reopen(adoContract, QStringLiteral("id_c"), contractId);
    Reopen(adoLuniGratuite, QStringLiteral("idc"), contractId);
}

void Tdm::adoClientContracteNewRecord()
{
    adoClientContracte.fieldByName(QStringLiteral("id_cump")).setValue(ValueOf(adoClienti, QStringLiteral("id")));
}

namespace {

// The client's reference to a contract: its number, "/" and its date.
QString ContractReference(const db::DataSet& contracts)
{
    return contracts.fieldByName(QStringLiteral("Nr")).asString() + QLatin1Char('/') +
           contracts.fieldByName(QStringLiteral("data")).asString();
}

} // namespace

void Tdm::adoClientContracteAfterPost()
{
    saveClientField(QStringLiteral("Comentariu"), ContractReference(adoClientContracte));
    adoClienti.post();
}

void Tdm::adoClientContracteAfterDelete()
{
    if (adoClientContracte.isEmpty()) {
        saveClientField(QStringLiteral("Comentariu"), QString());
        saveClientField(QStringLiteral("TipAbon"), QString());
    } else {
        // The services of the contract now current (the list of the deleted one is still open).
        adoClientContracteAfterScroll();
        saveClientField(QStringLiteral("TipAbon"), ValueOf(adoContract, QStringLiteral("Servicii")).toString());
        saveClientField(QStringLiteral("Comentariu"), ContractReference(adoClientContracte));
    }
    adoClienti.post();
}

void Tdm::adoContractAfterOpen()
{
    const bool ron = ValueOf(adoClientContracte, QStringLiteral("moneda")).toString() == QLatin1String("RON");
    for (const char* f : {"PretUnitarLei", "ValoareLei", "TVALei"})
        if (db::Field* field = adoContract.findField(QString::fromUtf8(f)))
            field->displayFormat = ron ? QStringLiteral("0.00") : QStringLiteral("0.0000");
}

void Tdm::adoContractNewRecord()
{
    adoContract.fieldByName(QStringLiteral("id_client")).setValue(ValueOf(adoClienti, QStringLiteral("id")));
    adoContract.fieldByName(QStringLiteral("id_contract")).setValue(ValueOf(adoClientContracte, QStringLiteral("id")));
}

void Tdm::adoContractAfterPost()
{
    IgnoreErrors([&] {
        saveClientField(QStringLiteral("TipAbon"), adoContract.fieldByName(QStringLiteral("Servicii")).value());
        adoClienti.post();
    });
}

void Tdm::adoContractAfterDelete()
{
    saveClientField(QStringLiteral("TipAbon"), ValueOf(adoContract, QStringLiteral("Servicii")).toString());
    adoClienti.post();
}

void Tdm::adoLuniGratuiteNewRecord()
{
    if (!HasRows(adoClientContracte)) {
        sys::Dialogs().message(QStringLiteral("Nu ati introdus contractul"));
        db::Abort();
    }
    adoLuniGratuite.fieldByName(QStringLiteral("id_contract")).setValue(ValueOf(adoClientContracte, QStringLiteral("id")));
}

// The month as the billing writes it, whatever case it was typed in: the free month is
// found and granted by that name.
void Tdm::adoLuniGratuiteBeforePost()
{
    db::Field& luna = adoLuniGratuite.fieldByName(QStringLiteral("luna"));
    if (luna.isNull())
        return;
    const QString canonical = CanonicalMonthName(luna.asString());
    if (canonical != luna.asString())
        luna.setValue(canonical);
}

// ---- Guarantees ---------------------------------------------------------------------

void Tdm::GarantiiNewRecord()
{
    if (!HasRows(adoNrFAct)) {
        sys::Dialogs().message(QStringLiteral("Intai emiteti factura!"));
        db::Abort();
    }
    const QString client = ValueOf(adoClienti, QStringLiteral("Cumparator")).toString();
    if (sys::Dialogs().askYesNo(QStringLiteral("Introduceti o noua garantie pentru clientul ") + client +
                                QStringLiteral(" ?")) != sys::Answer::Yes)
        return; // the empty row stays for the user to fill or cancel

    // A certificate is numbered only when its products can be added: their list is open
    // before the number is taken.
    if (!ProdusepeGarantii.active())
        ProdusepeGarantii.open();

    // Numbers run over all clients; the number is taken with the post of its row.
    db::Transaction t(cnc, db::Transaction::Mode::Write);
    const qint64 number = db::NextNumberAfterLargest(
        cnc, {QStringLiteral("Garantii"), QStringLiteral("NrGarantie"), {}, {}, QStringLiteral("Numarul garantiei")});
    Garantii.fieldByName(QStringLiteral("NrGarantie")).setValue(number);
    Garantii.fieldByName(QStringLiteral("id_Client")).setValue(ValueOf(adoClienti, QStringLiteral("id")));
    Garantii.fieldByName(QStringLiteral("id_factura")).setValue(ValueOf(adoNrFAct, QStringLiteral("id")));
    Garantii.fieldByName(QStringLiteral("Data")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    Garantii.post();
    t.commit();
    try {
        ProdusepeGarantii.insert();
    } catch (...) {
        // The products cannot be started: the certificate goes again with its number.
        IgnoreErrors([&] { Garantii.deleteRecord(); });
        throw;
    }
}

void Tdm::OpenGuarantees()
{
    if (Garantii.active())
        Garantii.refresh();
    else
        Garantii.open();
    if (!ProdusepeGarantii.active())
        ProdusepeGarantii.open();
}

void Tdm::GarantiiBeforeDelete()
{
    deleteWithChildren(QStringLiteral("Garantii"), Garantii.fieldByName(QStringLiteral("id")).value(),
                       {{"ProdusePeGarantie", "id_garantie"}});
}

void Tdm::ProdusepeGarantiiNewRecord()
{
    WindowsPort& w = windows();
    const QString caption = QStringLiteral("Produse de pe factura: ") +
                            (HasRows(adoNrFAct) ? adoNrFAct.fieldByName(QStringLiteral("nf")).displayText() : QString()) +
                            QLatin1Char('/') +
                            (HasRows(adoNrFAct) ? adoNrFAct.fieldByName(QStringLiteral("data")).displayText() : QString());
    w.setCaption(Window::GuaranteeProducts, caption);
    if (ValueOf(Garantii, QStringLiteral("NrGarantie")).isNull()) {
        sys::Dialogs().message(QStringLiteral("Introduceti intai garantia"));
        db::Abort();
    }
    w.show(Window::GuaranteeProducts);
}

// ---- Operators ----------------------------------------------------------------------

void Tdm::AngajatiAfterScroll()
{
    WindowsPort& w = windows();
    if (!w.isOpen(Window::NewClient) || !w.isActive(Window::NewClient))
        return;
    auto text = [&](const char* f) { return Angajati.fieldByName(QString::fromUtf8(f)).asString(); };
    w.setText(Window::NewClient, ctl::Delegate, text("Nume") + QLatin1Char(' ') + text("Prenume"));
    w.setText(Window::NewClient, ctl::DelegateCnp, text("CNP"));
    w.setText(Window::NewClient, ctl::DelegateIdSeries, text("SerieCI"));
    w.setText(Window::NewClient, ctl::DelegateIdNumber, text("NrCI"));
    w.setText(Window::NewClient, ctl::DelegateIdIssuer, text("Sectia"));
}

} // namespace invoicing
