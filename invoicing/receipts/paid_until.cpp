/*
 * Checks what the month dialog holds and finds a contract's free month. CheckPaidUntil turns the
 * index and the typed texts into a choice or one message, checking month, then year, then
 * discount, and stopping at the first failure. FreeMonthOf runs one query and reads at most one
 * row. CurrentContractId supplies its contract from the data module's current contract row.
 */
#include "invoicing/receipts/paid_until.h"

#include "invoicing/data/month_names.h"
#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/command.h"

#include <QRegularExpression>

namespace invoicing {

namespace {

// A whole number as typed, spaces around it allowed; nullopt for anything else.
std::optional<int> WholeNumber(const QString& text)
{
    // Signs, decimals and inner spaces fail, so "-5" and "1 0" give nullopt. Nine digits at most
    // always fit in an int.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

} // namespace

PaidUntilCheck CheckPaidUntil(int monthIndex, const QString& yearText, const QString& discountText)
{
    if (monthIndex < 0 || monthIndex >= MonthNames().size())
        return {std::nullopt, QStringLiteral("Selectati luna.")};
    // The year is stored as text of four characters next to the month.
    const std::optional<int> year = WholeNumber(yearText);
    // "12" and "20120" both fail the four-digit bounds. "  2012 " passes as 2012.
    if (!year || *year < 1000 || *year > 9999)
        return {std::nullopt, QStringLiteral("Anul trebuie sa fie un numar intreg de patru cifre.")};
    // A discount above 100 % would give negative prices.
    const std::optional<int> discount = WholeNumber(discountText);
    // There are no digits for a sign, so 0 is the lowest value; "100" passes and "101" fails.
    if (!discount || *discount > 100)
        return {std::nullopt, QStringLiteral("Discountul trebuie sa fie un numar intreg intre 0 si 100.")};
    // The month is stored one-based: index 3 gives month 4, named MonthNames().at(3).
    return {PaidUntilChoice{monthIndex + 1, MonthNames().at(monthIndex), *year, *discount}, {}};
}

QDateTime EndOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    // The last day comes from the month's own length, so February 2024 ends on the 29th.
    return PeriodEnd(QDate(year, month, first.daysInMonth()));
}

std::optional<FreeMonth> FreeMonthOf(db::Connection& cnc, const QVariant& contractId, const QString& monthName,
                                     const QString& yearText)
{
    // Without a contract no query runs, and the answer is nullopt.
    if (contractId.isNull() || !contractId.isValid())
        return std::nullopt;
    // Acordata null or 0 means not granted yet. When several rows match, the one with the lowest
    // id comes back.
    db::Command q(cnc,
                  QStringLiteral("Select id, luna from LuniGratuite where luna = :luna COLLATE ROCASE and an = :an "
                                 "and (Acordata is null or Acordata = 0) and id_contract = :idc order by id LIMIT 1"),
                  QStringLiteral("Lunile gratuite ale contractului"));
    q.bind(QStringLiteral("luna"), monthName);
    // The year is bound as trimmed text to match the stored text year, so " 2012" matches "2012".
    q.bind(QStringLiteral("an"), yearText.trimmed());
    q.bind(QStringLiteral("idc"), contractId);
    std::optional<FreeMonth> found;
    if (q.step())
        found = FreeMonth{q.column(0).toLongLong(), q.column(1).toString()};
    q.reset();
    return found;
}

QVariant CurrentContractId(const Tdm& dm)
{
    return db::ValueOf(dm.adoClientContracte, QStringLiteral("id"));
}

} // namespace invoicing
