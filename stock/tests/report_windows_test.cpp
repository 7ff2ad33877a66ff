// The stock reports as the user reaches them from the main window: the voucher print, the
// stock card print, the exits on invoice, the stock layers window and the designer
// entries, through clicks and keys.
#include "stock_program.h"

#include "platform/reports/report.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "stock/reports/report_windows.h"
#include "stock/reports/reports_wiring.h"
#include "stock/reports/stock_reports.h"
#include "platform/testing/preview_input.h"

#include <QAction>
#include <QPrintDialog>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace stock::testing {
namespace {

// Fixture for the report windows: SetUp puts the template files where the program looks for them
// and swaps the report display for a recorder, so most tests read what would have been previewed
// without any window opening.
class ReportWindowsTest : public StockProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StockProgramTest::SetUp());
        // Each template goes into the suite's Kestova/Rapoarte folder; target ends in '/', so
        // target + f forms the file path, and mkpath creates the whole chain first.
        const QDir source(QStringLiteral(SUITE_SOURCE_DIR "/stock/templates"));
        const QString target = suite->path(QStringLiteral("Kestova/Rapoarte/"));
        QDir().mkpath(target);
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), target + f);
        wiring = frm->findChild<StockReportsWiring*>();
        ASSERT_NE(wiring, nullptr);
        // The real display is kept before it is replaced, so the print-dialog test can restore the
        // preview on screen.
        realShow = wiring->reports().templates().show;
        // The recorder keeps the prepared report's dump and its template file name, in call order;
        // tests compare both lists.
        wiring->reports().templates().show = [this](reports::Report& r) {
            shown << r.prepared().dump();
            shownFiles << QFileInfo(r.fileName()).fileName();
        };
    }

    // Selecting all before typing makes the keys replace the box's text: a year box holding 2026
    // becomes 2024, not 20262024.
    static void typeInto(QSpinBox* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    StockReportsWiring* wiring = nullptr;
    std::function<void(reports::Report&)> realShow; // the preview on screen
    QStringList shown, shownFiles;
};

