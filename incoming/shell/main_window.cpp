// The main window's frame and its own handlers: the lists and pages, activation and its
// status panels, reading mode, sorting, the supplier and payment deletions, the invoice's
// paid tick, the totals per category, the template designer entries, about and closing.
// Toolbar and menus are built in main_window_menus.cpp.
#include "incoming/shell/main_window.h"

#include "common/format.h"
#include "common/path_lookup.h"
#include "incoming/data/data_module.h"
#include "incoming/data/payment_records.h"
#include "platform/db/command.h"
#include "platform/reports/report_designer.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/record_view_panel.h"
#include "platform/widgets/status_bar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace incoming {

namespace {

// Colors the invoice grid uses to paint its current row and its other selected rows.
const QColor CurrentRowBackground(Qt::red);
const QColor SelectedRowBackground(0, 0, 255);

// Only the widget at stretchIndex takes the spare height; -1 gives it to none, as in the totals
// controls.
QWidget* Column(QWidget* parent, std::initializer_list<QWidget*> widgets, int stretchIndex)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    int i = 0;
    for (QWidget* w : widgets)
        layout->addWidget(w, i++ == stretchIndex ? 1 : 0);
    return box;
}

// The trailing stretch keeps the widgets packed to the left.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return box;
}

widgets::DBGrid* Grid(QWidget* parent, const char* name)
{
    auto* g = new widgets::DBGrid(parent);
    g->setObjectName(QString::fromUtf8(name));
    return g;
}

widgets::DBNavigator* Navigator(QWidget* parent, const char* name, const QList<widgets::NavButton>& buttons)
{
    auto* n = new widgets::DBNavigator(parent);
    n->setObjectName(QString::fromUtf8(name));
    n->setButtons(buttons);
    return n;
}

} // namespace

// ---- Creation -----------------------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ostrela - evidenta plati catre furnizori"));
    sort.SortAscending = false; // the first title click sorts descending

    buildToolbar();
    AdvPageControl1 = new widgets::PageControl(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    QWidget* suppliersPage = AdvPageControl1->addPage(QStringLiteral("FURNIZORI"));
    // Suppliers sit above, and the invoices, categories and totals pages below; the two parts
    // share the height 2:3, and neither can be collapsed away.
    auto* split = new QSplitter(Qt::Vertical, suppliersPage);
    split->setObjectName(QStringLiteral("splitSuppliersInvoices"));
    split->addWidget(buildSuppliers());
    PageControl1 = new widgets::PageControl(split);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* invoicesPage = PageControl1->addPage(QStringLiteral("Facturi si Achitari"));
    (new QVBoxLayout(invoicesPage))->addWidget(buildInvoicesAndPayments());
    auto* categoriesPage = PageControl1->addPage(QStringLiteral("Nomenclator Categorii"));
    (new QVBoxLayout(categoriesPage))->addWidget(buildCategories());
    auto* totalsPage = PageControl1->addPage(QStringLiteral("Totalizator"));
    (new QVBoxLayout(totalsPage))->addWidget(buildTotals());
    split->addWidget(PageControl1);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);
    auto* suppliersLayout = new QVBoxLayout(suppliersPage);
    suppliersLayout->setContentsMargins(2, 2, 2, 2);
    suppliersLayout->addWidget(split);
    QWidget* detailsPage = AdvPageControl1->addPage(QStringLiteral("DETALII"));
    (new QVBoxLayout(detailsPage))->addWidget(buildDetails());
    setCentralWidget(AdvPageControl1);

    // Five panels; FormActivate fills the first three.
    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanelWidths({100, 150, 250, 220, 50});
    setStatusBar(StatusBar1);
    buildMainMenu();
    buildPopupMenus();

    // FormCreate: the program starts in reading mode.
    CheckBox1->setChecked(true);
    // Called directly so that the grids and navigators match the tick from the start.
    CheckBox1Click();
    // Each activation refreshes the status panels, run through RunGuarded.
    sys::OnActivate(this, [this] { widgets::RunGuarded([this] { FormActivate(); }); });
    // A replaceable hook. By default the designer gets the data module's registry once
    // setDataModule has run, and nullptr before that.
    design = [this](const QString& path) {
        reports::EditReportTemplate(path, this, dm_ ? &dm_->registry : nullptr);
    };
    // Its natural size, within the screen's.
    resize(QSize(1100, 720).boundedTo(screen()->availableGeometry().size()));
}

