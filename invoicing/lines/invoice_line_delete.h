#pragma once
// Deleting a line of an invoice that is not yet validated, and giving the deleted
// quantity back to the price-list product of the same name.
#include "invoicing/arithmetic/document_arithmetic.h"

#include <QString>

namespace invoicing {

class Tdm;

// The totals of the current invoice in the main window's totals boxes and line footers.
void ShowInvoiceTotals(Tdm& dm, const TotalsText& totals);

// A subscription installation line ("Abona" and "instalare", any case) has no product
// in the price list to give its quantity back to.
bool IsInstallationSubscription(const QString& name);

// The product's quantity after a line of `lineQuantity` is given back: the sum when it
// is above 0, else 0.
double ReturnedQuantity(double productQuantity, double lineQuantity);

// Gives dm.OldQuantity back to the product named `name` (ignoring case) among the loaded
// products of the current sub-category (adoProdSort) and saves it. Nothing happens for
// an installation subscription line or a product that is not loaded.
void ReturnLineQuantity(Tdm& dm, const QString& name);

// The line navigator's "-" on the current line of the current invoice. The invoice's
// totals and the client's balance follow, whether or not it was the invoice's last line;
// an invoice's only line goes with the line list closed. Then ReturnLineQuantity.
void DeleteInvoiceLine(Tdm& dm);

} // namespace invoicing
