// The price update: lei prices of the price list from the foreign prices.
#include "invoicing/settings/price_update.h"

#include "invoicing/data/data_module.h"
#include "invoicing/data/document_rules.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using suite::Currency;

namespace {

// Multiplies the raw counts and divides by 10^8, which removes both count scales in one step, then
// rounds to 2 decimals. Example: rate count 49750 times price count 100000 is 4975000000, divided
// by 10^8 gives 49.75.
Currency FromRate(Currency rate, Currency foreign)
{
    // R2(c(rate) * c(price) / 10^8): two counts multiplied, the scale divided out once.
    return Store(suite::RoundToDecimals(rate.countAsExtended() * foreign.countAsExtended() / 100000000.0L, 2));
}

std::optional<Currency> CurrencyOf(const db::DataSet& ds, const char* field)
{
    const db::Field& f = ds.fieldByName(QString::fromUtf8(field));
    // A null field gives nullopt rather than 0. LeiPriceFromRates still treats that as 0.
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

// A settings edit the user has not saved yet holds the rates just typed.
void SavePendingSettings(db::DataSet& setari)
{
    if (setari.state() == db::DataSetState::Edit || setari.state() == db::DataSetState::Insert)
        setari.post();
}

} // namespace

std::optional<Currency> LeiPriceFromRates(std::optional<Currency> pretUEuro, std::optional<Currency> pretUUsa,
                                          Currency cursEuro, Currency cursDolar)
{
    const Currency euro = pretUEuro.value_or(Currency{});
    const Currency usd = pretUUsa.value_or(Currency{});
    // Euro wins whenever it is above 0, and the dollar price is used only when the euro price is
    // exactly 0. A negative euro price with a positive dollar price matches neither branch and
    // returns nullopt.
    if (euro.count == 0 && usd.count > 0)
        return FromRate(cursDolar, usd);
    if (euro.count > 0)
        return FromRate(cursEuro, euro);
    return std::nullopt;
}

bool UpdatePriceListFromRates(Tdm& dm)
{
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa updatati lista de preturi in lei la noile cursuri?"))
        != sys::Answer::Yes)
        return false;

    if (!dm.adoSetari.active())
        dm.adoSetari.open();
    // Posting first means the rates read below are the ones just typed, not the stored ones.
    SavePendingSettings(dm.adoSetari);
    const Currency cursEuro = CurrencyOf(dm.adoSetari, "CursEuro").value_or(Currency{});
    const Currency cursDolar = CurrencyOf(dm.adoSetari, "CursDolar").value_or(Currency{});

    db::DataSet& pr = dm.adoPr;
    // Closing and reopening rereads the price list before the loop walks it.
    pr.close();
    pr.open();
    // Bound controls are switched off for the row-by-row edit, and both exit paths switch them
    // back on.
    pr.disableControls();
    try {
        db::Transaction transaction(dm.cnc);
        for (pr.first(); !pr.eof(); pr.next()) {
            pr.edit();
            if (const auto pret = LeiPriceFromRates(CurrencyOf(pr, "PretUEuro"), CurrencyOf(pr, "PretUUSA"), cursEuro,
                                                    cursDolar))
                pr.fieldByName(QStringLiteral("Pret")).setAsCurrency(*pret);
            // Runs for every row, even when Pret was left as it was, so the lei values of each
            // product are recomputed with MoneyDecimals.
            RecalcProductValues(pr, dm.MoneyDecimals);
            pr.post();
        }
        // The commit comes only after every row has been posted.
        transaction.commit();
    } catch (...) {
        // Nothing of the update stays: the rows shown go back to what is stored.
        if (pr.state() != db::DataSetState::Browse)
            pr.cancel();
        pr.enableControls();
        pr.requery();
        if (dm.adoProdSort.active())
            dm.adoProdSort.requery();
        // Rethrows after restoring the displayed rows, so the caller still sees the error.
        throw;
    }
    pr.enableControls();
    pr.requery();
    if (dm.adoProdSort.active())
        dm.adoProdSort.requery();
    sys::Dialogs().message(QStringLiteral("Updatarea s-a facut cu succes!"));
    return true;
}

} // namespace invoicing
