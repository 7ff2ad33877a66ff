// Goods received in the stock program and invoiced from the invoicing program: the
// invoice's stock exit consumes the layers the receipt wrote and carries the running
// totals on from the receipt's movements.
#include "invoicing/data/data_module.h"
#include "invoicing/invoices/stock_exit.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "stock/data/data_module.h"
#include "stock/receipts/receipt_confirmation.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A warehouse, a supplier and three products nobody has received yet.
const char* kStock = R"(
INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie centrala');
INSERT INTO dep_Furn (CODF, Denumire) VALUES (7, 'DELTA DISTRIBUTIE');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) VALUES
  (21, 'Monitor', 'MON', 'BUC', 7, 1, 500, 650),
  (22, 'Tastatura', 'TAS', 'BUC', 7, 1, 40, 60),
  (23, 'Mouse', 'MOU', 'BUC', 7, 1, 20, 30);
)";

class GoodsReceiptRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cash book's database is only opened by the invoicing program.
        if (!QFileInfo::exists(folder.path("Dum_Trel/db/rc.db")))
            folder.addDatabase({{QStringLiteral(SUITE_SOURCE_DIR "/invoicing/tests/fixtures/rc_min.sql")},
                                "Dum_Trel/db/rc.db"});
        db::Connection c;
        c.open(folder.path("Kestova/db/baza.db"));
        c.executeScript(QString::fromUtf8(kStock));
    }

    // A line as the stock program's line editor writes it into the temporary lines.
    static void addLine(stock::Tdm& dm, qint64 product, double quantity, double price)
    {
        db::DataSet& tmp = dm.adoTMP;
        if (!tmp.active())
            tmp.open();
        const double value = quantity * price;
        tmp.append();
        const auto set = [&](const char* f, const QVariant& v) { tmp.fieldByName(QString::fromUtf8(f)).setValue(v); };
        set("codProdus", product);
        set("Denumire", stock::ReadProductName(dm.cnc, product));
        set("Cod", db::Command(dm.cnc, "select COD from dep_Mat where CODM = " + QString::number(product)).scalar());
        set("Cantit", quantity);
        set("PretUn", price);
        set("ValoareFTVA", value);
        set("TVA", value * 0.19);
        set("Total", value * 1.19);
        set("PretUnTVA", price * 1.19);
        set("cotatva", 19);
        set("pretiesire", price * 1.3);
        set("id_furn", 7);
        set("id_magazie", 1);
        tmp.post();
    }

    sys::TestDialogs dialogs;
    sys::TestSuiteFolder folder{sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR)};
};

TEST_F(GoodsReceiptRoad, AnInvoiceTakesTheGoodsOutOfTheLayersTheReceiptWrote)
{
    stock::Tdm stockDm;
    ASSERT_TRUE(stockDm.DataModuleCreate(folder.path("Kestova")));
    addLine(stockDm, 21, 3, 500);
    addLine(stockDm, 22, 5, 40);
    addLine(stockDm, 23, 10, 20);
    const auto receipt = stock::ConfirmReceipt(
        stockDm.cnc, {"1", QDate(2024, 5, 2), "900", "DD", "", QDate(2024, 5, 2)});
    ASSERT_TRUE(receipt) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(receipt->lines, 3);

    invoicing::Tdm invoicingDm;
    ASSERT_TRUE(invoicingDm.DataModuleCreate(folder.path("Belmisk"))) << dialogs.texts().join('\n').toStdString();
    invoicing::StockExitInvoice invoice{8, QDate(2024, 5, 3), "XB", "ALFA SRL"};
    const std::vector<invoicing::StockExitLine> lines = {
        {21, 2, suite::Currency::fromValue(1300), suite::Currency::fromValue(650), 0, "Monitor"},
        {22, 5, suite::Currency::fromValue(300), suite::Currency::fromValue(60), 0, "Tastatura"},
    };
    const invoicing::StockExitOutcome out = invoicing::IssueStockFromInvoice(invoicingDm.cncst, invoice, lines);
    EXPECT_EQ(out.exitMovements, 2);
    EXPECT_TRUE(out.notices.isEmpty()) << out.notices.join('\n').toStdString();

    db::Connection& baza = stockDm.cnc;
    // The monitor's layer keeps one of three, the keyboards' layer is gone, the mice are untouched.
    const struct {
        qint64 product;
        std::vector<double> layers;
        double stocCant;
        double stocValoric;
    } expected[] = {{21, {1}, 1, 500}, {22, {}, 0, 0}, {23, {10}, 10, 200}};
    for (const auto& e : expected) {
        std::vector<double> quantities;
        for (const stock::StockLayer& l : stock::ReadAllLayers(baza, e.product)) {
            quantities.push_back(l.cantitIn);
            EXPECT_EQ(l.idnir, receipt->receiptId);
        }
        EXPECT_EQ(quantities, e.layers) << e.product;
        const stock::StockTotals t = stock::ReadLatestTotals(baza, e.product);
        EXPECT_DOUBLE_EQ(static_cast<double>(t.stocCant), e.stocCant) << e.product;
        EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoric), e.stocValoric) << e.product;
    }
    // Each exit names the receipt its goods came in with.
    db::Command exits(baza, "select count(*) from TestProduse where ACT = 'FF' and NR_NBC = 8 and id_nir = ?");
    exits.bind(0, receipt->receiptId);
    EXPECT_EQ(exits.scalar().toInt(), 2);
}

} // namespace
