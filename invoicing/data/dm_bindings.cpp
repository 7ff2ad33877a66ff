// Which handler answers which dataset and field event.
#include "invoicing/data/data_module.h"
#include "invoicing/data/document_rules.h"

namespace invoicing {

namespace {

// Binds a field's validate handler whenever the dataset opens (fields are rebuilt on open).
void OnValidate(db::DataSet& ds, const QStringList& fields, std::function<void(db::Field&)> handler)
{
    // The handler goes on the field defaults, not on a live field, so it survives every reopen.
    // Each name in the list gets its own copy of the same handler.
    for (const QString& name : fields)
        ds.fieldDefaults(name).onValidate = handler;
}

// "After open and after scroll": the dataset fires AfterScroll after an open that finds a
// row, so AfterOpen runs the rule itself only for an empty result.
void AfterOpenOrScroll(db::DataSet& ds, std::function<void(db::DataSet&)> handler)
{
    // Each open therefore runs the rule exactly once. An open that finds rows runs it through
    // afterScroll, and an open that finds none runs it through afterOpen.
    ds.afterScroll = handler;
    ds.afterOpen = [handler](db::DataSet& d) {
        if (d.isEmpty())
            handler(d);
    };
}

} // namespace

void Tdm::bindEvents()
{
    // adoSetariNewRecord aborts every insert, so the settings table keeps its single row.
    adoSetari.onNewRecord = [this](db::DataSet&) { adoSetariNewRecord(); };
    // A format typed in the settings is copied as a display format to the invoice numbers here and
    // to the receipt numbers on the next line.
    OnValidate(adoSetari, {QStringLiteral("FormatNF")}, [this](db::Field&) { adoSetariFormatNFValidate(); });
    OnValidate(adoSetari, {QStringLiteral("FormatNC")}, [this](db::Field&) { adoSetariFormatNCValidate(); });

    // Moving to a client reopens most client-bound datasets. Binding it for an empty open too lets
    // the same handler disable the document buttons when no client exists.
    AfterOpenOrScroll(adoClienti, [this](db::DataSet&) { adoClientiAfterScroll(); });
    adoClienti.afterDelete = [this](db::DataSet&) { adoClientiAfterDelete(); };
    adoClienti.onCalcFields = [this](db::DataSet&) { adoClientiCalcFields(); };

    // Both invoice lists share one set of rules. Each handler gets the dataset that fired, so
    // numbering and deletion act on whichever list the user works in.
    for (db::DataSet* invoices : {&adoNrFAct, &adoNrFactSBL}) {
        AfterOpenOrScroll(*invoices, [this](db::DataSet& ds) { adoNrFActAfterScroll(ds); });
        invoices->onNewRecord = [this](db::DataSet& ds) { adoNrFActNewRecord(ds); };
        invoices->beforeDelete = [this](db::DataSet& ds) { adoNrFActBeforeDelete(ds); };
        invoices->afterDelete = [this](db::DataSet& ds) { adoNrFActAfterDelete(ds); };
    }
    // Only adoNrFAct validates nf; adoNrFactSBL gets the scroll, insert and delete rules but not
    // this one.
    OnValidate(adoNrFAct, {QStringLiteral("nf")}, [this](db::Field& f) { adoNrFActnfValidate(f); });
    // Invoices deleted from the list of all invoices lose their lines and receipts the same way.
    adoToateFacturile.beforeDelete = [this](db::DataSet& ds) { adoNrFActBeforeDelete(ds); };
    // This list gets no scroll or new-record handler: only deletion carries the invoice's rules.
    adoToateFacturile.afterDelete = [this](db::DataSet& ds) { adoNrFActAfterDelete(ds); };

    adoPrCump.afterOpen = [this](db::DataSet&) { adoPrCumpAfterOpen(); };
    // Runs before any change to a line, ahead of the Cantitate and PretUnitar validations bound
    // below.
    adoPrCump.beforeEdit = [this](db::DataSet&) { adoPrCumpBeforeEdit(); };
    OnValidate(adoPrCump, {QStringLiteral("Cantitate")}, [this](db::Field&) { adoPrCumpCantitateValidate(); });
    OnValidate(adoPrCump, {QStringLiteral("PretUnitar")}, [this](db::Field&) { adoPrCumpPretUnitarValidate(); });
    // After a line is posted or deleted, its handlers run against the invoice still current in
    // adoNrFAct.
    adoPrCump.afterPost = [this](db::DataSet&) { adoPrCumpAfterPost(); };
    adoPrCump.beforeDelete = [this](db::DataSet&) { adoPrCumpBeforeDelete(); };
    adoPrCump.afterDelete = [this](db::DataSet&) { adoPrCumpAfterDelete(); };
    adoPrCump.afterScroll = [this](db::DataSet&) { adoPrCumpAfterScroll(); };

    adoIncasari.afterScroll = [this](db::DataSet&) { adoIncasariAfterScroll(); };
    adoIncasari.afterPost = [this](db::DataSet&) { adoIncasariAfterPost(); };
    // Only Suma is validated on a receipt; other receipt fields take no handler.
    OnValidate(adoIncasari, {QStringLiteral("Suma")}, [this](db::Field&) { adoIncasariSumaValidate(); });
    adoIncasari.afterDelete = [this](db::DataSet&) { adoIncasariAfterDelete(); };

    adoNrProf.afterScroll = [this](db::DataSet&) { adoNrProfAfterScroll(); };
    adoNrProf.afterPost = [this](db::DataSet&) { adoNrProfAfterPost(); };
    adoNrProf.beforeDelete = [this](db::DataSet&) { adoNrProfBeforeDelete(); };
    // The all-delivery-notes list has its own delete handler, separate from adoNrProf's.
    Proforme.beforeDelete = [this](db::DataSet&) { ProformeBeforeDelete(); };
    adoPrProforma.afterOpen = [this](db::DataSet&) { adoPrProformaAfterOpen(); };
    // The chained assignment copies one lambda into all three events, so the delivery note's
    // totals are recomputed after a line is inserted, posted or deleted.
    adoPrProforma.afterInsert = adoPrProforma.afterPost = adoPrProforma.afterDelete =
        [this](db::DataSet&) { adoPrProformaTotals(); };
    // One handler serves both fields: a change to either quantity or unit price recomputes the
    // line the same way.
    OnValidate(adoPrProforma, {QStringLiteral("Cantitate"), QStringLiteral("PretUnitar")},
               [this](db::Field&) { adoPrProformaLineValidate(); });

    adoComenzi.afterScroll = [this](db::DataSet&) { adoComenziAfterScroll(); };
    adoComenzi.beforeDelete = [this](db::DataSet&) { adoComenziBeforeDelete(); };
    // Unlike delivery-note lines, order lines recompute totals only after a post or delete, not
    // after an insert.
    adoPrComandate.afterPost = adoPrComandate.afterDelete = [this](db::DataSet&) { adoPrComandateTotals(); };
    OnValidate(adoPrComandate, {QStringLiteral("Cantitate"), QStringLiteral("PretUnitar")},
               [this](db::Field&) { adoPrComandateLineValidate(); });

    // Bound for an empty open too, so the services and free-month lists are reopened when the
    // client has no contracts.
    AfterOpenOrScroll(adoClientContracte, [this](db::DataSet&) { adoClientContracteAfterScroll(); });
    adoClientContracte.onNewRecord = [this](db::DataSet&) { adoClientContracteNewRecord(); };
    adoClientContracte.afterPost = [this](db::DataSet&) { adoClientContracteAfterPost(); };
    adoClientContracte.afterDelete = [this](db::DataSet&) { adoClientContracteAfterDelete(); };
    // On each open, the lei columns show 2 decimals for a RON contract and 4 for any other
    // currency.
    adoContract.afterOpen = [this](db::DataSet&) { adoContractAfterOpen(); };
    adoContract.onNewRecord = [this](db::DataSet&) { adoContractNewRecord(); };
    adoContract.afterPost = [this](db::DataSet&) { adoContractAfterPost(); };
    adoContract.afterDelete = [this](db::DataSet&) { adoContractAfterDelete(); };
    adoLuniGratuite.onNewRecord = [this](db::DataSet&) { adoLuniGratuiteNewRecord(); };
    // Runs before every post, so a month typed in any case is stored in its canonical form.
    adoLuniGratuite.beforePost = [this](db::DataSet&) { adoLuniGratuiteBeforePost(); };

    // A new guarantee asks for confirmation, then takes and posts its number in a write
    // transaction.
    Garantii.onNewRecord = [this](db::DataSet&) { GarantiiNewRecord(); };
    Garantii.beforeDelete = [this](db::DataSet&) { GarantiiBeforeDelete(); };
    ProdusepeGarantii.onNewRecord = [this](db::DataSet&) { ProdusepeGarantiiNewRecord(); };

    AfterOpenOrScroll(adoCategorii, [this](db::DataSet&) { adoCategoriiAfterScroll(); });
    adoSortim.onNewRecord = [this](db::DataSet&) { adoSortimNewRecord(); };
    adoSortim.beforeDelete = [this](db::DataSet&) { adoSortimBeforeDelete(); };
    adoSortim.afterScroll = [this](db::DataSet&) { adoSortimAfterScroll(); };
    adoSortim.afterPost = [this](db::DataSet&) { adoSortimAfterPost(); };
    adoProdSort.onNewRecord = [this](db::DataSet&) { adoProdSortNewRecord(); };
    adoProdSort.afterPost = [this](db::DataSet&) { adoProdSortAfterPost(); };
    adoProdSort.afterScroll = [this](db::DataSet&) { adoProdSortAfterScroll(); };
    // These five fields share one handler, so a change to quantity, VAT rate, euro price, price
    // with VAT or currency recomputes the row the same way.
    OnValidate(adoProdSort,
               {QStringLiteral("Cantit"), QStringLiteral("cotaTVA"), QStringLiteral("PretUEuro"),
                QStringLiteral("PretUTVA"), QStringLiteral("moneda")},
               [this](db::Field&) { adoProdSortPretValidate(); });
    // A price without VAT typed in the list: the price with VAT and the values follow.
    OnValidate(adoProdSort, {QStringLiteral("Pret")},
               [this](db::Field&) { RecalcPriceListRowFromPrice(adoProdSort, MoneyDecimals); });

    // These three lists have scroll handlers only: no open, insert, post or delete rule is bound
    // to them.
    adoSort.afterScroll = [this](db::DataSet&) { adoSortAfterScroll(); };
    adoMat.afterScroll = [this](db::DataSet&) { adoMatAfterScroll(); };
    Angajati.afterScroll = [this](db::DataSet&) { AngajatiAfterScroll(); };
}

} // namespace invoicing
