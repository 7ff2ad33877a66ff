// Two desks of the stock program on one file, in one process: each data module has its
// own connection, and the lines of the receipt and of the voucher being entered are the
// desk's own. Neither desk sees, takes or wipes the other's.
#include "stock_entries.h"
#include "stock_firm.h"

#include "ledgers/stock/stock_ledger.h"

namespace stock::testing {
namespace {

class DesksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<StockSuite>();
        for (auto* d : {&a, &b}) {
            *d = std::make_unique<Tdm>();
            ASSERT_TRUE((*d)->DataModuleCreate(suite->exeFolder()));
        }
    }
    static int lines(Tdm& d, const char* table)
    {
        return db::Command(d.cnc, QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)))
            .scalar()
            .toInt();
    }
    static void addReceiptLine(Tdm& d, qint64 product, double quantity)
    {
        db::DataSet& tmp = d.adoTMP;
        if (!tmp.active())
            tmp.open();
        tmp.append();
        tmp.fieldByName(QStringLiteral("codProdus")).setValue(product);
        tmp.fieldByName(QStringLiteral("Denumire")).setValue(ReadProductName(d.cnc, product));
        tmp.fieldByName(QStringLiteral("Cantit")).setValue(quantity);
        tmp.fieldByName(QStringLiteral("PretUn")).setValue(2.0);
        tmp.fieldByName(QStringLiteral("ValoareFTVA")).setValue(2 * quantity);
        tmp.fieldByName(QStringLiteral("Total")).setValue(2 * quantity);
        tmp.fieldByName(QStringLiteral("id_furn")).setValue(1);
        tmp.fieldByName(QStringLiteral("id_magazie")).setValue(1);
        tmp.post();
    }
    static ReceiptHeaderBoxes header(const char* number)
    {
        return {QString::fromLatin1(number), QDate(2025, 5, 5), QStringLiteral("77"), {}, {}, QDate(2025, 5, 5)};
    }

    sys::TestDialogs dialogs;
    std::unique_ptr<StockSuite> suite;
    std::unique_ptr<Tdm> a, b;
};

TEST_F(DesksTest, EachDeskKeepsTheLinesOfItsReceiptAndOfItsVoucher)
{
    // The shared tables keep their columns: each desk's copy has the same ones.
    const auto columns = [&](const char* schema) {
        QStringList out;
        db::Command q(a->cnc, QStringLiteral("PRAGMA %1.table_info(TMPTable)").arg(QString::fromLatin1(schema)));
        while (q.step())
            out << q.column(1).toString() + QLatin1Char(' ') + q.column(2).toString();
        return out;
    };
    EXPECT_EQ(columns("temp"), columns("main"));
    EXPECT_EQ(columns("main").size(), 17);

    addReceiptLine(*a, 1, 3);
    addReceiptLine(*a, 2, 1);
    addReceiptLine(*b, 3, 5);
    EXPECT_EQ(lines(*a, "TMPTable"), 2);
    EXPECT_EQ(lines(*b, "TMPTable"), 1);
    b->adoTMP.requery();
    EXPECT_EQ(b->adoTMP.recordCount(), 1) << "the confirmation grid shows the desk's own lines";

    // Desk B confirms its receipt: only its line is posted, desk A's wait for A.
    const auto done = ConfirmReceipt(b->cnc, header("2"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->lines, 1);
    EXPECT_EQ(lines(*a, "TMPTable"), 2);
    // Desk B starts a new receipt (its lines are emptied): desk A's stay.
    db::Command(b->cnc, QStringLiteral("Delete from TMPTable")).execute();
    EXPECT_EQ(lines(*a, "TMPTable"), 2);
    const auto doneA = ConfirmReceipt(a->cnc, header("3"));
    ASSERT_TRUE(doneA);
    EXPECT_EQ(doneA->lines, 2);
    EXPECT_EQ(suite->count("TMPTable"), 0) << "nothing went through the file's shared table";

    // The same for the voucher lines (the firm's file holds an old line in its shared table).
    ASSERT_TRUE(AddVoucherLine(a->cnc, {3, "AD", "Adeziv", 7.5}, QStringLiteral("2"), a->fs) == AddLineOutcome::Added);
    EXPECT_TRUE(ReadVoucherLines(b->cnc).empty());
    ClearVoucherLines(b->cnc);
    ASSERT_EQ(ReadVoucherLines(a->cnc).size(), 1u);
    const VoucherOutcome out = ConfirmVoucher(a->cnc, {QStringLiteral("1"), QDateTime(QDate(2025, 6, 1), QTime(9, 0)),
                                                       QStringLiteral("Atelier"), 1});
    ASSERT_TRUE(out.done) << out.refusal.toStdString();
    EXPECT_EQ(suite->scalar("select sum(Cantit_out) from TestProduse where ACT = 'BC' and Pacient = 'Atelier'").toDouble(), 2);
    EXPECT_EQ(suite->count("BC_TMP"), 1) << "the shared table is left as it was";
}

} // namespace
} // namespace stock::testing