TfrmMain::~TfrmMain() = default;

widgets::DataSource* TfrmMain::source(const QString& name)
{
    // The reference is the map's own slot. The first request for a name inserts a null pointer and
    // fills it with a new source; later requests get the same source, so the suppliers grid and
    // the details page share dsClienti. Datasets are attached later, in setDataModule.
    widgets::DataSource*& s = sources_[name];
    if (!s) {
        s = new widgets::DataSource(this);
        s->setObjectName(name);
    }
    return s;
}

QWidget* TfrmMain::buildSuppliers()
{
    widgets::DataSource* suppliers = source(QStringLiteral("dsClienti"));
    Label1 = new QLabel(QStringLiteral("Cauta furnizor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    wwIncrementalSearch1 = new widgets::IncrementalSearch(this);
    wwIncrementalSearch1->setObjectName(QStringLiteral("wwIncrementalSearch1"));
    wwIncrementalSearch1->setDataSource(suppliers);
    wwIncrementalSearch1->setSearchField(QStringLiteral("Denumire"));
    // Wide enough for about 24 letters M in the current font.
    wwIncrementalSearch1->setMinimumWidth(wwIncrementalSearch1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    Label1->setBuddy(wwIncrementalSearch1);

    wwDBGrid3 = Grid(this, "wwDBGrid3");
    wwDBGrid3->setDataSource(suppliers);
    wwDBGrid3->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 34);
    wwDBGrid3->addColumn(QStringLiteral("PersContact"), QStringLiteral("Contact"), 20);
    wwDBGrid3->addColumn(QStringLiteral("email"), QStringLiteral("Email"), 22);
    wwDBGrid3->addColumn(QStringLiteral("Mobil"), QStringLiteral("Mobil"), 12);
    wwDBGrid3->addColumn(QStringLiteral("Sold"), QStringLiteral("Sold"), 12);
    wwDBGrid3->setStretchColumn(QStringLiteral("Denumire"));
    // A title click sorts the suppliers through wwDBGrid3TitleButtonClick.
    wwDBGrid3->onTitleButtonClick = [this](const QString& field) { wwDBGrid3TitleButtonClick(field); };

    using widgets::NavButton;
    wwDBNavigator1 = Navigator(this, "wwDBNavigator1",
                               {NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::Refresh, NavButton::FilterDialog,
                                NavButton::RecordViewDialog, NavButton::LocateDialog, NavButton::SearchDialog});
    wwDBNavigator1->setDataSource(suppliers);
    wwDBNavigator1->setToolTip(QStringLiteral("Navigator clienti"));
    return Column(this, {Row(this, {Label1, wwIncrementalSearch1, wwDBNavigator1}), wwDBGrid3}, 1);
}

QWidget* TfrmMain::buildInvoicesAndPayments()
{
    using widgets::ColumnKind;
    using widgets::NavButton;
    widgets::DataSource* invoices = source(QStringLiteral("dsNFIN"));
    wwDBGrid15 = Grid(this, "wwDBGrid15");
    wwDBGrid15->setDataSource(invoices);
    // Bifat, the paid tick, edits as a check box.
    widgets::GridColumn& paid = wwDBGrid15->addColumn(QStringLiteral("Bifat"), QStringLiteral("Platita"), 6);
    paid.kind = ColumnKind::CheckBox;
    wwDBGrid15->addColumn(QStringLiteral("NF"), QStringLiteral("NF"), 8);
    wwDBGrid15->addColumn(QStringLiteral("Data"), QStringLiteral("Data"), 10);
    wwDBGrid15->addColumn(QStringLiteral("SumaTotala"), QStringLiteral("Suma"), 12);
    wwDBGrid15->addColumn(QStringLiteral("Comentariu"), QStringLiteral("Text fact"), 26);
    wwDBGrid15->addColumn(QStringLiteral("DataScad"), QStringLiteral("DataScad"), 10);
    // Shows tipFact codes through codeLabels, which showCategoryNames fills from CatFactIn.
    widgets::GridColumn& category = wwDBGrid15->addColumn(QStringLiteral("tipFact"), QStringLiteral("Categorie"), 16);
    category.kind = ColumnKind::CodeToLabel;
    category.limitToList = true;
    wwDBGrid15->setStretchColumn(QStringLiteral("Comentariu"));
    wwDBGrid15->setShowFooter(true);
    // The invoice grid's title clicks go to wwDBGrid5TitleButtonClick, which sorts adoNrFactIN.
    wwDBGrid15->onTitleButtonClick = [this](const QString& field) { wwDBGrid5TitleButtonClick(field); };
    wwDBGrid15->setCalcCellColors([this](db::Field*, int row, bool selected, widgets::CellStyle& style) {
        const db::DataSet* ds = wwDBGrid15->dataSet();
        // recNo() counts from 1 and row counts from 0, so with recNo() 3 the current row is row 2.
        // The current row's red, bold, white style wins over selection. An inactive dataset leaves
        // only the selected rows colored.
        if (ds && ds->active() && row == ds->recNo() - 1) {
            style.background = CurrentRowBackground;
            style.foreground = Qt::white;
            style.bold = true;
        } else if (selected) {
            style.background = SelectedRowBackground;
            style.foreground = Qt::black;
        }
    });

    wwDBNavigator5 = Navigator(this, "wwDBNavigator5",
                               {NavButton::Prior, NavButton::Next, NavButton::Edit, NavButton::Post, NavButton::Cancel,
                                NavButton::RecordViewDialog, NavButton::Delete});
    wwDBNavigator5->setDataSource(invoices);
    // An invoice goes with its payments, each confirmed: the data module deletes it all.
    wwDBNavigator5->beforeAction = [this](NavButton b) {
        // Only Delete is intercepted. db::Abort() follows either answer, so the invoice is removed
        // only through DeleteCurrentInvoice.
        if (b != NavButton::Delete)
            return;
        if (sys::Dialogs().askOkCancel(QStringLiteral("Stergeti inregistrarea curenta?")) == sys::Answer::Ok)
            dm_->DeleteCurrentInvoice();
        db::Abort();
    };

    Label8 = new QLabel(QStringLiteral("Lista de plati pentru factura "), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);

    widgets::DataSource* payments = source(QStringLiteral("dsPlatiIN"));
    wwDBGrid16 = Grid(this, "wwDBGrid16");
    wwDBGrid16->setDataSource(payments);
    wwDBGrid16->addColumn(QStringLiteral("nrdoc"), QStringLiteral("Doc"), 10);
    wwDBGrid16->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 10);
    wwDBGrid16->addColumn(QStringLiteral("sumaplatita"), QStringLiteral("Suma ach."), 12);
    // The type is picked from four entries; "OP" is the value the bank register selects on.
    widgets::GridColumn& type = wwDBGrid16->addColumn(QStringLiteral("modplata"), QStringLiteral("Mod plata"), 16);
    type.kind = ColumnKind::PickList;
    type.pickList = {QStringLiteral("Chitanta Fiscala"), QStringLiteral("Chitanta Card"), QStringLiteral("OP"),
                     QStringLiteral("Bon Fiscal")};
    wwDBGrid16->addColumn(QStringLiteral("RestPlata"), QStringLiteral("Rest Plata"), 10);
    wwDBGrid16->addColumn(QStringLiteral("Coments"), QStringLiteral("Coments"), 30);
    wwDBGrid16->setStretchColumn(QStringLiteral("Coments"));

    // No Delete button here; the added "-" button deletes through the data module instead.
    wwDBNavigator3 = Navigator(this, "wwDBNavigator3",
                               {NavButton::Insert, NavButton::Prior, NavButton::Next, NavButton::Edit, NavButton::Post,
                                NavButton::Cancel, NavButton::RecordViewDialog});
    wwDBNavigator3->setDataSource(payments);
    wwDBNavigator3->setHint(NavButton::Insert, QStringLiteral("Adauga plata la factura curenta"));
    wwDBNavigator3->button(NavButton::Insert)->setObjectName(QStringLiteral("wwNavButton1"));
    wwDBNavigator3->addButton(QStringLiteral("wwNavButton14"), QStringLiteral("-"), QStringLiteral("Delete current record"),
                              [this] { wwDBNavigator14ButtonClick(); });

    // Invoices sit above payments, 3:2; in the payments column the grid takes the spare height.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splitInvoicesPayments"));
    split->addWidget(Column(this, {wwDBGrid15, wwDBNavigator5}, 0));
    split->addWidget(Column(this, {Label8, wwDBGrid16, wwDBNavigator3}, 1));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    return split;
}

QWidget* TfrmMain::buildCategories()
{
    using widgets::NavButton;
    widgets::DataSource* categories = source(QStringLiteral("dsCatFact"));
    wwDBGrid1 = Grid(this, "wwDBGrid1");
    wwDBGrid1->setDataSource(categories);
    wwDBGrid1->addColumn(QStringLiteral("CategorieFacturi"), QStringLiteral("Categ"), 40);
    wwDBGrid1->setStretchColumn(QStringLiteral("CategorieFacturi"));
    wwDBNavigator4 = Navigator(this, "wwDBNavigator4",
                               {NavButton::First, NavButton::PriorPage, NavButton::Prior, NavButton::Next,
                                NavButton::NextPage, NavButton::Last, NavButton::Insert, NavButton::Edit,
                                NavButton::Post, NavButton::Cancel, NavButton::Refresh, NavButton::SaveBookmark,
                                NavButton::RestoreBookmark});
    wwDBNavigator4->setDataSource(categories);
    // The invoices grid names the categories: a stored name shows there at once.
    connect(categories, &widgets::DataSource::stateChange, this, [this, categories] {
        // The names are reread whenever the categories return to Browse, not on every state
        // change.
        if (categories->state() == db::DataSetState::Browse)
            showCategoryNames();
    });
    return Column(this, {wwDBGrid1, wwDBNavigator4}, 0);
}

QWidget* TfrmMain::buildTotals()
{
    dt1 = new widgets::MonthCalendar(this);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt2 = new widgets::MonthCalendar(this);
    dt2->setObjectName(QStringLiteral("dt2"));
    cbAchitate = new widgets::RadioGroup(QStringLiteral("Tip"), this);
    cbAchitate->setObjectName(QStringLiteral("cbAchitate"));
    cbAchitate->setItems({QStringLiteral("Neachitate"), QStringLiteral("Achitate")});
    // Index 0, Neachitate, is the default; dt1Change passes 1 only for Achitate.
    cbAchitate->setItemIndex(0);
    const QDate day = today();
    // The period starts on the first of the current month and runs to today.
    dt1->setDate(QDate(day.year(), day.month(), 1));
    dt2->setDate(day);
    // Changes and day clicks on both calendars, and clicks on the radio group, all reload the
    // totals through dt1Change.
    const auto change = [this] { widgets::RunGuarded([this] { dt1Change(); }); };
    for (widgets::MonthCalendar* c : {dt1, dt2}) {
        c->setMaximumWidth(c->sizeHint().width());
        connect(c, &widgets::MonthCalendar::changed, this, change);
        connect(c, &widgets::MonthCalendar::dayClicked, this, change);
    }
    connect(cbAchitate, &widgets::RadioGroup::clicked, this, change);

    wwDBGrid2 = Grid(this, "wwDBGrid2");
    wwDBGrid2->setDataSource(source(QStringLiteral("dsTotal")));
    wwDBGrid2->addColumn(QStringLiteral("CategorieFacturi"), QStringLiteral("Categorie"), 34);
    wwDBGrid2->addColumn(QStringLiteral("Total"), QStringLiteral("Total "), 14);
    wwDBGrid2->setStretchColumn(QStringLiteral("CategorieFacturi"));
    wwDBGrid2->setReadOnly(true);
    wwDBGrid2->setRowSelect(true);

    auto* from = new QLabel(QStringLiteral("De la"), this);
    auto* to = new QLabel(QStringLiteral("Pana la"), this);
    auto* controls = Column(this, {from, dt1, to, dt2, cbAchitate}, -1);
    // The controls column is no wider than a calendar; the grid takes the rest of the width.
    controls->setMaximumWidth(dt1->maximumWidth());
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(controls, 0, Qt::AlignTop);
    row->addWidget(wwDBGrid2, 1);
    return box;
}

QWidget* TfrmMain::buildDetails()
{
    using widgets::NavButton;
    widgets::DataSource* suppliers = source(QStringLiteral("dsClienti"));
    wwRecordViewPanel1 = new widgets::RecordViewPanel(this);
    wwRecordViewPanel1->setObjectName(QStringLiteral("wwRecordViewPanel1"));
    wwRecordViewPanel1->setColumnCount(2);
    // Each entry is a field name, a tab, then its caption, laid out in two columns.
    wwRecordViewPanel1->setFields({
        QStringLiteral("Denumire\tDenumire"),   QStringLiteral("PersContact\tContact"),
        QStringLiteral("Localitate\tLocalitate"), QStringLiteral("Telefon\tTelefon"),
        QStringLiteral("Fax\tFax"),             QStringLiteral("Mobil\tMobil"),
        QStringLiteral("www\twww"),             QStringLiteral("email\tEmail"),
        QStringLiteral("Sediul\tSediul"),       QStringLiteral("RegCom\tReg Com"),
        QStringLiteral("CIF\tCUI"),             QStringLiteral("ContLei\tCont lei"),
        QStringLiteral("ContEuro\tCont euro"),  QStringLiteral("ContTrezo\tCont trezorerie"),
        QStringLiteral("Banca1\tBanca 1"),      QStringLiteral("Banca2\tBanca 2"),
        QStringLiteral("SediuPctLucru\tSediu punct de lucru"), QStringLiteral("CapSoc\tCapital social"),
        QStringLiteral("Judet\tJudet"),
    });
    wwRecordViewPanel1->setDataSource(suppliers);
    wwDBNavigator2 = Navigator(this, "wwDBNavigator2",
                               {NavButton::First, NavButton::PriorPage, NavButton::Prior, NavButton::Next,
                                NavButton::NextPage, NavButton::Last, NavButton::Insert, NavButton::Delete,
                                NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh,
                                NavButton::SaveBookmark, NavButton::RestoreBookmark});
    wwDBNavigator2->setDataSource(suppliers);
    return Column(this, {wwDBNavigator2, wwRecordViewPanel1}, 1);
}

// The grids exist before the data module does, so its datasets are attached here and the category
// names are loaded once. Until this runs, dm_ stays null and the handlers that check it do
// nothing.
void TfrmMain::setDataModule(Tdm& dm, const QString& programFolder)
{
    dm_ = &dm;
    programFolder_ = programFolder;
    source(QStringLiteral("dsClienti"))->setDataSet(&dm.adoClienti);
    source(QStringLiteral("dsNFIN"))->setDataSet(&dm.adoNrFactIN);
    source(QStringLiteral("dsPlatiIN"))->setDataSet(&dm.adoPlatiIN);
    source(QStringLiteral("dsCatFact"))->setDataSet(&dm.CatFactIn);
    source(QStringLiteral("dsTotal"))->setDataSet(&dm.ADOTotal);
    showCategoryNames();
}

void TfrmMain::showCategoryNames()
{
    widgets::GridColumn* column = wwDBGrid15->column(QStringLiteral("tipFact"));
    // Does nothing without the tipFact column, a data module or an open CNCF connection.
    if (!column || !dm_ || !dm_->CNCF.isOpen())
        return;
    // The list is rebuilt whole in id order, with each code and name taken as text; refresh
    // repaints the grid with them.
    column->codeLabels.clear();
    db::Command q(dm_->CNCF, QStringLiteral("SELECT id, CategorieFacturi FROM CatFactIn ORDER BY id"));
    while (q.step())
        column->codeLabels.append({q.column(0).toString(), q.column(1).toString()});
    wwDBGrid15->refresh();
}

// ---- Plug-in points -------------------------------------------------------------------------

QString TfrmMain::NotAvailableText()
{
    return widgets::PluggedActions::NotAvailableText();
}

void TfrmMain::runAction(const QString& handler)
{
    // Runs whatever was set for that handler name in actions_.
    actions_.run(handler);
}

std::function<void()> TfrmMain::plug(const char* handler)
{
    // The name is copied into a QString at once, so the closure does not keep the char pointer.
    return [this, h = QString::fromUtf8(handler)] { runAction(h); };
}

// ---- Activation ------------------------------------------------------------------------------

void TfrmMain::FormActivate()
{
    // Does nothing until the data module is set and the supplier list is open.
    if (!dm_ || !dm_->adoClienti.active())
        return;
    const int suppliers = dm_->adoClienti.recordCount();
    StatusBar1->setPanelText(0, QStringLiteral("Furnizori: ") + QString::number(suppliers));
    StatusBar1->setPanelText(1, QStringLiteral("Data curenta: ") + suite::DateToStr(today(), dm_->fs));
    // The current supplier's name is read only when the list has rows; otherwise the panel shows
    // the label alone.
    StatusBar1->setPanelText(2, QStringLiteral("Furnizor curent: ") +
                                    (suppliers ? dm_->adoClienti.fieldByName(QStringLiteral("Denumire")).asString()
                                               : QString()));
    // Said once while the list stays empty: the message box's own closing activates the
    // window again.
    if (suppliers > 0) {
        // Cleared when suppliers appear, so a list that empties again gets the warning once more.
        emptyListTold_ = false;
    } else if (!emptyListTold_) {
        emptyListTold_ = true;
        sys::Dialogs().message(QStringLiteral("Nu aveti nici un furnizor in baza!"), sys::MessageKind::Warning);
    }
}

// ---- Reading mode --------------------------------------------------------------------------

bool TfrmMain::readingMode() const
{
    return CheckBox1->isChecked();
}

void TfrmMain::CheckBox1Click()
{
    const bool reading = readingMode();
    // Reading mode locks the invoices, payments and suppliers grids and disables their three
    // navigators. The categories and details navigators keep working. While reading, the payments
    // grid selects whole rows.
    for (widgets::DBGrid* g : {wwDBGrid15, wwDBGrid16, wwDBGrid3})
        g->setReadOnly(reading);
    wwDBGrid16->setRowSelect(reading);
    for (widgets::DBNavigator* n : {wwDBNavigator5, wwDBNavigator1, wwDBNavigator3})
        n->setEnabled(!reading);
    CheckBox1->setText(reading ? QStringLiteral("Citire") : QStringLiteral("Modificare"));
}

// ---- Sorting ------------------------------------------------------------------------------

void TfrmMain::wwDBGrid5TitleButtonClick(const QString& fieldName)
{
    // Both grids sort through the same sort object; nothing happens while the dataset is inactive.
    if (dm_ && dm_->adoNrFactIN.active())
        sort.sort(dm_->adoNrFactIN, fieldName);
}

void TfrmMain::wwDBGrid3TitleButtonClick(const QString& fieldName)
{
    // The supplier list returns to its first row only when sort reports that it sorted.
    if (dm_ && dm_->adoClienti.active() && sort.sort(dm_->adoClienti, fieldName))
        dm_->adoClienti.first();
}

// ---- Suppliers, invoices, payments ------------------------------------------------------------

void TfrmMain::Stergeclient1Click()
{
    // An id of 0 means there is no current supplier.
    if (!dm_ || dm_->CurrentSupplierId() == 0)
        return;
    // A supplier with any invoice is refused before the question is asked.
    db::Command q(dm_->CNCF, QStringLiteral("SELECT 1 FROM FacturiIntrate WHERE id_cump = ? LIMIT 1"));
    q.bind(0, dm_->CurrentSupplierId());
    if (q.step()) {
        sys::Dialogs().message(QStringLiteral("Trebuie sa stergeti facturile si chitantele"), sys::MessageKind::Warning);
        return;
    }
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa-l stergeti? (nu uitati sa stergeti inainte facturile si "
                                               "platile).")) == sys::Answer::Yes)
        dm_->adoClienti.deleteRecord();
}

