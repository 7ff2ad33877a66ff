// Several desks of the stock program on one suite folder, as a shop runs it on two to four
// computers: separate processes (stock_workstation) entering goods receipts and vouchers
// at once, taking the same goods at once, and one of them killed at random points of its
// work. Whatever the timing: what the layers hold plus what went out equals what came in,
// each card carries what its layers hold, a voucher that says done took all it asked for,
// no receipt or voucher number serves twice in a year, no box says "database is locked"
// and every action is done or refused with a message.
#include "stock_firm.h"

#include "platform/testing/workstation_process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace stock::testing {
namespace {

// Three products of one warehouse, the first with 10 pieces in stock.
const char* kDesksFirm = R"(
INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie');
INSERT INTO dep_Furn (CODF, Denumire) VALUES (1, 'ALFA');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP) VALUES
  (1, 'Cuie', 'P1', 'KG', 1, 1), (2, 'Vopsea', 'P2', 'L', 1, 1), (3, 'Banda', 'P3', 'ROLA', 1, 1);
INSERT INTO NIR (id, nr, data, id_furn, id_magazie, factNr) VALUES (1, 1, '2025-05-02 00:00:00', 1, 1, '1');
INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Pret, PretTotal, tva, cotatva,
                         PretUTVA, ValoarecuTVA, StocCant, StocValoric, StocValoricTVAi, Tvacumulat) VALUES
  (1, 1, 'NIR', 1, '2025-05-02 00:00:00', 1, 'P1', 10, 2.5, 25, 4.75, 19, 2.98, 29.75, 10, 25, 29.75, 4.75);
INSERT INTO StareActuala (id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal, tva, cotatva, prettva,
                          prettotaltva) VALUES (1, 1, 1, 'P1', 10, 2.5, 25, 4.75, 19, 2.975, 29.75);
)";

class StockWorkstationsTest : public ::testing::Test {
protected:
    void SetUp() override { suite = std::make_unique<StockSuite>(kDesksFirm); }

    std::unique_ptr<QProcess> launch(const QString& actions, quint32 seed, int rounds)
    {
        return sys::StartWorkstation(QStringLiteral(SUITE_BINARY_DIR "/tests/stock_workstation"),
                                     {suite->exeFolder(), actions, QString::number(seed), QString::number(rounds),
                                      QStringLiteral("ws%1").arg(seed)});
    }

    // Every line is an action done or refused with a message.
    static void expectEveryActionAnswered(const QString& output)
    {
        EXPECT_FALSE(output.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)) << qPrintable(output);
        static const QRegularExpression answered(
            QStringLiteral(R"(^(ready|(receipt|voucher|whole) \d+ (done \S.* \| .*|refused .* \| .+))$)"));
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(answered.match(line).hasMatch()) << qPrintable(line);
    }

    QVariant stock(const QString& sql) const { return suite->scalar(sql); }

    // What must hold after any run and any kill.
    void expectStockWhole() const
    {
        for (int product = 1; product <= 3; ++product) {
            SCOPED_TRACE(product);
            const auto sum = [&](const char* sql) {
                return stock(QString::fromLatin1(sql).arg(product)).toDouble();
            };
            const double layers = sum("select ifnull(sum(cantit_in), 0) from StareActuala where id_produs_in = %1");
            const double out = sum("select ifnull(sum(Cantit_out), 0) from TestProduse where id_Produs_in = %1 "
                                   "and ACT <> 'NIR'");
            const double in = sum("select ifnull(sum(Cantit_in), 0) from TestProduse where id_Produs_in = %1 "
                                  "and ACT = 'NIR'");
            EXPECT_NEAR(layers + out, in, 1e-6) << "layers + exits = receipts";
            const double card = sum("select ifnull((select StocCant from TestProduse where id_Produs_in = %1 "
                                    "order by id desc limit 1), 0)");
            EXPECT_NEAR(card, layers, 1e-6) << "the card carries what the layers hold";
            EXPECT_EQ(stock(QStringLiteral("select count(*) from StareActuala where id_produs_in = %1 and "
                                           "cantit_in <= 0").arg(product)).toInt(), 0);
        }
        // No receipt number twice in a year, no receipt without its lines or lines without it.
        EXPECT_EQ(stock("select count(*) from (select nr from NIR group by nr, substr(data, 1, 4) "
                        "having count(*) > 1)").toInt(), 0);
        EXPECT_EQ(stock("select count(*) from NIR n where not exists (select 1 from TestProduse t "
                        "where t.id_nir = n.id and t.ACT = 'NIR')").toInt(), 0);
        EXPECT_EQ(stock("select count(*) from TestProduse t where ACT = 'NIR' and not exists "
                        "(select 1 from NIR where id = t.id_nir)").toInt(), 0);
        // No voucher number twice in a year: one voucher (one client text) per number.
        EXPECT_EQ(stock("select count(*) from (select NR_NBC from TestProduse where ACT = 'BC' "
                        "group by NR_NBC, substr(Data, 1, 4) having count(distinct Pacient) > 1)").toInt(), 0);
    }

    // A voucher that said done took all it asked for: "<product>:<quantity>".
    void expectVouchersWhole(const QString& output) const
    {
        static const QRegularExpression done(QStringLiteral(R"(^(voucher|whole) (\d+) done (\d+):(\S+) \|)"),
                                             QRegularExpression::MultilineOption);
        for (auto it = done.globalMatch(output); it.hasNext();) {
            const auto m = it.next();
            const double taken = stock(QStringLiteral("select sum(Cantit_out) from TestProduse where ACT = 'BC' and "
                                                      "NR_NBC = %1 and id_Produs_in = %2 and substr(Data, 1, 4) = '2025'")
                                           .arg(m.captured(2), m.captured(3)))
                                     .toDouble();
            EXPECT_NEAR(taken, m.captured(4).toDouble(), 1e-6) << qPrintable(m.captured(0));
        }
    }

    std::unique_ptr<StockSuite> suite;
};

