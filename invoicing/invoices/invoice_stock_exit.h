#pragma once
// The stock exit of the current invoice (dm.adoNrFAct with its lines in dm.adoPrCump),
// as the validation runs it and as the invoice list's context menu offers it again.
// The invoice's number commits in the invoicing database and its exit in the stock
// database; one transaction cannot hold both, so a validation stopped between the two
// (a crash, a lost network drive) leaves a numbered invoice whose goods are still in
// stock. The menu entry takes them out then, once: the exit itself refuses an invoice
// whose exit the stock database already holds.
#include "invoicing/invoices/stock_exit.h"

namespace invoicing {

class Tdm;

struct CurrentInvoiceExit {
    StockExitInvoice invoice;
    std::vector<StockExitLine> lines;
    bool hasStockLines = false; // a line names a warehouse (id_magazie above 0)
};

// The current invoice and its lines as the exit needs them; the line list is left on
// its first line.
CurrentInvoiceExit ReadCurrentInvoiceExit(Tdm& dm);

// The validation's step: when a line names a warehouse, asks "Doriti sa scadeti  marfa
// din stoc?" and on Yes runs the exit.
void IssueStockOfCurrentInvoice(Tdm& dm);

// The invoice menu's "Scade din stoc marfa acestei facturi": refuses an unnumbered or
// cancelled invoice, one without goods from stock and one whose exit is done already,
// then asks and runs the exit like the validation.
void IssueStockOfCurrentInvoiceAgain(Tdm& dm);

} // namespace invoicing
