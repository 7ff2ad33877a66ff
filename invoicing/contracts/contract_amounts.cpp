/*
 * Computes contract amounts from plain values. Each figure is rounded with suite::RoundToDecimals
 * and wrapped back into a Currency. Each later amount is built from the already rounded one before
 * it: the discounted unit price feeds the value, and the value feeds the VAT.
 */
#include "invoicing/contracts/contract_amounts.h"

namespace invoicing {

namespace {

suite::Currency Rounded(long double x, int decimals)
{
    return suite::Currency::fromValue(suite::RoundToDecimals(x, static_cast<std::uint16_t>(decimals)));
}

} // namespace

ContractDates NewContractDates(const QDateTime& now)
{
    // QDate::addYears keeps the day, and moves 29 February to 28 February.
    return {now, now, now.addYears(1)};
}

ServiceAmounts ContractServiceAmounts(suite::Currency pret, int discount, double cantitate, suite::Currency cotaTva)
{
    const long double p = pret.value();
    ServiceAmounts a;
    // For example, pret 100, discount 15, cantitate 2 and cotaTva 19 give a unit price of 100 - 15
    // = 85, a value of 170 and VAT of 32.3, each rounded to four decimals.
    a.pretUnitar = Rounded(p - p * discount / 100.0L, kServiceDecimals);
    a.valoare = Rounded(a.pretUnitar.value() * static_cast<long double>(cantitate), kServiceDecimals);
    a.tva = Rounded(a.valoare.value() * cotaTva.value() / 100.0L, kServiceDecimals);
    return a;
}

bool IsFreeLine(const QString& denumire)
{
    return denumire.contains(QLatin1String("GRATUITA"));
}

BilledLineAmounts BilledLine(suite::Currency pretUnitarLei, double cantitate, suite::Currency cotaTva, int discount,
                             int decimals, bool freeLine)
{
    if (freeLine)
        return {};
    const long double p = pretUnitarLei.value();
    BilledLineAmounts a;
    a.pretUnitar = Rounded(p - p * discount / 100.0L, decimals);
    a.valoare = Rounded(static_cast<long double>(cantitate) * a.pretUnitar.value(), decimals);
    a.valoareTva = Rounded(a.valoare.value() * cotaTva.value() / 100.0L, decimals);
    return a;
}

} // namespace invoicing
