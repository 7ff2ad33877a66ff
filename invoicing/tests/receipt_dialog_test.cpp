// The receipt dialog and the month dialog driven as a user drives them, headless.
// With SUITE_SCREENSHOT set to a file name prefix, pictures of both dialogs are saved.
#include "main_window_fixture.h"
#include "receipt_fixture.h"

#include "invoicing/receipts/paid_until_dialog.h"
#include "invoicing/receipts/receipt_kind_dialog.h"
#include "invoicing/receipts/receipt_wiring.h"
#include "invoicing/printing/invoice_printing.h"
#include "invoicing/printing/report_preview.h"
#include "platform/reports/report.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/spin_edit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

void Screenshot(QWidget& w, const char* name)
{
    const QString prefix = qEnvironmentVariable("SUITE_SCREENSHOT");
    if (prefix.isEmpty())
        return;
    w.adjustSize();
    EXPECT_TRUE(w.grab().save(prefix + QLatin1Char('-') + QString::fromUtf8(name) + QStringLiteral(".png")));
}

void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

class ReceiptDialogTest : public ReceiptTest {
protected:
    int showDialog() { return ShowReceiptDialog(*dm, nullptr, QStringLiteral("Chitanta  facturii cu nr: 00009")); }
    static TfrmChitanta& Form(QDialog& d) { return static_cast<TfrmChitanta&>(d); }
    static void Save(TfrmChitanta& f) { f.wwDBNavigator1->pressButton(QStringLiteral("wwDBNavigator1Button")); }

    sys::TestWindows runner;
};

} // namespace

// The dialog opens on a prepared receipt; the user pays part of the invoice and saves.
TEST_F(ReceiptDialogTest, PaysPartOfTheInvoiceAndSaves)
{
    runner.onNextModal([&](QDialog& d) {
        TfrmChitanta& f = Form(d);
        EXPECT_EQ(d.windowTitle(), "Tip incasare");
        EXPECT_EQ(f.Label1->text(), "Chitanta  facturii cu nr: 00009");
        EXPECT_EQ(f.wwDBComboBox1->currentText(), "CHITANTA FISCALA");
        EXPECT_EQ(f.wwDBComboBox1->count(), 6);
        EXPECT_EQ(f.edAmPrimitDeLa->text(), "GAMMA SRL");
        EXPECT_EQ(f.edReprezentand->text(), "contravaloare factura:00009, seria FB din data: 02.04.2024");
        EXPECT_TRUE(f.edNr->isReadOnly());
        Type(f.edSuma, "40");
        EXPECT_EQ(f.edComentariu->text(), "Rest plata:60");
        EXPECT_FALSE(f.edSumaliteral->text().isEmpty());
        Screenshot(d, "chitanta");
        Save(f);
    });
    EXPECT_EQ(showDialog(), QDialog::Accepted);
    EXPECT_EQ(suite->count("Incasari", "id_act = 5 and Suma = 40 and NrChit = 0 and Comentariu = 'Rest plata:60'"), 1);
    EXPECT_FALSE(stored("select UltimaIncasare from Clienti where id = 3").isNull());
}

// A refused save keeps the dialog open with what was typed; the message box handing the
// focus back to the dialog does not begin a second receipt.
TEST_F(ReceiptDialogTest, RefusedSaveKeepsTheDialogAndOneReceipt)
{
    runner.onNextModal([&](QDialog& d) {
        TfrmChitanta& f = Form(d);
        f.edData->setFocus();
        f.edData->clear();
        Save(f);
        EXPECT_EQ(dialogs.lastText(), "Nu ati completat tipul de incasare sau data");
        EXPECT_TRUE(d.isVisible());
        sys::Activate(&d); // back from the message box
        EXPECT_EQ(dm->adoIncasari.state(), db::DataSetState::Insert);
        EXPECT_EQ(dm->adoIncasari.recordCount(), 1);
        EXPECT_EQ(f.edAmPrimitDeLa->text(), "GAMMA SRL");

        f.edData->setDate(QDate(2024, 4, 3));
        Save(f);
    });
    EXPECT_EQ(showDialog(), QDialog::Accepted);
    EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 1);
    EXPECT_EQ(stored("select Datachitantei from Incasari where id_act = 5").toString().left(10), "2024-04-03");
}

