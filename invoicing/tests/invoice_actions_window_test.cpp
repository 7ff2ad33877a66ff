// Validation, cancellation and storno reached through the main window's controls, headless.
#include "dm_fixture.h"

#include "invoicing/invoice_number_dialog.h"
#include "invoicing/invoice_validation.h"
#include "invoicing/main_window.h"
#include "invoicing/widget_windows.h"
#include "platform/system/test_windows.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

class InvoiceActionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<Suite>();
        {
            db::Connection c;
            c.open(suite->path("Belmisk/db/produse.db"));
            c.executeScript("UPDATE Setari SET NrdeFactura = 120, SeriaFact = 'BLM';");
        }
        frmMain = std::make_unique<TfrmMain>();
        frmMain->now = [] { return QDateTime(QDate(2025, 5, 14), QTime(10, 30)); };
        dm = std::make_unique<Tdm>();
        port.setWindow(Window::Main, frmMain.get());
        frmMain->setDataModule(*dm);
        dm->setWindows(&port);
        ASSERT_TRUE(dm->DataModuleCreate(suite->exeFolder()));
        ConnectInvoiceActions(*frmMain, *dm);
        frmMain->show();
        sys::Activate(frmMain.get());
        ASSERT_TRUE(dm->adoClienti.locate("Cumparator", {QStringLiteral("ALFA SRL")}));
    }
    void TearDown() override
    {
        frmMain.reset();
        dm->setWindows(nullptr);
    }
    QVariant invoice(qint64 id, const char* column)
    {
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(column).arg(id));
    }

    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    std::unique_ptr<Suite> suite;
    std::unique_ptr<TfrmMain> frmMain;
    std::unique_ptr<Tdm> dm;
    WidgetWindows port;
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

} // namespace
