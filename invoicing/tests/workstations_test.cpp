// Several workstations of the invoicing program on one suite folder, as a firm runs it on
// two to four desks: separate processes (invoicing_workstation) validating the same
// invoices, validating the same receipts and taking the same goods out of stock at once,
// and one of them killed at random points of a validation, a stock exit, a deletion and a
// receipt validation. Whatever the timing: every number is given once and none is lost,
// goods leave stock once per invoice, no box says "database is locked", every action is
// done or refused with a message, and no document is left without its lines.
#include "dm_fixture.h"

#include "platform/testing/workstation_process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace invoicing::testing;

namespace {

constexpr qint64 kClient = 10;
constexpr qint64 kReceiptInvoice = 99;
constexpr int kFirstInvoice = 100;
constexpr int kFirstReceipt = 500;
constexpr double kReceived = 1000; // switches received; every pool invoice sells one

// The fixture firm's numbers run to invoice 7 and receipt 12; the client's receipt
// invoice takes number 8.
std::string Firm(int invoices, int receipts)
{
    return std::string(kFirm) + QStringLiteral(R"(
UPDATE Setari SET NrdeFactura = 9, Nrdechitanta = 13, SeriaFact = 'BLM', SeriaChit = 'CH', Aplatitpanape = 0;
INSERT INTO Clienti (id, Cumparator, Sold) VALUES (10, 'CONCURENT SRL', 0);
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator) VALUES
  (99, 8, '2025-01-09 00:00:00', 10, 0, 'RON', 1000, 190, 1190, 0, 'CONCURENT SRL');
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)
  SELECT 100 + i, 0, '2025-01-10 00:00:00', 10, 0, 'RON', 100, 19, 119, 0, 'CONCURENT SRL' FROM n;
INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA,
                           codm, id_magazie, id_actin)
  SELECT id, 1, 'Switch', 'buc', 1, 100, 100, 19, 19, 1, 1, 10 FROM Facturi WHERE id >= 100;
INSERT INTO Incasari (id, id_act, ModPlata, NrChit, Suma, Datachitantei)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %2)
  SELECT 500 + i, 99, 'CHITANTA FISCALA', 0, 10, '2025-01-10 00:00:00' FROM n;
)")
                                  .arg(invoices)
                                  .arg(receipts)
                                  .toStdString();
}

const char* kStockReceived = R"(
DELETE FROM StareActuala;
INSERT INTO NIR (id, nr, data, id_furn, id_magazie) VALUES (1, 1, '2024-01-10 00:00:00', 1, 1);
INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, Pret, PretTotal,
                         tva, cotatva, PretUTVA, PretIesire, StocCant, StocValoric, StocValoricTVAi, Tvacumulat) VALUES
  (10, 1, 'NIR', 1, '2024-01-10 00:00:00', 1, 'SW1', 1000, 0, 80, 80000, 15200, 19, 95.2, 100, 1000, 80000, 95200, 15200);
INSERT INTO StareActuala (id, id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal, tva, cotatva, prettva,
                          prettotaltva, pretiesire) VALUES
  (1, 1, 10, 1, 'SW1', 1000, 80, 80000, 15200, 19, 95.2, 95200, 100);
)";

QString IdList(int first, int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QString::number(first + i);
    return ids.join(QLatin1Char(','));
}

class WorkstationsTest : public ::testing::Test {
protected:
    void start(int invoices, int receipts)
    {
        invoices_ = invoices;
        receipts_ = receipts;
        firm_ = Firm(invoices, receipts);
        suite_ = std::make_unique<Suite>(firm_.c_str());
        db::Connection stock;
        stock.open(suite_->path("Kestova/db/baza.db"));
        stock.executeScript(QString::fromUtf8(kStockReceived));
    }

    std::unique_ptr<QProcess> launch(const QString& actions, quint32 seed, int rounds)
    {
        return sys::StartWorkstation(QStringLiteral(SUITE_BINARY_DIR "/tests/invoicing_workstation"),
                                     {suite_->exeFolder(), QString::number(kClient), QString::number(kReceiptInvoice),
                                      IdList(kFirstInvoice, invoices_), IdList(kFirstReceipt, receipts_), actions,
                                      QString::number(seed), QString::number(rounds)});
    }

