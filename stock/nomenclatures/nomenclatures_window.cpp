// The nomenclatures window: its pages of warehouses, products and suppliers.
#include "stock/nomenclatures/nomenclatures_window.h"

#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/record_view_panel.h"
#include "stock/data/data_module.h"
#include "stock/nomenclatures/product_delete.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace stock {

using widgets::NavButton;

namespace {

// The full editing set, used for the warehouse and supplier pages. The products page builds its
// own, without Insert and with a custom Delete.
const QList<NavButton> EditingButtons = {NavButton::Prior,  NavButton::Next, NavButton::Insert, NavButton::Delete,
                                         NavButton::Edit,   NavButton::Post, NavButton::Cancel};

// A named grid bound to `source`; each page adds its own columns.
widgets::DBGrid* Grid(QWidget* parent, widgets::DataSource* source, const char* name)
{
    auto* grid = new widgets::DBGrid(parent);
    grid->setObjectName(QString::fromUtf8(name));
    grid->setDataSource(source);
    return grid;
}

// A named navigator bound to `source` that shows only `buttons`.
widgets::DBNavigator* Navigator(QWidget* parent, widgets::DataSource* source, const char* name,
                                const QList<NavButton>& buttons)
{
    auto* nav = new widgets::DBNavigator(parent);
    nav->setObjectName(QString::fromUtf8(name));
    nav->setDataSource(source);
    nav->setButtons(buttons);
    return nav;
}

} // namespace

// The pages are added in this order, and ShowFromMenu turns to the page at PageProducts, so that
// constant and this order go together.
TfrmNom::TfrmNom(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmNom"));
    setWindowTitle(QStringLiteral("Nomenclatoare"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new widgets::PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    buildWarehousesPage(PageControl1->addPage(QStringLiteral("Magazii")));
    buildProductsPage(PageControl1->addPage(QStringLiteral("Produse")));
    buildSuppliersPage(PageControl1->addPage(QStringLiteral("Furnizori")));
    buildRecipesPage(PageControl1->addPage(QStringLiteral("Retete")));
    resize(980, 620);
}

TfrmNom::~TfrmNom() = default;

widgets::DataSource* TfrmNom::source(db::DataSet& ds)
{
    return widgets::SharedSource(*this, ds);
}

// Warehouses: a full navigator over dm_.adoSort and a one-column grid of names. This is the same
// dataset the products page and the new-product window list.
void TfrmNom::buildWarehousesPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    wwDBNavigator1 = Navigator(page, source(dm_.adoSort), "wwDBNavigator1", EditingButtons);
    layout->addWidget(wwDBNavigator1);
    wwDBGrid1 = Grid(page, source(dm_.adoSort), "wwDBGrid1");
    wwDBGrid1->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 50);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    layout->addWidget(wwDBGrid1, 1);
}

// Products: the read-only, row-selecting warehouse list on dm_.adoSort sits on the left and the
// dm_.adoMat grid on the right. The product navigator has no Insert; dep_Mat rows are added by
// AddProduct.
void TfrmNom::buildProductsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    wwDBNavigator2 = Navigator(page, source(dm_.adoMat), "wwDBNavigator2",
                               {NavButton::Prior, NavButton::Next, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    // Delete is a custom button, so a product is removed only through DeleteCurrentProduct rather
    // than the navigator's own delete.
    wwDBNavigator2->addButton(QStringLiteral("Delete"), QStringLiteral("-"), QStringLiteral("Delete current record"),
                              [this] { wwDBNavigator2DeleteClick(); });
    // Edit unlocks the product grid, and Post or Cancel locks it again; the other buttons leave
    // the lock as it is.
    wwDBNavigator2->onClick = [this](NavButton b) {
        if (b == NavButton::Edit)
            productEditing(true);
        else if (b == NavButton::Post || b == NavButton::Cancel)
            productEditing(false);
    };
    layout->addWidget(wwDBNavigator2);

    auto* row = new QHBoxLayout;
    wwDBGrid8 = Grid(page, source(dm_.adoSort), "wwDBGrid8");
    wwDBGrid8->addColumn(QStringLiteral("Denumire"), QStringLiteral("Magazii"), 20);
    wwDBGrid8->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid8->setReadOnly(true);
    wwDBGrid8->setRowSelect(true);
    row->addWidget(wwDBGrid8, 1);

    wwDBGrid2 = Grid(page, source(dm_.adoMat), "wwDBGrid2");
    const struct {
        const char* field;
        const char* title;
        int width;
        bool readOnly; // the key and what names another table's row stay as they are
    } columns[] = {
        {"CodM", "ID", 6, true},          {"Denumire", "Denumire", 30, false},
        {"um", "UM", 5, false},           {"Furnizor", "Furnizor", 18, true},
        {"codf", "COD FURN", 9, true},    {"pret", "Pret", 9, false},
        {"capsp", "Cod\nMagazie", 8, true}, {"pretiesire", "Pretiesire", 9, false},
    };
    // addColumn returns the column, whose readOnly comes from the table: ID, Furnizor, COD FURN
    // and Cod Magazie stay locked even while the grid is being edited.
    for (const auto& c : columns)
        wwDBGrid2->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width).readOnly = c.readOnly;
    // Prices are displayed with two decimals, e.g. 12.5 shows as 12.50.
    for (const char* price : {"pret", "pretiesire"})
        wwDBGrid2->column(QString::fromUtf8(price))->displayFormat = QStringLiteral("0.00");
    wwDBGrid2->setStretchColumn(QStringLiteral("Denumire"));
    // The grid starts locked with whole-row selection until the navigator's Edit.
    productEditing(false);
    row->addWidget(wwDBGrid2, 4);
    layout->addLayout(row, 1);
}

