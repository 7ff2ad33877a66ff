// Document totals and receipts through the data module's own events, on the small firm
// of the data module's tests: what a user's saves, deletes and discards leave stored.
#include "dm_fixture.h"

#include "platform/db/value.h"
#include "platform/system/error_guard.h"

using namespace invoicing;
using namespace invoicing::testing;

namespace {

class DocumentArithmeticDm : public DataModuleTest {
protected:
    QString Stored(const char* column, int invoiceId)
    {
        const QVariant v = suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(column).arg(invoiceId));
        return suite::CurrToStr(db::VariantToCurrency(v).count, suite::FormatSettings::invoicing());
    }
    bool Paid(int invoiceId)
    {
        return suite->scalar(QStringLiteral("select Achitata from Facturi where id = %1").arg(invoiceId)).toInt() != 0;
    }
    QString Shown(const char* control) { return windows.text(Window::Main, control); }
};

} // namespace

TEST_F(DocumentArithmeticDm, LineSavesAndDeletesKeepTheInvoiceTotals)
{
    // ALFA's proforma (TipFact 0): two lines of 100 + 19.
    goToClient("ALFA SRL");
    ASSERT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), 1);

    // A percentage line typed in: value and VAT from the validated fields, totals on save.
    dm->adoPrCump.append();
    dm->adoPrCump.fieldByName("id_fact").setAsInteger(1);
    dm->adoPrCump.fieldByName("Denumire").setAsString("Discount fidelitate");
    dm->adoPrCump.fieldByName("UM").setAsString("%");
    dm->adoPrCump.fieldByName("cotaTVA").setAsCurrency(suite::Currency::fromCount(190000));
    dm->adoPrCump.fieldByName("PretUnitar").setAsCurrency(suite::Currency::fromCount(33350));
    dm->adoPrCump.fieldByName("Cantitate").setAsFloat(3);
    EXPECT_EQ(dm->adoPrCump.fieldByName("Valoare").asString(), "10,01");
    dm->adoPrCump.post();
    EXPECT_EQ(Stored("Total", 1), "249,91");
    EXPECT_EQ(Shown(ctl::TotalToPay), "249,91");
    EXPECT_EQ(Shown(ctl::TotalVat), "39,90");

    // Deleting a line keeps the same line filter: the percentage line still counts.
    ASSERT_TRUE(dm->adoPrCump.locate("Denumire", {"Cablu"}));
    dm->adoPrCump.deleteRecord();
    EXPECT_EQ(Stored("Valoare", 1), "110,01");
    EXPECT_EQ(Stored("ValoareTVA", 1), "20,9");
    EXPECT_EQ(Stored("Total", 1), "130,91");
    EXPECT_EQ(Shown(ctl::TotalValue), "110,01");

    // BETA's invoice has one line: deleting it leaves zero totals, not the old ones.
    goToClient("BETA SRL");
    ASSERT_EQ(dm->adoPrCump.recordCount(), 1);
    dm->adoPrCump.deleteRecord();
    EXPECT_EQ(Stored("Total", 4), "0");
    EXPECT_EQ(Stored("Valoare", 4), "0");
    EXPECT_EQ(Shown(ctl::TotalToPay), "0,00");
}

TEST_F(DocumentArithmeticDm, InvoicePaidFollowsItsSavedReceipts)
{
    // ALFA's proforma: 238 lei with a saved receipt of 100.
    goToClient("ALFA SRL");
    ASSERT_EQ(dm->adoIncasari.recordCount(), 1);
    auto newReceipt = [&](qint64 count) {
        dm->adoIncasari.append();
        dm->adoIncasari.fieldByName("id_act").setAsInteger(1);
        dm->adoIncasari.fieldByName("ModPlata").setAsString("OP");
        dm->adoIncasari.fieldByName("Suma").setAsCurrency(suite::Currency::fromCount(count));
    };

    // Filled in for the rest, then discarded: nothing changes on the invoice.
    newReceipt(1380000);
    EXPECT_EQ(dm->adoIncasari.fieldByName("Comentariu").asString(), "Rest plata:0");
    EXPECT_EQ(dm->adoIncasari.fieldByName("Sumaliteral").asString(), "unasutatreizecisioptlei");
    dm->adoIncasari.cancel();
    EXPECT_FALSE(Paid(1));

    // Saved: paid.
    newReceipt(1380000);
    dm->adoIncasari.post();
    EXPECT_TRUE(Paid(1));
    EXPECT_TRUE(dm->adoNrFAct.fieldByName("Achitata").asBoolean());

    // Its amount lowered: the old amount is not counted with the new one.
    dm->adoIncasari.edit();
    dm->adoIncasari.fieldByName("Suma").setAsCurrency(suite::Currency::fromCount(1000000));
    EXPECT_EQ(dm->adoIncasari.fieldByName("Comentariu").asString(), "Rest plata:38");
    dm->adoIncasari.post();
    EXPECT_FALSE(Paid(1));

    // Raised above what is due: paid; deleted: unpaid again.
    dm->adoIncasari.edit();
    dm->adoIncasari.fieldByName("Suma").setAsCurrency(suite::Currency::fromCount(2000000));
    EXPECT_EQ(dm->adoIncasari.fieldByName("Comentariu").asString(), "Rest plata:-62");
    dm->adoIncasari.post();
    EXPECT_TRUE(Paid(1));
    dm->adoIncasari.deleteRecord();
    EXPECT_FALSE(Paid(1));
}

TEST_F(DocumentArithmeticDm, AFailedTotalsStoreShowsTheErrorAndKeepsTheStoredTotals)
{
    suite->exec("create trigger keep_totals before update of Total on Facturi "
                "begin select raise(abort, 'totalurile sunt blocate'); end");
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoPrCump.locate("Denumire", {"Cablu"}));

    // The line is saved; the totals it would change are not, and the user is told why.
    const bool ran = sys::RunGuarded([&] {
        dm->adoPrCump.edit();
        dm->adoPrCump.fieldByName("Cantitate").setAsFloat(20);
        dm->adoPrCump.post();
    });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dialogs.texts().join('\n').contains("totalurile sunt blocate")) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(suite->count("ServCumparate", "Denumire = 'Cablu' and Valoare = 200"), 1);
    EXPECT_EQ(Stored("Total", 1), "238");
    EXPECT_EQ(Stored("Valoare", 1), "200");
    EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->adoNrFAct.fieldByName("Total").asCurrency(), suite::Currency::fromCount(2380000));
}