TEST_F(StockWorkstationsTest, TwoDesksTakingTheWholeStockAtOnceLeaveOneRefused)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        SetUp();
        std::vector<std::unique_ptr<QProcess>> desks;
        for (int i = 0; i < 2; ++i)
            desks.push_back(launch(QStringLiteral("w"), 30 + i, 1));
        for (auto& p : desks)
            sys::WaitUntilReady(*p);
        for (auto& p : desks)
            sys::Go(*p);
        QString all;
        for (auto& p : desks)
            all += sys::FinishWorkstation(*p);
        expectEveryActionAnswered(all);
        EXPECT_EQ(all.count(QStringLiteral(" done ")), 1) << qPrintable(all);
        EXPECT_EQ(all.count(QStringLiteral("Stoc insuficient pentru produsul Cuie: se scot 10, in stoc sunt 0.")), 1)
            << qPrintable(all);
        expectVouchersWhole(all);
        expectStockWhole();
    }
}

TEST_F(StockWorkstationsTest, TwoAndFourDesksAtOnceKeepTheStockWholeAndGiveEveryNumberOnce)
{
    for (const int count : {2, 4}) {
        SCOPED_TRACE(count);
        SetUp();
        std::vector<std::unique_ptr<QProcess>> desks;
        for (int i = 0; i < count; ++i)
            desks.push_back(launch(QStringLiteral("r,r,v"), 7 + i, 30));
        for (auto& p : desks)
            sys::WaitUntilReady(*p);
        for (auto& p : desks)
            sys::Go(*p);
        QString all;
        for (auto& p : desks) {
            const QString output = sys::FinishWorkstation(*p);
            expectEveryActionAnswered(output);
            all += output;
        }
        if (qEnvironmentVariableIsSet("SHOW_WORKSTATIONS"))
            std::fprintf(stderr, "%s\n", qPrintable(all));
        expectStockWhole();
        expectVouchersWhole(all);
        // Each receipt said done has its own number; none was lost.
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("^receipt \\d+ done"), QRegularExpression::MultilineOption)),
                  stock("select count(*) from NIR").toInt() - 1);
        EXPECT_GT(all.count(QStringLiteral("voucher ")), 0);
    }
}

TEST_F(StockWorkstationsTest, KilledAtRandomPointsLeavesNothingHalfDone)
{
    QRandomGenerator random(2025);
    for (int kill = 0; kill < 16; ++kill) {
        SCOPED_TRACE(kill);
        std::unique_ptr<QProcess> p = launch(QStringLiteral("r,v"), 100 + kill, 100000);
        QByteArray output = sys::WaitUntilReady(*p);
        sys::Go(*p);
        QThread::msleep(random.bounded(40, 250));
        p->kill();
        p->waitForFinished(10000);
        output += p->readAllStandardOutput();
        QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
        lines.removeLast(); // the last line may be cut by the kill
        expectEveryActionAnswered(lines.join(QLatin1Char('\n')));
        expectStockWhole();
        expectVouchersWhole(lines.join(QLatin1Char('\n')));
    }
    EXPECT_GT(stock("select count(*) from NIR").toInt(), 1);
    EXPECT_GT(stock("select count(*) from TestProduse where ACT = 'BC'").toInt(), 0);
}

} // namespace
} // namespace stock::testing
