#pragma once
// The statements and texts of the period and register reports: the invoices of a period
// (for all clients or one), the invoices between two months of a year, the unpaid lists,
// and the filter line of the client list. Every value a user chose is a bound parameter.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace invoicing {

struct ReportStatement {
    QString sql;
    QVariantMap params;
};

// Invoices dated from `from` to `to` (both days whole) in `moneda`; `clientId` set: that
// client's only. The cancelled list takes every number, proformas included; the other
// leaves number 0 out.
// `byNumber`: walked through the index on the invoice number, which gives the first rows
// without sorting the period (see PeriodWalksByNumber).
ReportStatement PeriodInvoicesStatement(const QDate& from, const QDate& to, const QString& moneda, bool cancelled,
                                        std::optional<qint64> clientId = std::nullopt, bool byNumber = false);

// Whether the period's invoices are better walked in number order than read by date and
// sorted: a sort shows its first row only once the whole period is read, which on a long
// period is a wait; a walk in number order passes over the invoices of other days, which
// on a short one is the greater cost. A client's list and the cancelled list are short.
bool PeriodWalksByNumber(db::Connection& c, const QDate& from, const QDate& to);

// The months ticked, January first: the first tick starts the period, the next one after it
// ends it, further ticks do not count. Without both there is no period.
struct MonthSpan {
    int start = 0; // 1..12
    int stop = 0;
};
std::optional<MonthSpan> ChosenMonths(const std::array<bool, 12>& ticked);

// Invoices of `year` from the first day of the start month to the last of the stop month, in
// `moneda`, with clients, by date; never number 0.
ReportStatement SemesterInvoicesStatement(const MonthSpan& months, int year, const QString& moneda, bool cancelled);
// "Luna a 3 - 6a. An: 2024", the year as typed.
QString SemesterPeriodText(const MonthSpan& months, const QString& yearText);

// Unpaid, not cancelled invoices (or proformas) of every client, with their currency:
// lei first, then each other currency, by date within each (every currency has its total);
// each with what its receipts brought in (`Incasat`) and what is still owed (`Rest`).
QString UnpaidInvoicesSql();
QString UnpaidProformasSql();
// The title of each list.
inline const QString kUnpaidInvoicesTitle = QStringLiteral("FACTURI NEACHITATE");
inline const QString kUnpaidProformasTitle = QStringLiteral("PROFORME NEACHITATE");

// The client list's filter line: the caption of the quick filter chosen, followed by the
// service code typed for the choices that take one (position 8 and after).
QString ClientListFilterText(const QString& caption, int position, const QString& serviceCode);

} // namespace invoicing