void TfrmMain::Bifeazaaceastafacturacaachitata1Click()
{
    // Without a data module, or with a current invoice id of 0, the tick is left untouched.
    const qint64 invoice = dm_ ? dm_->CurrentInvoiceId() : 0;
    if (invoice == 0)
        return;
    // One write transaction for the tick and the supplier's balance; the lists then show
    // both, with the same invoice current.
    SetInvoicePaid(dm_->CNCF, invoice, true);
    dm_->btSoldClick();
}

void TfrmMain::wwDBNavigator14ButtonClick()
{
    if (dm_)
        dm_->DeleteCurrentPayment();
}

// ---- Totals per category -----------------------------------------------------------------

void TfrmMain::dt1Change()
{
    // Item index 1 (Achitate) passes 1 and anything else 0; nothing runs while CNCF is closed.
    if (dm_ && dm_->CNCF.isOpen())
        dm_->OpenCategoryTotals(dt1->date(), dt2->date(), cbAchitate->itemIndex() == 1 ? 1 : 0);
}

// ---- Templates, about, exit ------------------------------------------------------------------

void TfrmMain::EditTemplate(const QString& relativePath)
{
    // The path is resolved under the program folder, ignoring letter case; before setDataModule
    // the folder is empty.
    design(suite::ResolvePathIgnoringCase(programFolder_, relativePath));
}

void TfrmMain::Despre1Click()
{
    widgets::ShowAboutBox(this, QStringLiteral("FrmDespre"), QStringLiteral("Ostrela"),
                          QStringLiteral("evidenta plati catre furnizori"));
}

void TfrmMain::closeSettingsConnection()
{
    if (!dm_)
        return;
    // The settings' connection closes with its dataset; the others stay with the data module.
    dm_->adoSetari.close();
    dm_->cnc.close();
}

// close() leads to closeEvent, which ends the program.
void TfrmMain::Iesire1Click()
{
    close();
}

void TfrmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The current rows were chosen before the lists had a size: bring them into sight.
    QTimer::singleShot(0, this, [this] {
        // Only grids with a valid current index are scrolled.
        for (widgets::DBGrid* g : {wwDBGrid3, wwDBGrid15, wwDBGrid16})
            if (g->currentIndex().isValid())
                g->scrollTo(g->currentIndex());
    });
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    // The settings connection closes first. After the base handler, quit() ends the event loop
    // that main's exec() runs, whatever other windows are still open.
    closeSettingsConnection();
    QMainWindow::closeEvent(e);
    QCoreApplication::quit();
}

} // namespace incoming
