/*
 * Tells one report, by name, which data module dataset each template adapter reads. Names marked
 * CurrentRowOnly show just the dataset's current row; the others show every row. The invoices
 * argument only decides what "frxDBDataset1" reads. Both ReportPrinting::previewGraphic and the
 * frxReport1 routines call this right before prepare, so a report sees the rows current at that
 * moment.
 */
#include "invoicing/printing/report_adapters.h"

#include "invoicing/data/data_module.h"
#include "platform/reports/report.h"

namespace invoicing {

// With DayList, frxDBDataset1 reads every row of adoNrFactSBL, which OpenDayList must already have
// opened. With CurrentInvoice, it reads one row: the invoice the client's list points at.
void BindMainWindowAdapters(reports::Report& report, Tdm& dm, InvoiceAdapters invoices)
{
    using reports::RowScope;
    // The documents of the current client print the current row of their list only.
    if (invoices == InvoiceAdapters::DayList)
        report.bindDataSet(QStringLiteral("frxDBDataset1"), dm.adoNrFactSBL);
    else
        report.bindDataSet(QStringLiteral("frxDBDataset1"), dm.adoNrFAct, RowScope::CurrentRowOnly);
    // All of the invoice's lines, never one row, so line bands repeat for each product of the
    // current invoice.
    report.bindDataSet(QStringLiteral("frxDBDataset2"), dm.adoPrCump);
    report.bindDataSet(QStringLiteral("frxDBDataset5"), dm.adoIncasari, RowScope::CurrentRowOnly);
    report.bindDataSet(QStringLiteral("frxDBDataset6"), dm.adoComenzi, RowScope::CurrentRowOnly);
    report.bindDataSet(QStringLiteral("frxDBDataset7"), dm.adoPrComandate);
    report.bindDataSet(QStringLiteral("frxDBDataset8"), dm.adoClienti);
    report.bindDataSet(QStringLiteral("frxDBDataset9"), dm.adoCategorii);
    report.bindDataSet(QStringLiteral("frxDBDataset10"), dm.adoSortim);
    report.bindDataSet(QStringLiteral("frxDBDataset11"), dm.adoProdSort);
    report.bindDataSet(QStringLiteral("frxDBDataset12"), dm.adoRaportareBucatatarie);
    report.bindDataSet(QStringLiteral("frxDBDataset13"), dm.adoRapBucTotal);
    // adoSetari is bound under two names, "adoSetari" and "frxDBDataset17Setari", each limited to
    // its current row, so templates can use either name.
    report.bindDataSet(QStringLiteral("adoSetari"), dm.adoSetari, RowScope::CurrentRowOnly);
    report.bindDataSet(QStringLiteral("frxContracte"), dm.adoClientContracte, RowScope::CurrentRowOnly);
    report.bindDataSet(QStringLiteral("frxServiciiContract"), dm.adoContract);
    report.bindDataSet(QStringLiteral("frxDBDataset17Setari"), dm.adoSetari, RowScope::CurrentRowOnly);
    report.bindDataSet(QStringLiteral("frxDBDataset18"), dm.adoZiLuna);
    report.bindDataSet(QStringLiteral("frxDBDataset19"), dm.adoContracteExpira);
    report.bindDataSet(QStringLiteral("frxDBDataset20"), dm.adoToateService);
    report.bindDataSet(QStringLiteral("frxDBDataset21"), dm.adoToateIncasarile);
    // Graphic templates name the datasets themselves; the invoice and its receipt are
    // the current rows there too.
    report.bindDataSet(QStringLiteral("adoNrFAct"), dm.adoNrFAct, RowScope::CurrentRowOnly);
    report.bindDataSet(QStringLiteral("adoIncasari"), dm.adoIncasari, RowScope::CurrentRowOnly);
    // The registry is bound after every explicit name. It covers names that templates spell after
    // the datasets themselves.
    report.bindRegistry(dm.registry);
}

} // namespace invoicing
