// The statements behind the reports: which invoices and payments each period holds, in
// which order, and what the user's year may be.
#include "incoming/reports/report_queries.h"
#include "reports_fixture.h"

#include "platform/db/dataset.h"

namespace incoming::testing {
namespace {

// The NF of every row, in the order listed.
QList<int> Numbers(db::DataSet& ds)
{
    QList<int> out;
    for (ds.first(); !ds.eof(); ds.next())
        out << int(ds.fieldByName(QStringLiteral("NF")).asInteger());
    return out;
}

TEST(ReportYear, OnlyAWholeYearIsTaken)
{
    const struct {
        const char* typed;
        std::optional<int> year;
    } cases[] = {
        {"2024", 2024}, {" 2025 ", 2025}, {"2008", 2008},       {"2024abc", std::nullopt},
        {"20 24", std::nullopt}, {"", std::nullopt}, {"-1", std::nullopt}, {"0", std::nullopt},
        {"2024,5", std::nullopt}, {"2024) or (1=1", std::nullopt}, {"99999", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseReportYear(QString::fromUtf8(c.typed)), c.year) << c.typed;
}

TEST(ReportTexts, MonthsJoinWithoutSpacesAndQuotesAreDoubled)
{
    EXPECT_EQ(MonthsText({2, 3}), QStringLiteral("2,3"));
    EXPECT_EQ(MonthsText({1, 6, 12}), QStringLiteral("1,6,12"));
    EXPECT_EQ(QuotedText(QStringLiteral("2,3 din 2024")), QStringLiteral("'2,3 din 2024'"));
    EXPECT_EQ(QuotedText(QStringLiteral("20'24")), QStringLiteral("'20''24'"));
}

class Queries : public ReportsTest {};

// Month and year come from one column: the invoice date, or with "Scadente" the due date, so
// that a December invoice due in January is a January due date of the new year.
TEST_F(Queries, TheDebtReportListsTheChosenMonthsOfTheYear)
{
    const qint64 alfa = addSupplier(QStringLiteral("Alfa"));
    const qint64 beta = addSupplier(QStringLiteral("Beta"));
    addInvoice(beta, 1, QStringLiteral("2024-02-10"), QStringLiteral("2024-03-10"), 100);
    addInvoice(alfa, 2, QStringLiteral("2024-03-31 23:30:00"), QStringLiteral("2024-04-30"), 200);
    addInvoice(alfa, 3, QStringLiteral("2024-02-15"), QStringLiteral("2024-02-25"), 300, 1); // paid
    addInvoice(alfa, 4, QStringLiteral("2023-12-20"), QStringLiteral("2024-01-15"), 400);    // due in the new year
    addInvoice(alfa, 5, QStringLiteral("2024-01-05"), QStringLiteral("2024-02-05"), 500);
    addInvoice(alfa, 6, QStringLiteral("2025-02-01"), QStringLiteral("2025-03-01"), 600);    // another year
    addInvoice(alfa, 7, QStringLiteral("2024-04-01"), QStringLiteral("2024-05-01"), 700);    // the day after March
    ASSERT_NO_FATAL_FAILURE(start());

    const struct {
        QList<int> months;
        int year;
        bool unpaid, byDueDate;
        QList<int> listed;
    } cases[] = {
        {{2, 3}, 2024, true, false, {1, 2}},
        {{2, 3}, 2024, false, false, {3}},
        {{1}, 2024, true, false, {5}},
        {{1}, 2024, true, true, {4}},     // the December invoice, by its due date
        {{12}, 2023, true, true, {}},     // ... not in the year of its date
        {{12}, 2023, true, false, {4}},
        {{2}, 2024, true, true, {5}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2025, true, false, {6}},
        {{2}, 2024, false, true, {3}},    // the paid list always goes by the invoice date
    };
    for (const auto& c : cases) {
        OpenDebtReport(reportWindows->data.adoRaportare, {c.months, c.year, c.unpaid, c.byDueDate});
        EXPECT_EQ(Numbers(reportWindows->data.adoRaportare), c.listed)
            << MonthsText(c.months).toStdString() << " " << c.year << (c.unpaid ? " unpaid" : " paid")
            << (c.byDueDate ? " by due date" : "");
    }
    EXPECT_EQ(reportWindows->data.adoRaportare.fieldByName(QStringLiteral("Denumire")).asString(), QStringLiteral("Alfa"));
}

// The period's invoices by due date, then the overdue ones; an invoice due on the first day
// of the period is listed (and counted) once, among the period's.
TEST_F(Queries, TheDueListShowsThePeriodThenTheOverdueInvoicesOnce)
{
    const qint64 s = addSupplier(QStringLiteral("Alfa"));
    addInvoice(s, 10, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-15"), 150.25);
    addInvoice(s, 11, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), 100);       // on the start day
    addInvoice(s, 12, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-31 12:00:00"), 50); // the last day, at noon
    addInvoice(s, 13, QStringLiteral("2024-01-01"), QStringLiteral("2024-02-20"), 20);        // overdue
    addInvoice(s, 14, QStringLiteral("2023-11-01"), QStringLiteral("2023-12-01"), 7.5);       // overdue, older
    addInvoice(s, 15, QStringLiteral("1999-11-01"), QStringLiteral("1999-12-31"), 1000);      // before 2000
    addInvoice(s, 16, QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01"), 1000);      // after the period
    addInvoice(s, 17, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-10"), 1000, 1);   // paid
    ASSERT_NO_FATAL_FAILURE(start());

    const QDate start(2024, 3, 1), end(2024, 3, 31);
    OpenDueList(reportWindows->data.adoRaportare, start, end);
    EXPECT_EQ(Numbers(reportWindows->data.adoRaportare), (QList<int>{11, 10, 12, 14, 13}));
    EXPECT_EQ(DueListOwed(dm->CNCF, start, end), suite::Currency::fromValue(327.75L));

    // A period that ends before it starts holds only the overdue invoices.
    OpenDueList(reportWindows->data.adoRaportare, start, QDate(2024, 2, 1));
    EXPECT_EQ(Numbers(reportWindows->data.adoRaportare), (QList<int>{14, 13}));
    EXPECT_EQ(DueListOwed(dm->CNCF, start, QDate(2024, 2, 1)), suite::Currency::fromValue(27.5L));
}

// Whole days: a payment at 23:59:30 is the day's; other kinds of payment never show.
TEST_F(Queries, TheBankRegisterHoldsTheBankOrdersOfWholeDaysNewestFirst)
{
    const qint64 s = addSupplier(QStringLiteral("Alfa"));
    const qint64 f = addInvoice(s, 20, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-30"), 900);
    addPayment(f, 100, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("OP"), QStringLiteral("OP1"));
    addPayment(f, 200, QStringLiteral("2024-03-05 23:59:30"), QStringLiteral("OP"), QStringLiteral("OP2"));
    addPayment(f, 300, QStringLiteral("2024-03-06 00:00:00"), QStringLiteral("OP"), QStringLiteral("OP3"));
    addPayment(f, 400, QStringLiteral("2024-03-04 23:59:59"), QStringLiteral("OP"), QStringLiteral("OP4"));
    addPayment(f, 50, QStringLiteral("2024-03-05 10:00:00"), QStringLiteral("Chitanta Fiscala"), QStringLiteral("C1"));
    addPayment(f, 60, QStringLiteral("2024-03-05 11:00:00"), QStringLiteral("Chitanta Card"), QStringLiteral("C2"));
    ASSERT_NO_FATAL_FAILURE(start());

    db::DataSet& reg = reportWindows->data.adoREGBANCA;
    const struct {
        QDate from, to;
        QStringList docs;
    } cases[] = {
        {QDate(2024, 3, 5), QDate(2024, 3, 5), {"OP2", "OP1"}},
        {QDate(2024, 3, 4), QDate(2024, 3, 6), {"OP3", "OP2", "OP1", "OP4"}},
        {QDate(2024, 3, 7), QDate(2024, 3, 31), {}},
    };
    for (const auto& c : cases) {
        OpenBankRegister(reg, c.from, c.to);
        QStringList docs;
        for (reg.first(); !reg.eof(); reg.next())
            docs << reg.fieldByName(QStringLiteral("nrdoc")).asString();
        EXPECT_EQ(docs, c.docs) << c.from.toString().toStdString();
    }
    OpenBankRegister(reg, QDate(2024, 3, 5), QDate(2024, 3, 5));
    EXPECT_EQ(reg.fieldByName(QStringLiteral("Denumire")).asString(), QStringLiteral("Alfa"));
    EXPECT_EQ(reg.fieldByName(QStringLiteral("SumaTotala")).displayText(), QStringLiteral("900,00"));
    EXPECT_EQ(reg.fieldByName(QStringLiteral("DataFactura")).asDateTime().date(), QDate(2024, 3, 1));
}

} // namespace
} // namespace incoming::testing