void TfrmNom::buildSuppliersPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    wwDBNavigator3 = Navigator(page, source(dm_.ADODepFurn), "wwDBNavigator3", EditingButtons);
    layout->addWidget(wwDBNavigator3);
    auto* row = new QHBoxLayout;
    wwDBGrid3 = Grid(page, source(dm_.ADODepFurn), "wwDBGrid3");
    // Each entry is field, width and title separated by tabs, so the CIF field shows under the
    // title CUI.
    wwDBGrid3->setSelected({QStringLiteral("CODF\t5\tCOD"), QStringLiteral("Denumire\t24\tDenumire"),
                            QStringLiteral("Localitate\t12\tLocalitate"), QStringLiteral("Banca1\t12\tBanca1"),
                            QStringLiteral("CIF\t10\tCUI"), QStringLiteral("RegCom\t12\tRegCom"),
                            QStringLiteral("ContLei\t16\tContLei")});
    // The supplier key is locked in the grid; the column is looked up by name and skipped when it
    // is absent.
    if (widgets::GridColumn* key = wwDBGrid3->column(QStringLiteral("CODF")))
        key->readOnly = true;
    wwDBGrid3->setStretchColumn(QStringLiteral("Denumire"));
    row->addWidget(wwDBGrid3, 5);
    // The supplier's fields not in the grid are shown for the current supplier in a side panel on
    // the same dataset.
    wwRecordViewPanel1 = new widgets::RecordViewPanel(page);
    wwRecordViewPanel1->setObjectName(QStringLiteral("wwRecordViewPanel1"));
    wwRecordViewPanel1->setDataSource(source(dm_.ADODepFurn));
    wwRecordViewPanel1->setFields({QStringLiteral("PersContact"), QStringLiteral("Telefon"), QStringLiteral("Fax"),
                                   QStringLiteral("Mobil"), QStringLiteral("www"), QStringLiteral("email"),
                                   QStringLiteral("ContEuro"), QStringLiteral("ContTrezo"), QStringLiteral("Banca2"),
                                   QStringLiteral("CapSoc"), QStringLiteral("Sediul"), QStringLiteral("SediuPctLucru")});
    row->addWidget(wwRecordViewPanel1, 2);
    layout->addLayout(row, 1);
}

void TfrmNom::buildRecipesPage(QWidget* page)
{
    // Recipes are not edited in this window: the page carries its note alone.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("2blu click pentru a adauga produse in reteta"), page));
    layout->addStretch(1);
}

// With true, the product grid can be edited cell by cell; with false, it is read-only and selects
// whole rows.
void TfrmNom::productEditing(bool on)
{
    wwDBGrid2->setReadOnly(!on);
    wwDBGrid2->setRowSelect(!on);
}

void TfrmNom::wwDBNavigator2DeleteClick()
{
    DeleteCurrentProduct(dm_);
}

// Opens the warehouse list when it is closed, turns to the products page on every call, and shows
// the window without waiting.
void TfrmNom::ShowFromMenu()
{
    // When adoSort is already open it is left as it is, with its current row.
    if (!dm_.adoSort.active())
        dm_.adoSort.open();
    PageControl1->setActivePageIndex(PageProducts);
    if (!placed_) {
        // Centred on the desktop the first time; afterwards where the user left it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        placed_ = true;
    }
    sys::Windows().showModeless(*this);
}

} // namespace stock
