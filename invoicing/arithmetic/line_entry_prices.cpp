/*
 * Computes the unit price, value and VAT of document lines taken from the price list or from
 * stock. Invoice lines choose between a percentage line and a regular line, then between VAT by
 * rate, a unit discount in the VAT column (type 3), or no VAT. The arithmetic and rounding of
 * values and VAT are delegated to the line functions of document_arithmetic. Integer VAT rates are
 * turned into Currency by RateOf before those functions see them.
 */
#include "invoicing/arithmetic/line_entry_prices.h"

#include "invoicing/arithmetic/document_arithmetic.h"

namespace invoicing {
namespace {

constexpr long double kScale = 1e4L;

long double R(long double x, int decimals)
{
    return suite::RoundToDecimals(x, static_cast<std::uint16_t>(decimals));
}

long double C(Currency c)
{
    return c.countAsExtended();
}

Currency RateOf(int cotaTva)
{
    // A whole-number rate becomes a Currency of that value, for example 19 becomes count 19 *
    // Scale.
    return Currency::fromCount(qint64(cotaTva) * Currency::Scale);
}

bool VatByRate(int tipFact)
{
    return tipFact == 0 || tipFact == 1 || tipFact == 2;
}

// A percentage line takes q percent of the base; with VAT by the rate for the types
// 0 to 2, with no unit price and no VAT for 3 and 20.
LineAmounts PercentageLine(Currency base, double quantity, int cotaTva, int tipFact, int decimals)
{
    LineAmounts a;
    // The share is quantity percent of the base; types 3 and 20 get only this value, with unit
    // price and VAT left default.
    a.valoare = Store(R(base.value() * static_cast<long double>(quantity) / 100, decimals));
    if (VatByRate(tipFact)) {
        a.pretUnitar = Store(R(base.value(), decimals));
        // Here the rate is a plain integer, so only one count is divided out: value 10.00 (count
        // 100000) * 19 / 100 / 10^4 gives 1.90.
        a.valoareTva = Store(R(C(a.valoare) * cotaTva / 100 / kScale, decimals));
    }
    return a;
}

} // namespace

QString PeriodLineName(const QString& denPr, const QString& month, const QString& year)
{
    return denPr + QStringLiteral(" pe ") + month + QLatin1Char('/') + year;
}

Currency DiscountedPrice(Currency p, qint64 discount)
{
    // Not rounded to the document's decimals, only stored: 10.00 at discount 15 gives (100000 -
    // 15000) / 10^4 = 8.5.
    return Store((C(p) - C(p) * static_cast<long double>(discount) / 100) / kScale);
}

Currency ProposedSalePrice(Currency pret, long double markup)
{
    return Store(R((C(pret) + C(pret) * markup / 100) / kScale, 2));
}

bool IsPercentageUnit(const QString& um)
{
    return um.contains(QLatin1Char('%'));
}

bool PercentageBaseWithoutPercentLines(int tipFact)
{
    return tipFact == 3 || tipFact == 20;
}

bool HasPercentageRule(int tipFact)
{
    return VatByRate(tipFact) || PercentageBaseWithoutPercentLines(tipFact);
}

LineAmounts PriceListInvoiceLine(const InvoiceLineInput& in)
{
    // A percentage unit only matters for types that have a percentage rule; on any other type the
    // line is priced like a regular one.
    if (in.percentage && HasPercentageRule(in.tipFact))
        return PercentageLine(in.base, in.quantity, in.cotaTva, in.tipFact, in.decimals);
    LineAmounts a;
    a.pretUnitar = DiscountedPrice(in.p, in.discount);
    const LineValues v = InvoiceLineValues(in.quantity, a.pretUnitar, RateOf(in.cotaTva), in.decimals);
    a.valoare = v.valoare;
    // Types other than 0..3 leave the VAT field default.
    if (VatByRate(in.tipFact))
        a.valoareTva = v.valoareTva;
    else if (in.tipFact == 3) // the unit discount
        a.valoareTva = Store(R((C(in.p) - C(a.pretUnitar)) / kScale, in.decimals));
    return a;
}

LineAmounts StockInvoiceLine(const StockInvoiceLineInput& in)
{
    if (in.percentage && HasPercentageRule(in.tipFact))
        return PercentageLine(in.base, in.quantity, in.cotaTva, in.tipFact, in.decimals);
    LineAmounts a;
    a.pretUnitar = Store(R(in.salePrice.value(), in.decimals));
    // VAT from the unrounded product of price and quantity.
    const LineValues v = DeliveryNoteLineValues(in.quantity, a.pretUnitar, RateOf(in.cotaTva), in.decimals);
    a.valoare = v.valoare;
    if (VatByRate(in.tipFact))
        a.valoareTva = v.valoareTva;
    else if (in.tipFact == 3)
        a.valoareTva = Store(R(R(in.pretIesire.value(), 2) - R(a.pretUnitar.value(), 2), 2));
    return a;
}

LineAmounts PriceListNoteLine(Currency p, qint64 discount, double quantity, Currency cotaTva, int decimals)
{
    LineAmounts a;
    // Unlike DiscountedPrice, the note's discounted price is rounded to the document's decimals
    // before it is used.
    a.pretUnitar = Store(R((C(p) - C(p) * static_cast<long double>(discount) / 100) / kScale, decimals));
    const LineValues v = OrderLineValues(quantity, a.pretUnitar, cotaTva, decimals);
    a.valoare = v.valoare;
    a.valoareTva = v.valoareTva;
    return a;
}

LineAmounts StockNoteLine(Currency pretIesire, double quantity, Currency cotaTva, int decimals)
{
    LineAmounts a;
    a.pretUnitar = Store(R(pretIesire.value(), decimals));
    const LineValues v = DeliveryNoteLineValues(quantity, a.pretUnitar, cotaTva, decimals);
    a.valoare = v.valoare;
    a.valoareTva = v.valoareTva;
    return a;
}

} // namespace invoicing
