// The issued documents panel and the receipt print dialog driven through real input: the
// toolbar's "NIR", the menu's panel, the "!" of the new-receipt window.
#include "receipt_listing_firm.h"
#include "stock_program.h"

#include "platform/reports/report_preview.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "stock/receipt_listing/issued_documents_window.h"
#include "stock/receipt_listing/print_dialog.h"
#include "stock/receipts/nir_header_dialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace stock::testing {
namespace {

// Fixture for the issued-documents panel, the print dialog and the new-receipt header, built on
// the whole program plus the extra 2025 receipts and the receipt template.
class ReceiptListingWindowsTest : public StockProgramTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it creates `suite` and `frm`, which every later line here
        // uses.
        StockProgramTest::SetUp();
        // AddReceiptsAndTemplate asserts inside a helper, and a fatal failure there only returns
        // from that helper; this wrapper makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(AddReceiptsAndTemplate(*suite));
        // Pins the program's clock to 5 March 2025 10:00, so the print dialog opens with year
        // "2025" and date 2025-03-05.
        frm->now = [] { return QDateTime(QDate(2025, 3, 5), QTime(10, 0)); };
        filt = frm->findChild<TfrmFilt*>();
        panel = frm->findChild<TfrmNIRemise*>();
        header = frm->findChild<TfrmNIRNOU*>();
        // The three windows already exist as children of the main window before they are shown, so
        // the tests hold them from the start and check their visibility.
        ASSERT_TRUE(filt && panel && header);
    }

    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Selecting everything and pressing Delete before typing makes the new text replace the old
    // through real key events, not add to it.
    static void retype(QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Types into the spin box's inner line edit, so the value arrives as keystrokes, like a
    // user's.
    static void retype(QSpinBox* box, const char* text) { retype(box->findChild<QLineEdit*>(), text); }

    // The previews opened so far, oldest first, as the names of the products they print.
    QStringList previewedProducts() const
    {
        QStringList previews;
        // Gives one string per preview, in the order findChildren returns them: the text of every
        // item named "L2" on every page, joined with ", ". In the template, L2 carries the product
        // name.
        for (auto* p : frm->findChildren<reports::ReportPreview*>()) {
            QStringList names;
            for (const reports::PreparedPage& page : p->pages().pages)
                for (const reports::PreparedItem& item : page.items)
                    if (item.name == "L2")
                        names << item.lines.join(' ');
            previews << names.join(", ");
        }
        return previews;
    }
    QStringList column(widgets::DBGrid* grid, const char* field) const
    {
        QStringList values;
        // Reads each row's displayed cell text, so values come back formatted, e.g. "2,39" rather
        // than 2.386.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            values << grid->cellText(r, QString::fromUtf8(field));
        return values;
    }

    TfrmFilt* filt = nullptr;
    TfrmNIRemise* panel = nullptr;
    TfrmNIRNOU* header = nullptr;
};

TEST_F(ReceiptListingWindowsTest, TheToolbarPrintsReceiptsByNumberOrByPeriod)
{
    // The callback runs inside the modal dialog opened by the toolbar click below, so all input to
    // the dialog has to happen here.
    modals.onNextModal([&](QDialog& d) {
        EXPECT_EQ(&d, filt);
        EXPECT_EQ(d.windowTitle(), "Tiparire NIR-uri");
        EXPECT_EQ(filt->rg->itemIndex(), 0) << "Dupa nr";
        EXPECT_EQ(filt->edYear->text(), "2025");
        EXPECT_EQ(filt->wwData->date(), QDate(2025, 3, 5));
        EXPECT_FALSE(filt->edNR->isHidden());
        EXPECT_TRUE(filt->wwPer->isHidden());

        // Number 2 of 2025 exists (id 3), so this click gives the first preview, "Adeziv, cablu
        // utp".
        retype(filt->edNR, "2");
        click(filt->BitBtn1);
        retype(filt->edYear, "2024");
        // Receipt 2 exists only in 2025, so year 2024 finds nothing and adds the
        // NoReceiptInInterval message.
        click(filt->BitBtn1); // number 2 exists in 2025 only
        // "doi" is not a number, so the click adds the "'doi' nu este un numar de NIR valid."
        // message and no preview.
        retype(filt->edNR, "doi");
        click(filt->BitBtn1);

        QRadioButton* byPeriod = filt->rg->findChildren<QRadioButton*>().at(1);
        // The click lands at x = 8, on the radio button's indicator circle, as a user would click
        // it.
        QTest::mouseClick(byPeriod, Qt::LeftButton, {}, QPoint(8, byPeriod->height() / 2)); // on its circle
        EXPECT_TRUE(filt->edNR->isHidden());
        EXPECT_FALSE(filt->wwPer->isHidden());
        EXPECT_FALSE(filt->wwData->isHidden());
        filt->wwData->setDate(QDate(2025, 2, 1));
        filt->wwPer->setDate(QDate(2025, 2, 28));
        // February 2025 holds receipts 1 and 2, so this gives the second preview: Surub M6,
        // AJUSTARE, Adeziv, cablu utp.
        click(filt->BitBtn1);
        click(filt->BitBtn2);
    });
    click(frm->toolbarButton(QStringLiteral("BitBtn5")));
    // One message for each failed attempt, in order; the two successful requests produce previews,
    // not messages.
    EXPECT_EQ(dialogs.texts(), QStringList({NoReceiptInInterval, "'doi' nu este un numar de NIR valid."}))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(previewedProducts(), QStringList({"Adeziv, cablu utp", "Surub M6, AJUSTARE, Adeziv, cablu utp"}))
        << previewedProducts().join('\n').toStdString();

    // Opened again from the menu, it starts on "Dupa nr" and the current year again.
    modals.onNextModal([&](QDialog&) {
        EXPECT_EQ(filt->rg->itemIndex(), 0);
        EXPECT_EQ(filt->edYear->text(), "2025");
        EXPECT_EQ(filt->edNR->text(), "doi") << "the number is kept";
        EXPECT_TRUE(filt->wwPer->isHidden());
    });
    frm->menuAction(QStringLiteral("Listare > NIR-uri"))->trigger();
}

