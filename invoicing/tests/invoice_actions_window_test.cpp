// Validation, cancellation and storno reached through the main window's controls, headless.
#include "main_window_fixture.h"

#include "invoicing/invoices/invoice_header_dialog.h"
#include "invoicing/invoices/invoice_number_dialog.h"
#include "invoicing/invoices/invoice_wiring.h"
#include "invoicing/receipts/receipt_kind_dialog.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

class InvoiceActionsWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        clock = [] { return QDateTime(QDate(2025, 5, 14), QTime(10, 30)); };
        ASSERT_NO_FATAL_FAILURE(
            start(kFirm, "UPDATE Setari SET NrdeFactura = 120, SeriaFact = 'BLM', Nrdechitanta = 45, SeriaChit = 'CH';"));
        goToClient("ALFA SRL");
    }
    void plugIn() override
    {
        ConnectInvoiceActions(*frmMain, *dm);
        frmMain->setAction("wwDBNavigator3Button4Click", [this] { ++previews; });
        installNewInvoiceRoad();
    }
    QVariant invoice(qint64 id, const char* column)
    {
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(column).arg(id));
    }

    int previews = 0;
};

TEST_F(InvoiceActionsWindowTest, ValideazaOpensTheNumberDialogAndTakesTheRaisedNumber)
{
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1}));
    QToolButton* valideaza = frmMain->wwDBNavigator3->customButton("wwDBNavigator3Button3");
    ASSERT_TRUE(valideaza->isEnabled());

    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([](QDialog& d) {
        auto* nr = qobject_cast<TfrmNr*>(&d);
        ASSERT_NE(nr, nullptr);
        EXPECT_EQ(nr->edNr->text(), "00120");
        nr->edNr->setFocus();
        nr->edNr->selectAll();
        QTest::keyClicks(nr->edNr, "130");
        nr->navigator->pressButton(widgets::NavButton::Post);
        nr->BitBtn1->click();
    });
    frmMain->wwDBNavigator3->pressButton("wwDBNavigator3Button3");

    EXPECT_EQ(windows.shownTitles(), std::vector<QString>{"Alocare numar"});
    EXPECT_EQ(invoice(1, "nf").toLongLong(), 130);
    EXPECT_EQ(suite->scalar("select NrdeFactura from Setari").toLongLong(), 131);
    EXPECT_FALSE(valideaza->isEnabled()) << "a numbered invoice cannot be validated again";
}

TEST_F(InvoiceActionsWindowTest, InvoiceMenuCancelsAndStornos)
{
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    dialogs.answer(sys::Answer::Yes);
    frmMain->menuAction("Facturi > Storneaza aceasta factura")->trigger();
    const qint64 clone = dm->adoNrFAct.fieldByName("id").asInteger();
    EXPECT_NE(clone, 2);
    EXPECT_EQ(invoice(clone, "nf").toInt(), 0);
    EXPECT_EQ(suite->count("ServCumparate", QStringLiteral("id_fact = %1 and Cantitate < 0").arg(clone)), 2);

    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    dialogs.answer(sys::Answer::Yes);
    frmMain->menuAction("Facturi > Anuleaza aceasta factura")->trigger();
    EXPECT_EQ(invoice(2, "bifat").toInt(), 1);
}

TEST_F(InvoiceActionsWindowTest, NewCashInvoiceValidatedWithItsReceiptLeavesTheClientOwingNothing)
{
    ASSERT_TRUE(dm->adoClienti.locate("Cumparator", {QStringLiteral("GAMMA SRL")}));

    // "Factura noua": the header with a fiscal receipt as payment, one product of the price list.
    dialogs.answer(sys::Answer::Yes);
    windows.onNextModal([](QDialog& d) {
        auto& header = dynamic_cast<TfrmFactN&>(d);
        header.wwAchitare->setCurrentText("Chitanta FISCALA");
        header.BitBtn1->click();
    });
    windows.onNextModal([this](QDialog&) {
        frmAdauga->btAdauga->click();
        frmAdauga->BitBtn2->click();
    });
    frmMain->wwDBNavigator3->pressButton("wwDBNavigator3Button5");
    const qint64 id = dm->adoNrFAct.fieldByName("id").asInteger();
    ASSERT_DOUBLE_EQ(invoice(id, "Total").toDouble(), 119);

    // "Valideaza": the number as offered, then the receipt of the whole total, saved.
    dialogs.answer(sys::Answer::Yes); // "Doriti sa validati factura?"
    dialogs.answer(sys::Answer::Yes); // "Doriti sa emiteti si chitanta?"
    windows.onNextModal([](QDialog& d) { dynamic_cast<TfrmNr&>(d).BitBtn1->click(); });
    windows.onNextModal([](QDialog& d) {
        auto& receipt = dynamic_cast<TfrmChitanta&>(d);
        EXPECT_EQ(receipt.wwDBComboBox1->currentText().toStdString(), "CHITANTA FISCALA");
        receipt.wwDBNavigator1ButtonClick();
    });
    frmMain->wwDBNavigator3->pressButton("wwDBNavigator3Button3");

    EXPECT_EQ(invoice(id, "nf").toLongLong(), 120);
    EXPECT_EQ(suite->scalar(QStringLiteral("select Suma from Incasari where id_act = %1").arg(id)).toDouble(), 119);
    EXPECT_EQ(suite->scalar(QStringLiteral("select NrChit from Incasari where id_act = %1").arg(id)).toLongLong(), 45);
    EXPECT_TRUE(invoice(id, "Comentariu").toString().startsWith("Chitanta FISCALA CH 45 "));
    EXPECT_EQ(suite->scalar("select Nrdechitanta from Setari").toLongLong(), 46);
    EXPECT_DOUBLE_EQ(suite->scalar("select Sold from Clienti where id = 3").toDouble(), 0);
    EXPECT_EQ(previews, 1);
}

} // namespace