TEST_F(ReportWindowsTest, TheBcButtonPrintsTheVoucherTypedOrSaysThereIsNone)
{
    // A fixed clock of 4 May 2026 makes the year the dialog proposes checkable as 2026.
    frm->now = [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 0)); };
    struct Case {
        const char* number;
        const char* year;
        bool found;
    } cases[] = {{"1", "2024", true}, {"1", "2023", false}, {"12", "2024", false}};
    for (const Case& c : cases) {
        // The fixture's lists keep growing across cases, so each case starts them empty.
        dialogs.clear();
        shown.clear();
        int yearShown = 0;
        // The handler runs once the dialog opens modally; it reads the proposed year before typing
        // over it, then presses BitBtn2.
        modals.onNextModal([&](QDialog& d) {
            auto& bc = static_cast<TfrmBC&>(d);
            yearShown = bc.edYear->value();
            EXPECT_FALSE(bc.rg1->isEnabled());
            typeInto(bc.edStart, QString::fromUtf8(c.number));
            typeInto(bc.edYear, QString::fromUtf8(c.year));
            QTest::mouseClick(bc.BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(frm->toolbarButton(QStringLiteral("BitBtn4")), Qt::LeftButton);
        EXPECT_EQ(yearShown, 2026) << "the window opens on the current year";
        if (c.found) {
            ASSERT_EQ(shownFiles.last(), "bc.prt");
            // value(0) gives an empty string on an empty list, so a missing report fails the check
            // instead of crashing.
            EXPECT_TRUE(shown.value(0).contains("\"Adeziv\"")) << shown.value(0).toStdString();
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            EXPECT_TRUE(shown.isEmpty()) << c.number << "/" << c.year;
            EXPECT_EQ(dialogs.texts(), QStringList({NoVoucherText()}));
        }
    }
}

TEST_F(ReportWindowsTest, TheCardOfAPeriodIsPrintedAndTheCardGridKeepsTheWholeHistory)
{
    // The card is printed for the current product, and its grid starts with two rows; both are
    // checked first so the later counts mean something.
    ASSERT_EQ(dm->adoMat.fieldByName("Denumire").asString(), "Adeziv");
    ASSERT_EQ(frm->wwDBGrid3->model()->rowCount(), 2);
    modals.onNextModal([](QDialog& d) {
        auto& fisa = static_cast<TfrmFisaMag&>(d);
        // The second option of rg1 is chosen, then the period 1 to 30 March 2024.
        QTest::mouseClick(fisa.rg1->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
        fisa.dt1->setDate(QDate(2024, 3, 1));
        fisa.dt2->setDate(QDate(2024, 3, 30));
        QTest::mouseClick(fisa.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(frm->toolbarButton(QStringLiteral("BitBtn3")), Qt::LeftButton);
    ASSERT_EQ(shownFiles, QStringList({"fismag.prt"}));
    EXPECT_TRUE(shown[0].contains("Preturi de intrare fara TVA: 10\"")) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("\"BC\"")) << "the voucher of the 31st is after the period";
    // Printing a period leaves the grid unfiltered: it still has both rows.
    EXPECT_EQ(frm->wwDBGrid3->model()->rowCount(), 2);
}

TEST_F(ReportWindowsTest, TheExitsOnInvoiceOfTheChosenDaysArePreviewed)
{
    // The invoice window is not modal; the menu entry shows it and the test drives it directly.
    frm->menuAction("Listare > Facturi")->trigger();
    TfrmRapFact* window = wiring->frmRapFact;
    ASSERT_TRUE(window->isVisible());
    // Both ends are set to the same day, so only exits of 20 March 2024 are listed.
    window->dt1->clickDate(QDate(2024, 3, 20));
    window->dt2->clickDate(QDate(2024, 3, 20));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(shownFiles, QStringList({"facturi.prt"}));
    EXPECT_TRUE(shown[0].contains("\"cablu utp\"")) << shown[0].toStdString();
}

TEST_F(ReportWindowsTest, TheStockLayersWindowEditsTheCurrentProductsLayers)
{
    modals.onNextModal([this](QDialog& d) {
        auto& layers = static_cast<TfrmSetari&>(d);
        EXPECT_EQ(layers.Label1->text(), "Adeziv; Id_produs_in=3");
        ASSERT_EQ(layers.wwDBGrid1->model()->rowCount(), 1);
        // The layer row is edited through the data module's dataset, posted with the navigator's
        // button, then the dialog is closed with BitBtn1; the stored value is read back from
        // StareActuala afterwards.
        dm->adoSTOCA.edit();
        dm->adoSTOCA.fieldByName("cantit_in").setAsFloat(7);
        QTest::mouseClick(layers.wwDBNavigator1->button(widgets::NavButton::Post), Qt::LeftButton);
        QTest::mouseClick(layers.BitBtn1, Qt::LeftButton);
    });
    frm->menuAction("Setari > Stoc actual")->trigger();
    EXPECT_EQ(suite->scalar("select cantit_in from StareActuala where id = 1").toDouble(), 7.0);
}

TEST_F(ReportWindowsTest, TheEditEntriesOpenTheDesignerOnTheirTemplates)
{
    QStringList designed;
    // The designer is replaced by a recorder, so each entry only records the file it would open,
    // in the order the entries are triggered.
    wiring->reports().templates().design = [&](const QString& file) { designed << file; };
    const QStringList entries = {"Raport Stocuri", "Raport Fisa Magazie", "Raport NIR", "Raport BC", "Raport Facturi"};
    for (const QString& e : entries)
        frm->menuAction("Program > Editare > " + e)->trigger();
    // The slash is added only when exeFolder lacks a trailing one, so the expected paths never
    // hold '//'.
    const QString folder = suite->exeFolder() + (suite->exeFolder().endsWith('/') ? "" : "/") + "Rapoarte/";
    EXPECT_EQ(designed, QStringList({folder + "stocuri.prt", folder + "fismag.prt", folder + "nir.prt",
                                     folder + "bc.prt", folder + "facturi.prt"}));
}

TEST_F(ReportWindowsTest, TheInventoryEntriesPreviewTheirTemplates)
{
    // The calendar's date is the inventory date the report prints, here shown as 31.03.2024.
    frm->datacal->setDate(QDate(2024, 3, 31));
    QTest::mouseClick(frm->toolbarButton(QStringLiteral("BitBtn6")), Qt::LeftButton);
    frm->menuAction("Listare > Inventar stocuri cu data expirarii")->trigger();
    EXPECT_EQ(shownFiles, QStringList({"stocuri.prt", "StocuricuDataExp.prt"}));
    EXPECT_TRUE(shown.value(0).contains("la data de 31.03.2024")) << shown.value(0).toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}



// The voucher and stock-card print dialogs wait for the user while their preview is open:
// the preview opens over the dialog and takes clicks ("Tipareste" opens its print dialog),
// Enter asks for one preview only, and the preview stays open once the dialog is left.
TEST_F(ReportWindowsTest, ThePrintDialogsOpenOnePreviewOverThemselves)
{
    frm->now = [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 0)); };
    // The real display is restored and the scripted windows are switched off, so dialogs and
    // previews run their own event loops.
    wiring->reports().templates().show = realShow;
    sys::SetWindows(nullptr); // the dialogs wait as they do on screen
    struct Case {
        const char* toolbarButton;
        bool voucher; // "BC", else "Fisa magazie"
    } cases[] = {{"BitBtn4", true}, {"BitBtn3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolbarButton);
        bool printAsked = false;
        // The script runs inside the dialog's modal loop: it is posted with a zero timer before
        // the toolbar click, which does not return until the dialog is left.
        const auto script = [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }));
            QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
            QAbstractButton* leave = nullptr;
            if (auto* bc = qobject_cast<TfrmBC*>(dialog)) {
                typeInto(bc->edStart, QStringLiteral("1"));
                typeInto(bc->edYear, QStringLiteral("2024"));
                leave = bc->BitBtn1;
            } else if (auto* card = qobject_cast<TfrmFisaMag*>(dialog)) {
                // On the card dialog, focus goes to BitBtn1 so that Return presses it; BitBtn2
                // leaves.
                card->BitBtn1->setFocus();
                leave = card->BitBtn2;
            }
            ASSERT_NE(leave, nullptr);
            // Return on the dialog must open exactly one preview; Return again on the active
            // preview must not add a second.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(sys::ShownPreviews().size(), 1u) << dialogs.texts().join('|').toStdString();
            reports::ReportPreview* preview = sys::ShownPreviews().front();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(sys::ShownPreviews().size(), 1u) << "Enter asks once";

            // Posted before the print button is clicked, this timer runs inside the print dialog's
            // own loop; it checks that the preview is its parent and then rejects it so the loop
            // ends.
            QTimer::singleShot(0, [&] {
                auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                printAsked = print && print->parentWidget() == preview;
                if (print)
                    QMetaObject::invokeMethod(print, "reject");
            });
            sys::ClickThroughWindow(sys::PreviewButton(*preview, "actPrint"));
            sys::ClickThroughWindow(leave);
        };
        // CloseWaitingWindows runs even when an ASSERT returns early from script, so the click
        // below always returns.
        QTimer::singleShot(0, [&] {
            script();
            sys::CloseWaitingWindows();
        });
        QTest::mouseClick(frm->toolbarButton(QString::fromLatin1(c.toolbarButton)), Qt::LeftButton);
        EXPECT_TRUE(printAsked) << "\"Tipareste\" answers while the dialog is open";
        const auto left = sys::ShownPreviews();
        ASSERT_EQ(left.size(), 1u) << "the preview stays after the dialog is left";
        // Once the dialog is gone, the preview's window belongs to the main window.
        EXPECT_EQ(left.front()->window()->parentWidget(), frm);
        sys::ClickThroughWindow(sys::PreviewButton(*left.front(), "actClose"));
        // Processing events lets the close take effect before the list of previews is checked.
        QApplication::processEvents();
        EXPECT_TRUE(sys::ShownPreviews().empty());
    }
    // The scripted windows are put back for the tests that follow.
    sys::SetWindows(&modals);
}

} // namespace
} // namespace stock::testing
