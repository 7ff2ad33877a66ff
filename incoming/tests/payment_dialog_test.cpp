// The payment dialog as the data module opens it when a payment is added to the current
// invoice, driven by typing and clicking.
#include "dialogs_fixture.h"

#include "incoming/data/payment_records.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace incoming::testing {
namespace {

class PaymentDialogTest : public DialogsTest {
protected:
    // Alfa's invoice A 17 "martie" of 1000.00 in the second of three categories, 400.00 paid.
    void SetUp() override
    {
        DialogsTest::SetUp();
        supplier = addSupplier(QStringLiteral("Alfa"));
        for (const char* name : {"Marfa", "Servicii", "Utilitati"})
            addCategory(QString::fromUtf8(name));
        invoice = addInvoice(supplier, 1000, QStringLiteral("A"), 17, QStringLiteral("martie"), 2);
        addPaymentRow(invoice, 400);
    }

    // Adds a payment to the current invoice, as the payments navigator's "+" does.
    void addPayment(std::function<void(TfrmPlata&)> script)
    {
        modals.onNextModal([script](QDialog& d) { script(static_cast<TfrmPlata&>(d)); });
        dm->adoPlatiIN.insert();
    }
    static void chooseType(TfrmPlata& f, const QString& type)
    {
        f.wwDBComboBox2->setFocus();
        QTest::keyClick(f.wwDBComboBox2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.wwDBComboBox2, type);
        f.wwDBEdit1->setFocus(); // the type is left
    }
    int payments() { return baza(QStringLiteral("SELECT count(*) FROM Achitari")).toInt(); }
    int cashOperations() { return rc(QStringLiteral("SELECT count(*) FROM FISE_OPER")).toInt(); }
    QVariant payment(const char* column)
    {
        return baza(QStringLiteral("SELECT %1 FROM Achitari ORDER BY id DESC LIMIT 1").arg(QString::fromUtf8(column)));
    }