// The amount shows in cents as everywhere else; an amount that is not a number, saved at
// once, is told once, the message box taking the focus from the box included.
TEST_F(ReceiptDialogTest, TheAmountShowsInCentsAndOneThatIsNoNumberIsToldOnce)
{
    runner.onNextModal([&](QDialog& d) {
        TfrmChitanta& f = Form(d);
        EXPECT_EQ(f.edSuma->text(), "100,00");
        Type(f.edSuma, "472,3");
        EXPECT_EQ(f.edSuma->text(), "472,30");
        f.edAdresa->setFocus();
        EXPECT_EQ(f.edSuma->text(), "472,30");

        f.edSuma->setFocus();
        f.edSuma->selectAll();
        QTest::keyClicks(f.edSuma, "abc");
        dialogs.clear();
        Save(f);
        QWidget messageBox; // takes the focus as it shows, and gives it back
        messageBox.show();
        sys::Activate(&messageBox);
        messageBox.hide();
        sys::Activate(&d);
        EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton); // "Iesire"
    });
    showDialog();
    EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 0);
}

// "Iesire" drops the receipt; Escape closes and leaves it pending in the receipts list.
TEST_F(ReceiptDialogTest, IesireDropsTheReceiptEscapeLeavesItPending)
{
    struct Case {
        const char* how;
        std::function<void(TfrmChitanta&)> close;
        db::DataSetState after;
    };
    const Case cases[] = {
        {"Iesire", [](TfrmChitanta& f) { QTest::mouseClick(f.BitBtn1, Qt::LeftButton); }, db::DataSetState::Browse},
        {"Escape", [](TfrmChitanta& f) { QTest::keyClick(&f, Qt::Key_Escape); }, db::DataSetState::Insert},
    };
    for (const Case& c : cases) {
        runner.onNextModal([&](QDialog& d) { c.close(Form(d)); });
        EXPECT_EQ(showDialog(), QDialog::Rejected) << c.how;
        EXPECT_EQ(dm->adoIncasari.state(), c.after) << c.how;
        EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 0) << c.how;
    }
}

