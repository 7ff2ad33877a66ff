// The report windows driven as a user does: months ticked and a year typed in the report
// dialog, days clicked in the due list's and the bank register's calendars, a tick and a
// double click in the due list; and every starter template previewed.
#include "reports_fixture.h"

#include "incoming/reports/bank_register_window.h"
#include "incoming/reports/debt_report_dialog.h"
#include "incoming/reports/due_list_window.h"
#include "incoming/reports/report_queries.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace incoming::testing {
namespace {

// Helpers that reach the windows only through mouse clicks and key presses, as a user would.
class ReportWindowsTest : public ReportsTest {
protected:
    // A user's click on a month, then Space on it.
    static void tickMonth(TfrmDatori& d, int month)
    {
        // Month 1 is row 0, so month m is row m - 1; the click selects the row and Space toggles
        // its check.
        QListWidget* list = d.tabel;
        const QRect r = list->visualItemRect(list->item(month - 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(list->viewport(), Qt::Key_Space);
    }
    static void typeYear(TfrmDatori& d, const QString& year)
    {
        d.Edit1->setFocus();
        // Selecting all and pressing Backspace empties the field, so the typed year replaces the
        // old one; an empty year leaves it empty.
        d.Edit1->selectAll();
        QTest::keyClick(d.Edit1, Qt::Key_Backspace);
        QTest::keyClicks(d.Edit1, year);
    }
    // A click on a check box's square (its widget may be wider than its text).
    static void clickBox(QCheckBox* box)
    {
        // Both coordinates are half the box's height, a point inside the square at its left edge
        // whatever the text's width.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    static void clickRow(widgets::DBGrid* grid, int row, const QString& field)
    {
        // The row is found through the field's own column, so the click lands in that column, for
        // example on the bifat tick.
        const QRect r = grid->visualRect(grid->model()->index(row, grid->columnIndex(field)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void doubleClickRow(widgets::DBGrid* grid, int row)
    {
        // The double click goes to the Denumire column of the row.
        const QRect r = grid->visualRect(grid->model()->index(row, grid->columnIndex(QStringLiteral("Denumire"))));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Opens a modal window through its handler and lets `script` act on it.
    template <class W>
    void inModal(const char* handler, std::function<void(W&)> script)
    {
        // The hook is set before the handler runs, because the handler shows the window modally
        // and returns only after the script has run. A failed cast ends only this lambda, so the
        // script is skipped. The [&] capture of script holds because the lambda runs inside
        // actions.run.
        windowRunner.onNextModal([&](QDialog& d) {
            auto* w = qobject_cast<W*>(&d);
            ASSERT_NE(w, nullptr);
            script(*w);
        });
        actions.run(QString::fromUtf8(handler));
    }
    QStringList gridColumn(widgets::DBGrid* grid, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->cellText(r, field);
        return out;
    }
};

// The title carries the months and the year as typed; the statement the months and year
// the user chose, bound.
TEST_F(ReportWindowsTest, TheReportDialogPreviewsTheTickedMonthsOfTheTypedYear)
{
    const qint64 s = addSupplier(QStringLiteral("Alfa Distributie SRL"));
    // 101 and 102 fall in February and March 2024 and are unpaid; 103 is paid and 104 is from
    // 2023, so neither should be listed.
    addInvoice(s, 101, QStringLiteral("2024-02-12"), QStringLiteral("2024-03-12"), 1190.5);
    addInvoice(s, 102, QStringLiteral("2024-03-28"), QStringLiteral("2024-04-28"), 238);
    addInvoice(s, 103, QStringLiteral("2024-03-02"), QStringLiteral("2024-03-20"), 77, 1);
    addInvoice(s, 104, QStringLiteral("2023-02-12"), QStringLiteral("2023-03-12"), 55);
    ASSERT_NO_FATAL_FAILURE(start());

    inModal<TfrmDatori>("AdvToolButton4Click", [&](TfrmDatori& d) {
        tickMonth(d, 2);
        tickMonth(d, 3);
        EXPECT_EQ(d.tickedMonths(), (QList<int>{2, 3}));
        typeYear(d, QStringLiteral("2024"));
        // Ticking cb1 asks for the unpaid invoices.
        clickBox(d.cb1);
        screenshot(d, "datori");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    // One preview, run modally.
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(lastModal);
    EXPECT_EQ(variables["perioada"], QStringLiteral("2,3 din 2024"));
    EXPECT_EQ(variables["tip"], QStringLiteral("facturi neachitate"));
    // 1190.50 + 238 = 1428.50 is the total of the two listed invoices.
    for (const char* text : {"FACTURI FURNIZORI", "facturi neachitate: 2,3 din 2024", "Alfa Distributie SRL",
                             "FZ 101", "FZ 102", "Marfa", "1.190,50", "2 facturi, total", "1.428,50", "Firma Test SRL"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("FZ 103")));
    EXPECT_FALSE(shown.contains(QStringLiteral("FZ 104")));

    // The paid ones, the next year stepped with the arrows.
    inModal<TfrmDatori>("AdvToolButton4Click", [&](TfrmDatori& d) {
        // The year field takes the year of today once the window is activated, here 2023.
        d.today = [] { return QDate(2023, 6, 1); };
        sys::Activate(&d);
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("2023"));
        // The up arrow steps the year from 2023 to 2024.
        QTest::mouseClick(d.UpDown1->findChildren<QToolButton*>().first(), Qt::LeftButton); // the up arrow
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("2024"));
        // The months 2 and 3 are still ticked from the first opening; unticking cb1 asks for the
        // paid list.
        clickBox(d.cb1);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(previews, 2);
    EXPECT_EQ(variables["perioada"], QStringLiteral("2,3 din 2024"));
    EXPECT_EQ(variables["tip"], QStringLiteral("facturi achitate"));
    // Only the paid 103 is listed now.
    EXPECT_TRUE(shown.contains(QStringLiteral("FZ 103")));
    EXPECT_FALSE(shown.contains(QStringLiteral("FZ 101")));
}

TEST_F(ReportWindowsTest, TheReportDialogRefusesNoMonthAndAYearThatIsNotANumber)
{
    ASSERT_NO_FATAL_FAILURE(start());
    inModal<TfrmDatori>("AdvToolButton4Click", [&](TfrmDatori& d) {
        // Previewing with no month ticked is refused with its message.
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(NoMonthMessage));
        tickMonth(d, 1);
        // Text, an empty field and a year with a letter are each refused, and the button stays
        // usable for another try.
        for (const char* year : {"2024) or (1=1", "", "20x4"}) {
            typeYear(d, QString::fromUtf8(year));
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(BadYearMessage)) << year;
            EXPECT_TRUE(d.BitBtn1->isEnabled());
        }
        // "Scadente" brings "Facturi intrate neachitate" along; unticking it leaves it.
        clickBox(d.cbS);
        EXPECT_TRUE(d.cb1->isChecked());
        clickBox(d.cbS);
        EXPECT_TRUE(d.cb1->isChecked());
    });
    // Nothing was previewed: one month message and three year messages make the four texts.
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(dialogs.texts().size(), 4);
}

// 01.03.2024 to 31.03.2024: the period's invoices, then the overdue ones; the one due on the
// start day once, and counted once.
TEST_F(ReportWindowsTest, TheDueListListsAnInvoiceDueOnTheStartDayOnce)
{
    const qint64 s = addSupplier(QStringLiteral("Alfa"));
    const qint64 b = addSupplier(QStringLiteral("Beta"));
    addInvoice(s, 1, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), 100);
    addInvoice(b, 2, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-20"), 250.5);
    addInvoice(s, 3, QStringLiteral("2024-01-10"), QStringLiteral("2024-02-10"), 40);
    addInvoice(s, 4, QStringLiteral("2024-01-10"), QStringLiteral("2024-03-05"), 999, 1);
    ASSERT_NO_FATAL_FAILURE(start());

    inModal<TfrmScadenta>("AdvToolButton3Click", [&](TfrmScadenta& w) {
        // The end day is clicked first, then the start day.
        w.dt2->clickDate(QDate(2024, 3, 31));
        w.dt1->clickDate(QDate(2024, 3, 1));
        // Invoices 1 and 2 are due in the period and come first by due date; the overdue invoice 3
        // follows; invoice 4 is paid and is left out.
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("NF")), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("datascad")),
                  (QStringList{"01.03.2024", "20.03.2024", "10.02.2024"}));
        // 100 + 250.5 + 40 = 390.5, shown without trailing zeros.
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("390,5"));
        screenshot(w, "scadenta");

        // Printed with the report dialog's report and year.
        reportWindows->frmDatori->Edit1->setText(QStringLiteral("2024"));
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    });
    ASSERT_EQ(previews, 1);
    // The period is followed by " din " and the year taken from the report dialog.
    EXPECT_EQ(variables["perioada"], QStringLiteral("01.03.2024--31.03.2024 din 2024"));
    EXPECT_EQ(variables["tip"], QStringLiteral("facturi scadente"));
    // Invoice 1, due on the start day, is printed once and counted once among the three.
    EXPECT_EQ(shown.count(QStringLiteral("Factura 1")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("3 facturi, total"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("390,50")));
}

// A debt is what is still owed: 300 of 553,35 paid leaves 253,35 in the report dialog's
// unpaid list, in the due list's column and total, and in both printouts, beside the total.
TEST_F(ReportWindowsTest, DebtListsShowWhatIsStillOwedBesideTheTotal)
{
    const qint64 s = addSupplier(QStringLiteral("Alfa"));
    const qint64 f = addInvoice(s, 1, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"), 553.35);
    // Both kinds of payment count toward what is paid: 200 + 100 = 300, leaving 553.35 - 300 =
    // 253.35.
    addPayment(f, 200, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("OP"), QStringLiteral("OP1"));
    addPayment(f, 100, QStringLiteral("2024-03-06 00:00:00"), QStringLiteral("Chitanta Fiscala"), QStringLiteral("C1"));
    addInvoice(s, 2, QStringLiteral("2024-03-02"), QStringLiteral("2024-03-25"), 46.65);
    ASSERT_NO_FATAL_FAILURE(start());

    inModal<TfrmDatori>("AdvToolButton4Click", [&](TfrmDatori& d) {
        tickMonth(d, 3);
        typeYear(d, QStringLiteral("2024"));
        // Only unpaid invoices are asked for here.
        clickBox(d.cb1); // the unpaid ones
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(previews, 1);
    // Totals 553,35 + 46,65 = 600,00; still owed 253,35 + 46,65 = 300,00.
    for (const char* text : {"Rest de plata", "553,35", "253,35", "46,65", "600,00", "300,00"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();

    inModal<TfrmScadenta>("AdvToolButton3Click", [&](TfrmScadenta& w) {
        w.dt2->clickDate(QDate(2024, 3, 31));
        w.dt1->clickDate(QDate(2024, 3, 1));
        // SumaTotala keeps the invoice total while Rest shows what is still owed.
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("SumaTotala")), (QStringList{"553,35", "46,65"}));
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("Rest")), (QStringList{"253,35", "46,65"}));
        // The field sums what is owed, 253.35 + 46.65 = 300, not the totals.
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("300"));
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    });
    ASSERT_EQ(previews, 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("253,35"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("300,00"))) << shown.toStdString();
}

// The tick reaches the row's own invoice (by its id), the supplier's balance follows, and
// nothing else changes; an invoice gone meanwhile is reported and nothing is written.
TEST_F(ReportWindowsTest, ATickInTheDueListMarksItsInvoiceAndTheBalanceFollows)
{
    const qint64 s = addSupplier(QStringLiteral("Alfa"));
    // first and ticked share the number 7, so only the id tells them apart.
    const qint64 first = addInvoice(s, 7, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-02"), 100);
    const qint64 ticked = addInvoice(s, 7, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-03"), 250);
    const qint64 gone = addInvoice(s, 9, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-04"), 30);
    ASSERT_NO_FATAL_FAILURE(start());
    // btSoldClick stores the balance: -(100 + 250 + 30) = -380.
    dm->btSoldClick();
    ASSERT_DOUBLE_EQ(storedSold(s), -380);

    inModal<TfrmScadenta>("AdvToolButton3Click", [&](TfrmScadenta& w) {
        w.dt2->clickDate(QDate(2024, 3, 31));
        w.dt1->clickDate(QDate(2024, 3, 1));
        ASSERT_EQ(w.wwDBGrid1->model()->rowCount(), 3);
        // Row 1 is ticked, the invoice due on 03.03; Space toggles the tick and Return saves it.
        clickRow(w.wwDBGrid1, 1, QStringLiteral("bifat"));
        QTest::keyClick(w.wwDBGrid1->viewport(), Qt::Key_Space);
        QTest::keyClick(w.wwDBGrid1->viewport(), Qt::Key_Return);
        EXPECT_EQ(storedBifat(ticked), 1);
        EXPECT_EQ(storedBifat(first), 0); // same number, another invoice
        // With 250 paid off, -380 + 250 = -130, and the main supplier list shows the same.
        EXPECT_DOUBLE_EQ(storedSold(s), -130);
        EXPECT_DOUBLE_EQ(dm->adoClienti.fieldByName(QStringLiteral("Sold")).asFloat(), -130); // the main list too

        // Unticked again.
        clickRow(w.wwDBGrid1, 1, QStringLiteral("bifat"));
        QTest::keyClick(w.wwDBGrid1->viewport(), Qt::Key_Space);
        QTest::keyClick(w.wwDBGrid1->viewport(), Qt::Key_Return);
        // Unticking brings the invoice and its 250 back into the balance.
        EXPECT_EQ(storedBifat(ticked), 0);
        EXPECT_DOUBLE_EQ(storedSold(s), -380);

        // The invoice is removed behind the window's back while its row is still listed.
        rows.exec(QStringLiteral("DELETE FROM FacturiIntrate WHERE id = ?"), {gone});
        clickRow(w.wwDBGrid1, 2, QStringLiteral("bifat"));
        QTest::keyClick(w.wwDBGrid1->viewport(), Qt::Key_Space);
        QTest::keyClick(w.wwDBGrid1->viewport(), Qt::Key_Return);
        // The tick on the gone invoice is reported and the balance keeps -380.
        EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8(InvoiceGoneMessage))) << dialogs.lastText().toStdString();
        EXPECT_DOUBLE_EQ(storedSold(s), -380);
        // The row's unsaved tick is dropped from the dataset.
        reportWindows->data.adoRaportare.cancel();
    });
}

// The double click asks, then enters a payment on the row's invoice through the payment
// dialog, with the main lists standing on that supplier and invoice; the list follows.
TEST_F(ReportWindowsTest, ADoubleClickEntersAPaymentOnTheRowsInvoice)
{
    const qint64 a = addSupplier(QStringLiteral("Alfa"));
    const qint64 b = addSupplier(QStringLiteral("Beta"));
    addInvoice(a, 1, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-02"), 100);
    const qint64 wanted = addInvoice(b, 2, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-03"), 250);
    addInvoice(b, 3, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-04"), 30);
    ASSERT_NO_FATAL_FAILURE(start());
    QList<QPair<qint64, qint64>> dialogsShown; // (supplier, invoice) current when the payment dialog opened
    // The payment dialog is replaced by a stub that records which supplier and invoice were
    // current and pays the invoice in full.
    dm->showPaymentDialog = [&] {
        dialogsShown << qMakePair(dm->CurrentSupplierId(), dm->CurrentInvoiceId());
        // The payment pays the invoice off.
        addPayment(wanted, 250, QStringLiteral("2024-03-10 00:00:00"), QStringLiteral("OP"), QStringLiteral("OP9"));
        rows.exec(QStringLiteral("UPDATE FacturiIntrate SET Bifat = 1 WHERE id = ?"), {wanted});
    };

    inModal<TfrmScadenta>("AdvToolButton3Click", [&](TfrmScadenta& w) {
        // The window says how: a double click.
        QStringList hints;
        // Exactly one label explains the double click.
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("selecta factura")))
                hints << l->text();
        EXPECT_EQ(hints, QStringList{"Cu dublu click puteti selecta factura pentru a-i introduce datele de achitare"});
        w.dt2->clickDate(QDate(2024, 3, 31));
        w.dt1->clickDate(QDate(2024, 3, 1));
        // Answering No opens no payment dialog; the question is still asked.
        dialogs.answer(sys::Answer::No);
        doubleClickRow(w.wwDBGrid1, 1);
        EXPECT_TRUE(dialogsShown.isEmpty());
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(PayThisInvoiceQuestion));

        // Answering Yes opens the payment dialog with Beta and invoice 2 current.
        dialogs.answer(sys::Answer::Yes);
        doubleClickRow(w.wwDBGrid1, 1);
        EXPECT_EQ(dialogsShown, (QList<QPair<qint64, qint64>>{{b, wanted}}));
        // The now paid invoice 2 drops out, and the field falls to 100 + 30 = 130.
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("NF")), (QStringList{"1", "3"}));
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("130"));
    });
}

TEST_F(ReportWindowsTest, TheBankRegisterPreviewsTheDaysBankOrders)
{
    const qint64 s = addSupplier(QStringLiteral("Gama Trans SRL"));
    const qint64 f = addInvoice(s, 55, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-30"), 1500);
    // Two bank orders fall on 5 March, the second late in the evening; the receipt CH 3 must never
    // show.
    addPayment(f, 500, QStringLiteral("2024-03-05 09:00:00"), QStringLiteral("OP"), QStringLiteral("OP 17"));
    addPayment(f, 700, QStringLiteral("2024-03-05 23:59:40"), QStringLiteral("OP"), QStringLiteral("OP 18"));
    addPayment(f, 100, QStringLiteral("2024-03-05 12:00:00"), QStringLiteral("Chitanta Fiscala"), QStringLiteral("CH 3"));
    ASSERT_NO_FATAL_FAILURE(start());

    // Before any day is clicked: the days the calendars show (today, without bank orders).
    inModal<TfrmRegBanca>("AdvToolButton5Click", [&](TfrmRegBanca& w) { QTest::mouseClick(w.BitBtn1, Qt::LeftButton); });
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("0 ordine de plata, total"))) << shown.toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList());

