/*
 * Computes line values and VAT, document totals, price-list values and receipt remainders from
 * Currency counts. Each formula takes counts through C as long double and divides out the scale at
 * the end: 10^4 after one count, 10^8 after a product of two counts. The result is rounded through
 * R and stored with Store. The three line functions differ only in operand order and in whether
 * VAT uses the stored or the unrounded value. Because each operation rounds in long double,
 * reordering a formula can change its last digit.
 */
#include "invoicing/arithmetic/document_arithmetic.h"

#include "invoicing/arithmetic/amount_to_words.h"

#include <QStringList>

namespace invoicing {
namespace {

// A Currency count is its value times 10^4, so one count divides by kScale and a product of two
// counts divides by kScale2.
constexpr long double kScale = 1e4L; // one count
constexpr long double kScale2 = 1e8L; // a product of two counts

long double R(long double x, int decimals)
{
    return suite::RoundToDecimals(x, static_cast<std::uint16_t>(decimals));
}

long double C(Currency c)
{
    return c.countAsExtended();
}

} // namespace


int MoneyDecimals(const QString& moneda)
{
    return moneda == QLatin1String("RON") ? 2 : 4;
}

LineValues InvoiceLineValues(double cantitate, Currency pretUnitar, Currency cotaTva, int decimals)
{
    LineValues v;
    v.valoare = Store(R(static_cast<long double>(cantitate) * C(pretUnitar) / kScale, decimals));
    // VAT uses the already rounded and stored value: rate 19 (count 190000) times value 100.00
    // (count 1000000) is 1.9e11; / 100 / 10^8 gives 19.
    v.valoareTva = Store(R(C(cotaTva) * C(v.valoare) / 100 / kScale2, decimals));
    return v;
}

LineValues DeliveryNoteLineValues(double cantitate, Currency pretUnitar, Currency cotaTva, int decimals)
{
    LineValues v;
    // This product is kept unrounded so that the VAT below is computed from it rather than from
    // the rounded value.
    const long double product = C(pretUnitar) * static_cast<long double>(cantitate);
    v.valoare = Store(R(product / kScale, decimals));
    v.valoareTva = Store(R(C(cotaTva) / 100 * product / kScale2, decimals));
    return v;
}

LineValues OrderLineValues(double cantitate, Currency pretUnitar, Currency cotaTva, int decimals)
{
    LineValues v;
    v.valoare = Store(R(C(pretUnitar) * static_cast<long double>(cantitate) / kScale, decimals));
    v.valoareTva = Store(R(C(v.valoare) * C(cotaTva) / 100 / kScale2, decimals));
    return v;
}

bool PercentageLinesCount(int tipFact)
{
    return tipFact == 0 || tipFact == 1 || tipFact == 2 || tipFact == 4;
}

DocumentTotals RoundTotals(const LineSums& sums, int decimals)
{
    // With no counting line the totals are default-constructed instead of rounding the empty sums.
    if (!sums.anyLine)
        return {};
    DocumentTotals t;
    t.total = Store(R(sums.total.value(), decimals));
    t.valoare = Store(R(sums.value.value(), decimals));
    t.valoareTva = Store(R(sums.vat.value(), decimals));
    return t;
}

TotalsText FormatTotals(const LineSums& sums, int decimals, const suite::FormatSettings& fs)
{
    // With no line every sum is empty and shows as 0.
    return {suite::FormatThousands(sums.vat.value(), decimals, fs),
            suite::FormatThousands(sums.value.value(), decimals, fs),
            suite::FormatThousands(sums.total.value(), decimals, fs)};
}

TotalsText EmptyTotalsText(const suite::FormatSettings& fs)
{
    // Zero through the "0.00" mask: the program's decimal separator, like every amount.
    return FormatTotals(LineSums{}, 2, fs);
}

void ComputePriceListRow(PriceListRow& row)
{
    const int d = MoneyDecimals(row.moneda);
    const long double cantit = row.cantit;
    // Lei prices include VAT, so the total comes first and the net value is taken out of it.
    row.totalLei = Store(R(cantit * C(row.pretUTva) / kScale, d));
    // 10^6 is the count of 100: the scales cancel and the result is a value.
    row.valoareLei = Store(R(C(row.totalLei) * 100 / (C(row.cotaTva) + 1e6L), d));
    row.tva = Store(R((C(row.totalLei) - C(row.valoareLei)) / kScale, d));
    // Net unit price is the net value per unit; a quantity of 0 would divide by zero, so the net
    // value itself is stored.
    row.pret = row.cantit != 0 ? Store(R(C(row.valoareLei) / cantit / kScale, d)) : row.valoareLei;

    // Dollar and euro prices are treated as net: VAT is added on top, always at 4 decimals
    // whatever the currency.
    row.valoareUsa = Store(R(cantit * C(row.pretUUsa) / kScale, 4));
    row.tvaUsa = Store(R(C(row.cotaTva) * C(row.valoareUsa) / 100 / kScale2, 4));
    row.totalUsa = Store(R((C(row.tvaUsa) + C(row.valoareUsa)) / kScale, 4));

    row.valoareEuro = Store(R(cantit * C(row.pretUEuro) / kScale, 4));
    row.tvaEuro = Store(R(C(row.cotaTva) * C(row.valoareEuro) / 100 / kScale2, 4));
    row.totalEuro = Store(R((C(row.tvaEuro) + C(row.valoareEuro)) / kScale, 4));
}

Currency PriceWithVat(Currency pret, Currency cotaTva, int decimals)
{
    // count x (10^6 + rate count) / 10^6 is a count: / 10^4 more gives the value.
    return Store(R(C(pret) * (C(cotaTva) + 1e6L) / 1e10L, decimals));
}

ProductValues ComputeProductValues(double cantit, Currency pret, Currency cotaTva)
{
    ProductValues v;
    // Always 2 decimals, independent of the document's currency.
    v.valoareLei = Store(R(static_cast<long double>(cantit) * C(pret) / kScale, 2));
    v.tva = Store(R(C(cotaTva) * C(v.valoareLei) / 100 / kScale2, 2));
    v.totalLei = Store(R((C(v.tva) + C(v.valoareLei)) / kScale, 2));
    return v;
}

std::optional<int> WordsCurrencyCode(const QString& moneda)
{
    if (moneda == QLatin1String("RON"))
        return WordsCurrencyLei;
    if (moneda == QLatin1String("EURO"))
        return WordsCurrencyEuro;
    if (moneda == QLatin1String("$"))
        return WordsCurrencyDollar;
    return std::nullopt;
}

std::optional<QString> RemainderComment(Currency total, std::optional<Currency> otherReceipts, Currency suma,
                                        const suite::FormatSettings& fs)
{
    static const QString prefix = QStringLiteral("Rest plata:");
    // A first receipt shows the difference as a plain value, and nothing when it pays exactly the
    // total. Once other receipts exist, a comment is always written, even when nothing remains.
    if (!otherReceipts) {
        if (total == suma)
            return std::nullopt;
        return prefix + suite::FloatToStr((C(total) - C(suma)) / kScale, fs);
    }
    const Currency rest = total - *otherReceipts - suma;
    return prefix + suite::CurrToStr(rest.count, fs);
}

bool IsPaid(Currency total, Currency paid)
{
    const Currency rest = total - paid;
    // The sign of the total decides the direction: total 100 with 120 paid leaves -20, which is
    // paid. Total -50 with -30 paid leaves -20, which is not paid.
    return total.count >= 0 ? rest.count <= 0 : rest.count >= 0;
}

} // namespace invoicing
