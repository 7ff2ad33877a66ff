/*
 * Builds the line-entry dialog over the data module's datasets and hands each add to the append
 * functions. The price-list page shows categories, sub-categories and their products, with a
 * navigator that edits the product list in place. The stock page shows warehouses and their stock
 * layers. Each show picks the current month and year, reopens the warehouse and stock lists and
 * proposes a sale price from the current layer's cost and the markup. The buttons pass the typed
 * text, with LineEntryMode and OrderId, to AppendPriceListLine or AppendStockLine; the exit button
 * makes the main window's line grid editable again and closes the dialog.
 */
#include "invoicing/lines/line_entry_window.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "invoicing/data/month_names.h"
#include "invoicing/arithmetic/line_entry_prices.h"
#include "invoicing/data/windows_port.h"
#include "platform/db/dataset_helpers.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/page_control.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace invoicing {
namespace {

// Amounts show with the program's separators: two decimals, up to four for prices kept
// in another currency; quantities with up to three.
const QString kPrice = QStringLiteral("#,##0.00##");
const QString kQuantity = QStringLiteral("#,##0.###");

} // namespace


using db::HasRows;
using db::IgnoreErrors;

namespace {

// The year box lists 2012 through 2026; FormShow appends the current year when it is later than
// 2026.
constexpr int kFirstYear = 2012;
constexpr int kLastYear = 2026;

QLineEdit* NamedEdit(const QString& name, const QString& text, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

// Word wrap lets the long stock hints fit the width of the stock column.
QLabel* Note(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// The data sources only point at the data module's datasets, which outlive the dialog. The adds
// read the current rows of adoProdSort, adoSortim, adoSort and adoMat, the same datasets these
// grids show.
TfrmAdauga::TfrmAdauga(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmAdauga"));
    setWindowTitle(QStringLiteral("Adauga produs"));
    resize(1000, 620);

    dsCategorii_ = new widgets::DataSource(&dm_.adoCategorii, this);
    dsSortm_ = new widgets::DataSource(&dm_.adoSortim, this);
    dsProdSort_ = new widgets::DataSource(&dm_.adoProdSort, this);
    dsAdoSort_ = new widgets::DataSource(&dm_.adoSort, this);
    dsadoMat_ = new widgets::DataSource(&dm_.adoMat, this);

    pages = new widgets::PageControl(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(buildPriceListPage(), QStringLiteral("Servicii"));
    pages->addTab(buildStockPage(), QStringLiteral("Stocuri"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
}

TfrmAdauga::~TfrmAdauga() = default;

// Every list starts read-only with whole-row selection. The product grid is the only one switched
// to cell editing, by its navigator and by FormActivate.
widgets::DBGrid* TfrmAdauga::grid(const QString& name, widgets::DataSource* source)
{
    auto* g = new widgets::DBGrid(this);
    g->setObjectName(name);
    g->setDataSource(source);
    g->setReadOnly(true);
    g->setRowSelect(true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColor(QColor(0xF3, 0xF6, 0xFA));
    return g;
}

QWidget* TfrmAdauga::buildPriceListPage()
{
    auto* page = new QWidget(this);

    wwDBGrid5 = grid(QStringLiteral("wwDBGrid5"), dsCategorii_);
    wwDBGrid5->addColumn(QStringLiteral("Categorie"), QStringLiteral("Categorii"), 20);
    wwDBGrid1 = grid(QStringLiteral("wwDBGrid1"), dsSortm_);
    wwDBGrid1->addColumn(QStringLiteral("Categorie"), QStringLiteral("Servicii"), 20);
    auto* groups = new QSplitter(Qt::Vertical, page);
    groups->addWidget(wwDBGrid5);
    groups->addWidget(wwDBGrid1);

    // Products of the sub-category; the navigator edits the price list itself.
    wwDBGrid2 = grid(QString::fromUtf8(ctl::ProductGrid), dsProdSort_);
    wwDBGrid2->addColumn(QStringLiteral("Serie"), QStringLiteral("Cod"), 8);
    wwDBGrid2->addColumn(QStringLiteral("DenPr"), QStringLiteral("Denumire"), 24);
    wwDBGrid2->addColumn(QStringLiteral("Pret"), QStringLiteral("PretFTVA"), 9).displayFormat = kPrice;
    wwDBGrid2->addColumn(QStringLiteral("PretUTVA"), QStringLiteral("PretcuTVA"), 9).displayFormat = kPrice;
    wwDBGrid2->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 5);
    wwDBGrid2->addColumn(QStringLiteral("Cantit"), QStringLiteral("Cnt"), 5).displayFormat = kQuantity;
    wwDBGrid2->addColumn(QStringLiteral("TVA"), QStringLiteral("TVA"), 8).displayFormat = kPrice;
    // Moneda can only be picked from three fixed texts while the grid is edited. A line's rounding
    // comes from the document's own moneda field, read by DecimalsOf, not from this column.
    widgets::GridColumn& moneda = wwDBGrid2->addColumn(QStringLiteral("moneda"), QStringLiteral("Moneda"), 6);
    moneda.kind = widgets::ColumnKind::PickList;
    moneda.pickList = {QStringLiteral("RON"), QStringLiteral("EURO"), QStringLiteral("$")};
    wwDBGrid2->setLayoutStorage(QStringLiteral("reg\\belmisk"));
    wwDBGrid2->onTitleButtonClick = [this](const QString& f) { wwDBGrid2TitleButtonClick(f); };
    // A double-click adds the product exactly as Adauga does, with the quantity, discount and
    // period typed below.
    wwDBGrid2->onDblClick = [this] { btAdauga->click(); };

    wwDBNavigator1 = new widgets::DBNavigator(page);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setDataSource(dsProdSort_);
    // The navigator offers only Insert, Edit, Post and Cancel: products are added or changed here,
    // never deleted.
    wwDBNavigator1->setButtons({widgets::NavButton::Insert, widgets::NavButton::Edit, widgets::NavButton::Post,
                                widgets::NavButton::Cancel});
    wwDBNavigator1->button(widgets::NavButton::Insert)->setText(QStringLiteral("Adauga"));
    wwDBNavigator1->setHint(widgets::NavButton::Insert, QStringLiteral("Adauga produs in nomenclator"));
    wwDBNavigator1->button(widgets::NavButton::Edit)->setText(QStringLiteral("Modifica"));
    wwDBNavigator1->button(widgets::NavButton::Post)->setText(QStringLiteral("Confirma"));
    // Insert and Edit switch the grid to cell editing, and Post returns it to read-only row
    // selection. Cancel changes nothing, so the grid stays editable until the next Post.
    wwDBNavigator1->onClick = [this](widgets::NavButton b) {
        if (b == widgets::NavButton::Insert || b == widgets::NavButton::Edit) {
            wwDBGrid2->setReadOnly(false);
            wwDBGrid2->setRowSelect(false);
        } else if (b == widgets::NavButton::Post) {
            wwDBGrid2->setReadOnly(true);
            wwDBGrid2->setRowSelect(true);
        }
    };

    auto* productBox = new QWidget(page);
    auto* productLayout = new QVBoxLayout(productBox);
    productLayout->setContentsMargins(0, 0, 0, 0);
    productLayout->addWidget(wwDBNavigator1);
    productLayout->addWidget(wwDBGrid2);

    auto* lists = new QSplitter(Qt::Horizontal, page);
    lists->addWidget(groups);
    lists->addWidget(productBox);
    // The product side takes three shares of any extra width; 220 and 740 are only the starting
    // widths.
    lists->setStretchFactor(1, 3);
    lists->setSizes({220, 740});

    // What the line gets: quantity, discount, the period of its name, the order's person.
    edCantitS = NamedEdit(QString::fromUtf8(ctl::ProductQuantity), QStringLiteral("1"), page);
    // The box is editable, so any discount can be typed besides the listed ones.
    // AppendPriceListLine trims the text and converts it with StrToInt, so "7" works but "7,5" is
    // refused with the conversion's message.
    rgDisc = new QComboBox(page);
    rgDisc->setObjectName(QStringLiteral("rgDisc"));
    rgDisc->setEditable(true);
    rgDisc->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                      QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("50")});
    wwLuna = new QComboBox(page);
    wwLuna->setObjectName(QStringLiteral("wwLuna"));
    // FormShow selects item month-1 of this list.
    wwLuna->addItems(MonthNames());
    wwAn = new QComboBox(page);
    wwAn->setObjectName(QStringLiteral("wwAn"));
    for (int y = kFirstYear; y <= kLastYear; ++y)
        wwAn->addItem(QString::number(y));
    // Only order lines use this box: the append writes it into the line's Cumparator field.
    Edit1 = NamedEdit(QStringLiteral("Edit1"), QString(), page);
    edCantitS->setMaximumWidth(120);
    Edit1->setMaximumWidth(320);

    auto* discount = new QWidget(page);
    auto* discountRow = new QHBoxLayout(discount);
    discountRow->setContentsMargins(0, 0, 0, 0);
    discountRow->addWidget(rgDisc);
    discountRow->addWidget(new QLabel(QStringLiteral("(puteti scrie orice discount)"), discount));
    discountRow->addStretch();
    auto* period = new QWidget(page);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->addWidget(wwLuna);
    periodRow->addWidget(wwAn);
    periodRow->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cantitate"), edCantitS);
    form->addRow(QStringLiteral("Discount %"), discount);
    form->addRow(QStringLiteral("Luna / An"), period);
    form->addRow(QStringLiteral("Nume pe comanda (valabil pt comenzi)"), Edit1);

    btAdauga = new QPushButton(QStringLiteral("Adauga"), page);
    btAdauga->setObjectName(QStringLiteral("btAdauga"));
    btAdauga->setToolTip(QStringLiteral("Adauga produsul curent in factura"));
    // As the dialog's default button, it is pressed by Enter.
    btAdauga->setDefault(true);
    connect(btAdauga, &QPushButton::clicked, this, [this] { btAdaugaClick(); });
    BitBtn2 = new QPushButton(QStringLiteral("Iesire"), page);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Not auto-default, so giving it focus does not take Enter away from Adauga.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btAdauga);
    buttons->addWidget(BitBtn2);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(form, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lists, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget* TfrmAdauga::buildStockPage()
{
    auto* page = new QWidget(this);

    wwDBGrid3 = grid(QStringLiteral("wwDBGrid3"), dsAdoSort_);
    wwDBGrid3->addColumn(QStringLiteral("Denumire"), QStringLiteral("Stocuri"), 20);
    wwDBGrid4 = grid(QStringLiteral("wwDBGrid4"), dsadoMat_);
    wwDBGrid4->addColumn(QStringLiteral("Cod"), QStringLiteral("Cod"), 8);
    wwDBGrid4->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 30);
    wwDBGrid4->addColumn(QStringLiteral("Pret"), QStringLiteral("Pret in"), 9).displayFormat = kPrice;
    wwDBGrid4->addColumn(QStringLiteral("Cantit_in"), QStringLiteral("Stoc"), 7).displayFormat = kQuantity;
    wwDBGrid4->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 5);
    wwDBGrid4->onTitleButtonClick = [this](const QString& f) { wwDBGrid4TitleButtonClick(f); };

    auto* stockBox = new QWidget(page);
    auto* stockLayout = new QVBoxLayout(stockBox);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    stockLayout->addWidget(wwDBGrid4, 1);
    stockLayout->addWidget(Note(QStringLiteral("In cazul in care faceti iesirea unui produs care a fost introdus pe "
                                               "aceeasi fisa de magazie cu diferite preturi, trebuie sa le scoateti "
                                               "in ordinea introducerii lor."),
                                stockBox));
    stockLayout->addWidget(Note(QStringLiteral("Programul vi le ordoneaza dupa data introducerii lor."), stockBox));

    auto* lists = new QSplitter(Qt::Horizontal, page);
    lists->addWidget(wwDBGrid3);
    lists->addWidget(stockBox);
    lists->setStretchFactor(1, 3);
    lists->setSizes({220, 740});

    edCantit = NamedEdit(QStringLiteral("edCantit"), QStringLiteral("1"), page);
    // The markup starts at 15. proposeSalePrice uses it on each show until the operator changes
    // it.
    edAdaos = NamedEdit(QString::fromUtf8(ctl::Markup), QStringLiteral("15"), page);
    pret = new widgets::MoneyEdit(page);
    pret->setObjectName(QString::fromUtf8(ctl::StockPrice));
    // The price box reads and writes amounts with the data module's separators, the same settings
    // MoneyIn later parses the text with.
    pret->setFormatSettings(dm_.fs);
    for (QLineEdit* e : {edCantit, edAdaos, static_cast<QLineEdit*>(pret)})
        e->setMaximumWidth(160);
    // The data module writes the proposed price as plain text: shown with two decimals
    // like a price the operator typed (text being typed is left alone).
    connect(pret, &QLineEdit::textChanged, this, [this] {
        if (!pret->hasFocus())
            if (const auto v = pret->value())
                pret->setValue(*v);
    });
    // Only a markup change proposes a new price. Both quantity boxes just re-evaluate the stock
    // button.
    connect(edAdaos, &QLineEdit::textChanged, this, [this] { edAdaosChange(); });
    connect(edCantit, &QLineEdit::textChanged, this, [this] { edCantitChange(); });
    connect(edCantitS, &QLineEdit::textChanged, this, [this] { edCantitChange(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cantitate"), edCantit);
    form->addRow(QStringLiteral("Adaos %"), edAdaos);
    form->addRow(QStringLiteral("PretVanzare"), pret);

    auto* warning = new QLabel(QStringLiteral("!!Inainte de adaugare, verificati foarte bine pretul si cantitatea! "
                                              "Scaderea din stoc se face la validarea facturii"),
                               page);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    btAdaugaStoc = new QPushButton(QStringLiteral("Adauga produsul curent de pe stoc"), page);
    btAdaugaStoc->setObjectName(QString::fromUtf8(ctl::AddFromStock));
    // Not auto-default, so focusing it leaves Enter on the price-list Adauga button.
    btAdaugaStoc->setAutoDefault(false);
    connect(btAdaugaStoc, &QPushButton::clicked, this, [this] { btAdaugaStocClick(); });

    auto* right = new QVBoxLayout;
    right->addWidget(warning);
    right->addStretch();
    right->addWidget(btAdaugaStoc);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(form, 1);
    bottom->addLayout(right, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lists, 1);
    layout->addLayout(bottom);
    return page;
}

// Runs on each show, not only the first, so reopening the dialog refreshes the period and the
// stock lists.
void TfrmAdauga::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
    FormActivate();
}

void TfrmAdauga::FormShow()
{
    const QDate today = now().date();
    // A year past the list's end gets its own entry, so the box always names this year.
    const QString year = QString::number(today.year());
    // In 2027, for example, "2027" is appended after 2026 and then selected. A year before 2012
    // has no entry, so findText gives -1 and the box ends up with no selection and empty text.
    if (wwAn->findText(year) < 0 && today.year() > kLastYear)
        wwAn->addItem(year);
    wwAn->setCurrentIndex(wwAn->findText(year));
    // March, month 3, selects item 2, the third month name.
    wwLuna->setCurrentIndex(today.month() - 1);
}

void TfrmAdauga::FormActivate()
{
    // Each show reopens the product grid for editing; it returns to read-only row selection only
    // on the navigator's Post.
    wwDBGrid2->setReadOnly(false);
    IgnoreErrors([&] {
        // adoMat is closed before adoSort reopens, so its rows are read again for whichever
        // warehouse adoSort lands on. The price is proposed last because it needs adoMat's current
        // row.
        dm_.adoMat.close();
        dm_.adoSort.close();
        dm_.adoSort.open(); // its after-scroll rule reopens the warehouse's stock rows
        dm_.OpenWarehouseStock();
        proposeSalePrice();
    });
    // Kept in its own IgnoreErrors, so the button still follows adoMat even when reopening the
    // lists failed.
    IgnoreErrors([&] { enableStockButton(); });
}

void TfrmAdauga::proposeSalePrice()
{
    if (!HasRows(dm_.adoMat))
        return;
    // A layer whose cost is zero or negative proposes nothing, and the box keeps its previous
    // price.
    const Currency cost = dm_.adoMat.fieldByName(QStringLiteral("Pret")).asCurrency();
    if (cost.count > 0)
        pret->setValue(ProposedSalePrice(cost, suite::StrToFloat(edAdaos->text(), dm_.fs)).value());
}

void TfrmAdauga::enableStockButton()
{
    // Enabled exactly when the stock list has a row; the typed quantity plays no part.
    btAdaugaStoc->setEnabled(HasRows(dm_.adoMat));
}

void TfrmAdauga::edAdaosChange()
{
    if (edAdaos->text().isEmpty() || !HasRows(dm_.adoMat))
        return;
    // A markup still being typed ("1,", "-") proposes nothing; the add checks it. One whose
    // price would not fit an amount leaves the price box empty rather than stale.
    const auto markup = suite::TryStrToFloat(edAdaos->text(), dm_.fs);
    if (!markup)
        return;
    // The cost is read on each keystroke, so the proposal follows the layer selected at that
    // moment.
    const Currency cost = dm_.adoMat.fieldByName(QStringLiteral("Pret")).asCurrency();
    try {
        pret->setValue(ProposedSalePrice(cost, *markup).value());
    } catch (const suite::MoneyError&) {
        pret->clear();
    }
}

void TfrmAdauga::edCantitChange()
{
    // The quantity is checked against the layer's Cantit_in only when AppendStockLine runs.
    enableStockButton();
}

void TfrmAdauga::wwDBGrid2TitleButtonClick(const QString& fieldName)
{
    // The same sorting object serves both grids; here it orders the data module's product dataset
    // by the clicked column's field.
    sorting.sort(dm_.adoProdSort, fieldName);
}

void TfrmAdauga::wwDBGrid4TitleButtonClick(const QString& fieldName)
{
    sorting.sort(dm_.adoMat, fieldName);
}

void TfrmAdauga::btAdaugaClick()
{
    // Only raw texts are passed, in PriceListEntry's order: quantity, discount, month, year, order
    // name. All parsing, checks and messages happen in AppendPriceListLine, so its result is not
    // needed here.
    AppendPriceListLine(dm_, LineEntryMode,
                        {edCantitS->text(), rgDisc->currentText(), wwLuna->currentText(), wwAn->currentText(),
                         Edit1->text()},
                        OrderId);
}

void TfrmAdauga::btAdaugaStocClick()
{
    // The sale price goes as the box's text, either typed or written by the price proposal, and
    // MoneyIn parses it again.
    AppendStockLine(dm_, LineEntryMode, {edCantit->text(), edAdaos->text(), pret->text()});
}

void TfrmAdauga::BitBtn2Click()
{
    // The main window's line grid is made editable even when nothing was added, the same state
    // AfterAdd leaves after an add.
    dm_.windows().setReadOnly(Window::Main, QString::fromUtf8(ctl::InvoiceLineGrid), false);
    accept();
}

} // namespace invoicing
