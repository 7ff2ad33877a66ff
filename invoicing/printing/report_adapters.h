#pragma once
// The main window's named data adapters: the names under which report templates find the
// data module's datasets ("frxDBDataset1", "adoSetari", "frxContracte", ...). Two names
// serve two datasets each: "frxDBDataset1" is the current client's invoice list, or the
// day list of proformas for the reports that walk that list; "frxDBDataset2" is always the
// current invoice's lines (their euro and dollar columns included). Binding never opens,
// closes or requeries a dataset.
namespace reports {
class Report;
}

namespace invoicing {

class Tdm;

enum class InvoiceAdapters {
    CurrentInvoice, // frxDBDataset1 = the current invoice of adoNrFAct (one row)
    DayList,        // frxDBDataset1 = adoNrFactSBL, every row
};

// Binds every adapter name, then the data module's registry for the names templates
// spell after the datasets themselves ("adoPrCump", "dm.adoSetari").
void BindMainWindowAdapters(reports::Report& report, Tdm& dm,
                            InvoiceAdapters invoices = InvoiceAdapters::CurrentInvoice);

} // namespace invoicing
