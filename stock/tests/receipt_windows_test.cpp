// The goods-receipt road driven through real input: the toolbar's question, the header
// window, the line editor's lists and boxes, the confirmation window's buttons.
#include "receipt_listing_firm.h"
#include "stock_firm.h"

#include "platform/reports/report_preview.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/month_calendar.h"
#include "stock/receipts/nir_confirmation_dialog.h"
#include "stock/receipts/nir_header_dialog.h"
#include "stock/receipts/nir_line_editor.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace stock::testing {
namespace {

// Starts the whole program with its main window shown, and finds the three receipt windows among
// the main window's children.
class ReceiptWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<StockSuite>();
        // The program is started from the test suite's folder, so it opens the suite's database.
        program = std::make_unique<StockStartup>(suite->exeFolder());
        frm = &program->mainWindow();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
        header = frm->findChild<TfrmNIRNOU*>();
        editor = frm->findChild<TfrmNomAllProd*>();
        confirmation = frm->findChild<TfrmNIR*>();
        // Failing here ends the test before any input is sent to a window that isn't there.
        ASSERT_TRUE(header && editor && confirmation);
    }
    void TearDown() override { program.reset(); }

    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Select-all and Delete empty the box first, so the typed keys replace the text instead of
    // adding to it. Each key goes through the box's own handlers, so recalculation runs as it does
    // for a user.
    static void retype(QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Positions the line editor's product list by typing the name's beginning into it.
    void pick(const char* start)
    {
        editor->wwDBGrid6->setFocus();
        QTest::keyClick(editor->wwDBGrid6, Qt::Key_Escape);
        QTest::keyClicks(editor->wwDBGrid6, start);
    }
    QString sql(const QString& query) const { return suite->scalar(query).toString(); }
    // TMPTable is counted on the program's data-module connection, where the temporary lines are
    // kept.
    int deskLines() const
    {
        return db::Command(program->dataModule().cnc, QStringLiteral("select count(*) from TMPTable")).scalar().toInt();
    }
    // A new value typed over a cell of the confirmation grid's first line, then Enter.
    static void editCell(widgets::DBGrid* grid, const char* field, const QString& text)
    {
        const int column = grid->columnIndex(QString::fromLatin1(field));
        // Both calls make sure the clicks and keys reach the confirmation window and not the
        // header behind it.
        grid->window()->activateWindow(); // the user works in the confirmation window
        QApplication::setActiveWindow(grid->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid->window()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, column)).center());
        QTest::keyClicks(grid->viewport(), text.left(1)); // typing over a cell opens its editor
        // Typing over the cell opened its editor, which now has the focus and takes the rest of
        // the text.
        QWidget* cellEditor = QApplication::focusWidget();
        ASSERT_NE(cellEditor, nullptr);
        QTest::keyClicks(cellEditor, text.mid(1));
        QTest::keyClick(cellEditor, Qt::Key_Return);
        // Lets the handlers that commit the edit and recompute the line run before the test reads
        // the grid.
        QApplication::processEvents();
    }

    // dialogs records message texts and hands out queued answers; modals runs a callback when the
    // next modal window opens and records the titles.
    sys::TestDialogs dialogs;
    sys::TestWindows modals;
    std::unique_ptr<StockSuite> suite;
    std::unique_ptr<StockStartup> program;
    TfrmStocuri* frm = nullptr;
    TfrmNIRNOU* header = nullptr;
    TfrmNomAllProd* editor = nullptr;
    TfrmNIR* confirmation = nullptr;
};

