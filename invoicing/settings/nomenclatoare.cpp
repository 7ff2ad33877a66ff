// The nomenclatures and settings window: its frame, page changes, showing and
// closing, the shared title-click sort and the data module's port to it. The pages
// are built in the nomenclatoare_*.cpp files.
#include "invoicing/settings/nomenclatoare.h"

#include "invoicing/data/data_module.h"
#include "invoicing/settings/grid_exports.h"
#include "platform/reports/report.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/window_placement.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace invoicing {

TNomenclatoare::TNomenclatoare(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("Nomenclatoare"));
    setWindowTitle(QStringLiteral("Nomenclatoare, Setari"));
    resize(1000, 700); // until it is first shown, maximised or where the user left it
    widgets::KeepWindowPlacement(*this, QStringLiteral("\\Software\\Belmisk\\Nomenclatoare"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new widgets::PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // Pages are added in the order of the Page enum, so page indexes match PagePriceList through
    // PageSettings. Reordering these calls breaks PageControl1Change and FormShow.
    buildPriceListPage(PageControl1->addPage(QStringLiteral("Lista servicii")));
    buildStockPage(PageControl1->addPage(QStringLiteral("Stocuri marfa")));
    buildClientsPage(PageControl1->addPage(QStringLiteral("Clienti")));
    buildInvoicesPage(PageControl1->addPage(QStringLiteral("Facturi emise")));
    buildReceiptsPage(PageControl1->addPage(QStringLiteral("Incasari facute")));
    buildDeliveryNotesPage(PageControl1->addPage(QStringLiteral("Avize emise")));
    buildOperatorsPage(PageControl1->addPage(QStringLiteral("Operatori factura (angajati)")));
    buildStatisticsPage(PageControl1->addPage(QStringLiteral("Statistica vanzari")));
    buildTotalsPage(PageControl1->addPage(QStringLiteral("Situatii totaluri")));
    buildSettingsPage(PageControl1->addPage(QStringLiteral("Setari program")));
    buildReports();

    // The page handler runs inside RunGuarded, so a failure while opening a page's data is handled
    // there rather than escaping the signal.
    connect(PageControl1, &widgets::PageControl::changed, this,
            [this](int page) { widgets::RunGuarded([&] { PageControl1Change(page); }); });

    // Enter belongs to the grids and boxes; no push button of the window is a default one.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Both flags are cleared, because in a QDialog an autoDefault button becomes the default
        // one when it has focus and would then take Enter.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

TNomenclatoare::~TNomenclatoare() = default;

int TNomenclatoare::ShowFromMenu()
{
    int result = QDialog::Rejected;
    // The window is shown only when RunGuarded returns true for the whole reopen block. A false
    // return leaves the result Rejected and nothing is shown.
    const bool opened = widgets::RunGuarded([&] {
        reopenAll(dm_.adoPr);
        reopenAll(dm_.adoToateFacturile);
        reopenAll(dm_.adoToateIncasarile);
        // Marks the two lists as just read, so the first showList on their page does not requery
        // them. adoPr is not tracked.
        freshLists_ = {&dm_.adoToateFacturile, &dm_.adoToateIncasarile};
    });
    if (opened)
        result = ShowModal();
    return result;
}

int TNomenclatoare::ShowModal()
{
    return sys::Windows().showModal(*this);
}

void TNomenclatoare::reopenAll(db::DataSet& ds)
{
    // Closing and then opening reads the rows again even when the set was already open.
    ds.close();
    ds.open();
}

widgets::DataSource* TNomenclatoare::source(db::DataSet& ds)
{
    return widgets::SharedSource(*this, ds);
}

widgets::DBGrid* TNomenclatoare::makeGrid(QWidget* parent, db::DataSet& ds, const QStringList& columns)
{
    auto* grid = new widgets::DBGrid(parent);
    grid->setDataSource(source(ds));
    grid->setSelected(columns);
    grid->setReadOnly(true);
    // The lambda keeps a reference to ds, so the data set must outlive the grid.
    grid->onTitleButtonClick = [this, &ds](const QString& field) { TitleButtonClick(ds, field); };
    return grid;
}

void TNomenclatoare::setColumnFormat(widgets::DBGrid* grid, const QStringList& fields, const QString& format)
{
    // Fields with no column in the grid are skipped.
    for (const QString& f : fields)
        if (widgets::GridColumn* c = grid->column(f))
            c->displayFormat = format;
}

// ---- Showing, closing, pages ------------------------------------------------------

void TNomenclatoare::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a show the application asks for runs FormShow. Spontaneous show events from the window
    // system do not reset the page and the dates.
    if (!e->spontaneous())
        widgets::RunGuarded([&] { FormShow(); });
}

void TNomenclatoare::FormShow()
{
    PageControl1->setActivePageIndex(PagePriceList);
    // Setting the calendars reopens the statistics and totals for the new period (a
    // date equal to the one shown raises no change, so they are reopened here too).
    const QDate today = QDate::currentDate();
    const QDate monthAgo = today.addMonths(-1);
    // The blockers stop each of the four setDate calls from raising its change handler. dt1Change
    // and wwDBMonthCalendar1Change then run once each, with both dates of their pair already set.
    const QSignalBlocker b1(dt1), b2(dt2), b3(wwDBMonthCalendar1), b4(wwDBMonthCalendar2);
    dt1->setDate(monthAgo);
    dt2->setDate(today);
    wwDBMonthCalendar1->setDate(monthAgo);
    wwDBMonthCalendar2->setDate(today);
    dt1Change();
    wwDBMonthCalendar1Change();
}

void TNomenclatoare::done(int result)
{
    // FormClose runs before QDialog::done hides the window, for every close that goes through
    // done. This includes close() from the Iesire buttons, which a QDialog turns into reject.
    widgets::RunGuarded([&] { FormClose(); });
    QDialog::done(result);
}

void TNomenclatoare::FormClose()
{
    // Posting first keeps an unsaved edit of the settings row. Clearing freshLists_ leaves it for
    // the next ShowFromMenu to fill.
    savePendingSettings();
    freshLists_.clear();
    dm_.statistica.close();
    dm_.adoToateFacturile.close();
    dm_.adoToateIncasarile.close();
    // Unlike the lists closed above, adoNrFAct is left open after the window closes.
    if (!dm_.adoNrFAct.active())
        dm_.adoNrFAct.open();
}

void TNomenclatoare::savePendingSettings()
{
    db::DataSet& s = dm_.adoSetari;
    // Only a row in Edit or Insert is posted; a browsing or closed set is left alone.
    if (s.state() == db::DataSetState::Edit || s.state() == db::DataSetState::Insert)
        s.post();
}

void TNomenclatoare::showList(db::DataSet& ds)
{
    // An open list that is not in freshLists_ is requeried; one just read by ShowFromMenu is shown
    // as it is.
    if (!ds.active())
        ds.open();
    else if (std::find(freshLists_.begin(), freshLists_.end(), &ds) == freshLists_.end())
        ds.requery();
}

// freshLists_ is cleared after the page's own showList, so only the first list page visited
// straight from the price list finds its rows fresh. For example, after opening, a visit to
// Facturi emise uses the invoices read at opening, but a move on to Incasari facute requeries the
// receipts.
void TNomenclatoare::PageControl1Change(int page)
{
    switch (page) {
    case PageStock:
        dm_.OpenWarehouseStock(); // read when first looked at, not when the window opens
        break;
    case PageInvoices:
        showList(dm_.adoToateFacturile);
        // Showing this page posts any pending edit of the settings row.
        savePendingSettings();
        break;
    case PageReceipts:
        showList(dm_.adoToateIncasarile);
        break;
    case PageDeliveryNotes:
        if (!dm_.Proforme.active())
            dm_.Proforme.open();
        dm_.Proforme.requery();
        // Showing the delivery notes closes all invoices. The next visit to Facturi emise reopens
        // them through showList.
        dm_.adoToateFacturile.close();
        savePendingSettings();
        break;
    case PageSettings:
        if (!dm_.adoSetari.active())
            dm_.adoSetari.open();
        break;
    default:
        break;
    }
    // The price list changes neither invoices nor receipts.
    if (page != PagePriceList)
        freshLists_.clear();
}

void TNomenclatoare::wwDBNavigator1IesireClick()
{
    close();
}

void TNomenclatoare::TitleButtonClick(db::DataSet& ds, const QString& field)
{
    sort_.sort(ds, field);
}

// ---- Exports ------------------------------------------------------------------------

void TNomenclatoare::wwDBNavigator3Button1Click()
{
    // The result of ExportGrid is ignored here and in the three handlers below.
    ExportGrid(*wwDBGrid2, GridExport::Invoices, QDate::currentDate(), dm_.fs);
}

void TNomenclatoare::wwDBNavigator12ButtonClick()
{
    ExportGrid(*wwDBGrid11, GridExport::Receipts, QDate::currentDate(), dm_.fs);
}

void TNomenclatoare::wwDBNavigator13ButtonClick()
{
    ExportGrid(*wwDBGrid13, GridExport::InvoicedPerService, QDate::currentDate(), dm_.fs);
}

void TNomenclatoare::wwNavButton34Click()
{
    ExportGrid(*wwDBGrid12, GridExport::CollectedPerService, QDate::currentDate(), dm_.fs);
}

} // namespace invoicing
