// The generated firm, fifty times smaller than the benchmarks' one: the invoicing
// program opens it, it has the sizes asked, and its rows agree with each other the way
// the programs keep them (amounts with lines, balances with receipts, stock cards with
// stock layers), so the benchmarks measure on data the programs could have written.
#include "bench/busy_firm.h"
#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/testing/test_dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class BusyFirmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), dir->path());
        facts = bench::FillSuiteFolder(dir->path(), size());
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static bench::FirmSize size() { return bench::FirmSize{}.scaledDown(50); }
    static QString path(const char* relative) { return QDir(dir->path()).filePath(QString::fromUtf8(relative)); }

    static qint64 scalar(const char* db, const QString& sql)
    {
        db::Connection c;
        c.open(path(db));
        db::Command q(c, sql);
        return q.scalar().toLongLong();
    }
    static qint64 invoicing(const QString& sql) { return scalar("Belmisk/db/produse.db", sql); }
    static qint64 stock(const QString& sql) { return scalar("Kestova/db/baza.db", sql); }

    static inline QTemporaryDir* dir = nullptr;
    static inline bench::FirmFacts facts;
};

TEST_F(BusyFirmTest, HasTheSizesAsked)
{
    const bench::FirmSize s = size();
    const struct {
        const char* db;
        const char* sql;
        int expected;
    } cases[] = {
        {"Belmisk/db/produse.db", "select count(*) from Clienti", s.clients},
        {"Belmisk/db/produse.db", "select count(*) from Facturi", s.invoices},
        {"Belmisk/db/produse.db", "select count(*) from Facturi where id_cump = 1", s.busiestInvoices},
        {"Belmisk/db/produse.db", "select count(*) from ServCumparate", s.lines},
        {"Belmisk/db/produse.db", "select count(*) from Incasari", s.receipts},
        {"Kestova/db/baza.db", "select count(*) from dep_Mat", s.products},
        {"Kestova/db/baza.db", "select count(*) from StareActuala", s.layers},
        {"Kestova/db/baza.db", "select count(*) from TestProduse", s.movements},
        {"Kestova/db/baza.db",
         "select count(*) from (select id_produs_in from StareActuala group by id_produs_in having count(*) = 25)",
         s.deepProducts},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(c.db, QString::fromUtf8(c.sql)), c.expected) << c.sql;
    EXPECT_EQ(facts.busiestClientId, 1);
    EXPECT_EQ(invoicing("select NrdeFactura - 1 - max(nf) from Setari, Facturi"), 0);
}

// Dates as the programs store them, spread over ten years and over the working day.
TEST_F(BusyFirmTest, DatesAreTimeStampsOfTenYears)
{
    const QString stamp = QStringLiteral(
        "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'");
    EXPECT_EQ(invoicing("select count(*) from Facturi where data not glob " + stamp), 0);
    EXPECT_EQ(invoicing("select count(*) from Incasari where Datachitantei not glob " + stamp), 0);
    EXPECT_EQ(stock("select count(*) from TestProduse where Data not glob " + stamp), 0);
    EXPECT_EQ(invoicing("select count(*) from Facturi where substr(data, 12) = '00:00:00'"), 0);
    EXPECT_EQ(invoicing("select min(substr(data, 1, 4)) from Facturi"), 2017);
    EXPECT_EQ(invoicing("select max(substr(data, 1, 4)) from Facturi"), 2026);
    // Numbers follow the dates, as validation gives them.
    EXPECT_EQ(invoicing("select count(*) from Facturi a join Facturi b on b.id = a.id + 1 "
                        "where b.data < a.data or (a.nf > 0 and b.nf > 0 and b.nf <> a.nf + 1)"),
              0);
}

TEST_F(BusyFirmTest, AmountsAndBalancesAgreeWithLinesAndReceipts)
{
    EXPECT_EQ(invoicing("select count(*) from Facturi F where abs(F.Total - F.Valoare - F.ValoareTVA) > 0.001 "
                        "or abs(F.Valoare - (select sum(Valoare) from ServCumparate where id_fact = F.id)) > 0.001"),
              0);
    EXPECT_EQ(invoicing("select count(*) from ServCumparate where abs(Cantitate * PretUnitar - Valoare) > 0.001"), 0);
    EXPECT_EQ(invoicing("select count(*) from Facturi where Achitata <> (id in (select id_act from Incasari))"), 0);
    EXPECT_EQ(invoicing("select count(*) from Clienti C where abs(C.Sold - "
                        "(select ifnull(sum(Total), 0) from Facturi where id_cump = C.id and bifat = 0) + "
                        "(select ifnull(sum(I.Suma), 0) from Incasari I join Facturi F on F.id = I.id_act "
                        "where F.id_cump = C.id)) > 0.005"),
              0);
    EXPECT_EQ(invoicing("select count(*) from Incasari I join Facturi F on F.id = I.id_act "
                        "where F.nf = 0 or F.bifat <> 0 or I.Datachitantei < F.data"),
              0);
}

