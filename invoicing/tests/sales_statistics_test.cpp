// The statistics pages: quantities sold in a period and the totals per service.
#include "invoicing/settings/sales_statistics.h"
#include "nomenclatoare_fixture.h"

#include <map>
#include <utility>
#include <vector>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

// Column `value` of every row of an open dataset, keyed by column `key`.
std::map<QString, double> Rows(db::DataSet& ds, const QString& key, const QString& value)
{
    // Rows are keyed by the key column's text, so a key that appears twice keeps only the value of
    // its last row; the one-day check below also compares recordCount to see duplicates.
    std::map<QString, double> rows;
    // Starts from first(), so a dataset already walked by an earlier call is read again from its
    // first row.
    for (ds.first(); !ds.eof(); ds.next())
        rows[ds.fieldByName(key).asString()] = ds.fieldByName(value).asFloat();
    return rows;
}

} // namespace

class SalesStatisticsTest : public InvoicingDataTest {};

TEST_F(SalesStatisticsTest, PeriodCoversBothWholeDaysAndOnlyNumberedInvoices)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const qint64 c = AddClient("ALFA SRL");
    struct Invoice {
        const char* product;
        int nf;
        QDateTime when;
        int bifat;
    };
    // Each invoice gets one line of quantity 2 under its own product name, so each name's Total
    // shows whether its invoice fell in the period: 00:00:00 of the first day, 23:59:00 and
    // 23:59:59 of the last, one second outside at each end, a row with bifat set and one numbered
    // 0.
    const Invoice invoices[] = {
        {"first second", 1, QDateTime(from, QTime(0, 0, 0)), 0},
        {"last minute", 2, QDateTime(to, QTime(23, 59, 0)), 0},
        {"last second", 3, QDateTime(to, QTime(23, 59, 59)), 0},
        {"cancelled", 4, QDateTime(to, QTime(12, 0)), 1},
        {"day before", 5, QDateTime(from.addDays(-1), QTime(23, 59, 59)), 0},
        {"day after", 6, QDateTime(to.addDays(1), QTime(0, 0, 0)), 0},
        {"proforma", 0, QDateTime(to, QTime(10, 0)), 0},
    };
    for (const Invoice& i : invoices)
        AddLine(AddInvoice(c, i.nf, i.when, 10, i.bifat), i.product, "Cat", 2, 10, 0);
    // A second numbered invoice on the first day with 3.5 of the same product, so the two lines
    // must add up under one name: 2 + 3.5 = 5.5.
    AddLine(AddInvoice(c, 7, QDateTime(from, QTime(9, 0)), 10), "first second", "Cat", 3.5, 10, 0);

    OpenSalesStatistics(dm, from, to);
    // Total sums quantities, not values, since every line is worth 10; the row with bifat 1 still
    // counts, while the two days outside and the invoice numbered 0 leave no row.
    const std::map<QString, double> expected = {
        {"first second", 5.5}, {"last minute", 2}, {"last second", 2}, {"cancelled", 2}};
    EXPECT_EQ(Rows(dm.statistica, "Denumire", "Total"), expected);

    // A one-day period: the same day at both ends.
    OpenSalesStatistics(dm, to, to);
    EXPECT_EQ(Rows(dm.statistica, "Denumire", "Total").count("last second"), 1u);
    // 31 March alone holds last minute, last second and cancelled, three rows; first second lies
    // on 1 March.
    EXPECT_EQ(dm.statistica.recordCount(), 3);
}

