// The main window's frame and its own handlers: creation, the lists and the stock card,
// the working date and its month totals, the product list's sorting and type-ahead, the
// stock card's editing, the about box and closing. Toolbar and menus are built in
// main_window_menus.cpp.
#include "stock/shell/main_window.h"

#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/window_placement.h"
#include "stock/data/data_module.h"
#include "stock/maintenance/database_wipe.h"
#include "stock/products/type_ahead_keys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include "platform/widgets/date_time_picker.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace stock {

namespace {

const QColor AlternateRows(191, 223, 255);
const QColor QuantityIn(255, 185, 220);
const QColor QuantityOut(0, 255, 255);

// Stacks the widgets top to bottom with no margins and 2 pixels between them. Only the widget at
// stretchIndex takes the spare height; an index past the end stretches none. For example, {search
// box, grid} with index 1 lets the grid grow while the search box keeps its own height.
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

} // namespace

// ---- Creation -----------------------------------------------------------------------

TfrmStocuri::TfrmStocuri(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmStocuri"));
    setWindowTitle(QStringLiteral("Kestova - gestiune de stocuri"));
    productSort.SortAscending = false; // the first title click sorts descending

    buildToolbar();
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splitListsCard"));
    split->addWidget(buildLists());
    split->addWidget(buildStockCard());
    // The lists and the card share extra width 2 to 5, starting at 330 and 900 pixels. Neither
    // pane can be dragged shut, so the card and the lists stay reachable.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    split->setSizes({330, 900});
    split->setChildrenCollapsible(false);
    setCentralWidget(split);
    buildMainMenu();
    buildPopupMenu();

    resize(1100, 700); // until it is first shown, maximised or where the user left it
    widgets::KeepWindowPlacement(*this, QStringLiteral("\\Software\\Kestova\\frmStocuri"));
}

TfrmStocuri::~TfrmStocuri() = default;

// Creates one data source per name on first request, owned by the window, and returns the same one
// afterwards. The map entry is taken by reference, so the new pointer is stored in it. For
// example, buildLists asks for "dsSort" twice, and the search box and the grid end up on one
// source. setDataModule later gives that source its dataset.
widgets::DataSource* TfrmStocuri::source(const QString& name)
{
    widgets::DataSource*& s = sources_[name];
    if (!s) {
        s = new widgets::DataSource(this);
        s->setObjectName(name);
    }
    return s;
}

QWidget* TfrmStocuri::buildLists()
{
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splitWarehousesProducts"));

    // Typing here positions the warehouse grid on the first matching "denumire", because both
    // widgets share dsSort.
    wwIncrementalSearch2 = new widgets::IncrementalSearch(this);
    wwIncrementalSearch2->setObjectName(QStringLiteral("wwIncrementalSearch2"));
    wwIncrementalSearch2->setDataSource(source(QStringLiteral("dsSort")));
    wwIncrementalSearch2->setSearchField(QStringLiteral("denumire"));
    wwIncrementalSearch2->setToolTip(QStringLiteral("Cauta magazie"));
    wwIncrementalSearch2->setPlaceholderText(QStringLiteral("Cauta magazie"));
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(source(QStringLiteral("dsSort")));
    wwDBGrid1->addColumn(QStringLiteral("Denumire"), QStringLiteral("Magazii"), 30);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);
    split->addWidget(Column(this, {wwIncrementalSearch2, wwDBGrid1}, 1));

    wwIncrementalSearch1 = new widgets::IncrementalSearch(this);
    wwIncrementalSearch1->setObjectName(QStringLiteral("wwIncrementalSearch1"));
    wwIncrementalSearch1->setDataSource(source(QStringLiteral("dsMat")));
    wwIncrementalSearch1->setSearchField(QStringLiteral("denumire"));
    wwIncrementalSearch1->setToolTip(QStringLiteral("Cauta produs"));
    wwIncrementalSearch1->setPlaceholderText(QStringLiteral("Cauta produs"));
    wwDBGrid2 = new widgets::DBGrid(this);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setDataSource(source(QStringLiteral("dsMat")));
    wwDBGrid2->addColumn(QStringLiteral("CodM"), QStringLiteral("ID"), 6);
    wwDBGrid2->addColumn(QStringLiteral("Denumire"), QStringLiteral("Produse"), 30);
    wwDBGrid2->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid2->setReadOnly(true);
    wwDBGrid2->setRowSelect(true);
    // A title click sorts the product list by that column through productSort; see
    // wwDBGrid2TitleButtonClick.
    wwDBGrid2->onTitleButtonClick = [this](const QString& field) { wwDBGrid2TitleButtonClick(field); };
    wwDBGrid2->onKeyPress = [this](QChar& key) {
        wwDBGrid2KeyPress(key);
        key = QChar(); // the type-ahead positions the list, not the grid's own search
    };
    // Keys also reach the type-ahead through this event filter, run inside widgets::RunGuarded.
    wwDBGrid2->installEventFilter(new TypeAheadKeys(wwDBGrid2, [this](QChar key) {
        widgets::RunGuarded([this, key] { wwDBGrid2KeyPress(key); });
    }));
    split->addWidget(Column(this, {wwIncrementalSearch1, wwDBGrid2}, 1));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setSizes({150, 600});
    split->setChildrenCollapsible(false);
    return split;
}