TEST_F(ReceiptWindowsTest, ThreeProductsReceivedThroughTheToolbarRoad)
{
    const QString year = QString::number(QDate::currentDate().year());
    // The toolbar button first asks its question; without this Yes the header never opens.
    dialogs.answer(sys::Answer::Yes); // "Doriti sa introduceti marfa?"
    // The header's callback arms the editor's callback, then clicks OK. The header's OK is what
    // opens the editor, so the nested callback runs inside it.
    modals.onNextModal([&](QDialog&) {
        // No receipt exists yet in the current year, so the proposed number is 1.
        EXPECT_EQ(header->edNR->text(), "1") << "no receipt in the current year yet";
        EXPECT_EQ(header->wwdatafact->date(), QDate::currentDate());
        QTest::keyClicks(header->edFactura, "4471");
        QTest::keyClicks(header->edSerieFact, "ab");

        modals.onNextModal([&](QDialog&) {
            EXPECT_FALSE(editor->BitBtn1->isVisible()) << "OK shows once a line is there";
            QStringList names;
            for (int r = 0; r < editor->wwDBGrid6->model()->rowCount(); ++r)
                names << editor->wwDBGrid6->cellText(r, QStringLiteral("Denumire"));
            EXPECT_EQ(names, QStringList({"Adeziv", "AJUSTARE", "AJUSTARE 2", "cablu utp", "Surub M6"}));
            pick("ad");
            EXPECT_EQ(editor->numePR->text(), "Adeziv");
            EXPECT_EQ(editor->edPretIesire->text(), "12,50") << "amounts show two decimals";
            retype(editor->edCantit, "2");
            retype(editor->edPretU, "10,5");
            EXPECT_EQ(editor->cotatva->currentText(), "21") << "the invoicing settings' rate";
            // 2 x 10,50 = 21,00, and 21% of it is 4,41, giving a total of 25,41.
            EXPECT_EQ(editor->edValFTVA->text(), "21,00"); // 2 x 10,5
            EXPECT_EQ(editor->edTotal4426->text(), "4,41");
            EXPECT_EQ(editor->edTotal401->text(), "25,41");
            click(editor->btInsert);
            // The insert button stays disabled until the product list moves, so the same line
            // can't be added twice.
            EXPECT_FALSE(editor->btInsert->isEnabled()) << "until the list moves again";

            pick("s");
            EXPECT_EQ(editor->numePR->text(), "Surub M6");
            EXPECT_TRUE(editor->btInsert->isEnabled());
            retype(editor->edCantit, "3");
            // The checkbox puts a minus on the quantity and takes it off again.
            click(editor->cb);
            EXPECT_EQ(editor->edCantit->text(), "-3");
            click(editor->cb);
            EXPECT_EQ(editor->edCantit->text(), "3");
            click(editor->btInsert);

            // The price from a value with VAT; a quantity of 0 cannot give one.
            pick("c");
            retype(editor->edCantit, "0");
            retype(editor->Edit1, "1");
            retype(editor->edCantit, "1");
            retype(editor->Edit1, "124");
            EXPECT_EQ(editor->edPretU->text(), "102,4793") << "124 / 1,21, to four decimals";
            EXPECT_EQ(editor->edTotal401->text(), "124,00");
            click(editor->btInsert);
            click(editor->BitBtn1);
        });
        click(header->BitBtn1);
    });
    click(frm->toolbarButton(QStringLiteral("ToolButton6")));
    // The three modal windows open one after the other: header, product list, confirmation.
    EXPECT_EQ(modals.shownTitles(), (std::vector<QString>{"Adauga NIR", "Nomenclator produse", "Confirmati datele"}));
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Doriti sa introduceti marfa?",
                           "Au fost adaugate produse in NIR-ul temporar. Daca nu mai aveti si alte produse de "
                           "adaugat, click pe butonul OK ",
                           "Pretul unitar nu se poate calcula din valoare cand cantitatea este 0."}));

    ASSERT_TRUE(confirmation->isVisible());
    widgets::DBGrid* lines = confirmation->wwDBGrid1;
    EXPECT_EQ(lines->model()->rowCount(), 3);
    EXPECT_EQ(lines->cellText(0, "ValoareFTVA"), "21,00") << "2 x 10,5, with two decimals as every amount";
    EXPECT_EQ(lines->cellText(0, "PretUn"), "10,50");
    // 21,00 + 1,50 (the Surub M6 line) + 102,48 = 124,98. VAT is 4,41 + 0,32 + 21,52 = 26,25.
    // Totals are 25,41 + 1,82 + 124,00 = 151,23.
    EXPECT_EQ(lines->columnFooter("ValoareFTVA"), "124,98");
    EXPECT_EQ(lines->columnFooter("TVA"), "26,25");
    EXPECT_EQ(lines->columnFooter("Total"), "151,23");

    // "<" never goes below 1; both buttons hide the lines.
    click(confirmation->Button1);
    EXPECT_EQ(confirmation->edNR->text(), "1");
    EXPECT_FALSE(lines->isVisible());
    // Two clicks up and one down take the number from 1 to 3 and back to 2.
    click(confirmation->Button2);
    click(confirmation->Button2);
    click(confirmation->Button1);
    EXPECT_EQ(confirmation->edNR->text(), "2");

    click(confirmation->btUpdate);
    // Rows after the fixture's receipt: number 2, the current year, and the first line's supplier
    // 4 and warehouse 1.
    EXPECT_EQ(sql("select nr || ' ' || strftime('%Y', data) || ' ' || id_furn || ' ' || id_magazie || ' ' || factNr "
                  "|| ' ' || factSerie from NIR where id > 1"),
              "2 " + year + " 4 1 4471 AB")
        << "supplier and warehouse of the first line";
    // The new movements follow the fixture's, in line order: Adeziv (3), Surub M6 (1), cablu utp
    // (2).
    EXPECT_EQ(sql("select group_concat(id_Produs_in || ':' || Cantit_in, ' ') from TestProduse where id > 8"),
              "3:2.0 1:3.0 2:1.0");
    EXPECT_EQ(suite->count("StareActuala"), 4);
    EXPECT_EQ(db::Command(program->dataModule().cnc, QStringLiteral("select count(*) from TMPTable")).scalar().toInt(), 0);
    EXPECT_EQ(lines->columnFooter("Total"), "0,00") << "the footers follow the emptied lines";
    // Posting disables itself once the lines are consumed and enables the preview.
    EXPECT_FALSE(confirmation->btUpdate->isEnabled());
    EXPECT_TRUE(confirmation->BitBtn5->isEnabled());
    EXPECT_EQ(header->edNR->text(), "3") << "the next receipt is proposed";

    // "Preview" prints the receipt just confirmed, by its number and year.
    dialogs.clear();
    // The preview needs the receipt's report template in the program's folder.
    ASSERT_NO_FATAL_FAILURE(CopyReceiptTemplate(*suite));
    click(confirmation->BitBtn5);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    const auto previews = frm->findChildren<reports::ReportPreview*>();
    ASSERT_EQ(previews.size(), 1);
    QStringList printed;
    // Only the number-and-date item and the L0 and L2 items of the first page are collected, which
    // gives the receipt's header and each line's position, name and quantity.
    for (const reports::PreparedItem& item : previews.first()->pages().pages.at(0).items)
        if (item.name == "L0" || item.name == "L2" || item.name == "NrData")
            printed << item.lines.join(' ');
    EXPECT_EQ(printed, QStringList({"Nr. 2 din " + QDate::currentDate().toString("dd.MM.yyyy"), "1", "Adeziv", "2",
                                    "Surub M6", "3", "cablu utp"}));
    click(confirmation->BitBtn4);
    EXPECT_FALSE(confirmation->isVisible());
}

