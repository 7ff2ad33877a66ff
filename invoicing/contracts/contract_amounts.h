#pragma once
// The arithmetic of contracts, on values only: the dates a new contract starts with, the
// amounts a service is stored with, and the amounts of the line a service is billed as.
#include "common/money.h"

#include <QDateTime>
#include <QString>

namespace invoicing {

// A new contract is dated today, starts today and stops on the same day next year
// (29 February becomes 28 February).
struct ContractDates {
    QDateTime data;
    QDateTime start;
    QDateTime stop;
};
ContractDates NewContractDates(const QDateTime& now);

// A service is kept with four decimals whatever the contract's currency: the price
// moves into the contract's own currency only when it is billed.
inline constexpr int kServiceDecimals = 4;

struct ServiceAmounts {
    suite::Currency pretUnitar; // PretUnitarLei
    suite::Currency valoare;    // ValoareLei
    suite::Currency tva;        // TVALei
};
// pret: the price-list price without VAT; discount: whole percentage; cotaTva: percentage.
ServiceAmounts ContractServiceAmounts(suite::Currency pret, int discount, double cantitate, suite::Currency cotaTva);

// Lines of a free month, and services named so, are billed at zero.
inline const QString kFreeMonthSuffix = QStringLiteral(" GRATUITA");
bool IsFreeLine(const QString& denumire);

struct BilledLineAmounts {
    suite::Currency pretUnitar;
    suite::Currency valoare;
    suite::Currency valoareTva;
};
// The line a service becomes on a billed document: the discount off the unit price, the
// value of the quantity, the VAT of the service's own rate, each rounded to `decimals`
// (those of the document's currency). A free line is all zero.
BilledLineAmounts BilledLine(suite::Currency pretUnitarLei, double cantitate, suite::Currency cotaTva, int discount,
                             int decimals, bool freeLine);

} // namespace invoicing
