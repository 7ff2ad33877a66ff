#pragma once
// The price update of the settings window: the lei prices of the whole price list
// recomputed from the foreign prices at the exchange rates of the settings row.
#include "common/money.h"

#include <optional>

namespace invoicing {

class Tdm;

// The new lei price (without VAT) of one product: from the euro price when it has one
// above 0, else from the dollar price when that is above 0; nullopt when it has
// neither (its Pret stays). An empty foreign price counts as 0.
std::optional<suite::Currency> LeiPriceFromRates(std::optional<suite::Currency> pretUEuro,
                                                 std::optional<suite::Currency> pretUUsa, suite::Currency cursEuro,
                                                 suite::Currency cursDolar);

// "Actualizeaza lista preturi": asks first; then, in one transaction, gives every
// product of adoPr its new Pret and recomputes its lei values (RecalcProductValues),
// and tells "Updatarea s-a facut cu succes!". The rates are those of the settings row
// (a pending edit of the row is saved first). An error rolls everything back and
// goes on to the caller's error box. Returns true when the list was updated.
bool UpdatePriceListFromRates(Tdm& dm);

} // namespace invoicing
