#pragma once
// The rules of the month a payment or a monthly document is for (the "Luna de plata"
// dialog asks it): the check of what was typed, the last moment of a month, and the
// free month of a contract.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace invoicing {

class Tdm;

// What the dialog hands on once its values are whole numbers.
struct PaidUntilChoice {
    int month = 1;      // 1..12
    QString monthName;  // "Ianuarie".."Decembrie"
    int year = 0;       // four digits
    int discount = 0;   // whole percentage, 0..100
    friend bool operator==(const PaidUntilChoice&, const PaidUntilChoice&) = default;
};

// Checks what the dialog holds: `monthIndex` 0..11, the year and the discount as typed.
// Either a choice or the message that tells the user what to correct.
struct PaidUntilCheck {
    std::optional<PaidUntilChoice> choice;
    QString error;
};
PaidUntilCheck CheckPaidUntil(int monthIndex, const QString& yearText, const QString& discountText);

// The last moment of a month as dates are stored (whole seconds): 23:59:59 of its last day.
QDateTime EndOfMonth(int year, int month);

// A contract's free month not granted yet: its row and its month name as stored.
struct FreeMonth {
    qint64 id = 0;
    QString luna;
    friend bool operator==(const FreeMonth&, const FreeMonth&) = default;
};
// The contract's free month that is not granted yet for this month and year, whatever the
// letter case the month was stored in (nullopt when there is none). `contractId` null: the
// client has no contract, nothing is looked up.
std::optional<FreeMonth> FreeMonthOf(db::Connection& cnc, const QVariant& contractId, const QString& monthName,
                                     const QString& yearText);
// The current contract of the data module's client (null when it has none).
QVariant CurrentContractId(const Tdm& dm);

} // namespace invoicing
