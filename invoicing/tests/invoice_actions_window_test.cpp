// Validation, cancellation and storno reached through the main window's controls, headless.
#include "main_window_fixture.h"

#include "invoicing/invoices/invoice_header_dialog.h"
#include "invoicing/invoices/invoice_number_dialog.h"
#include "invoicing/invoices/invoice_wiring.h"
#include "invoicing/receipts/receipt_kind_dialog.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/testing/qt_printers.h"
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

// A storno chosen from the invoice list's popup menu, on every kind of invoice: its lines'
// value and VAT and its totals are exactly the negatives of the source's, and it starts
// unpaid, with the payment mode but not the source's receipt in its comment. Validated,
// it offers no receipt for its negative total.
TEST_F(InvoiceActionsWindowTest, StornoFromThePopupNegatesExactlyWhateverTheInvoiceType)
{
    struct Case {
        int tipFact;
        double vat;        // VAT of the ordinary line as stored (0 on a VAT-free invoice)
        bool percentCount; // whether the percentage line counts in the totals
    };
    const Case cases[] = {{0, 38, true}, {3, 38, false}, {4, 0, true}, {5, 38, false}, {10, 0, false}, {20, 38, false}};
    qint64 nf = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipFact);
        // The source: 2 x 100 and a 10 % line of 12 on 120, paid by receipt CH 45.
        const double value = 200 + (c.percentCount ? 12 : 0);
        const double vat = c.vat + (c.percentCount ? 2.28 : 0);
        suite->exec(QStringLiteral(
            "INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Achitata, "
            "Comentariu, Cumparator) VALUES (100, %1, '2025-05-13 09:00:00', 1, %2, 'RON', %3, %4, %5, 0, 1, "
            "'Chitanta FISCALA CH 45 13.05.2025', 'ALFA SRL');"
            "INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) "
            "VALUES (100, 1, 'Montaj', 'buc', 2, 100, 200, %6, 19), (100, 2, 'Transport', '%', 10, 120, 12, 2.28, 19);"
            "INSERT INTO Incasari (id_act, ModPlata, NrChit, Seria, Suma) VALUES (100, 'CHITANTA FISCALA', 45, 'CH', %5);")
                        .arg(nf++).arg(c.tipFact).arg(value).arg(vat).arg(value + vat).arg(c.vat));
        dm->adoNrFAct.requery();
        ASSERT_TRUE(dm->adoNrFAct.locate("id", {100}));
        dm->adoNrFAct.first(); // the user's right-click, not the cursor, picks the invoice
        int row = -1;
        for (int r = 0; r < frmMain->wwDBGrid1->model()->rowCount(); ++r)
            if (dm->adoNrFAct.valueAt(r + 1, dm->adoNrFAct.fieldByName("id").index()).toLongLong() == 100)
                row = r;
        ASSERT_GE(row, 0);

        dialogs.answer(sys::Answer::Yes);
        choose(rightClickRow(frmMain->wwDBGrid1, row), "Storneaza aceasta factura");
        const qint64 clone = suite->scalar("select max(id) from Facturi").toLongLong();
        ASSERT_GT(clone, 100);
        EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), clone);

        const QString pair = QStringLiteral("select count(*) from ServCumparate s join ServCumparate o "
                                            "on o.id_fact = 100 and o.NC = s.NC where s.id_fact = %1 and "
                                            "s.Valoare = -o.Valoare and s.ValoareTVA = -o.ValoareTVA and "
                                            "s.Cantitate = -o.Cantitate and s.PretUnitar = -o.PretUnitar")
                                 .arg(clone);
        EXPECT_EQ(suite->scalar(pair).toInt(), 2) << "every line exactly negated";
        for (const char* total : {"Valoare", "ValoareTVA", "Total"})
            EXPECT_DOUBLE_EQ(invoice(clone, total).toDouble(), -invoice(100, total).toDouble()) << total;
        EXPECT_EQ(invoice(clone, "Achitata").toInt(), 0);
        EXPECT_EQ(invoice(clone, "Comentariu").toString(), "Chitanta FISCALA");

        // Validated: numbered, previewed, and no receipt offered for a negative total.
        const int previewsBefore = previews;
        dialogs.answer(sys::Answer::Yes); // "Doriti sa validati factura?"
        windows.onNextModal([](QDialog& d) { dynamic_cast<TfrmNr&>(d).BitBtn1->click(); });
        frmMain->wwDBNavigator3->pressButton("wwDBNavigator3Button3");
        EXPECT_GT(invoice(clone, "nf").toLongLong(), 0);
        EXPECT_FALSE(dialogs.texts().contains("Doriti sa emiteti si chitanta?"));
        EXPECT_EQ(suite->count("Incasari", QStringLiteral("id_act = %1").arg(clone)), 0);
        EXPECT_EQ(previews, previewsBefore + 1);

        suite->exec(QStringLiteral("DELETE FROM ServCumparate WHERE id_fact >= 100; DELETE FROM Incasari WHERE "
                                   "id_act >= 100; DELETE FROM Facturi WHERE id >= 100;"));
    }
}

} // namespace

// A numbered invoice whose goods were not taken out of stock (the question answered No,
// or the program stopped in between) gets its exit from the invoice's right-click menu,
// once: asked again, it says the exit is done and takes nothing more.
TEST_F(InvoiceActionsWindowTest, StockExitFromTheInvoiceMenuIsDoneOnce)
{
    suite->exec("INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, "
                "Cumparator) VALUES (100, 119, '2025-05-13 09:00:00', 1, 0, 'RON', 200, 38, 238, 0, 'ALFA SRL');"
                "INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, "
                "cotaTVA, codm, id_magazie, id_actin) VALUES (100, 1, 'Switch', 'buc', 2, 100, 200, 38, 19, 1, 1, 10);");
    dm->cncst.executeScript(QString::fromUtf8(kStockReceipts));
    dm->adoNrFAct.requery();
    dm->adoNrFAct.first(); // the user's right-click, not the cursor, picks the invoice
    int row = -1;
    for (int r = 0; r < frmMain->wwDBGrid1->model()->rowCount(); ++r)
        if (dm->adoNrFAct.valueAt(r + 1, dm->adoNrFAct.fieldByName("id").index()).toLongLong() == 100)
            row = r;
    ASSERT_GE(row, 0);
    const auto stock = [this] {
        db::Command c(dm->cncst, "select sum(cantit_in) from StareActuala where id_produs_in = 1");
        return c.scalar().toDouble();
    };
    const double before = stock();

    dialogs.answer(sys::Answer::Yes);
    choose(rightClickRow(frmMain->wwDBGrid1, row), "Scade din stoc marfa acestei facturi");
    EXPECT_EQ(dialogs.texts(), QStringList{"Doriti sa scadeti  marfa din stoc?"});
    EXPECT_DOUBLE_EQ(stock(), before - 2);

    dialogs.clear();
    choose(rightClickRow(frmMain->wwDBGrid1, row), "Scade din stoc marfa acestei facturi");
    EXPECT_EQ(dialogs.texts(), QStringList{"Marfa acestei facturi a fost deja scazuta din stoc."});
    EXPECT_DOUBLE_EQ(stock(), before - 2);
}