QWidget* TfrmStocuri::buildStockCard()
{
    widgets::DataSource* card = source(QStringLiteral("dsFisa"));
    wwDBGrid3 = new widgets::DBGrid(this);
    // The object name comes from ctl::StockCardGrid rather than a literal, as with the navigator
    // below.
    wwDBGrid3->setObjectName(QString::fromUtf8(ctl::StockCardGrid));
    wwDBGrid3->setDataSource(card);
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {
        {"Act", "Act", 3},          {"NR", "Nr", 5},           {"DATA", "Data", 9},
        {"Pret", "PU", 8},          {"Cantit_In", "-->", 6},   {"Cantit_Out", "<--", 6},
        {"prettotal", "Lei", 8},    {"StocCant", "Stoc", 7},   {"STOCVALORIC", "Stoc Valoric", 10},
        {"dataexp", "Data exp", 9}, {"cotatva", "Cotatva", 5},
    };
    for (const auto& c : columns)
        wwDBGrid3->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    wwDBGrid3->setShowFooter(true);
    wwDBGrid3->setAlternatingRowColor(AlternateRows);
    // A null field leaves the default style. Field names are compared without case, so "CANTIT_IN"
    // also gets the incoming colour. Colour and bold are independent, so a text cell in a NIR row
    // gets only bold.
    wwDBGrid3->setCalcCellColors([](db::Field* field, int row, bool, widgets::CellStyle& style) {
        if (!field)
            return;
        if (field->fieldName().compare(QStringLiteral("Cantit_In"), Qt::CaseInsensitive) == 0)
            style.background = QuantityIn;
        else if (field->fieldName().compare(QStringLiteral("Cantit_Out"), Qt::CaseInsensitive) == 0)
            style.background = QuantityOut;
        // Only a text column can read "NIR": numbers and dates are not formatted to find out.
        if ((field->dataType() == db::FieldType::String || field->dataType() == db::FieldType::Memo) &&
            field->dataSet().displayTextAt(row + 1, field->index()) == QStringLiteral("NIR"))
            style.bold = true;
    });
    // The card starts read-only with whole-row selection; Modifica1Click turns editing on.
    setCardEditing(false);

    wwDBNavigator1 = new widgets::DBNavigator(this);
    wwDBNavigator1->setObjectName(QString::fromUtf8(ctl::StockCardNavigator));
    wwDBNavigator1->setDataSource(card);
    wwDBNavigator1->setButtons({widgets::NavButton::Delete, widgets::NavButton::Post, widgets::NavButton::Cancel});
    // Only Cancel has a handler of its own here, which puts the grid back to read-only. The
    // navigator shows just Delete, Post and Cancel.
    wwDBNavigator1->onClick = [this](widgets::NavButton b) {
        if (b == widgets::NavButton::Cancel)
            wwDBNavigator1CancelClick();
    };
    // Hidden until Modifica1Click shows it or the card's dataset enters Edit or Insert.
    wwDBNavigator1->hide();
    // Shown while a movement is being edited, hidden again once it is posted or cancelled.
    connect(card, &widgets::DataSource::stateChange, this, [this, card] {
        wwDBNavigator1->setVisible(card->state() == db::DataSetState::Edit ||
                                   card->state() == db::DataSetState::Insert);
    });

    auto* title = new QLabel(QStringLiteral(" Fisa de magazie a produsului curent"), this);
    return Column(this, {title, wwDBGrid3, wwDBNavigator1}, 1);
}