TEST_F(ReceiptListingWindowsTest, ThePanelListsReceiptsTheirLinesAndVouchersWithoutTouchingTheNewReceipt)
{
    // A marker number in the new receipt, so the end of the test can show the listing left it
    // alone.
    header->edNR->setText(QStringLiteral("17"));
    modals.onNextModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ACTE emise");
        // Rows are receipt 1 of 2024, then receipts 1, 2 and 3 of 2025.
        EXPECT_EQ(column(panel->wwDBGrid1, "nr"), QStringList({"1", "1", "2", "3"}));
        clickRow(panel->wwDBGrid1, 1); // receipt 1 of 2025
        EXPECT_EQ(column(panel->wwDBGrid2, "denumire"), QStringList({"Surub M6", "AJUSTARE"}));
        // 2.386 is rounded to cents; AJUSTARE's 3,00 is listed but left out of the total below.
        EXPECT_EQ(column(panel->wwDBGrid2, "ValoarecuTVA"), QStringList({"2,39", "3,00"})); // 2,386 in cents
        EXPECT_EQ(panel->Edit1->text(), "2,39") << "AJUSTARE is not in the total";
        clickRow(panel->wwDBGrid1, 0);
        // Receipt 1 of 2024 totals 119 + 7 + 3, as the print test's totals check also states.
        EXPECT_EQ(panel->Edit1->text(), "129,00");

        // The first title click sorts descending.
        QHeaderView* titles = panel->wwDBGrid1->horizontalHeader();
        const int section = panel->wwDBGrid1->columnIndex(QStringLiteral("nr"));
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(section) + 5, titles->height() / 2));
        EXPECT_EQ(column(panel->wwDBGrid1, "nr"), QStringList({"3", "2", "1", "1"}));

        // The voucher page is empty until its number or year changes.
        panel->PageControl1->setActivePageIndex(1);
        EXPECT_EQ(panel->wwDBGrid3->model()->rowCount(), 0);
        // The voucher year starts at 2009, and the voucher grid stays empty until the number or
        // the year is changed.
        EXPECT_EQ(panel->adAnBC->value(), 2009);
        retype(panel->adAnBC, "2024");
        // For 2024 the base firm's voucher row has IesiriValorice 25, with total 29,75; for 2025,
        // row 25 has 10, with 11,90.
        EXPECT_EQ(column(panel->wwDBGrid3, "IesiriValorice"), QStringList({"25,00"}));
        EXPECT_EQ(panel->Edit2->text(), "29,75");
        retype(panel->adAnBC, "2025");
        EXPECT_EQ(column(panel->wwDBGrid3, "IesiriValorice"), QStringList({"10,00"}));
        EXPECT_EQ(panel->Edit2->text(), "11,90");
        // BitBtn1 hides the panel, as the last test checks, which lets the modal trigger return.
        click(panel->BitBtn1);
    });
    frm->menuAction(QStringLiteral("Operatii > NIR-uri si BC-uri emise"))->trigger();
    EXPECT_EQ(header->edNR->text(), "17") << "a listing fills no new receipt";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(ReceiptListingWindowsTest, TheExclamationButtonFillsTheNewReceiptFromTheReceiptPicked)
{
    frm->menuAction(QStringLiteral("Operatii > Adauga NIR"))->trigger();
    ASSERT_TRUE(header->isVisible());
    // Drops messages raised while opening the new-receipt window, so the counts below start at
    // zero.
    dialogs.clear();
    // Yes answers the question shown first; the second message is the instruction to pick a
    // receipt.
    dialogs.answer(sys::Answer::Yes);
    click(header->BitBtn5);
    // The panel is shown without a modal loop, so the test continues with it open and drives it
    // directly.
    ASSERT_TRUE(panel->isVisible()) << "shown without waiting";
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().value(1).startsWith("In fereastra urmatoare, alegeti printr-un click NIR-ul dorit"));

    // Row 1 is receipt 1 of 2025 (id 2); its number, invoice, series, vehicle and both dates from
    // kMoreReceipts are copied into the header.
    clickRow(panel->wwDBGrid1, 1);
    EXPECT_EQ(header->edNR->text(), "1");
    EXPECT_EQ(header->edFactura->text(), "F77");
    EXPECT_EQ(header->edSerieFact->text(), "AX");
    EXPECT_EQ(header->edAuto->text(), "BV 12 ABC");
    EXPECT_EQ(header->wwdata->date(), QDate(2025, 2, 10));
    EXPECT_EQ(header->wwdatafact->date(), QDate(2025, 2, 9));
    // Setting the two header calendars from the picked receipt raises no further message: the
    // count is still 2.
    EXPECT_EQ(dialogs.texts().size(), 2) << "the calendar set quietly warns about nothing";
    click(panel->BitBtn1);
    EXPECT_FALSE(panel->isVisible());

    // Listed from the menu afterwards, a receipt moved to leaves the new receipt alone.
    modals.onNextModal([&](QDialog&) { clickRow(panel->wwDBGrid1, 2); });
    frm->menuAction(QStringLiteral("Operatii > NIR-uri si BC-uri emise"))->trigger();
    EXPECT_EQ(header->edNR->text(), "1");
    EXPECT_EQ(header->edFactura->text(), "F77");
}

} // namespace
} // namespace stock::testing