    qint64 supplier = 0, invoice = 0;
};

// The amount due, the annex, the explanation and the invoice's category are proposed; saving
// them as a cash receipt stores the payment, marks the invoice paid and books the cash
// operation (the first one asks the book's opening balance).
TEST_F(PaymentDialogTest, CashPaymentOfWhatIsDueIsStoredMarkedAndBooked)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(dm->CurrentInvoiceId(), invoice);
    dialogs.answerInput(QStringLiteral("1000"));
    addPayment([&](TfrmPlata& f) {
        EXPECT_EQ(f.edSuma->text(), QStringLiteral("600"));
        EXPECT_EQ(f.edNrAnexa->text(), QStringLiteral("A 17"));
        EXPECT_EQ(f.edExplicatii->text(), QStringLiteral("Alfa - martie"));
        EXPECT_EQ(f.wwcat->currentText(), QStringLiteral("Servicii"));
        EXPECT_EQ(f.wwDBComboBox2->currentText(), QStringLiteral("Chitanta Fiscala"));
        EXPECT_TRUE(f.wwDBEdit1->text().isEmpty());
        // The cash book's values show with the cash type, before anything is chosen or left.
        for (QWidget* w : std::initializer_list<QWidget*>{f.edNrAnexa, f.edExplicatii, f.wwcat, f.Button1})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        chooseType(f, QStringLiteral("Chitanta Fiscala"));
        EXPECT_TRUE(f.edNrAnexa->isVisible());
        EXPECT_TRUE(f.Button1->isVisible());
        EXPECT_FALSE(f.Button1->isEnabled()); // nothing saved to book yet
        f.wwcat->setFocus();
        QTest::keyClick(f.wwcat, Qt::Key_Down); // Utilitati
        type(f.wwDBEdit1, QStringLiteral("CH 9"));
        click(f.BitBtn2);
    });
    const QString openingBalance = QStringLiteral("Introduceti soldul initial (de ex: 1000)");
    EXPECT_EQ(dialogs.texts(), (QStringList{openingBalance, QStringLiteral("Plata efectuata cu succes"),
                                            QStringLiteral("Registrul  de casa s-a actualizat")}));
    EXPECT_FALSE(frmPlata->isVisible());
    EXPECT_EQ(payments(), 2);
    EXPECT_DOUBLE_EQ(payment("sumaplatita").toDouble(), 600);
    EXPECT_EQ(payment("modplata").toString(), QStringLiteral("Chitanta Fiscala"));
    EXPECT_EQ(payment("nrdoc").toString(), QStringLiteral("CH 9"));
    EXPECT_EQ(payment("data").toString(), QStringLiteral("2024-03-05 00:00:00"));
    EXPECT_EQ(payment("Coments").toString(), QStringLiteral("Alfa - contraval factura A 17 din martie"));
    EXPECT_EQ(payment("RestPlata").toString(), QStringLiteral("0,00")) << "1000 - 400 - 600";
    EXPECT_EQ(baza(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt(), 1);
    EXPECT_DOUBLE_EQ(baza(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {supplier}).toDouble(), 0);

    db::Command op(cashSeed, QStringLiteral("SELECT plati, nranexa, explicatii, nractcasa, id_categ, "
                                            "id_incasare_Ostrel FROM FISE_OPER"));
    ASSERT_TRUE(op.step());
    EXPECT_DOUBLE_EQ(op.column(0).toDouble(), 600);
    EXPECT_EQ(op.column(1).toString(), QStringLiteral("A 17"));
    EXPECT_EQ(op.column(2).toString(), QStringLiteral("Alfa - martie"));
    EXPECT_EQ(op.column(3).toString(), QStringLiteral("CH 9"));
    EXPECT_EQ(op.column(4).toInt(), 3); // the category chosen for the cash book
    EXPECT_EQ(op.column(5).toLongLong(), payment("id").toLongLong());
    EXPECT_FALSE(op.step());
    EXPECT_DOUBLE_EQ(rc(QStringLiteral("SELECT Total FROM FiseRC")).toDouble(), 400);
}

// A part paid by bank order: the rest stays due, the invoice unpaid, the cash book untouched,
// and the cash book's controls are gone once the type is changed.
TEST_F(PaymentDialogTest, PartialBankOrderPaymentBooksNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    addPayment([&](TfrmPlata& f) {
        chooseType(f, QStringLiteral("OP"));
        for (QWidget* w : std::initializer_list<QWidget*>{f.edNrAnexa, f.edExplicatii, f.wwcat, f.Button1})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        type(f.wwDBEdit1, QStringLiteral("OP 3"));
        type(f.edSuma, QStringLiteral("100.5"));
        click(f.BitBtn2);
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Plata efectuata cu succes")});
    EXPECT_DOUBLE_EQ(payment("sumaplatita").toDouble(), 100.5);
    EXPECT_EQ(payment("RestPlata").toString(), QStringLiteral("499,50")) << "1000 - 400 - 100,5";
    EXPECT_EQ(baza(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt(), 0);
    EXPECT_DOUBLE_EQ(baza(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {supplier}).toDouble(), -499.5);
    EXPECT_EQ(cashOperations(), 0);
}

// What is left to pay counts the earlier payments: 400 paid on 1000, then 100 more leaves 500;
// then all but a ban leaves 0,01 and the invoice paid (less than 0,10 is left).
TEST_F(PaymentDialogTest, TheRestToPayCountsEarlierPayments)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const struct {
        const char* typed;
        const char* rest;
        int paid;
    } steps[] = {{"100", "500,00", 0}, {"499,99", "0,01", 1}};
    for (const auto& step : steps) {
        addPayment([&](TfrmPlata& f) {
            chooseType(f, QStringLiteral("OP"));
            type(f.wwDBEdit1, QStringLiteral("OP 4"));
            type(f.edSuma, QString::fromUtf8(step.typed));
            click(f.BitBtn2);
        });
        EXPECT_EQ(payment("RestPlata").toString(), QString::fromUtf8(step.rest)) << step.typed;
        EXPECT_EQ(baza(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt(), step.paid);
    }
}

// Values that cannot be stored are refused with the dialog left open; closing it without
// Save stores nothing.
TEST_F(PaymentDialogTest, RefusalsAndClosingWithoutSaveStoreNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        QString amount, document;
        QString message;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("Suma platita nu este un numar: abc")},
        {QStringLiteral("99999999999999999"), QStringLiteral("1"),
         QStringLiteral("Suma platita este prea mare: 99999999999999999")},
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Suma platita trebuie sa fie mai mare decat 0")},
        {QStringLiteral("600"), QString(), QStringLiteral("Introduceti numarul documentului de plata")},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        addPayment([&](TfrmPlata& f) {
            type(f.edSuma, c.amount);
            type(f.wwDBEdit1, c.document);
            click(f.BitBtn2);
            EXPECT_TRUE(f.isVisible());
            click(f.BitBtn1); // "Iesire"
        });
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
    }
    // Filled in full, then closed with Escape.
    addPayment([&](TfrmPlata& f) {
        type(f.wwDBEdit1, QStringLiteral("7"));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(cashOperations(), 0);
    EXPECT_NE(dm->adoPlatiIN.state(), db::DataSetState::Insert);
}

// The payment's day is one the cash book can hold: 31.12.9999 (no next day to end the day's
// lookup, so each payment made a sheet of its own) is refused by the date box and nothing is
// stored; on the book's last day two cash payments share one sheet.
TEST_F(PaymentDialogTest, ADayTheCashBookCannotHoldIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(start());
    addPayment([&](TfrmPlata& f) {
        type(f.edSuma, QStringLiteral("10"));
        type(f.wwDBEdit1, QStringLiteral("CH 1"));
        typeDate(f.wwDBDateTimePicker1, QDate(9999, 12, 31));
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(f.wwDBDateTimePicker1, Qt::Key_Escape); // back to the day it showed
        click(f.BitBtn1);
    });
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Data 31.12.9999 nu este permisa: alegeti o data intre 01.01.1900 si 31.12.9998.")});
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(rc(QStringLiteral("SELECT count(*) FROM FiseRC")).toInt(), 0);

    dialogs.answerInput(QStringLiteral("1000"));
    for (const char* document : {"CH 2", "CH 3"}) {
        addPayment([&](TfrmPlata& f) {
            type(f.edSuma, QStringLiteral("10"));
            type(f.wwDBEdit1, QString::fromUtf8(document));
            typeDate(f.wwDBDateTimePicker1, QDate(9998, 12, 31));
            click(f.BitBtn2);
        });
    }
    EXPECT_EQ(payments(), 3);
    EXPECT_EQ(rc(QStringLiteral("SELECT count(*) FROM FiseRC")).toInt(), 1);
    EXPECT_EQ(rc(QStringLiteral("SELECT count(*) FROM FISE_OPER")).toInt(), 2);
    EXPECT_DOUBLE_EQ(rc(QStringLiteral("SELECT Total FROM FiseRC")).toDouble(), 980); // 1000 - 10 - 10
}

// A text holding a NUL (pasted: no key types one) in the payment's or the cash book's boxes
// is refused naming the box, which gets the focus: neither the payment nor its cash
// operation is written.
TEST_F(PaymentDialogTest, ATextWithANulIsRefusedNamingItsBox)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QString nul = QString("CH") + QChar(0) + "9";
    const struct {
        QLineEdit* TfrmPlata::*box;
        const char* message;
    } cases[] = {
        {&TfrmPlata::wwDBEdit1, "Textul pentru campul Nr contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmPlata::edNrAnexa, "Textul pentru campul Nr anexa contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmPlata::edExplicatii, "Textul pentru campul Explicatii contine caracterul nul (cod 0), care nu este permis."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        addPayment([&](TfrmPlata& f) {
            chooseType(f, CashPaymentType);
            type(f.wwDBEdit1, QStringLiteral("CH 9"));
            sys::PasteText(f.*c.box, nul);
            f.edSuma->setFocus();
            click(f.BitBtn2);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.focusWidget(), f.*c.box);
            click(f.BitBtn1); // "Iesire"
        });
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(cashOperations(), 0);
}

// The first cash payment of the book: the opening balance box cancelled saves nothing (a cash
// payment is stored only with its booking) and the dialog stays; Save asks again and stores and
// books it once.
TEST_F(PaymentDialogTest, ACancelledOpeningBalanceSavesNothingAndSaveAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(start());
    dialogs.answerInput(std::nullopt);
    dialogs.answerInput(QStringLiteral("500"));
    addPayment([&](TfrmPlata& f) {
        type(f.wwDBEdit1, QStringLiteral("CH 1"));
        type(f.edSuma, QStringLiteral("600"));
        click(f.BitBtn2);
        ASSERT_TRUE(f.isVisible());
        EXPECT_TRUE(f.BitBtn2->isEnabled());
        EXPECT_EQ(payments(), 1);
        EXPECT_EQ(cashOperations(), 0);
        click(f.BitBtn2);
        EXPECT_FALSE(f.isVisible());
    });
    const QString openingBalance = QStringLiteral("Introduceti soldul initial (de ex: 1000)");
    EXPECT_EQ(dialogs.texts(), (QStringList{openingBalance, openingBalance, QStringLiteral("Plata efectuata cu succes"),
                                            QStringLiteral("Registrul  de casa s-a actualizat")}));
    EXPECT_EQ(payments(), 2);
    EXPECT_EQ(cashOperations(), 1);
    EXPECT_DOUBLE_EQ(rc(QStringLiteral("SELECT Total FROM FiseRC")).toDouble(), -100);
}

TEST_F(PaymentDialogTest, AnInvoiceWithNothingLeftToPayIsOnlyToldSo)
{
    addPaymentRow(invoice, 600); // paid in full by an older run that did not mark it
    ASSERT_NO_FATAL_FAILURE(start());
    dm->adoPlatiIN.insert(); // no dialog opens
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Aceasta factura a fost platita")});
    EXPECT_EQ(payments(), 2);
}

// Deleting the payments the dialog saved: the cash receipt takes its operation (and its day's
// sheet) out of the cash book and reopens the invoice; the bank order leaves both alone.
TEST_F(PaymentDialogTest, DeletingCashAndBankOrderPayments)
{
    ASSERT_NO_FATAL_FAILURE(start());
    addPayment([&](TfrmPlata& f) {
        chooseType(f, QStringLiteral("OP"));
        type(f.wwDBEdit1, QStringLiteral("OP 1"));
        type(f.edSuma, QStringLiteral("100"));
        click(f.BitBtn2);
    });
    dialogs.answerInput(QStringLiteral("1000"));
    addPayment([&](TfrmPlata& f) {
        type(f.wwDBEdit1, QStringLiteral("CH 1"));
        click(f.BitBtn2); // the 500 left
    });
    ASSERT_EQ(baza(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt(), 1);
    ASSERT_EQ(cashOperations(), 1);
    const qint64 cash = payment("id").toLongLong();
    const qint64 order = baza(QStringLiteral("SELECT id FROM Achitari WHERE nrdoc = 'OP 1'")).toLongLong();

    // The bank order first: 900.00 of 1000.00 paid is unpaid again; the cash book keeps its operation.
    dialogs.clear();
    ASSERT_TRUE(dm->adoPlatiIN.locate(QStringLiteral("id"), {order}));
    dialogs.answer(sys::Answer::Yes);
    dm->DeleteCurrentPayment();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Doriti sa stergeti aceasta incasare?")});
    EXPECT_EQ(cashOperations(), 1);
    EXPECT_EQ(baza(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt(), 0);

    dialogs.clear();
    ASSERT_TRUE(dm->adoPlatiIN.locate(QStringLiteral("id"), {cash}));
    dialogs.answer(sys::Answer::Yes);
    dm->DeleteCurrentPayment();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Doriti sa stergeti aceasta incasare?"),
                                            QStringLiteral("Am sters chitanta  din Reg de Casa")}));
    EXPECT_EQ(cashOperations(), 0);
    EXPECT_EQ(rc(QStringLiteral("SELECT count(*) FROM FiseRC")).toInt(), 0);
    EXPECT_EQ(baza(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt(), 0);
    EXPECT_DOUBLE_EQ(baza(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {supplier}).toDouble(), -600);
}

} // namespace
} // namespace incoming::testing
