// The goods-out road as the user walks it: the main window's "Iesire marfa", the question,
// the number and date, the picker and the review, through clicks and keys.
#include "stock_firm.h"

#include "platform/testing/test_windows.h"
#include "platform/widgets/db_grid.h"
#include "stock/goods_out/goods_out_windows.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace stock::testing {
namespace {

// A fixture that starts the whole program with its main window shown and drives it only through
// clicks and keys. Modal dialogs are answered by handlers queued on `modals`, and the texts of the
// messages shown are collected by `dialogs`.
class GoodsOutWindowTest : public ::testing::Test {
protected:
    // The suite is built first because the startup is given its exe folder. The window must be
    // exposed before any click can reach it, hence the ASSERT.
    void SetUp() override
    {
        suite = std::make_unique<StockSuite>();
        program = std::make_unique<StockStartup>(suite->exeFolder());
        frm = &program->mainWindow();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    }
    // Only the program is released here. The members go afterwards in reverse order of
    // declaration, so the suite outlives the program's windows and connection.
    void TearDown() override { program.reset(); }

    // The question and the number dialog answered with OK; the picker is then open.
    TfrmBcALLPROD* startVoucher(QString* proposed = nullptr)
    {
        // Queued handlers run in order on the next modal dialogs: this one answers the question
        // and the next one the number dialog. Both are queued before the toolbar click that brings
        // them up.
        modals.onNextModal([](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        // When the caller asks for it, the proposed number is read from edNR before OK closes the
        // dialog.
        modals.onNextModal([proposed](QDialog& d) {
            if (proposed)
                *proposed = d.findChild<QLineEdit*>(QStringLiteral("edNR"))->text();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        QTest::mouseClick(frm->toolbarButton(QStringLiteral("BitBtn1")), Qt::LeftButton);
        auto* picker = qobject_cast<TfrmBcALLPROD*>(findWindow("frmBcALLPROD"));
        // These are EXPECTs, not ASSERTs, because gtest's ASSERT macros return void and cannot
        // stand in a function that returns a pointer. The callers ASSERT on the null result
        // instead.
        EXPECT_NE(picker, nullptr);
        EXPECT_TRUE(picker && picker->isVisible());
        return picker;
    }

    // Returns the first top-level widget with that object name, or nullptr when none has it.
    static QWidget* findWindow(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }

    // Clicks the centre of the row's first cell, which makes that row current in the grid's
    // dataset.
    void clickRow(widgets::DBGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }

    // The new quantity typed over the line's cell, then Enter (which posts it).
    static void editQuantity(widgets::DBGrid* grid, const QString& text)
    {
        // Only the cant_sc cell of row 0 is edited, since the tests keep a single line on the
        // desk.
        const int column = grid->columnIndex(QStringLiteral("cant_sc"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, column)).center());
        QTest::keyClicks(grid->viewport(), text.left(1)); // typing over a cell opens its editor
        // The editor opened by the first character has the focus, so the rest of the text goes to
        // it. For "9", text.mid(1) is empty and only Return follows.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets pending events run so that the post has reached BC_TMP before the caller reads it.
        QApplication::processEvents();
    }

    // The voucher's lines are this desk's: read on the program's own connection.
    int deskLines() { return db::Command(program->dataModule().cnc, QStringLiteral("select count(*) from BC_TMP")).scalar().toInt(); }
    // scalar reads the first row only, which is enough while the voucher holds one line.
    QString deskQuantity()
    {
        return db::Command(program->dataModule().cnc, QStringLiteral("select cant_sc from BC_TMP")).scalar().toString();
    }

    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting all and deleting empties the box, so the typed text replaces what was there
        // (for instance the proposed stock "7,5") instead of being appended to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    sys::TestDialogs dialogs;
    sys::TestWindows modals;
    std::unique_ptr<StockSuite> suite;
    std::unique_ptr<StockStartup> program;
    // Borrowed from the program, which owns the main window.
    TfrmStocuri* frm = nullptr;
};

TEST_F(GoodsOutWindowTest, AProductPickedAndConfirmedLeavesTheStock)
{
    // Before any voucher the totals end in "Total BC=0", with no decimals.
    EXPECT_TRUE(frm->Label2->text().endsWith("; Total BC=0")) << "no voucher this month yet";
    QString proposed;
    TfrmBcALLPROD* picker = startVoucher(&proposed);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(proposed, QStringLiteral("1")) << "no voucher yet in the current year";
    EXPECT_EQ(deskLines(), 0) << "a new voucher starts empty";
    // The current warehouse lists a single row, Adeziv (product 3), with 7,5 in stock.
    ASSERT_EQ(picker->wwDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(picker->wwDBGrid1->cellText(0, QStringLiteral("denumire")), QStringLiteral("Adeziv"));

    clickRow(picker->wwDBGrid1, 0);
    // Picking the row proposes its whole stock as the quantity.
    EXPECT_EQ(picker->edCantit->text(), QStringLiteral("7,5")) << "the stock is proposed";
    type(picker->edCantit, QStringLiteral("2,5"));
    // BitBtn1 adds the line; it stays disabled until another row is chosen, so one click stores
    // one line.
    QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(picker->BitBtn1->isEnabled()) << "added once until the list moves";
    // BitBtn3 opens the review window of the voucher.
    QTest::mouseClick(picker->BitBtn3, Qt::LeftButton);

    auto* review = qobject_cast<TfrmBCFinal*>(findWindow("frmBCFinal"));
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->isVisible());
    EXPECT_EQ(review->edNR->text(), QStringLiteral("1"));
    ASSERT_EQ(review->wwDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(review->wwDBGrid1->cellText(0, QStringLiteral("cant_sc")), QStringLiteral("2,5"));
    type(review->edPac, QStringLiteral("Spital"));
    // Confirming in the review writes the voucher and closes both windows.
    QTest::mouseClick(review->BitBtn1, Qt::LeftButton);

    EXPECT_EQ(dialogs.texts(), (QStringList{"Produs adaugat", "Produse scoase cu succes."}));
    // The month totals count the voucher at once (its layer held no value with VAT).
    EXPECT_TRUE(frm->Label2->text().endsWith(";  Total BC=0,00")) << frm->Label2->text().toStdString();
    EXPECT_FALSE(review->isVisible());
    EXPECT_FALSE(picker->isVisible());
    // The layer had 7,5; taking out 2,5 leaves 5.
    EXPECT_EQ(suite->scalar(QStringLiteral("select cantit_in from StareActuala where id_produs_in = 3")).toDouble(), 5.0);
    // The year filter keeps only movements dated after 2024, as today's voucher is. Its quantity,
    // patient and number are read in one string.
    EXPECT_EQ(suite->scalar(QStringLiteral("select Cantit_out || ' ' || Pacient || ' ' || NR_NBC from TestProduse "
                                           "where ACT = 'BC' and year(Data) > 2024"))
                  .toString(),
              QStringLiteral("2.5 Spital 1"));
}

TEST_F(GoodsOutWindowTest, QuantitiesThePickerAndTheReviewRefuse)
{
    TfrmBcALLPROD* picker = startVoucher();
    ASSERT_NE(picker, nullptr);
    clickRow(picker->wwDBGrid1, 0);
    struct Case {
        const char* typed;
        const char* message;
        const char* boxAfter;
    } cases[] = {
        {"8", "Cantitatea de scos > StocExistent.Cantitatea a fost recorectata", "7,5"},
        {"0", "Cantitatea de scos trebuie sa fie mai mare decat 0. Cantitatea a fost recorectata la stocul existent.",
         "7,5"},
        {"-3", "Cantitatea de scos trebuie sa fie mai mare decat 0. Cantitatea a fost recorectata la stocul existent.",
         "7,5"},
        {"doi", "'doi' nu este o cantitate valida.", "doi"},
        {"0,1234", "Cantitatea din campul \"Cantitate de scos\" poate avea cel mult 3 zecimale.", "0,1234"},
        {"1e308", "Valoarea din campul \"Cantitate de scos\" este in afara domeniului permis.", "1e308"},
        {"9223372036854775808", "Valoarea din campul \"Cantitate de scos\" este in afara domeniului permis.",
         "9223372036854775808"},
    };
    // For each case: the messages are cleared, the text is typed and Add is clicked. The case
    // expects exactly one message and no line on the desk. Values out of range are put back to the
    // stock ("8" becomes "7,5"), while text that cannot be read is left as typed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        type(picker->edCantit, QString::fromLatin1(c.typed));
        QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(picker->edCantit->text(), QString::fromLatin1(c.boxAfter));
        EXPECT_EQ(deskLines(), 0);
    }

    dialogs.clear();
    QTest::mouseClick(picker->BitBtn3, Qt::LeftButton);
    // Opening the review with an empty desk is refused.
    EXPECT_EQ(dialogs.texts(), QStringList{"Nu ati adaugat nici un produs in BC-ul temporar"});

    // A line raised in the review above the stock is refused with the product named.
    type(picker->edCantit, QStringLiteral("7"));
    QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(picker->BitBtn3, Qt::LeftButton);
    auto* review = qobject_cast<TfrmBCFinal*>(findWindow("frmBCFinal"));
    ASSERT_NE(review, nullptr);
    // Snapshot of every layer's quantity, compared after the refused confirmations to show that
    // nothing left the stock.
    const QString layers = suite->scalar(QStringLiteral("select group_concat(cantit_in) from StareActuala")).toString();
    const QString notAboveZero = QStringLiteral("Cantitatea trebuie sa fie un numar mai mare decat 0.");
    const struct {
        const char* typed;
        QStringList messages;
        const char* stored;
    } edits[] = {
        {"0", {notAboveZero}, "7"},
        {"9", {"Stoc insuficient pentru produsul Adeziv: se scot 9, in stoc sunt 7,5."}, "9"},

    };
    // Each edit is posted and then confirmation is tried. "0" is refused on posting, so the line
    // keeps 7. "9" is stored on the desk but refused at confirmation, because only 7,5 is in
    // stock.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        dialogs.clear();
        editQuantity(review->wwDBGrid1, QString::fromLatin1(e.typed));
        QTest::mouseClick(review->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), e.messages) << dialogs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(deskQuantity(), QString::fromLatin1(e.stored));
    }
    // Both refusals leave the review open.
    EXPECT_TRUE(review->isVisible());
    EXPECT_EQ(suite->scalar(QStringLiteral("select group_concat(cantit_in) from StareActuala")).toString(), layers);

    // The line's product is the one picked: its id cannot be typed over.
    widgets::DBGrid* grid = review->wwDBGrid1;
    // One is typed over the codmat cell and posted with Return, yet the stored id stays 3, the
    // picked product.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, grid->columnIndex(QStringLiteral("codmat")))).center());
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(db::Command(program->dataModule().cnc, QStringLiteral("select codmat from BC_TMP")).scalar().toInt(), 3);

    // "Iesire" drops the voucher's lines.
    QTest::mouseClick(review->BitBtn2, Qt::LeftButton);
    // After "Iesire" the desk holds no lines.
    EXPECT_EQ(deskLines(), 0);
}

} // namespace
} // namespace stock::testing