// Binds the three named sources to the data module's datasets, so the grids built earlier start
// showing data only from here. Until this call, dm_ and typeAhead_ are null, and the handlers that
// check them do nothing. The closing datacalChange fills the month totals at once for the current
// date.
void TfrmStocuri::setDataModule(Tdm& dm)
{
    dm_ = &dm;
    source(QStringLiteral("dsSort"))->setDataSet(&dm.adoSort);
    source(QStringLiteral("dsMat"))->setDataSet(&dm.adoMat);
    source(QStringLiteral("dsFisa"))->setDataSet(&dm.adoFisa);
    typeAhead_ = std::make_unique<ProductTypeAhead>(dm.adoMat, QStringLiteral("Denumire"));
    datacalChange();
}

// ---- Plug-in points -------------------------------------------------------------------

QString TfrmStocuri::NotAvailableText()
{
    return widgets::PluggedActions::NotAvailableText();
}

void TfrmStocuri::setAction(const QString& handler, std::function<void()> action)
{
    actions_.set(handler, std::move(action));
}

void TfrmStocuri::runAction(const QString& handler)
{
    actions_.run(handler);
}

// Records the handler name once, so a second plug of the same name adds no entry. It returns a
// closure that looks the action up when it runs, so an action set after the menus are built is
// still reached. unpluggedHandlers lists the recorded names that have no action yet.
std::function<void()> TfrmStocuri::plug(const char* handler)
{
    const QString h = QString::fromUtf8(handler);
    if (!entryHandlers_.contains(h))
        entryHandlers_ << h;
    return [this, h] { runAction(h); };
}

QStringList TfrmStocuri::unpluggedHandlers() const
{
    QStringList out;
    for (const QString& h : entryHandlers_)
        if (!actions_.has(h))
            out << h;
    return out;
}

// ---- Working date and month totals --------------------------------------------------------

void TfrmStocuri::datacalChange()
{
    // With no module or no open connection, the label keeps whatever text it had.
    if (!dm_ || !dm_->cnc.isOpen())
        return;
    Label2->setText(dm_->MonthTotalsText(datacal->date()));
}

// ---- Product list ---------------------------------------------------------------------------

void TfrmStocuri::wwDBGrid2TitleButtonClick(const QString& fieldName)
{
    // Sorting is skipped while the product dataset is closed. Because SortAscending starts false,
    // the first click on a column sorts it descending.
    if (dm_ && dm_->adoMat.active())
        productSort.sort(dm_->adoMat, fieldName);
}

void TfrmStocuri::wwDBGrid2KeyPress(QChar key)
{
    // Null until setDataModule, so keys typed before then are dropped.
    if (typeAhead_)
        typeAhead_->keyPress(key);
}

// ---- Stock card ------------------------------------------------------------------------------

void TfrmStocuri::setCardEditing(bool editing)
{
    // Editing and row selection are opposites: row selection returns exactly when the grid goes
    // back to read-only.
    wwDBGrid3->setReadOnly(!editing);
    wwDBGrid3->setRowSelect(!editing);
}

void TfrmStocuri::Modifica1Click()
{
    // The navigator is shown before any record is in Edit or Insert; a later state change sets its
    // visibility from the state again.
    wwDBNavigator1->show();
    setCardEditing(true);
}

void TfrmStocuri::wwDBNavigator1CancelClick()
{
    setCardEditing(false);
}

void TfrmStocuri::Aratastocactual1Click()
{
    // Runs whatever action was plugged under this handler's own name.
    runAction(QStringLiteral("Aratastocactual1Click"));
}

// ---- Wipe, about, exit -------------------------------------------------------------------------

void TfrmStocuri::Button2Click()
{
    // The month totals are recomputed only when the wipe reports true; otherwise the label is left
    // as it was.
    if (dm_ && WipeStockDatabase(*dm_))
        datacalChange();
}

void TfrmStocuri::Despre1Click()
{
    widgets::ShowAboutBox(this, QStringLiteral("frmDESPRE"), QStringLiteral("Kestova"),
                          QStringLiteral("gestiune de stocuri"));
}

void TfrmStocuri::Iesire1Click()
{
    // The program ends with the window; the data module closes its connections as it goes.
    close();
}

void TfrmStocuri::closeEvent(QCloseEvent* e)
{
    // Closing the main window in any way ends the program; the connections close with the
    // data module when the program destroys it.
    QMainWindow::closeEvent(e);
    // quit is called after the base handler, whatever the event's outcome, so closing this window
    // ends the event loop that main started with app.exec().
    QCoreApplication::quit();
}

} // namespace stock
