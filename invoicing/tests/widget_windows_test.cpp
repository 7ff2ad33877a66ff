// The data module driving real widgets found by their designer names.
#include "dm_fixture.h"

#include "invoicing/data/widget_windows.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/status_bar.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

template <class W>
W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    parent->layout()->addWidget(w);
    return w;
}

// The controls of the main window that the data module touches.
struct MainWindowStandIn {
    QWidget window;
    widgets::DBNavigator* invoiceNavigator;
    widgets::DBNavigator* receiptNavigator;
    widgets::StatusBar* status;
    widgets::PageControl* pages;
    widgets::DBGrid* lines;
    widgets::DateTimePicker* calendar;
    QLineEdit* total;

    MainWindowStandIn()
    {
        new QVBoxLayout(&window);
        invoiceNavigator = Named<widgets::DBNavigator>(&window, "wwDBNavigator3");
        for (const char* b : {ctl::ValidateInvoice, ctl::PreviewInvoice})
            invoiceNavigator->addButton(QString::fromUtf8(b), "x");
        receiptNavigator = Named<widgets::DBNavigator>(&window, "wwDBNavigator6");
        for (const char* b : {ctl::ValidateReceipt, ctl::PreviewReceipt})
            receiptNavigator->addButton(QString::fromUtf8(b), "x");
        status = Named<widgets::StatusBar>(&window, "StatusBar1");
        for (int i = 0; i < 5; ++i)
            status->addPanel(100);
        pages = Named<widgets::PageControl>(&window, ctl::DocumentPages);
        for (int i = 0; i < 6; ++i)
            pages->addPage(QString::number(i));
        lines = Named<widgets::DBGrid>(&window, ctl::InvoiceLineGrid);
        lines->setShowFooter(true);
        calendar = Named<widgets::DateTimePicker>(&window, ctl::WorkingDate);
        total = Named<QLineEdit>(&window, ctl::TotalToPay);
    }
};

} // namespace

TEST(WidgetWindows, DataModuleReachesTheWindowsByTheirNames)
{
    sys::TestDialogs dialogs;
    Suite suite;
    MainWindowStandIn main;
    auto* lineEntry = new QWidget;
    new QVBoxLayout(lineEntry);
    auto* productGrid = Named<widgets::DBGrid>(lineEntry, ctl::ProductGrid);
    auto* quantity = Named<QLineEdit>(lineEntry, ctl::ProductQuantity);

    WidgetWindows windows;
    windows.setWindow(Window::Main, &main.window);
    windows.setWindow(Window::LineEntry, lineEntry);
    Tdm dm;
    dm.setWindows(&windows);
    ASSERT_TRUE(dm.DataModuleCreate(suite.exeFolder()));

    // ALFA's newest invoice is a proforma with a receipt not yet numbered; BETA's receipt is numbered.
    dm.adoClienti.locate("Cumparator", {QStringLiteral("ALFA SRL")});
    EXPECT_TRUE(main.invoiceNavigator->customButton(ctl::ValidateInvoice)->isEnabled());
    EXPECT_EQ(main.status->panelText(2), "Client curent: ALFA SRL");
    EXPECT_EQ(main.total->text(), "238,00");
    EXPECT_EQ(main.lines->columnFooter("Valoare"), "200,00");
    dm.adoNrFAct.locate("id", {2});
    EXPECT_FALSE(main.receiptNavigator->customButton(ctl::ValidateReceipt)->isEnabled());
    EXPECT_TRUE(main.receiptNavigator->customButton(ctl::PreviewReceipt)->isEnabled());

    // The line-entry window's grid goes back to the product list; its quantity box follows the product.
    dm.adoSortim.next();
    ASSERT_NE(windows.gridDataSet(Window::LineEntry, ctl::ProductGrid), nullptr);
    EXPECT_EQ(productGrid->dataSet(), &dm.adoProdSort);
    EXPECT_EQ(quantity->text(), "1");

    // Working date and the page shown are read from the controls.
    main.calendar->setDate(QDate(2024, 3, 25));
    EXPECT_EQ(windows.dateTime(Window::Main, ctl::WorkingDate), QDateTime(QDate(2024, 3, 25), QTime(0, 0)));
    main.pages->setActivePageIndex(ctl::DeliveryNotePage);
    EXPECT_EQ(windows.currentPage(Window::Main, ctl::DocumentPages), ctl::DeliveryNotePage);

    // A window that goes is forgotten.
    delete lineEntry;
    EXPECT_FALSE(windows.isOpen(Window::LineEntry));
    EXPECT_FALSE(windows.isOpen(Window::Settings));
    dm.adoSortim.first(); // nothing to reach, nothing fails
    EXPECT_TRUE(dialogs.texts().isEmpty());
}