TEST_F(SalesStatisticsTest, TotalsOfATwoLineInvoiceCountEachLineAndEachReceiptOnce)
{
    const QDate day(2026, 5, 12);
    const qint64 c = AddClient("BETA SRL");
    // Thirty seconds before midnight, inside the one-day period only because its end reaches
    // 23:59:59.
    const qint64 f = AddInvoice(c, 11, QDateTime(day, QTime(23, 59, 30)), 178.5);
    AddLine(f, "Abonament", "Servicii", 1, 100, 19);
    AddLine(f, "Router", "Echipamente", 2, 50, 9.5);
    AddReceipt(f, 100);
    AddReceipt(f, 78.5);

    OpenPeriodTotals(dm, day, day);

    // Each service's Total equals the line's fifth argument plus its sixth: 100 + 19 = 119 and 50
    // + 9.5 = 59.5, together the invoice's 178.5.
    const std::map<QString, double> perService = {{"Abonament", 119}, {"Router", 59.5}};
    EXPECT_EQ(Rows(dm.adoTotalServicii, "Denumire", "Total"), perService);
    const std::map<QString, double> quantities = {{"Abonament", 1}, {"Router", 2}};
    EXPECT_EQ(Rows(dm.adoTotalServicii, "Denumire", "Cant"), quantities);

    // Both receipts once: 178.50 collected from the client, not once per line.
    ASSERT_EQ(dm.adoTotalIncasari.recordCount(), 1);
    dm.adoTotalIncasari.first();
    // Repeating each receipt for each of the two lines would give 2 × 178.5 = 357 here.
    EXPECT_DOUBLE_EQ(dm.adoTotalIncasari.fieldByName("Suma").asFloat(), 178.5);
    EXPECT_EQ(dm.adoTotalIncasari.fieldByName("Cumparator").asString(), "BETA SRL");

    // Another client paying a whole sum: each client's sum keeps its cents.
    const qint64 c2 = AddClient("ALFA SRL");
    const qint64 f2 = AddInvoice(c2, 12, QDateTime(day, QTime(8, 0)), 100);
    AddLine(f2, "Abonament", "Servicii", 1, 100, 0);
    AddReceipt(f2, 100);
    OpenPeriodTotals(dm, day, day);
    const std::map<QString, double> collected = {{"ALFA SRL", 100}, {"BETA SRL", 178.5}};
    EXPECT_EQ(Rows(dm.adoTotalIncasari, "Cumparator", "Suma"), collected);
    // Abonament now gathers both invoices: BETA's 119 plus ALFA's 100 with no VAT makes 219.
    const std::map<QString, double> perServiceNow = {{"Abonament", 219}, {"Router", 59.5}};
    EXPECT_EQ(Rows(dm.adoTotalServicii, "Denumire", "Total"), perServiceNow);

    // The next day holds nothing.
    OpenPeriodTotals(dm, day.addDays(1), day.addDays(1));
    // Every invoice is dated 12 May, so both datasets for 13 May come back with no rows.
    EXPECT_TRUE(dm.adoTotalServicii.isEmpty());
    EXPECT_TRUE(dm.adoTotalIncasari.isEmpty());
}

TEST_F(SalesStatisticsTest, CollectedTotalsGoUnderTheCategoryOfEachInvoicesFirstLine)
{
    const QDate day(2026, 5, 12);
    const QDateTime noon(day, QTime(12, 0));
    const qint64 a = AddClient("ALFA SRL"), b = AddClient("BETA SRL");
    // Adds a line worth 10 and then overwrites its NC, so the first line is chosen by number apart
    // from the order of entry.
    const auto line = [&](qint64 invoice, const char* category, int nc) {
        const qint64 id = AddLine(invoice, "Produs", category, 1, 10, 0);
        Exec(QStringLiteral("update ServCumparate set NC = ? where id = ?"), {nc, id});
    };
    // The first line by number, not by entry.
    const qint64 f1 = AddInvoice(a, 1, noon, 120);
    line(f1, "Echipamente", 2);
    // Servicii has the lower number though entered second, so both receipts, 100 + 20 = 120, go
    // under Servicii for ALFA.
    line(f1, "Servicii", 1);
    AddReceipt(f1, 100);
    AddReceipt(f1, 20);
    // Equal numbers: the line entered first.
    const qint64 f2 = AddInvoice(a, 2, noon, 50);
    // Both lines have NC 1, so the line with the lower id, Echipamente, takes this invoice's 50.
    line(f2, "Echipamente", 1);
    line(f2, "Servicii", 1);
    AddReceipt(f2, 50);
    // Left out: an invoice without lines, an unnumbered one, one of the next day.
    AddReceipt(AddInvoice(a, 3, noon, 7), 7);
    const qint64 proforma = AddInvoice(b, 0, noon, 9);
    line(proforma, "Servicii", 1);
    AddReceipt(proforma, 9);
    const qint64 nextDay = AddInvoice(b, 4, noon.addDays(1), 11);
    line(nextDay, "Servicii", 1);
    AddReceipt(nextDay, 11);
    // Paid in two parts, 30 + 0.5 = 30.5 under Servicii, the only BETA invoice that counts.
    const qint64 f6 = AddInvoice(b, 5, QDateTime(day, QTime(23, 59, 30)), 30.5);
    line(f6, "Servicii", 1);
    AddReceipt(f6, 30);
    AddReceipt(f6, 0.5);

    OpenPeriodTotals(dm, day, day);

    std::map<std::pair<QString, QString>, double> collected;
    for (dm.adoTotalIncasari.first(); !dm.adoTotalIncasari.eof(); dm.adoTotalIncasari.next())
        collected[{dm.adoTotalIncasari.fieldByName("categorie").asString(),
                   dm.adoTotalIncasari.fieldByName("Cumparator").asString()}] =
            dm.adoTotalIncasari.fieldByName("Suma").asFloat();
    const std::map<std::pair<QString, QString>, double> expected = {
        {{"Echipamente", "ALFA SRL"}, 50}, {{"Servicii", "ALFA SRL"}, 120}, {{"Servicii", "BETA SRL"}, 30.5}};
    EXPECT_EQ(collected, expected);
}