TEST_F(ReceiptWindowsTest, TheHeaderWaitsForTheInvoiceNumberAndFollowsTheCalendarsYear)
{
    // The menu opens the header directly, without the toolbar's question.
    frm->menuAction(QStringLiteral("Operatii > Adauga NIR"))->trigger();
    ASSERT_TRUE(header->isVisible());
    // OK without an invoice number is refused, and the header stays open.
    click(header->BitBtn1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Verificati Nr facturii"});
    EXPECT_TRUE(header->isVisible()) << "still open for the number";

    QTest::keyClicks(header->edFactura, "12");
    QTest::keyClicks(header->edAuto, "is 01 abc");
    dialogs.clear();
    // Changing the date recomputes the number for that year, moves the invoice date along with it,
    // clears the invoice and "Auto" boxes, and warns because 4 June is before the 5 June movement.
    header->wwdata->setDate(QDate(2024, 6, 4)); // the day before the latest movement
    EXPECT_EQ(header->edNR->text(), "2");
    EXPECT_EQ(header->wwdatafact->date(), QDate(2024, 6, 4));
    EXPECT_TRUE(header->edFactura->text().isEmpty());
    EXPECT_TRUE(header->edAuto->text().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu puteti face operatiuni la data aceasta pt ca ati emis acte pe 05.06.2024 . "
                                           "Selectati o alta data, mai mare sau egala decat05.06.2024!"});
    // The second button closes the header.
    click(header->BitBtn2);
    EXPECT_FALSE(header->isVisible());
}


