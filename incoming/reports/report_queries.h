#pragma once
// The statements behind the incoming-invoices reports and the due list. Every value the
// user chose (months, year, dates) is bound as a parameter; periods run over whole days,
// whatever time of day a stored date carries.
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace incoming {

// The report dialog's months as it lists them, "Ian" (1) to "Dec" (12).
const QStringList& MonthNames();

// The ticked months joined by "," without spaces: "2,3".
QString MonthsText(const QList<int>& months);

// The year typed in the report dialog: a whole number of the calendar (1 to 9999),
// blanks around it allowed; nullopt for anything else.
std::optional<int> ParseReportYear(const QString& text);
inline constexpr char BadYearMessage[] = "Anul trebuie sa fie un numar intreg (de exemplu 2024).";
inline constexpr char NoMonthMessage[] = "Selectati o luna cel putin!";

// A text handed to a report as an expression: in single quotes, a quote inside doubled.
QString QuotedText(const QString& text);

struct DebtReportChoice {
    QList<int> months; // 1..12
    int year = 0;
    bool unpaid = true;     // "Facturi intrate neachitate"; else the paid invoices
    bool byDueDate = false; // "Scadente": month and year of the due date (unpaid invoices only)
};

// Reopens `adoRaportare` on the invoices of the chosen months of the year, with their
// supplier, by date, category and supplier. The unpaid list reads month and year from the
// same date column (the due date with "Scadente"), the paid one from the invoice date.
void OpenDebtReport(db::DataSet& adoRaportare, const DebtReportChoice& choice);

// The first day the due list looks back to for overdue invoices.
QDate DueListFloor();

// Reopens `adoRaportare` on the due list: the unpaid invoices due from `start` to `end`,
// then those due from DueListFloor() up to the day before `start`, each by due date,
// category and supplier. An invoice is listed once.
void OpenDueList(db::DataSet& adoRaportare, const QDate& start, const QDate& end);
// What is still owed on the invoices the due list shows: their totals less their payments.
suite::Currency DueListOwed(db::Connection& baza, const QDate& start, const QDate& end);

// Reopens `adoREGBANCA` on the "OP" payments made from `start` to `end` (whole days),
// newest first, with their supplier and invoice.
void OpenBankRegister(db::DataSet& adoREGBANCA, const QDate& start, const QDate& end);

// Reopens `adoAchitariRaportare` on the payments of one supplier, oldest first.
void OpenSupplierPayments(db::DataSet& adoAchitariRaportare, qint64 supplierId);

} // namespace incoming
