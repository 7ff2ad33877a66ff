// The new-product window: its boxes, its warehouse and supplier lists, "Adauga".
#include "stock/nomenclatures/new_product_dialog.h"

#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/incremental_search.h"
#include "stock/data/data_module.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace stock {

using widgets::NavButton;

namespace {

// Makes a named line edit holding `text` that takes at most `maxLength` characters, e.g. 200 for
// edDen and 10 for edUM.
QLineEdit* Box(QWidget* parent, const char* name, int maxLength, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength); // the column's width
    return e;
}

// A wrapping dark-red label for the window's instructions.
QLabel* Note(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #800000;"));
    return l;
}

// A pending edit of a list is what the user means to use: it is posted before the add
// reads the list's current row.
void PostPending(db::DataSet& ds)
{
    if (ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert)
        ds.post();
}

} // namespace

// The lists get stretch factor 1 in the outer layout, so they take the height the window gains
// while the boxes and buttons keep theirs.
TfrmPrNou::TfrmPrNou(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmPrNou"));
    setWindowTitle(QStringLiteral("Produs nou"));
    setWindowFlag(Qt::Tool);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildBoxes());
    layout->addWidget(Note(QStringLiteral("Inainte de a apasa Adauga, asigurati-va ca ati selectat (printr-un click) "
                                          "magazia si furnizorul produsului"),
                           this));
    layout->addWidget(Note(QStringLiteral("Daca aveti acelasi produs , dar de la alta firma, trebuie sa-i modificati "
                                          "denumirea!(ii adaugati un caracter oarecare in plus: un punct, un spatiu etc)"),
                           this));

    auto* lists = new QHBoxLayout;
    // Both lists work on the data module's own datasets, so the row current here is the warehouse
    // or supplier AddProduct reads. The search, grid and navigator pointers are filled in through
    // buildList's reference parameters.
    lists->addWidget(buildList(QStringLiteral("Click pe magazia in care-l introduceti"), dm_.adoSort,
                               QStringLiteral("DENUMIRE"), QStringLiteral("Magazii"), searchWarehouse, wwDBGrid1,
                               navWarehouse));
    lists->addWidget(buildList(QStringLiteral("Click pe furnizorul produsului"), dm_.ADODepFurn,
                               QStringLiteral("denumire"), QStringLiteral("Furnizori"), searchSupplier, wwDBGrid2,
                               navSupplier));
    layout->addLayout(lists, 1);
    // Set only after buildList, which is what creates the navigators; before it these pointers are
    // null.
    navWarehouse->setHint(NavButton::Insert, QStringLiteral("Adauga magazie noua"));
    navWarehouse->setHint(NavButton::Post, QStringLiteral("Confirma modificarile facute"));
    navSupplier->setHint(NavButton::Insert, QStringLiteral("Adauga furnizor nou"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Adauga"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Inchide"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false); // Enter belongs to the lists and boxes
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    // "Inchide" rejects, so AddProductModal returns nullopt for it.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 560);
}

TfrmPrNou::~TfrmPrNou() = default;

QWidget* TfrmPrNou::buildBoxes()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    // edUM starts as BUC, the same text showEvent puts back on every opening.
    edDen = Box(box, "edDen", 200);
    edUM = Box(box, "edUM", 10, QStringLiteral("BUC"));
    edCOD = Box(box, "edCOD", 20);
    edPret = Box(box, "edPret", 30);
    edpret_iesire = Box(box, "edpret_iesire", 30);
    form->addRow(QStringLiteral("Denumire*"), edDen);
    form->addRow(QStringLiteral("UM"), edUM);
    form->addRow(QStringLiteral("Cod"), edCOD);
    form->addRow(QStringLiteral("Pret_in*"), edPret);
    form->addRow(QStringLiteral("Pret_iesire"), edpret_iesire);
    for (QLineEdit* e : {edUM, edCOD, edPret, edpret_iesire})
        e->setMaximumWidth(160);
    return box;
}

// Builds one labelled panel for a list: an incremental search on `searchField`, a grid with one
// Denumire column under `title`, and a navigator, all bound to one new DataSource on `ds`. The
// widgets are handed back through the reference parameters.
QWidget* TfrmPrNou::buildList(const QString& caption, db::DataSet& ds, const QString& searchField,
                              const QString& title, widgets::IncrementalSearch*& search, widgets::DBGrid*& grid,
                              widgets::DBNavigator*& nav)
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* source = new widgets::DataSource(&ds, panel);
    layout->addWidget(new QLabel(caption, panel));

    search = new widgets::IncrementalSearch(panel);
    search->setDataSource(source);
    search->setSearchField(searchField);
    search->setPlaceholderText(QStringLiteral("Cauta"));
    layout->addWidget(search);

    grid = new widgets::DBGrid(panel);
    grid->setDataSource(source);
    grid->addColumn(QStringLiteral("Denumire"), title, 30);
    grid->setStretchColumn(QStringLiteral("Denumire"));
    layout->addWidget(grid, 1);

    nav = new widgets::DBNavigator(panel);
    nav->setDataSource(source);
    // No Delete or Edit button: a warehouse or supplier can be added and its insert posted or
    // cancelled, but not removed here.
    nav->setButtons({NavButton::Prior, NavButton::Next, NavButton::Insert, NavButton::Post, NavButton::Cancel});
    layout->addWidget(nav);
    return panel;
}

void TfrmPrNou::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // keeps the boxes as typed. Only a show the program asks for resets them.
    if (e->spontaneous())
        return;
    // Forgets the product of the previous opening, so added() reports only one stored in this one.
    added_.reset();
    // Every opening starts a new product: nothing of the last one is left in the boxes.
    for (QLineEdit* box : {edDen, edCOD, edPret, edpret_iesire})
        box->clear();
    edUM->setText(QStringLiteral("BUC"));
    edDen->setFocus();
    // The current warehouse and supplier are what "Adauga" takes: they are shown, not
    // left out of sight further down the lists.
    for (widgets::DBGrid* grid : {wwDBGrid1, wwDBGrid2})
        if (db::DataSet* ds = grid->dataSet(); ds && ds->active() && ds->recNo() > 0)
            grid->scrollTo(grid->model()->index(ds->recNo() - 1, 0), QAbstractItemView::PositionAtCenter);
}

// Hands the five box texts to AddProduct and closes with Accepted only when the product was
// stored. A refusal, or a No to the duplicate-name question, leaves the window open with the boxes
// as typed.
void TfrmPrNou::BitBtn1Click()
{
    // Posted first because a warehouse or supplier still being inserted has no stored row, and
    // AddProduct's transaction looks both up in their tables by key.
    PostPending(dm_.adoSort);
    PostPending(dm_.ADODepFurn);
    const std::optional<NewProduct> p =
        AddProduct(dm_, {edDen->text(), edUM->text(), edCOD->text(), edPret->text(), edpret_iesire->text()});
    if (!p)
        return; // the message was shown; the window stays for a correction
    // Set before accept() so AddProductModal can read it once the modal run returns.
    added_ = p;
    accept();
}

// Runs a window of its own on the stack, apart from the program's modeless one, and returns the
// product only when that window was accepted, which only a successful "Adauga" does.
std::optional<NewProduct> AddProductModal(Tdm& dm, QWidget* parent)
{
    TfrmPrNou window(dm, parent);
    if (sys::Windows().showModal(window) != QDialog::Accepted)
        return std::nullopt;
    return window.added();
}

} // namespace stock