// A line corrected in the confirmation grid is recomputed before it is posted; the rates
// offered are a firm's own and any whole rate can be typed; quantities and amounts no
// line can hold are refused naming their box; the calendar asks before lines go.
TEST_F(ReceiptWindowsTest, TheLinesAreCheckedCorrectedAndRecomputedBeforeTheyArePosted)
{
    frm->menuAction(QStringLiteral("Operatii > Adauga NIR"))->trigger();
    ASSERT_TRUE(header->isVisible());
    // Letters in the invoice number are refused, and the header stays open for a corrected one.
    QTest::keyClicks(header->edFactura, "abc");
    click(header->BitBtn1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Numarul facturii trebuie sa contina doar cifre."});
    EXPECT_TRUE(header->isVisible());
    retype(header->edFactura, "4471");
    // The date is kept so the test can show that answering No leaves it unchanged.
    const QDate day = header->wwdata->date();

    dialogs.clear();
    modals.onNextModal([&](QDialog&) {
        QStringList rates;
        for (int i = 0; i < editor->cotatva->count(); ++i)
            rates << editor->cotatva->itemText(i);
        EXPECT_EQ(rates, QStringList({"21", "19", "11", "9", "5", "0"})) << "the invoicing settings' rate first";
        pick("ad");
        // The rate box takes at most two digits, so "119" stops at "11".
        retype(editor->cotatva->lineEdit(), "119"); // the third digit is not taken
        EXPECT_EQ(editor->cotatva->currentText(), "11");
        retype(editor->cotatva->lineEdit(), "19");
        // Three lines are refused in turn (too many decimals, a quantity out of range, a price out
        // of range), and none of them reaches TMPTable.
        retype(editor->edCantit, "0,1234");
        retype(editor->edPretU, "10");
        click(editor->btInsert);
        retype(editor->edCantit, "1e308");
        click(editor->btInsert);
        retype(editor->edCantit, "2");
        retype(editor->edPretU, "9223372036854775808");
        click(editor->btInsert);
        EXPECT_EQ(deskLines(), 0);
        // Tab leaves the box, and the price keeps its four decimals instead of being reformatted
        // to cents.
        retype(editor->edPretU, "0,0125");
        QTest::keyClick(editor->edPretU, Qt::Key_Tab);
        EXPECT_EQ(editor->edPretU->text(), "0,0125") << "a price below a cent keeps its decimals";
        retype(editor->edPretU, "10");
        // 2 x 10 at 19% gives 20,00 + 3,80 = 23,80.
        EXPECT_EQ(editor->edTotal401->text(), "23,80");
        click(editor->btInsert);
        click(editor->BitBtn1);
    });
    click(header->BitBtn1);
    EXPECT_EQ(dialogs.texts().mid(0, 3),
              QStringList({"Cantitatea din campul \"Cantit\" poate avea cel mult 3 zecimale.",
                           "Valoarea din campul \"Cantit\" este in afara domeniului permis.",
                           "Valoarea din campul \"Pret unitar\" este in afara domeniului permis."}));
    ASSERT_TRUE(confirmation->isVisible());
    ASSERT_EQ(deskLines(), 1);

    // The calendar touched with the line entered: asked first; No keeps line and date.
    dialogs.clear();
    dialogs.answer(sys::Answer::No);
    // With a line entered, a change of date asks first, because accepting would delete the
    // temporary lines.
    header->wwdata->setDate(day.addDays(-3));
    EXPECT_EQ(dialogs.texts(), QStringList{"Produsele introduse deja in NIR-ul temporar se vor sterge. Schimbati data "
                                           "NIR-ului?"});
    EXPECT_EQ(header->wwdata->date(), day);
    EXPECT_EQ(deskLines(), 1);

    // 2 corrected to 5 in the grid: 50.00, VAT 9.50, 59.50 posted.
    widgets::DBGrid* lines = confirmation->wwDBGrid1;
    editCell(lines, "Cantit", QStringLiteral("5"));
    EXPECT_EQ(lines->cellText(0, QStringLiteral("ValoareFTVA")), "50,00");
    EXPECT_EQ(lines->cellText(0, QStringLiteral("Total")), "59,50");
    EXPECT_EQ(lines->columnFooter("Total"), "59,50");
    dialogs.clear();
    // A rate of 120 is refused in the grid, so the line keeps 19%.
    editCell(lines, "cotatva", QStringLiteral("120"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Cota de TVA trebuie sa fie un numar intreg intre 0 si 99."});
    click(confirmation->btUpdate);
    // The corrected quantity is posted: 5 x 10 = 50, VAT 9.50, 59.50. The layer's per-piece price
    // with VAT is 59.50 / 5 = 11.90.
    EXPECT_EQ(sql("select Cantit_in || ' ' || PretTotal || ' ' || tva || ' ' || ValoarecuTVA || ' ' || cotatva "
                  "from TestProduse where id > 8"),
              "5.0 50 9.5 59.5 19");
    EXPECT_EQ(sql("select prettotal || ' ' || prettotaltva || ' ' || prettva from StareActuala where keyin > 8"),
              "50 59.5 11.9");
}

// A minus typed by hand without "NIR pe minus" is asked about first, naming what the line
// will do; the month totals beside the date count the receipt as soon as it is confirmed;
// a VAT rate corrected in the confirmation grid recomputes the line.
TEST_F(ReceiptWindowsTest, AHandTypedMinusIsAskedAboutAndTheMonthTotalsFollowTheReceipt)
{
    const QString month = QStringLiteral("    Luna %1").arg(QDate::currentDate().month());
    // The label beside the date starts the month with no receipts or vouchers.
    EXPECT_EQ(frm->Label2->text(), month + "; Total NIR=0 ; Total BC=0");
    frm->menuAction(QStringLiteral("Operatii > Adauga NIR"))->trigger();
    QTest::keyClicks(header->edFactura, "4471");
    dialogs.clear();
    modals.onNextModal([&](QDialog&) {
        pick("ad");
        retype(editor->cotatva->lineEdit(), "19");
        // A minus typed with the "NIR pe minus" box unchecked brings up a question before
        // inserting; No adds nothing and Yes adds the line.
        retype(editor->edCantit, "-5");
        retype(editor->edPretU, "10");
        dialogs.answer(sys::Answer::No);
        click(editor->btInsert);
        EXPECT_EQ(deskLines(), 0) << "No adds nothing";
        dialogs.answer(sys::Answer::Yes);
        click(editor->btInsert);
        EXPECT_EQ(deskLines(), 1);
        // A positive line is inserted without the question.
        pick("s");
        retype(editor->edCantit, "2");
        retype(editor->edPretU, "10");
        click(editor->btInsert);
        click(editor->BitBtn1);
    });
    click(header->BitBtn1);
    const QString question = "Cantitatea -5 este negativa, dar \"NIR pe minus\" nu este bifat: linia va scadea "
                             "stocul produsului cu 5 in loc sa il creasca. Adaugati linia asa?";
    EXPECT_EQ(dialogs.texts().mid(0, 2), QStringList({question, question}));
    EXPECT_EQ(dialogs.texts().count(question), 2) << "asked for the negative line only";
    ASSERT_TRUE(confirmation->isVisible());

    // The first line's rate corrected to 9: -50.00, VAT -4.50, -54.50.
    widgets::DBGrid* lines = confirmation->wwDBGrid1;
    // -5 x 10 at 19% gives -50,00 + -9,50 = -59,50 before the correction.
    EXPECT_EQ(lines->cellText(0, QStringLiteral("Total")), "-59,50");
    // At 9%, VAT is -4,50 and the total -54,50. The footer is -54,50 + 23,80 = -30,70.
    editCell(lines, "cotatva", QStringLiteral("9"));
    EXPECT_EQ(lines->cellText(0, QStringLiteral("TVA")), "-4,50");
    EXPECT_EQ(lines->cellText(0, QStringLiteral("Total")), "-54,50");
    EXPECT_EQ(lines->columnFooter("Total"), "-30,70");
    click(confirmation->btUpdate);
    EXPECT_EQ(sql("select group_concat(Cantit_in || ' ' || PretTotal || ' ' || tva || ' ' || ValoarecuTVA || ' ' || "
                  "cotatva, '; ') from TestProduse where id > 8"),
              "-5.0 -50 -4.5 -54.5 9; 2.0 20 3.8 23.8 19");
    // -54.50 + 23.80 with VAT this month, without touching the date.
    EXPECT_EQ(frm->Label2->text(), month + "; Total NIR= -30,70; Total BC=0");
}

} // namespace
} // namespace stock::testing
