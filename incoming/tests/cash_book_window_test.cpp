// The cash book from the main window, through real input: a booked cash payment corrected in
// the payments grid takes its cash operation with it, and cash payments left half done are
// pointed out at start and finished from the payments list's popup menu.
#include "incoming_program.h"

#include "incoming/data/cash_posting.h"
#include "incoming/data/payment_records.h"
#include "platform/testing/grid_input.h"

#include <QApplication>
#include <QLineEdit>

namespace incoming::testing {
namespace {

class CashBookWindowTest : public IncomingProgramTest {
protected:
    // Gama's invoice G 90 of 150.25 paid in cash on 02.04.2024 and booked, the cash book's own
    // sheet of 01.04.2024 before it.
    qint64 bookedCashPayment()
    {
        const qint64 own = cashRows.addSheet(QDate(2024, 4, 1), {1000, 1050, 0, 1050, 1});
        cashRows.addOperation(own, 1, 50, 0);
        invoice = addInvoice(gama, 90, "G", "2024-04-01", 400, 1);
        const qint64 payment = StorePayment(
            baza, {invoice, suite::Currency::fromValue(150.25), QDate(2024, 4, 2), CashPaymentType, "1", {}});
        EXPECT_EQ(PostPaymentToCashBook(baza, rc, payment, {"G 90", "Gama", std::nullopt}, {}), CashBooking::Booked);
        dm->adoClienti.requery();
        clickRow(frm->wwDBGrid3, 2);
        EXPECT_EQ(dm->adoClienti.fieldByName(QStringLiteral("Denumire")).asString(), "Gama");
        return payment;
    }
    double operationAmount(qint64 payment)
    {
        return cashRows.scalar("SELECT plati FROM FISE_OPER WHERE id_incasare_Ostrel = ?", {payment}).toDouble();
    }
    // Types into a payments cell as the user does: over the cell, then Enter.
    void typeIntoPayment(const char* field, const QString& text)
    {
        clickRow(frm->wwDBGrid16, 0, frm->wwDBGrid16->columnIndex(QString::fromUtf8(field)));
        QTest::keyClicks(frm->wwDBGrid16->viewport(), text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    qint64 invoice = 0;
};

TEST_F(CashBookWindowTest, ACashPaymentCorrectedInTheGridCorrectsItsCashOperation)
{
    const qint64 payment = bookedCashPayment();
    allowChanges();
    typeIntoPayment("sumaplatita", "100");
    EXPECT_DOUBLE_EQ(rows.scalar("SELECT sumaplatita FROM Achitari WHERE id = ?", {payment}).toDouble(), 100);
    EXPECT_DOUBLE_EQ(operationAmount(payment), 100) << "never two different figures";
    db::Command last(rc, QStringLiteral("SELECT Sold, Incasari, PLati, Total FROM FiseRC ORDER BY Data DESC LIMIT 1"));
    ASSERT_TRUE(last.step());
    EXPECT_DOUBLE_EQ(last.column(0).toDouble(), 1050);
    EXPECT_DOUBLE_EQ(last.column(1).toDouble(), 1050);
    EXPECT_DOUBLE_EQ(last.column(2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(last.column(3).toDouble(), 950);
    EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());
}

TEST_F(CashBookWindowTest, AHalfDoneBookingIsToldAtStartAndFinishedFromThePaymentsMenu)
{
    const qint64 payment = bookedCashPayment();
    // A program stopped after the payment was corrected, before its cash operation followed.
    rows.exec("UPDATE Achitari SET sumaplatita = 120 WHERE id = ?", {payment});
    dialogs.clear();
    program->show();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Registrul de casa are inregistrari neterminate ale platilor in numerar (operatii diferite "
                          "de plata lor: 1). Le puteti finaliza din meniul listei de plati: \"Finalizeaza Registrul "
                          "de casa\"."});

    dialogs.clear();
    dialogs.answer(sys::Answer::Yes);
    QMenu* menu = sys::RightClickRow(frm->wwDBGrid16, 0);
    sys::ChooseMenuEntry(menu, "Finalizeaza Registrul de casa");
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Registrul de casa are inregistrari neterminate ale platilor in numerar (operatii diferite "
                           "de plata lor: 1).\n\nLe finalizez acum?",
                           "Registrul de casa a fost actualizat (inregistrari finalizate: 1)."}));
    EXPECT_DOUBLE_EQ(operationAmount(payment), 120);
    EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());

    // Nothing left: said so, nothing asked.
    dialogs.clear();
    sys::ChooseMenuEntry(sys::RightClickRow(frm->wwDBGrid16, 0), "Finalizeaza Registrul de casa");
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{"Registrul de casa este la zi cu platile in numerar."});
}

} // namespace
} // namespace incoming::testing
