#include "invoicing/reports/period_reports.h"

#include "platform/db/command.h"

#include <QDateTime>
#include <algorithm>

namespace invoicing {

namespace {

const QString PeriodColumns = QStringLiteral("Select nf, data, Valoare, ValoareTVA, Total, moneda from Facturi ");

// The numbers' index that also holds what the period's filter reads: the invoices of other
// days are passed over in the index, without reading their rows.
const QString NumberWalkIndex = QStringLiteral("idx_Facturi_nf_data");

// A period of fewer invoices is sorted at once (a few milliseconds).
constexpr int SortedAtOnce = 5000;

} // namespace

bool PeriodWalksByNumber(db::Connection& c, const QDate& from, const QDate& to)
{
    // A database made before the index came keeps the sort.
    db::Command index(c, QStringLiteral("Select count(*) from sqlite_master Where type = 'index' and name = :n"));
    index.bind(QStringLiteral("n"), NumberWalkIndex);
    if (index.scalar().toInt() == 0)
        return false;
    // Counted through the date index up to where the answer is known: an eighth of every
    // invoice (the walk passes over at most the rest, in the index alone), at least
    // SortedAtOnce.
    const qint64 all = db::Command(c, QStringLiteral("Select max(id) from Facturi")).scalar().toLongLong();
    const qint64 enough = std::max<qint64>(SortedAtOnce, all / 8);
    db::Command count(c, QStringLiteral("Select count(*) from (Select 1 from Facturi Where data between :pd1 and :pd2 "
                                        "Limit :n)"));
    count.bind(QStringLiteral("pd1"), QDateTime(from, QTime(0, 0)));
    count.bind(QStringLiteral("pd2"), QDateTime(to, QTime(23, 59, 59)));
    count.bind(QStringLiteral("n"), enough);
    return count.scalar().toLongLong() >= enough;
}

ReportStatement PeriodInvoicesStatement(const QDate& from, const QDate& to, const QString& moneda, bool cancelled,
                                        std::optional<qint64> clientId, bool byNumber)
{
    ReportStatement s;
    // By number: the numbers' index walked whole, the days tested in it ("+data": not
    // sought day by day, which costs a search per number). By date: the days' index, then
    // sorted ("+nf": the numbers' index would be sought day by day for every number).
    s.sql = PeriodColumns + (byNumber ? QStringLiteral("INDEXED BY %1 Where +data").arg(NumberWalkIndex)
                                      : QStringLiteral("Where data")) +
            QStringLiteral(" between :pd1 and :pd2 and moneda = :pm");
    if (clientId) {
        s.sql += QStringLiteral(" and id_cump = :pic");
        s.params.insert(QStringLiteral("pic"), *clientId);
    }
    s.sql += cancelled ? QStringLiteral(" and bifat = 1") : QStringLiteral(" and (bifat = 0 or bifat is null) and nf <> 0");
    s.sql += byNumber ? QStringLiteral(" Order by nf") : QStringLiteral(" Order by +nf");
    // The last day counts to its last second: an invoice made at 23:59:30 belongs to it.
    s.params.insert(QStringLiteral("pd1"), QDateTime(from, QTime(0, 0)));
    s.params.insert(QStringLiteral("pd2"), QDateTime(to, QTime(23, 59, 59)));
    s.params.insert(QStringLiteral("pm"), moneda);
    return s;
}

std::optional<MonthSpan> ChosenMonths(const std::array<bool, 12>& ticked)
{
    MonthSpan span;
    for (int m = 0; m < 12; ++m) {
        if (!ticked[m])
            continue;
        if (span.start == 0) {
            span.start = m + 1;
        } else {
            span.stop = m + 1;
            return span;
        }
    }
    return std::nullopt;
}

ReportStatement SemesterInvoicesStatement(const MonthSpan& months, int year, const QString& moneda, bool cancelled)
{
    ReportStatement s;
    // A date range instead of month() and year() of every invoice: the same rows, read
    // through the date index.
    s.sql = QStringLiteral(
        "Select F.nf, F.data, F.Valoare, F.ValoareTVA, F.Total, F.moneda, C.Cumparator, C.CUI "
        "from Facturi F Inner Join Clienti C On C.id = F.id_cump "
        "Where F.data >= :pd1 and F.data < :pd2");
    s.sql += cancelled ? QStringLiteral(" and F.bifat = 1") : QStringLiteral(" and (F.bifat = 0 or F.bifat is null)");
    s.sql += QStringLiteral(" and F.nf <> 0 and F.moneda = :pm Order By F.data");
    const QDate first(year, months.start, 1);
    const QDate afterLast = QDate(year, months.stop, 1).addMonths(1);
    s.params.insert(QStringLiteral("pd1"), QDateTime(first, QTime(0, 0)));
    s.params.insert(QStringLiteral("pd2"), QDateTime(afterLast, QTime(0, 0)));
    s.params.insert(QStringLiteral("pm"), moneda);
    return s;
}

QString SemesterPeriodText(const MonthSpan& months, const QString& yearText)
{
    return QStringLiteral("Luna a %1 - %2a. An: %3").arg(months.start).arg(months.stop).arg(yearText);
}

namespace {
// Each currency totals on its own: lei first, then the others, each by date.
const QString kByCurrencyThenDate =
    QStringLiteral("Order By (F.moneda is null or F.moneda <> 'RON'), F.moneda, F.data");

// The unpaid documents with what their receipts brought in and what is still owed, as the
// client's balance counts them.
const QString kUnpaidColumns = QStringLiteral(
    "Select F.nf, F.data, F.Valoare, F.ValoareTVA, F.Total, F.moneda, C.Cumparator, C.CUI, "
    "ROUND(COALESCE((Select Sum(I.Suma) from Incasari I Where I.id_act = F.id), 0), 4) As Incasat, "
    "ROUND(COALESCE(F.Total, 0) - COALESCE((Select Sum(I.Suma) from Incasari I Where I.id_act = F.id), 0), 4) "
    "As Rest "
    "from Facturi F Inner Join Clienti C On C.id = F.id_cump ");
} // namespace

QString UnpaidInvoicesSql()
{
    return kUnpaidColumns + QStringLiteral("Where F.Achitata = 0 and F.bifat = 0 and F.nf <> 0 ") + kByCurrencyThenDate;
}

QString UnpaidProformasSql()
{
    return kUnpaidColumns + QStringLiteral("Where F.Achitata = 0 and F.bifat = 0 and F.nf = 0 ") + kByCurrencyThenDate;
}

QString ClientListFilterText(const QString& caption, int position, const QString& serviceCode)
{
    return position >= 8 ? caption + serviceCode : caption;
}

} // namespace invoicing