// The collected totals as they were summed before each invoice's first line became one index
// search (a numbering of every line of the period's collected invoices): the same rows on a
// firm of a thousand invoices with lines numbered in every way (ties, gaps, none).
TEST_F(SalesStatisticsTest, CollectedTotalsAreTheSameAsNumberingEveryLineOfThePeriod)
{
    const char* categories[] = {"Servicii", "Echipamente", "Abonamente", ""};
    std::vector<qint64> clients;
    for (const char* name : {"ALFA SRL", "BETA SRL", "GAMA SA", "DELTA PFA", "EPSILON SRL"})
        clients.push_back(AddClient(QString::fromUtf8(name)));
    // A fixed seed makes the thousand invoices the same on every run, so a failing case can be
    // repeated.
    unsigned seed = 17;
    // A 32-bit linear congruential step with wrapping unsigned arithmetic; the value keeps the
    // bits above the lowest eight and lies from 0 to n - 1.
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // One transaction around all the inserts instead of one per statement.
    Exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 1000; ++i) {
        // Dates fall within the 120 days from 1 January 2026, inside the widest period checked
        // below, at minute 30 of any hour.
        const QDateTime when(QDate(2026, 1, 1).addDays(static_cast<int>(next(120))), QTime(static_cast<int>(next(24)), 30));
        // About one invoice in ten gets number 0 and must be left out; the others are numbered i +
        // 1.
        const qint64 f = AddInvoice(clients[next(5)], next(10) == 0 ? 0 : i + 1, when, 100);
        const int lines = static_cast<int>(next(4)); // some invoices have none
        for (int k = 0; k < lines; ++k) {
            const qint64 line = AddLine(f, QStringLiteral("Produs"), QString::fromUtf8(categories[next(4)]), 1, 10, 0);
            // Two lines in three get NC 0, 1 or 2, giving ties inside one invoice and numbers that
            // start above 0.
            if (next(3) != 0) // the others keep no number
                Exec(QStringLiteral("update ServCumparate set NC = ? where id = ?"), {static_cast<int>(next(3)), line});
        }
        // Zero to two receipts each, from 0.00 to 999.99 in steps of 0.01.
        for (unsigned r = next(3); r > 0; --r)
            AddReceipt(f, 0.01L * static_cast<long double>(next(100000)));
    }
    Exec(QStringLiteral("COMMIT"));
    // Incasate lists the period's numbered invoices with a receipt (the unary plus keeps SQLite
    // from using an index on F.id), Primele ranks each one's lines by NC and then id, and each
    // invoice's receipts are summed under its rank-1 line's category and its client.
    const QString before = QStringLiteral(
        "WITH Incasate AS (SELECT DISTINCT +F.id AS id FROM Facturi F Inner Join Incasari I On I.id_act = F.id "
        "Where F.data between :pd1 and :pd2 And F.nf <> 0), "
        "Primele AS (SELECT S.id_fact, S.categorie, "
        "ROW_NUMBER() OVER (PARTITION BY S.id_fact ORDER BY S.NC, S.id) AS rang "
        "FROM Incasate Cross Join ServCumparate S On S.id_fact = Incasate.id) "
        "SELECT CAST(Sum(I.Suma) AS REAL) AS Suma, P.categorie AS categorie, F.Cumparator "
        "FROM Primele P Inner Join Facturi F On F.id = P.id_fact "
        "Inner Join Incasari I On I.id_act = F.id "
        "Where P.rang = 1 "
        "Group by P.categorie, F.Cumparator");
    // Each row as text, the sum to its ten-thousandths.
    const auto rows = [&](const QString& sql, const QDate& from, const QDate& to) {
        db::Command q(dm.cnc, sql);
        q.bind(QStringLiteral("pd1"), db::ToIsoText(QDateTime(from, QTime(0, 0))));
        q.bind(QStringLiteral("pd2"), db::ToIsoText(QDateTime(to, QTime(23, 59, 59))));
        QStringList out;
        // Each row becomes count|category|client with the sum as db's currency count, so both
        // queries must yield the same rows in the same order.
        while (q.step())
            out << QStringLiteral("%1|%2|%3")
                       .arg(db::VariantToCurrency(q.column(0)).count)
                       .arg(q.column(1).toString(), q.column(2).toString());
        return out;
    };
    for (const auto& [from, to] : {std::pair{QDate(2026, 1, 1), QDate(2026, 4, 30)},
                                   std::pair{QDate(2026, 2, 10), QDate(2026, 2, 10)},
                                   std::pair{QDate(2026, 3, 1), QDate(2026, 3, 31)}}) {
        const QStringList expected = rows(before, from, to);
        // More than three rows, so the comparison is not between two near-empty lists.
        EXPECT_GT(expected.size(), 3);
        // The dataset's own SQL runs with the same :pd1 and :pd2 bindings, so it must use those
        // parameter names.
        EXPECT_EQ(rows(dm.adoTotalIncasari.sql(), from, to), expected) << from.toString(Qt::ISODate).toStdString();
    }
}
