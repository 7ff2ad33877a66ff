// Delivery notes and orders of the current client, with their lines.
#include "invoicing/data/data_module.h"

#include "invoicing/data/document_rules.h"
#include "platform/db/dataset_helpers.h"

namespace invoicing {

using db::HasRows;
using db::Reopen;
using db::ValueOf;

// ---- Delivery notes -----------------------------------------------------------------

void Tdm::adoNrProfAfterScroll()
{
    // With delivery notes present, the lines are reopened with "pif" set to the current note's id;
    // otherwise they are closed so no other note's lines stay visible.
    if (HasRows(adoNrProf))
        Reopen(adoPrProforma, QStringLiteral("pif"), adoNrProf.fieldByName(QStringLiteral("id")).value());
    else
        adoPrProforma.close();
    // Runs in both branches, so the footers are rewritten even when the note list is empty.
    adoPrProformaTotals();
}

void Tdm::adoNrProfAfterPost()
{
    // Once a note is saved, its validate, preview and add-lines buttons on the main window are
    // enabled.
    for (const char* c : {ctl::ValidateDeliveryNote, ctl::PreviewDeliveryNote, ctl::AddDeliveryNoteLines})
        windows().setEnabled(Window::Main, QString::fromUtf8(c), true);
}

void Tdm::adoNrProfBeforeDelete()
{
    // Deletes the current note from Proforme together with its ProdusePeProforma rows whose
    // id_fact matches.
    deleteWithChildren(QStringLiteral("Proforme"), adoNrProf.fieldByName(QStringLiteral("id")).value(),
                       {{"ProdusePeProforma", "id_fact"}});
}

void Tdm::ProformeBeforeDelete()
{
    // The same cascade as for adoNrProf, with the id taken from the Proforme dataset.
    deleteWithChildren(QStringLiteral("Proforme"), Proforme.fieldByName(QStringLiteral("id")).value(),
                       {{"ProdusePeProforma", "id_fact"}});
}

void Tdm::adoPrProformaAfterOpen()
{
    // ValueOf returns null when the note list is closed or empty, so ron is false there and four
    // decimals are used.
    const bool ron = ValueOf(adoNrProf, QStringLiteral("moneda")).toString() == QLatin1String("RON");
    // Fields missing from the line query are skipped. For example, 12.5 shows as 12.50 for RON and
    // as 12.5000 for any other currency.
    for (const char* f : {"PretUnitar", "Valoare", "ValoareTVA"})
        if (db::Field* field = adoPrProforma.findField(QString::fromUtf8(f)))
            field->displayFormat = ron ? QStringLiteral("0.00") : QStringLiteral("0.0000");
}

void Tdm::adoPrProformaTotals()
{
    const TotalsText t = RecalcDeliveryNoteTotals(adoNrProf, MoneyDecimals);
    windows().setFooter(Window::Main, ctl::DeliveryNoteLineGrid, QStringLiteral("Valoare"), t.value);
    windows().setFooter(Window::Main, ctl::DeliveryNoteLineGrid, QStringLiteral("ValoareTVA"), t.vat);
}

void Tdm::adoPrProformaLineValidate()
{
    RecalcDeliveryNoteLine(adoPrProforma, adoNrProf, MoneyDecimals);
}

// ---- Orders -------------------------------------------------------------------------

void Tdm::adoComenziAfterScroll()
{
    if (HasRows(adoComenzi)) {
        // An order with no lines leaves the line dataset closed rather than open and empty.
        Reopen(adoPrComandate, QStringLiteral("idc"), adoComenzi.fieldByName(QStringLiteral("id")).value());
        if (adoPrComandate.isEmpty())
            adoPrComandate.close();
    } else {
        adoPrComandate.close();
    }
    // These footers show the order's stored Valoare and ValoareTVA. A null value, with no order or
    // no stored total, shows the empty-totals text from the invoicing format settings.
    auto footer = [&](const char* field) {
        const QVariant v = ValueOf(adoComenzi, QString::fromUtf8(field));
        return v.isNull() ? EmptyTotalsText(suite::FormatSettings::invoicing()).value
                          : adoComenzi.fieldByName(QString::fromUtf8(field)).asString();
    };
    windows().setFooter(Window::Main, ctl::OrderLineGrid, QStringLiteral("Valoare"), footer("Valoare"));
    windows().setFooter(Window::Main, ctl::OrderLineGrid, QStringLiteral("ValoareTVA"), footer("ValoareTVA"));
}

void Tdm::adoComenziBeforeDelete()
{
    // Deletes the order from Comenzi together with its ServiciiComandate rows whose id_fact
    // matches.
    deleteWithChildren(QStringLiteral("Comenzi"), adoComenzi.fieldByName(QStringLiteral("id")).value(),
                       {{"ServiciiComandate", "id_fact"}});
}

void Tdm::adoPrComandateTotals()
{
    // Unlike the scroll footers, these totals are recomputed through RecalcOrderTotals, rounded to
    // MoneyDecimals.
    const TotalsText t = RecalcOrderTotals(adoComenzi, MoneyDecimals);
    windows().setFooter(Window::Main, ctl::OrderLineGrid, QStringLiteral("Valoare"), t.value);
    windows().setFooter(Window::Main, ctl::OrderLineGrid, QStringLiteral("ValoareTVA"), t.vat);
}

void Tdm::adoPrComandateLineValidate()
{
    RecalcOrderLine(adoPrComandate, adoComenzi, MoneyDecimals);
}

} // namespace invoicing
