// Several desks on one suite folder's cash book, as a firm runs it: incoming-invoices
// workstations (incoming_workstation) paying supplier invoices in cash, editing and deleting the
// payments, and cash-book workstations (cashbook_workstation) adding and deleting operations,
// recalculating sheets and re-chaining from them, at once; then each killed at random points.
// Whatever the timing: one sheet a day, each opening with the closing of the one before and
// adding up, no row number twice on a sheet, each cash payment booked exactly once, no operation
// without its payment (after a kill: every half-done one pointed out, and finished by the next
// start), the supplier balances what the invoices still owe, no "database is locked", every
// action done or refused with a message.
#include "cash_book_invariants.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/connection.h"
#include "platform/testing/test_suite_fixture.h"
#include "platform/testing/workstation_process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class CashWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Connection baza, rc;
        baza.open(folder.path(QStringLiteral("Kestova/db/baza.db")));
        baza.executeScript(QStringLiteral(R"(
INSERT INTO CatFactIn (CategorieFacturi) VALUES ('Marfa');
INSERT INTO dep_Furn (CODF, Denumire, Sold) VALUES (1, 'Alfa', -300000), (2, 'Beta', -200000);
INSERT INTO FacturiIntrate (id, id_cump, NF, SerieFact, Data, SumaTotala, Bifat, tipFact) VALUES
  (11, 1, 1, 'A', '2025-02-01 00:00:00', 100000, 0, 1), (12, 1, 2, 'A', '2025-02-01 00:00:00', 100000, 0, 1),
  (13, 1, 3, 'A', '2025-02-01 00:00:00', 100000, 0, 1), (21, 2, 1, 'B', '2025-02-01 00:00:00', 100000, 0, 1),
  (22, 2, 2, 'B', '2025-02-01 00:00:00', 100000, 0, 1);
)"));
        rc.open(folder.path(QStringLiteral("Dum_Trel/db/rc.db")));
        cash::testing::CashRows book(rc);
        const qint64 first = book.addSheet(QDate(2025, 2, 28), 1000.0, 1);
        book.addOperation(first, 1, 0.0, 0.0);
        cash::RechainAll(rc);
    }

    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args)
    {
        return sys::StartWorkstation(QStringLiteral(SUITE_BINARY_DIR "/tests/") + program, args);
    }
    std::unique_ptr<QProcess> incomingDesk(const QString& actions, quint32 seed, int rounds)
    {
        return launch(QStringLiteral("incoming_workstation"),
                      {folder.path(QStringLiteral("Ostrela")), QStringLiteral("11,12,13,21,22"), actions,
                       QString::number(seed), QString::number(rounds)});
    }
    std::unique_ptr<QProcess> cashDesk(quint32 seed, int rounds)
    {
        return launch(QStringLiteral("cashbook_workstation"),
                      {folder.path(QStringLiteral("Dum_Trel")), QString::number(seed), QString::number(rounds)});
    }

    static void expectEveryActionAnswered(const QString& output)
    {
        EXPECT_FALSE(output.contains(QLatin1String("locked"), Qt::CaseInsensitive)) << qPrintable(output);
        static const QRegularExpression answered(
            QStringLiteral(R"(^(ready|(pay|delete|edit|finish|add|recalc|reindex) \d+ (done|silent) \| .*|)"
                           R"((pay|delete|edit|finish|add|recalc|reindex) \d+ refused \| .+)$)"));
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(answered.match(line).hasMatch()) << qPrintable(line);
    }
    static int count(const QString& output, const char* action)
    {
        return int(output.count(QRegularExpression(QStringLiteral("^%1 \\d+ done").arg(QLatin1String(action)),
                                                   QRegularExpression::MultilineOption)));
    }

    void expectWhole(bool settled)
    {
        db::Connection baza, rc;
        baza.open(folder.path(QStringLiteral("Kestova/db/baza.db")));
        rc.open(folder.path(QStringLiteral("Dum_Trel/db/rc.db")));
        cashcheck::ExpectWhole(baza, rc, settled, true); // the cash book's own deletions keep the sheet
    }

    std::vector<incoming::HalfDoneCashPayment> halfDoneNow()
    {
        db::Connection baza, rc;
        baza.open(folder.path(QStringLiteral("Kestova/db/baza.db")));
        rc.open(folder.path(QStringLiteral("Dum_Trel/db/rc.db")));
        return incoming::HalfDoneCashPayments(baza, rc);
    }

    sys::TestSuiteFolder folder{sys::TestSuiteFolder::SuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR))};
};

TEST_F(CashWorkstations, TwoIncomingAndTwoCashBookDesksAtOnceKeepTheBookWhole)
{
    std::vector<std::unique_ptr<QProcess>> desks;
    desks.push_back(incomingDesk(QStringLiteral("p,p,d,e"), 3, 40));
    desks.push_back(incomingDesk(QStringLiteral("p,p,d,e"), 4, 40));
    desks.push_back(cashDesk(5, 40));
    desks.push_back(cashDesk(6, 40));
    for (auto& d : desks)
        sys::WaitUntilReady(*d);
    for (auto& d : desks)
        sys::Go(*d);
    QString all;
    for (auto& d : desks) {
        const QString output = sys::FinishWorkstation(*d);
        expectEveryActionAnswered(output);
        all += output;
    }
    if (qEnvironmentVariableIsSet("SHOW_WORKSTATIONS"))
        std::fprintf(stderr, "%s\n", qPrintable(all));
    expectWhole(true);
    EXPECT_GT(count(all, "pay"), 10);
    EXPECT_GT(count(all, "add"), 10);
    EXPECT_GT(count(all, "reindex"), 3);
    EXPECT_GT(count(all, "delete") + count(all, "edit"), 5);
}

TEST_F(CashWorkstations, KilledAtRandomPointsLeavesNothingUnnoticedAndTheNextStartFinishesIt)
{
    QRandomGenerator random(53);
    int halfDone = 0;
    for (int kill = 0; kill < 24; ++kill) {
        SCOPED_TRACE(kill);
        // Incoming desks most of the time (their writes span two databases), a cash-book desk
        // every third round.
        const bool cashBook = kill % 3 == 2;
        std::unique_ptr<QProcess> p =
            cashBook ? cashDesk(kill, 100000) : incomingDesk(QStringLiteral("p,d,e"), kill, 100000);
        QByteArray output = sys::WaitUntilReady(*p);
        // Whatever the desk killed before left half done is finished by an incoming desk's start.
        expectWhole(!cashBook);
        sys::Go(*p);
        QThread::msleep(random.bounded(300));
        p->kill();
        p->waitForFinished(10000);
        output += p->readAllStandardOutput();
        QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
        lines.removeLast(); // cut by the kill
        expectEveryActionAnswered(lines.join(QLatin1Char('\n')));
        expectWhole(false);
        halfDone += !halfDoneNow().empty();
        if (HasFailure())
            return;
    }
    std::unique_ptr<QProcess> last = incomingDesk(QString(), 0, 0);
    sys::WaitUntilReady(*last);
    sys::Go(*last);
    expectEveryActionAnswered(sys::FinishWorkstation(*last));
    expectWhole(true);
    RecordProperty("kills_that_left_a_payment_half_done", halfDone);
    if (qEnvironmentVariableIsSet("SHOW_WORKSTATIONS"))
        std::fprintf(stderr, "kills that left a payment half done: %d\n", halfDone);
}

} // namespace
