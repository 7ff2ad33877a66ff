// Pages "Lista servicii" (categories, sub-categories, products, the price update) and
// "Stocuri marfa" (the stock of the stock program, read only).
#include "invoicing/settings/nomenclatoare.h"

#include "invoicing/data/data_module.h"
#include "invoicing/settings/price_update.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace invoicing {

using widgets::NavButton;

namespace {

// Installs a QVBoxLayout on the new box before returning it. Callers add widgets through
// box->layout(), and the static_cast to QVBoxLayout* on the products box relies on this.
QGroupBox* Group(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

} // namespace

// Lays out categories and sub-categories side by side in the top row (stretch 2), with products
// below them (stretch 3). Each block pairs a navigator and a grid over one dataset. The page opens
// locked: only "+" is offered and wwDBNavigator6 is disabled, until wwDBNavigator1ButtonClick
// unlocks it.
void TNomenclatoare::buildPriceListPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 2);

    // Categories.
    QGroupBox* categories = Group(QStringLiteral("Categorii"), page);
    wwDBNavigator15 = new widgets::DBNavigator(categories);
    wwDBNavigator15->setObjectName(QStringLiteral("wwDBNavigator15"));
    wwDBNavigator15->setDataSource(source(dm_.adoCategorii));
    // This button set is replaced with {Insert} further down in this method, so the page starts
    // with "+" only. The full set reappears when wwDBNavigator1ButtonClick runs.
    wwDBNavigator15->setButtons({NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    wwDBGrid10 = makeGrid(categories, dm_.adoCategorii, {QStringLiteral("Categorie\t30\tCategorii")});
    wwDBGrid10->setObjectName(QStringLiteral("wwDBGrid10"));
    categories->layout()->addWidget(wwDBNavigator15);
    categories->layout()->addWidget(wwDBGrid10);
    top->addWidget(categories);

    // Sub-categories of the current category.
    QGroupBox* subcategories = Group(QStringLiteral("Subcategorii"), page);
    wwDBNavigator5 = new widgets::DBNavigator(subcategories);
    wwDBNavigator5->setObjectName(QStringLiteral("wwDBNavigator5"));
    wwDBNavigator5->setDataSource(source(dm_.adoSortim));
    wwDBNavigator5->setButtons({NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    wwDBGrid5 = makeGrid(subcategories, dm_.adoSortim, {QStringLiteral("Categorie\t30\tSubcategorii")});
    wwDBGrid5->setObjectName(QStringLiteral("wwDBGrid5"));
    subcategories->layout()->addWidget(wwDBNavigator5);
    subcategories->layout()->addWidget(wwDBGrid5);
    top->addWidget(subcategories);

    // Products of the current sub-category. The foreign unit prices that the price
    // update reads are editable here too.
    QGroupBox* products = Group(QStringLiteral("Produse / servicii"), page);
    wwDBGrid1 = makeGrid(products, dm_.adoProdSort,
                         {QStringLiteral("Serie\t8\tSerie"), QStringLiteral("DenPr\t30\tDenumire"),
                          QStringLiteral("UM\t5\tUM"), QStringLiteral("Cantit\t6\tCantit"),
                          QStringLiteral("PretUTVA\t9\tPretUTVA"), QStringLiteral("TotalLei\t9\tTotalLei"),
                          QStringLiteral("ValoareLei\t9\tValoareLei"), QStringLiteral("Pret\t9\tPret"),
                          QStringLiteral("TVA\t8\tTVA"), QStringLiteral("cotaTVA\t5\tcTVA"),
                          QStringLiteral("moneda\t6\tMoneda"), QStringLiteral("PretUEuro\t9\tPret Euro"),
                          QStringLiteral("PretUUSA\t9\tPret $")});
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Amounts in lei get two decimals; the foreign unit prices PretUEuro and PretUUSA get four.
    setColumnFormat(wwDBGrid1,
                    {QStringLiteral("PretUTVA"), QStringLiteral("TotalLei"), QStringLiteral("ValoareLei"),
                     QStringLiteral("Pret"), QStringLiteral("TVA")},
                    QStringLiteral("0.00"));
    setColumnFormat(wwDBGrid1, {QStringLiteral("PretUEuro"), QStringLiteral("PretUUSA")}, QStringLiteral("0.0000"));
    // column() may return null, so the pick list is only attached when the grid really has a
    // "moneda" column. The cell then offers exactly the three values listed.
    if (widgets::GridColumn* moneda = wwDBGrid1->column(QStringLiteral("moneda"))) {
        moneda->kind = widgets::ColumnKind::PickList;
        moneda->pickList = {QStringLiteral("RON"), QStringLiteral("Euro"), QStringLiteral("$")};
    }

    auto* bar = new QHBoxLayout;
    wwDBNavigator1 = new widgets::DBNavigator(products);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setDataSource(source(dm_.adoProdSort));
    // This navigator gets the move buttons plus Insert and Delete, but no Post. Posting a product
    // goes through the separate wwDBNavigator6, which can be disabled on its own.
    wwDBNavigator1->setButtons(widgets::DBNavigator::MoveButtons() + QList<NavButton>{NavButton::Insert, NavButton::Delete});
    wwDBNavigator1->setHint(NavButton::Insert, QStringLiteral("Introducere produs nou"));
    wwDBNavigator1->setHint(NavButton::Delete, QStringLiteral("Sterge produsul curent"));
    wwDBNavigator1->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), {},
                              [this] { wwDBNavigator1IesireClick(); });
    wwDBNavigator1->addButton(QStringLiteral("ModificaInTabel"), QStringLiteral("Modifica in tabel"), {},
                              [this] { wwDBNavigator1ButtonClick(); });
    wwDBNavigator6 = new widgets::DBNavigator(products);
    wwDBNavigator6->setObjectName(QStringLiteral("wwDBNavigator6"));
    wwDBNavigator6->setDataSource(source(dm_.adoProdSort));
    // This navigator holds the single Post button. It is disabled a few lines down and enabled
    // again by wwDBNavigator1ButtonClick.
    wwDBNavigator6->setButtons({NavButton::Post});
    bar->addWidget(wwDBNavigator1);
    bar->addWidget(wwDBNavigator6);
    bar->addStretch(1);
    static_cast<QVBoxLayout*>(products->layout())->addLayout(bar);
    products->layout()->addWidget(wwDBGrid1);
    layout->addWidget(products, 3);

    // A new category, sub-category or product also opens the price list for editing (the
    // navigators themselves put the focus into their grids): an empty price list is begun
    // with "+" alone.
    for (widgets::DBNavigator* n : {wwDBNavigator15, wwDBNavigator5, wwDBNavigator1})
        n->beforeAction = [this](NavButton b) {
            if (b == NavButton::Insert && !priceListEditing_)
                wwDBNavigator1ButtonClick();
        };

    // Categories and sub-categories keep their order; all three are read only until
    // "Modifica in tabel" (or a "+"), and until then their navigators offer only "+".
    wwDBGrid10->onTitleButtonClick = nullptr;
    wwDBGrid5->onTitleButtonClick = nullptr;
    // Until editing begins, "+" is the only button on both navigators. That keeps Delete away from
    // a locked list.
    wwDBNavigator15->setButtons({NavButton::Insert});
    wwDBNavigator5->setButtons({NavButton::Insert});
    // With Post disabled, product edits cannot be posted from this page until the unlock.
    wwDBNavigator6->setEnabled(false);
}

// Unlocks the whole page at once: the flag, the three grids, the full button sets of the category
// navigators, and all four navigators. Nothing in these files sets priceListEditing_ back to
// false, so once unlocked the page stays editable.
void TNomenclatoare::wwDBNavigator1ButtonClick()
{
    priceListEditing_ = true;
    for (widgets::DBGrid* g : {wwDBGrid10, wwDBGrid5, wwDBGrid1})
        g->setReadOnly(false);
    for (widgets::DBNavigator* n : {wwDBNavigator15, wwDBNavigator5})
        n->setButtons({NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    // wwDBNavigator6 is the one that was disabled at build time; enabling all four keeps this
    // method right whatever state they are in.
    for (widgets::DBNavigator* n : {wwDBNavigator15, wwDBNavigator6, wwDBNavigator5, wwDBNavigator1})
        n->setEnabled(true);
}

// Wired to the "Actualizeaza lista preturi" button on the settings page through RunGuarded. It
// works on the data module as a whole, not on the current product only.
void TNomenclatoare::Button2Click()
{
    UpdatePriceListFromRates(dm_);
}

// Builds the warehouses grid (stretch 1) beside the stock products (stretch 3). The stock
// navigator has only move buttons, so nothing can be inserted, deleted or posted from this page.
void TNomenclatoare::buildStockPage(QWidget* page)
{
    // The stock program's database: looked at here, changed only by that program.
    auto* layout = new QHBoxLayout(page);
    QGroupBox* warehouses = Group(QStringLiteral("Gestiuni"), page);
    // Unlike the editable grids on the other pages, setReadOnly(false) is never called on this
    // grid or on wwDBGrid7.
    wwDBGrid6 = makeGrid(warehouses, dm_.adoSort, {QStringLiteral("Denumire\t25\tDenumire")});
    wwDBGrid6->setObjectName(QStringLiteral("wwDBGrid6"));
    warehouses->layout()->addWidget(wwDBGrid6);
    layout->addWidget(warehouses, 1);

    QGroupBox* stock = Group(QStringLiteral("Produse pe stoc"), page);
    wwDBNavigator11 = new widgets::DBNavigator(stock);
    wwDBNavigator11->setObjectName(QStringLiteral("wwDBNavigator11"));
    wwDBNavigator11->setDataSource(source(dm_.adoMat));
    wwDBNavigator11->setButtons(widgets::DBNavigator::MoveButtons());
    wwDBGrid7 = makeGrid(stock, dm_.adoMat,
                         {QStringLiteral("Denumire\t35\tDenumire"), QStringLiteral("UM\t6\tUM"),
                          QStringLiteral("Cod\t12\tCOD"), QStringLiteral("PretIesire\t12\tPretIesireUn")});
    wwDBGrid7->setObjectName(QStringLiteral("wwDBGrid7"));
    // The output price is shown with two decimals, like the lei columns of the price list.
    setColumnFormat(wwDBGrid7, {QStringLiteral("PretIesire")}, QStringLiteral("0.00"));
    stock->layout()->addWidget(wwDBNavigator11);
    stock->layout()->addWidget(wwDBGrid7);
    layout->addWidget(stock, 3);

    // The warehouses list keeps its order.
    wwDBGrid6->onTitleButtonClick = nullptr;
}

} // namespace invoicing