// A product's latest movement carries the quantity its layers still hold, every
// layer holds goods and belongs to a receipt movement and document of the product.
TEST_F(BusyFirmTest, StockCardsAgreeWithTheLayers)
{
    EXPECT_EQ(stock("select count(*) from dep_Mat P where abs((select StocCant from TestProduse "
                    "where id_Produs_in = P.CODM order by id desc limit 1) - "
                    "(select ifnull(sum(cantit_in), 0) from StareActuala where id_produs_in = P.CODM)) > 0.0005"),
              0);
    EXPECT_EQ(stock("select count(*) from StareActuala S left join TestProduse T on T.id = S.keyin "
                    "left join NIR N on N.id = S.idnir where S.cantit_in <= 0 or T.ACT <> 'NIR' "
                    "or T.id_Produs_in <> S.id_produs_in or N.id is null"),
              0);
    EXPECT_EQ(stock("select count(*) from TestProduse where StocCant < 0"), 0);
    EXPECT_EQ(stock("select count(*) from (select nr, substr(data, 1, 4) from NIR group by 1, 2 having count(*) > 1)"),
              0);
}

TEST_F(BusyFirmTest, OpensInTheInvoicingDataModuleOnTheBusiestClient)
{
    sys::TestDialogs dialogs;
    invoicing::Tdm dm;
    ASSERT_TRUE(dm.DataModuleCreate(path("Belmisk"))) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dm.adoClienti.recordCount(), size().clients);
    ASSERT_TRUE(dm.adoClienti.locate(QStringLiteral("id"), {facts.busiestClientId}));
    EXPECT_EQ(dm.adoClienti.fieldByName(QStringLiteral("Cumparator")).asString(), facts.busiestClientName);
    dm.adoNrFAct.close();
    dm.adoNrFAct.setParam(QStringLiteral("pic"), facts.busiestClientId);
    dm.adoNrFAct.open();
    EXPECT_EQ(dm.adoNrFAct.recordCount(), size().busiestInvoices);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// The invoice list sorted by a title click is read from SQL in that order; on a firm with
// years of data its first rows must come through an index, not after sorting every joined
// row (the client name needs the planner's statistics, kept by the data module's close).
TEST_F(BusyFirmTest, TheInvoiceListSortedByEachTitleStreamsThroughAnIndex)
{
    sys::TestDialogs dialogs;
    invoicing::Tdm dm;
    ASSERT_TRUE(dm.DataModuleCreate(path("Belmisk")));
    for (const char* order : {"\"C.Cumparator\" COLLATE ROCASE, \"id\"", "\"C.Cumparator\" COLLATE ROCASE DESC, \"id\" DESC",
                              "\"data\", \"id\"", "\"nf\" DESC, \"id\" DESC", "\"Total\", \"id\""}) {
        db::Command plan(dm.cnc, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM (%1) ORDER BY %2")
                                     .arg(dm.adoToateFacturile.sql(), QString::fromUtf8(order)));
        QStringList steps;
        while (plan.step())
            steps << plan.column(3).toString();
        EXPECT_FALSE(steps.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")))
            << order << ": " << steps.join(" | ").toStdString();
    }
}

// A firm's own data is never mixed with generated rows.
TEST_F(BusyFirmTest, RefusesDatabasesThatHoldData)
{
    EXPECT_THROW(bench::FillSuiteFolder(dir->path(), size()), std::runtime_error);
    EXPECT_EQ(invoicing("select count(*) from Clienti"), size().clients);
}

} // namespace

// A cash book of more sheets is an older one: it ends on the same day as the ten-year book
// (the last day of 2025) and goes back further; a firm scaled up holds that many times more.
TEST(BusyFirmScale, ABiggerCashBookGoesFurtherBackAndEndsOnTheSameDay)
{
    EXPECT_EQ(bench::CashBookStart(3650), QDate(2016, 1, 4));
    EXPECT_EQ(bench::CashBookStart(4 * 3650), QDate(1986, 1, 11));
    for (int sheets : {3650, 40}) {
        QTemporaryDir dir;
        bench::CreateSuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR), dir.path());
        const QString rc = QDir(dir.path()).filePath(QStringLiteral("Dum_Trel/db/rc.db"));
        bench::FillCashBook(rc, sheets, 2, bench::CashBookStart(sheets));
        db::Connection c;
        c.open(rc);
        db::Command q(c, QStringLiteral("SELECT count(*), min(Data), max(Data), (SELECT count(*) FROM FISE_OPER) FROM FiseRC"));
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.column(0).toInt(), sheets);
        EXPECT_EQ(q.column(1).toString(), bench::CashBookStart(sheets).toString(Qt::ISODate) + " 00:00:00");
        EXPECT_EQ(q.column(2).toString(), QStringLiteral("2025-12-31 00:00:00"));
        EXPECT_EQ(q.column(3).toInt(), 2 * sheets);
    }
    const bench::FirmSize big = bench::FirmSize{}.scaledUp(4);
    EXPECT_EQ(big.invoices, 400000);
    EXPECT_EQ(big.busiestInvoices, 4 * 3272);
    EXPECT_EQ(big.layers, 200000);
    EXPECT_EQ(big.deepLayers, 25);
}
