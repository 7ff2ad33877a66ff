// A supplier invoice paid in cash, from the main window to the cash book: a new supplier,
// its invoice, a cash payment, all through the windows the program starts with.
#include "incoming_program.h"

#include "incoming/invoices/invoice_entry_dialog.h"
#include "incoming/payments/payment_dialog.h"
#include "incoming/suppliers/new_supplier_dialog.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_navigator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace incoming::testing {
namespace {

class RoadTest : public IncomingProgramTest {
protected:
    // Ctrl+A then Delete empties the field first, so the typed text replaces any proposed value
    // instead of being appended.
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    static void typeDate(widgets::DateTimePicker* picker, const QDate& day)
    {
        picker->setFocus();
        picker->selectAll();
        QTest::keyClick(picker, Qt::Key_Delete);
        // The picker gets digits only: 1 March 2024 is typed as "01032024".
        QTest::keyClicks(picker, day.toString(QStringLiteral("ddMMyyyy")));
    }
};

TEST_F(RoadTest, ASupplierInvoicePaidInCashReachesTheCashBook)
{
    // The handler is registered before the click, because the dialog opens modally inside the
    // click and would otherwise block.
    modals.onNextModal([](QDialog& d) {
        auto& f = static_cast<TfrmClientNou&>(d);
        type(f.edCumparator, "Zeta SRL");
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(frm->toolbarButton("AdvToolButton1"), Qt::LeftButton);
    const qint64 zeta = rows.scalar("SELECT CODF FROM dep_Furn WHERE Denumire = 'Zeta SRL'").toLongLong();
    ASSERT_NE(zeta, 0);
    // Adding the supplier also moves the data module's current supplier to it.
    ASSERT_EQ(dm->CurrentSupplierId(), zeta);

    modals.onNextModal([&](QDialog& d) {
        auto& f = static_cast<TfrmINOUT&>(d);
        typeDate(f.dtFact, QDate(2024, 3, 1));
        type(f.edNrF, "17");
        type(f.edSerieF, "z");
        type(f.edBrut, "600,00");
        type(f.edComentariu, "martie");
        typeDate(f.dtScad, QDate(2024, 3, 31));
        clickRow(f.wwDBGrid2, 0); // Marfa
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(frm->toolbarButton("AdvToolButton2"), Qt::LeftButton);
    const qint64 invoice = rows.scalar("SELECT id FROM FacturiIntrate WHERE id_cump = ?", {zeta}).toLongLong();
    ASSERT_NE(invoice, 0);
    // With no payment yet, the 600,00 invoice leaves the supplier's balance at -600.
    EXPECT_DOUBLE_EQ(sold(zeta), -600);
    EXPECT_EQ(dm->CurrentInvoiceId(), invoice);
    EXPECT_EQ(column(frm->wwDBGrid15, "NF"), QStringList({"17"}));
    EXPECT_EQ(frm->Label8->text(), "Lista de plati pentru factura 17");

    // The payment: "Modificare" first, then the payments navigator's "+".
    allowChanges();
    // The cash book has no sheet yet, so paying asks for an opening balance; the answer is queued
    // before the click that triggers it.
    dialogs.answerInput(QStringLiteral("1000")); // the cash book's first sheet
    modals.onNextModal([](QDialog& d) {
        auto& f = static_cast<TfrmPlata&>(d);
        // The payment dialog proposes the whole unpaid 600 and the cash type, so only the document
        // number is typed.
        EXPECT_EQ(f.edSuma->text(), "600");
        EXPECT_EQ(f.wwDBComboBox2->currentText(), "Chitanta Fiscala");
        type(f.wwDBEdit1, "CH 1");
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(frm->wwDBNavigator3->button(widgets::NavButton::Insert), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Introduceti soldul initial (de ex: 1000)", "Plata efectuata cu succes",
                                            "Registrul  de casa s-a actualizat"}));
    EXPECT_EQ(bifat(invoice), 1);
    // The full payment marks the invoice paid (Bifat 1) and brings the balance back from -600 to
    // 0.
    EXPECT_DOUBLE_EQ(sold(zeta), 0);
    EXPECT_EQ(column(frm->wwDBGrid16, "nrdoc"), QStringList({"CH 1"}));
    EXPECT_EQ(dm->CurrentSupplierId(), zeta);

    // The cash book: the day's sheet opened with 1000, the payment as its operation.
    const qint64 payment = rows.scalar("SELECT id FROM Achitari WHERE id_factura = ?", {invoice}).toLongLong();
    EXPECT_EQ(cashRows.count("FISE_OPER", QStringLiteral("id_incasare_Ostrel = %1 AND plati = 600").arg(payment)), 1);
    ASSERT_EQ(cashRows.count("FiseRC"), 1);
    const auto sheet = cashRows.sheet(cashRows.scalar("SELECT idFisa FROM FiseRC").toLongLong());
    EXPECT_DOUBLE_EQ(sheet.sold.toDouble(), 1000);
    EXPECT_DOUBLE_EQ(sheet.plati.toDouble(), 600);
    // The sheet total is the opening 1000 minus the 600 paid, giving 400.
    EXPECT_DOUBLE_EQ(sheet.total.toDouble(), 400);
}

} // namespace
} // namespace incoming::testing