    inModal<TfrmRegBanca>("AdvToolButton5Click", [&](TfrmRegBanca& w) {
        w.dt1->clickDate(QDate(2024, 3, 5));
        w.dt2->clickDate(QDate(2024, 3, 5));
        // Newest first: OP 18 at 23:59:40 precedes OP 17 at 09:00.
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("nrdoc")), (QStringList{"OP 18", "OP 17"}));
        EXPECT_EQ(gridColumn(w.wwDBGrid1, QStringLiteral("sumaplatita")), (QStringList{"700,00", "500,00"}));
        screenshot(w, "regbanca");
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    });
    ASSERT_EQ(previews, 2);
    EXPECT_EQ(variables["perioada"], QStringLiteral("05.03.2024 - 05.03.2024"));
    // The total of the day's orders is 500 + 700 = 1200.
    for (const char* text : {"REGISTRU DE BANCA", "Perioada: 05.03.2024 - 05.03.2024", "Gama Trans SRL", "OP 17",
                             "OP 18", "1.500,00", "2 ordine de plata, total", "1.200,00"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("CH 3")));
}

TEST_F(ReportWindowsTest, TheSupplierListAndHistoryComeFromTheirTemplates)
{
    const qint64 a = addSupplier(QStringLiteral("Alfa Distributie SRL"));
    addSupplier(QStringLiteral("Beta Prod SRL"));
    const qint64 f1 = addInvoice(a, 301, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), 1000);
    addInvoice(a, 302, QStringLiteral("2024-02-11"), QStringLiteral("2024-03-11"), 480.4);
    addPayment(f1, 300, QStringLiteral("2024-02-20 00:00:00"), QStringLiteral("OP"), QStringLiteral("OP 5"));
    addPayment(f1, 200, QStringLiteral("2024-02-25 00:00:00"), QStringLiteral("Chitanta Fiscala"), QStringLiteral("CH 8"));
    ASSERT_NO_FATAL_FAILURE(start());
    dm->btSoldClick();
    ASSERT_EQ(dm->CurrentSupplierId(), a);

    // The supplier list is previewed without a modal window.
    actions.run(QStringLiteral("Listaservicii1Click"));
    ASSERT_EQ(previews, 1);
    EXPECT_FALSE(lastModal);
    // Alfa owes (1000 + 480.40) - (300 + 200) = 980.40; Beta has no invoices.
    for (const char* text : {"LISTA FURNIZORI", "Alfa Distributie SRL", "Beta Prod SRL", "-980,40", "2 furnizori"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();

    const qint64 invoiceBefore = dm->CurrentInvoiceId();
    // The history covers only the current supplier: its two invoices totalling 1480.40 and its
    // payments of both kinds, 500 in all.
    actions.run(QStringLiteral("Listareistoric1Click"));
    ASSERT_EQ(previews, 2);
    for (const char* text : {"SITUATIE FURNIZOR", "Alfa Distributie SRL", "FZ 301", "FZ 302", "1.480,40", "OP 5",
                             "CH 8", "Chitanta Fiscala", "500,00", "Sold: -980,40 lei"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Beta Prod SRL")));
    // The invoice row that was current before the history report is current again afterwards.
    EXPECT_EQ(dm->CurrentInvoiceId(), invoiceBefore); // the report gives the row back
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The template the menu opens in the designer lists the current supplier's invoices from the
// data module's datasets, as its preview there does.
TEST_F(ReportWindowsTest, TheSupplierInvoicesTemplateListsTheCurrentSuppliersInvoices)
{
    const qint64 a = addSupplier(QStringLiteral("Alfa Distributie SRL"));
    addInvoice(a, 401, QStringLiteral("2024-05-02"), QStringLiteral("2024-06-01"), 1234.56);
    addInvoice(a, 402, QStringLiteral("2024-05-20"), QStringLiteral("2024-06-19"), 100);
    ASSERT_NO_FATAL_FAILURE(start());
    reports::Report r;
    r.setFormatSettings(dm->fs);
    // The template is loaded, bound to the data module's registry and prepared, then shown with
    // the same printing object the windows use.
    r.load(rapoarte() + QStringLiteral("facturi_pe_FURN/factFURN.prt")); // as the menu spells it
    r.bindRegistry(dm->registry);
    r.prepare();
    reportWindows->printing.show(r, true);
    for (const char* text : {"FACTURI FURNIZOR", "Alfa Distributie SRL", "FZ 401", "FZ 402", "02.05.2024",
                             "01.06.2024", "1.234,56", "1.334,56", "Firma Test SRL"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
}

// A missing invoice template previews an empty report without a word; the other missing
// templates say which file is missing.
TEST_F(ReportWindowsTest, MissingTemplates)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Every template is deleted before any report runs.
    QDir(rapoarte()).removeRecursively();
    inModal<TfrmDatori>("AdvToolButton4Click", [&](TfrmDatori& d) {
        tickMonth(d, 5);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    // The debt report still previews, empty and without a message.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dialogs.texts(), QStringList());

    inModal<TfrmRegBanca>("AdvToolButton5Click", [&](TfrmRegBanca& w) { QTest::mouseClick(w.BitBtn1, Qt::LeftButton); });
    actions.run(QStringLiteral("Listaservicii1Click"));
    actions.run(QStringLiteral("Listareistoric1Click"));
    // None of the other three previews; each gives one message, in this order, naming its missing
    // file.
    EXPECT_EQ(previews, 1);
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("regbanca.fr3"), Qt::CaseInsensitive)) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("Furnizori.prt"), Qt::CaseInsensitive));
    EXPECT_TRUE(dialogs.texts()[2].contains(QStringLiteral("istoric.fr3"), Qt::CaseInsensitive));
}

} // namespace
} // namespace incoming::testing