    // Every line of a workstation's output is an action done or refused with a message.
    static void expectEveryActionAnswered(const QString& output)
    {
        EXPECT_FALSE(output.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)) << qPrintable(output);
        static const QRegularExpression answered(
            QStringLiteral(R"(^(ready|(validate|receipt|stock|delete) \d+ (done \| .*|refused \| .+))$)"));
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(answered.match(line).hasMatch()) << qPrintable(line);
    }

    static int count(const QString& output, const QString& action, const char* result)
    {
        return int(output.count(QRegularExpression(QStringLiteral("^%1 \\d+ %2 ").arg(action, QLatin1String(result)),
                                                   QRegularExpression::MultilineOption)));
    }

    QVariant invoicing(const QString& sql) const { return suite_->scalar(sql); }
    QVariant stock(const QString& sql) const
    {
        db::Connection c;
        c.open(suite_->path("Kestova/db/baza.db"));
        db::Command q(c, sql);
        return q.scalar();
    }

    // What must hold after any interruption. `settled`: every numbered invoice has had the
    // chance to take its goods out of stock, so each has exactly one exit.
    void expectDataWhole(bool settled) const
    {
        SCOPED_TRACE(settled ? "settled" : "after a kill");
        // No document without its lines, no lines or receipts without their document.
        EXPECT_EQ(invoicing("select count(*) from Facturi f where id >= 100 and "
                            "not exists (select 1 from ServCumparate where id_fact = f.id)").toInt(), 0);
        EXPECT_EQ(invoicing("select count(*) from ServCumparate s where "
                            "not exists (select 1 from Facturi where id = s.id_fact)").toInt(), 0);
        EXPECT_EQ(invoicing("select count(*) from Incasari i where "
                            "not exists (select 1 from Facturi where id = i.id_act)").toInt(), 0);
        // No number twice; no counter moved without its document, so no number lost.
        EXPECT_EQ(invoicing("select count(*) from (select nf from Facturi where nf > 0 group by nf "
                            "having count(*) > 1)").toInt(), 0);
        EXPECT_EQ(invoicing("select count(*) from (select NrChit from Incasari where NrChit > 0 group by NrChit "
                            "having count(*) > 1)").toInt(), 0);
        const qint64 nextInvoice = invoicing("select NrdeFactura from Setari").toLongLong();
        EXPECT_EQ(invoicing("select max(nf) from Facturi").toLongLong(), nextInvoice - 1);
        EXPECT_EQ(invoicing("select count(*) from Facturi where nf >= 9").toLongLong(), nextInvoice - 9);
        const qint64 nextReceipt = invoicing("select Nrdechitanta from Setari").toLongLong();
        EXPECT_EQ(invoicing("select max(NrChit) from Incasari").toLongLong(), nextReceipt - 1);
        EXPECT_EQ(invoicing("select count(*) from Incasari where NrChit >= 13").toLongLong(), nextReceipt - 13);
        // Layers plus exits equal what was received.
        const double left = stock("select sum(cantit_in) from StareActuala where id_produs_in = 1").toDouble();
        const double out =
            stock("select IFNULL(sum(Cantit_out), 0) from TestProduse where id_Produs_in = 1 and ACT = 'FF'").toDouble();
        EXPECT_DOUBLE_EQ(left + out, kReceived);
        // Goods leave stock once per numbered invoice, never for an unnumbered one.
        const qint64 exits = stock("select count(*) from TestProduse where ACT = 'FF'").toLongLong();
        const qint64 distinctExits = stock("select count(distinct NR_NBC) from TestProduse where ACT = 'FF'").toLongLong();
        EXPECT_EQ(exits, distinctExits) << "an invoice's goods left stock twice";
        const qint64 numbered = invoicing("select count(*) from Facturi where id >= 100 and nf > 0").toLongLong();
        if (settled)
            EXPECT_EQ(exits, numbered);
        else
            EXPECT_LE(exits, numbered);
        EXPECT_LE(stock("select IFNULL(max(NR_NBC), 0) from TestProduse where ACT = 'FF'").toLongLong(), nextInvoice - 1);
    }

    int invoices_ = 0;
    int receipts_ = 0;
    std::string firm_;
    std::unique_ptr<Suite> suite_;
};

TEST_F(WorkstationsTest, TwoAndFourAtOnceGiveEveryNumberOnceAndTakeGoodsOutOnce)
{
    for (const int workstations : {2, 4}) {
        SCOPED_TRACE(workstations);
        start(16, 16);
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < workstations; ++i)
            running.push_back(launch(QStringLiteral("v,r,s"), 7 + i, 36));
        for (auto& p : running)
            sys::WaitUntilReady(*p);
        for (auto& p : running)
            sys::Go(*p);
        QString all;
        for (auto& p : running) {
            const QString output = sys::FinishWorkstation(*p);
            expectEveryActionAnswered(output);
            all += output;
        }
        if (qEnvironmentVariableIsSet("SHOW_WORKSTATIONS"))
            std::fprintf(stderr, "%s\n", qPrintable(all));
        expectDataWhole(true);
        // Each number given belongs to a validation that said so, and no validation was lost.
        EXPECT_EQ(count(all, QStringLiteral("validate"), "done"),
                  invoicing("select count(*) from Facturi where id >= 100 and nf > 0").toInt());
        EXPECT_EQ(count(all, QStringLiteral("receipt"), "done"),
                  invoicing("select count(*) from Incasari where id >= 500 and NrChit > 0").toInt());
        EXPECT_GT(count(all, QStringLiteral("validate"), "done"), 0);
    }
}

TEST_F(WorkstationsTest, KilledAtRandomPointsLeavesNothingHalfDone)
{
    start(40, 30);
    QRandomGenerator random(2025);
    for (int kill = 0; kill < 24; ++kill) {
        SCOPED_TRACE(kill);
        std::unique_ptr<QProcess> p = launch(QStringLiteral("v,r,d"), kill, 100000);
        QByteArray output = sys::WaitUntilReady(*p);
        sys::Go(*p);
        QThread::msleep(random.bounded(150));
        p->kill();
        p->waitForFinished(10000);
        output += p->readAllStandardOutput();
        // The last line may be cut by the kill; the others were answered.
        QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
        lines.removeLast();
        expectEveryActionAnswered(lines.join(QLatin1Char('\n')));
        expectDataWhole(false);
    }
    // A workstation started afterwards takes out of stock what a killed one left behind.
    std::unique_ptr<QProcess> last = launch(QString(), 0, 0);
    QString recovered = QString::fromUtf8(sys::WaitUntilReady(*last));
    sys::Go(*last);
    recovered += sys::FinishWorkstation(*last);
    expectEveryActionAnswered(recovered);
    if (qEnvironmentVariableIsSet("SHOW_WORKSTATIONS"))
        std::fprintf(stderr, "%s\n", qPrintable(recovered));
    expectDataWhole(true);
    EXPECT_GT(invoicing("select count(*) from Facturi where id >= 100 and nf > 0").toInt(), 0);
}

} // namespace