// The month dialog keeps what was typed until OK finds whole numbers, and keeps its
// choices between uses.
TEST_F(ReceiptTest, MonthDialogChecksItsValuesBeforeClosing)
{
    sys::TestWindows runner;
    TfrmLuna luna(*dm);
    EXPECT_EQ(luna.Edit1->text(), "2012");
    runner.onNextModal([&](QDialog& d) {
        luna.ComboBox1->setCurrentIndex(1);
        luna.Edit1->setText("20x4");
        QTest::mouseClick(luna.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), "Anul trebuie sa fie un numar intreg de patru cifre.");
        EXPECT_TRUE(d.isVisible());
        luna.Edit1->setText("2024");
        luna.cbDisc->setEditText("12.5");
        QTest::mouseClick(luna.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), "Discountul trebuie sa fie un numar intreg intre 0 si 100.");
        luna.cbDisc->setEditText("10");
        luna.UpDown1->stepUp();
        EXPECT_EQ(luna.Edit1->text(), "2025");
        Screenshot(d, "luna");
        QTest::mouseClick(luna.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(luna.ask(), (PaidUntilChoice{2, "Februarie", 2025, 10}));

    // Closed without OK: no choice this time, and what it shows stays for the next use.
    runner.onNextModal([&](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(luna.ask(), std::nullopt);
    EXPECT_EQ(luna.Edit1->text(), "2025");
    EXPECT_EQ(luna.discount(), 10);
}

// Choosing a month tells when it is a free month of the client's contract; a client
// without a contract is simply not looked up.
TEST_F(ReceiptTest, MonthDialogTellsAFreeMonth)
{
    TfrmLuna luna(*dm);
    luna.Edit1->setText("2024");
    auto choose = [&](int month) {
        luna.ComboBox1->setCurrentIndex(month);
        emit luna.ComboBox1->activated(month);
    };
    goToClient("ALFA SRL");
    choose(3);
    EXPECT_EQ(dialogs.lastText(), "Acest client are luna Aprilie gratuita.");
    dialogs.clear();
    choose(4);
    goToClient("GAMMA SRL");
    choose(3);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The main window's buttons run the receipts: a new receipt from the toolbar, saved in
// the dialog, then validated and numbered from the receipts page, then previewed
// through the program's receipt template.
TEST_F(ReceiptTest, MainWindowButtonsRunTheReceipts)
{
    sys::TestWindows runner;
    WidgetWindows port;
    TfrmMain frm;
    PlugMainWindow(frm, *dm, port);
    const QString templates = suite->path("Belmisk/Rapoarte/TVA");
    ASSERT_TRUE(QDir().mkpath(templates));
    ASSERT_TRUE(QFile::copy(SUITE_SOURCE_DIR "/invoicing/templates/TVA/f5chit.prt", templates + "/f5chit.prt"));
    InvoicePrinting printing(*dm, suite->exeFolder(), &frm);
    printing.install(frm);
    QString pages;
    printing.printing().show = [&](reports::Report& r, bool) {
        pages = r.prepared().dump();
        const QString prefix = qEnvironmentVariable("SUITE_SCREENSHOT");
        if (!prefix.isEmpty())
            r.exportPdf(prefix + "-chitanta.pdf");
    };
    InstallReceiptActions(frm, *dm);
    ASSERT_NE(frmLuna, nullptr);
    frm.show();
    sys::Activate(&frm);
    goToClient("GAMMA SRL");

    dialogs.answer(sys::Answer::Yes);
    runner.onNextModal([&](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmChitanta&>(d).Label1->text(),
                  "Chitanta sau OP-ul/etc     facturii cu nr: 00009 din 02.04.2024");
        EXPECT_EQ(frm.AdvPageControl1->activePageIndex(), 1);
        static_cast<TfrmChitanta&>(d).wwDBNavigator1->pressButton(QStringLiteral("wwDBNavigator1Button"));
    });
    QTest::mouseClick(frm.BitBtn9, Qt::LeftButton);
    EXPECT_EQ(suite->count("Incasari", "id_act = 5 and NrChit = 0"), 1);
    QToolButton* validate = frm.wwDBNavigator6->customButton(QString::fromUtf8(ctl::ValidateReceipt));
    EXPECT_TRUE(validate->isEnabled());

    dialogs.answer(sys::Answer::Yes);
    QTest::mouseClick(validate, Qt::LeftButton);
    EXPECT_EQ(suite->count("Incasari", "id_act = 5 and NrChit = 41 and Seria = 'BLM'"), 1);
    EXPECT_FALSE(validate->isEnabled());
    EXPECT_EQ(frm.wwDBGrid6->cellText(0, "NrChit"), "0041");

    QTest::mouseClick(frm.wwDBNavigator6->customButton(QString::fromUtf8(ctl::PreviewReceipt)), Qt::LeftButton);
    for (const char* shown : {"Seria BLM Nr. 0041", "DELTA NET SRL", "Am primit de la GAMMA SRL", "suma de 100,00 lei",
                              "contravaloare factura:00009, seria FB din data: 02.04.2024", "Casier,"})
        EXPECT_TRUE(pages.contains(QString::fromUtf8(shown))) << shown << "\n" << pages.toStdString();

    dm->setWindows(&windows);
}
