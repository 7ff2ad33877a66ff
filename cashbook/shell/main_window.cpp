/*
 * Builds the cash book's main window and wires it to the data module in two stages. The
 * constructor lays out the sheet bar, the sheet (its header, the operations grid and the footer
 * totals), the status bar and the menus, with every dialog entry disabled. setDataModule then
 * binds the controls to the Fise and Oper datasets and moves to the latest sheet. Dialog entries
 * are dispatched by name: installAction stores a handler and enables the matching menu item or
 * navigator button, and runEntry calls it. Printing and about entries call SheetPrinting and
 * TfrmDespre directly.
 */
#include "cashbook/shell/main_window.h"

#include "cashbook/data/data_module.h"
#include "cashbook/data/windows_port.h"
#include "cashbook/printing/sheet_printing.h"
#include "cashbook/shell/about_dialog.h"
#include "cashbook/sheets/sheet_actions.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace cashbook {

namespace {

// The edit is right-aligned and at least as wide as the sample amount plus 12 pixels, so amounts
// of that length show without clipping.
widgets::DBEdit* AmountEdit(QWidget* parent, const char* name)
{
    auto* e = new widgets::DBEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99")) + 12);
    return e;
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Indexed 0 to 11; the month menu reads entry m - 1 for months 1 to 12.
const char* const MonthNames[] = {"Ian",  "Febr",       "Martie",    "Aprilie",    "Mai",        "Iunie",
                                  "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

} // namespace

TfrmRC::TfrmRC(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmRC"));
    setWindowTitle(QStringLiteral("Registrul de Casa"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* title = new QLabel(QStringLiteral("REGISTRU DE CASA"), central);
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.8);
    tf.setBold(true);
    title->setFont(tf);
    column->addWidget(title);
    column->addWidget(buildSheetBar());
    column->addWidget(buildSheet(), 1);
    setCentralWidget(central);

    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Both panels take the width of the sample date text plus 24 pixels; setDataModule writes the
    // current date into panel 0.
    const int panel = StatusBar1->fontMetrics().horizontalAdvance(QStringLiteral("Data curenta: 00.00.0000")) + 24;
    StatusBar1->setPanelWidths({panel, panel});
    setStatusBar(StatusBar1);
    buildMainMenu();
    // entryButtons_ holds only the navigator buttons that buildSheetBar and buildSheet registered
    // under an action name.
    for (QToolButton* b : entryButtons_)
        b->setEnabled(false); // until its dialog is installed

    // The status bar takes the focus on activation, so no key reaches the grid unasked.
    // The sheet count follows the sheets the incoming-invoices program added meanwhile.
    sys::OnActivate(this, [this] {
        StatusBar1->setFocus();
        // dm_ is checked because activation can come before setDataModule; until then, activation
        // only moves the focus.
        if (dm_)
            widgets::RunGuarded([this] { dm_->ShowSheetCount(); });
    });
    StatusBar1->setFocusPolicy(Qt::StrongFocus);
    resize(1000, 680);
}

TfrmRC::~TfrmRC() = default;

QWidget* TfrmRC::buildSheetBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    wwDBNavigator3 = new widgets::DBNavigator(bar);
    wwDBNavigator3->setObjectName(QStringLiteral("wwDBNavigator3"));
    // The empty set removes the standard buttons, so this navigator shows only the three buttons
    // added below.
    wwDBNavigator3->setButtons({});
    // The new-sheet button is registered under its action name so that installAction can enable
    // it. The preview and print buttons are not registered, so they are enabled from the start and
    // dereference printing_ when clicked.
    entryButtons_.insert(QString::fromUtf8(action::NewSheet),
                         wwDBNavigator3->addButton(QStringLiteral("wwDBNavigator3NewSheet"), QStringLiteral("Fisa noua"),
                                                   QStringLiteral("Adauga fisa noua"),
                                                   [this] { runEntry(action::NewSheet); }));
    wwDBNavigator3->addButton(QString::fromUtf8(ctl::PreviewSheet), QStringLiteral("Previzualizare"),
                              QStringLiteral("Previzualizare fisa"), [this] { printing_->PreviewSheet(); });
    wwDBNavigator3->addButton(QString::fromUtf8(ctl::PrintSheet), QStringLiteral("Imprimare"),
                              QStringLiteral("Imprimare fisa"), [this] { printing_->PrintSheet(); });
    row->addWidget(wwDBNavigator3);
    row->addSpacing(16);

    row->addWidget(new QLabel(QStringLiteral("Parcurgere fise:"), bar));
    wwDBNavigator2 = new widgets::DBNavigator(bar);
    wwDBNavigator2->setObjectName(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setToolTip(QStringLiteral("Parcurgere fise"));
    using widgets::NavButton;
    wwDBNavigator2->setButtons({NavButton::First, NavButton::PriorPage, NavButton::Prior, NavButton::Next,
                                NavButton::NextPage, NavButton::Last});
    // A page is 10 sheets, as the page buttons' hints say.
    wwDBNavigator2->pageSize = 10;
    wwDBNavigator2->setHint(NavButton::First, QStringLiteral("Prima fisa"));
    wwDBNavigator2->setHint(NavButton::PriorPage, QStringLiteral("Deruleaza inapoi 10 fise"));
    wwDBNavigator2->setHint(NavButton::Prior, QStringLiteral("Fisa anterioara"));
    wwDBNavigator2->setHint(NavButton::Next, QStringLiteral("Fisa urmatoare"));
    wwDBNavigator2->setHint(NavButton::NextPage, QStringLiteral("Deruleaza inainte 10 fise"));
    wwDBNavigator2->setHint(NavButton::Last, QStringLiteral("Ultima fisa"));
    row->addWidget(wwDBNavigator2);
    row->addSpacing(16);

    Button3 = new QPushButton(QStringLiteral("Reindexare"), bar);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Recalcularea soldului in cazul introducerii unei fise la o data mai mica "
                                       "decat cea existenta!\nPt reindexare sa va alege fisa anterioara celei "
                                       "introduse!\nSe apasa Reindexare"));
    // Reindex does not guard itself, so the click guards it here.
    connect(Button3, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { Reindex(); }); });
    row->addWidget(Button3);
    row->addStretch(1);
    return bar;
}

QWidget* TfrmRC::buildSheet()
{
    auto* sheet = new QWidget(this);
    auto* grid = new QGridLayout(sheet);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    header->addWidget(Caption(QStringLiteral("Data:"), sheet));
    sheetDate = new widgets::DBDateTimePicker(sheet);
    sheetDate->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    // The date is read-only and has no buttons; it shows only the current sheet's Data field.
    sheetDate->setReadOnly(true);
    sheetDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    sheetDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    sheetDate->setMinimumWidth(sheetDate->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    header->addWidget(sheetDate);
    header->addSpacing(16);
    header->addWidget(Caption(QStringLiteral("Fisa:"), sheet));
    edNrpoz = new widgets::DBEdit(sheet);
    edNrpoz->setObjectName(QStringLiteral("edNrpoz"));
    edNrpoz->setReadOnly(true); // the position is the re-chaining's
    edNrpoz->setMaximumWidth(edNrpoz->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    header->addWidget(edNrpoz);
    header->addStretch(1);
    header->addWidget(Caption(QStringLiteral("Report / Sold ziua precedenta"), sheet));
    edSold = AmountEdit(sheet, "edSold");
    header->addWidget(edSold);
    grid->addLayout(header, 0, 0);

    wwDBGrid1 = new widgets::DBGrid(sheet);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->postOnEnter = true;
    QList<widgets::GridColumn> columns;
    // Each entry is field, title and width, and the array's order is the grid's column order.
    const std::tuple<const char*, const char*, int> layout[] = {
        {"nrcrt", "Nr crt", 6},          {"nractcasa", "Nr act casa", 12}, {"nranexa", "Nr anexa", 12},
        {"explicatii", "Explicatii", 40}, {"incasari", "Incasari", 14},    {"plati", "Plati", 14},
        {"simbolcont", "Simbol cont coresp.", 16},
    };
    for (const auto& [field, title, width] : layout) {
        widgets::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        columns << c;
    }
    wwDBGrid1->setColumns(columns);
    // The explanation column takes whatever width the other columns leave.
    wwDBGrid1->setStretchColumn(QStringLiteral("explicatii"));
    grid->addWidget(wwDBGrid1, 1, 0);

    auto* footer = new QHBoxLayout;
    wwDBNavigator1 = new widgets::DBNavigator(sheet);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    using widgets::NavButton;
    wwDBNavigator1->setButtons({NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel,
                                NavButton::Refresh});
    // The "+" button is registered under the add-operation action, so it stays disabled until that
    // action's handler is installed.
    entryButtons_.insert(QString::fromUtf8(action::AddOperation),
                         wwDBNavigator1->addButton(QStringLiteral("wwDBNavigator1Add"), QStringLiteral("+"),
                                                   QStringLiteral("Adauga operatii in fisa curenta"),
                                                   [this] { runEntry(action::AddOperation); }));
    wwDBNavigator1->setHint(NavButton::Delete, QStringLiteral("Sterge operatia curenta"));
    wwDBNavigator1->setHint(NavButton::Edit, QStringLiteral("Modifica operatia curenta"));
    wwDBNavigator1->setHint(NavButton::Post, QStringLiteral("Confirma modificarile facute"));
    wwDBNavigator1->setHint(NavButton::Cancel, QStringLiteral("Anuleaza modificarile facute"));
    // Recalculation is not a named entry: the button calls RecalculateSheet directly, which guards
    // itself.
    wwDBNavigator1->addButton(QStringLiteral("wwDBNavigator1Recalc"), QStringLiteral("Recalculeaza fisa"),
                              QStringLiteral("Recalculeaza fisa curenta in cazul modificarii unor valori din tabel. "
                                             "Daca se modifica soldul, atunci trebuie sa dati si reindexare"),
                              [this] { RecalculateSheet(); });
    footer->addWidget(wwDBNavigator1);
    footer->addStretch(1);
    footer->addWidget(Caption(QStringLiteral("Incasari:"), sheet));
    edIncasari = AmountEdit(sheet, "edIncasari");
    footer->addWidget(edIncasari);
    footer->addWidget(Caption(QStringLiteral("Plati:"), sheet));
    edPlati = AmountEdit(sheet, "edPlati");
    footer->addWidget(edPlati);
    footer->addSpacing(12);
    footer->addWidget(Caption(QStringLiteral("De reportat pagina/TOTAL"), sheet));
    edTotal = AmountEdit(sheet, "edTotal");
    footer->addWidget(edTotal);
    grid->addLayout(footer, 2, 0);
    // Only the grid row grows when the window is resized; the header and footer keep their height.
    grid->setRowStretch(1, 1);
    return sheet;
}

// Every menu handler runs inside RunGuarded, so an error in one is handled there instead of
// escaping the triggered slot.
QAction* TfrmRC::addEntry(QMenu* menu, const QString& caption, std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { widgets::RunGuarded(handler); });
    return a;
}

void TfrmRC::buildMainMenu()
{
    // A dialog entry is recorded in actions_ under its action name and calls runEntry with that
    // name, so it does nothing until a handler is installed.
    auto entry = [this](QMenu* menu, const QString& caption, const char* name) {
        QAction* a = addEntry(menu, caption, [this, n = QString::fromUtf8(name)] { runEntry(n); });
        a->setEnabled(false); // until its dialog is installed
        actions_.insert(QString::fromUtf8(name), a);
    };
    QMenu* program = menuBar()->addMenu(QStringLiteral("Program"));
    entry(program, QStringLiteral("Fisa Noua"), action::NewSheet);
    program->addSeparator();
    addEntry(program, QStringLiteral("Iesire"), [this] { exitProgram(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Editare"));
    entry(edit, QStringLiteral("Sold fisa curenta"), action::OpeningBalance);
    entry(edit, QStringLiteral("Nomenclator Fise"), action::SheetList);
    entry(edit, QStringLiteral("Cod Fisa"), action::SheetCode);
    edit->addSeparator();
    addEntry(edit, QStringLiteral("Raport fisa"), [this] { printing_->EditTemplate(QStringLiteral("raport\\fisa.prt")); });
    addEntry(edit, QStringLiteral("Raport Fisa Lunara"),
             [this] { printing_->EditTemplate(QStringLiteral("raport\\fisalunara.prt")); });

    QMenu* list = menuBar()->addMenu(QStringLiteral("Listare"));
    addEntry(list, QStringLiteral("Fisa curenta"), [this] { printing_->PreviewSheet(); });
    QMenu* months = list->addMenu(QStringLiteral("Luna"));
    // Each month item passes its number, 1 to 12, to ListMonth.
    for (int m = 1; m <= 12; ++m)
        addEntry(months, QString::fromUtf8(MonthNames[m - 1]), [this, m] { printing_->ListMonth(m); });
    entry(list, QStringLiteral("Perioada"), action::Period);

    QAction* about = menuBar()->addAction(QStringLiteral("Despre"));
    connect(about, &QAction::triggered, this, [this] {
        widgets::RunGuarded([this] {
            // A new about box is made on the stack for each click and destroyed when exec()
            // returns.
            TfrmDespre box(this);
            box.exec();
        });
    });
}

// Walks the menu bar by exact item text, one level per slash-separated part. For example,
// "Listare/Luna/Mai" opens Listare, then its Luna submenu, and returns the Mai action. When two
// items share a text, the later one wins.
QAction* TfrmRC::menuAction(const QString& path) const
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QList<QAction*> level = menuBar()->actions();
    for (int i = 0; i < parts.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : level)
            if (a->text() == parts[i])
                found = a;
        // The last part returns whatever it matched, or null; a missing earlier part also returns
        // null.
        if (!found || i == parts.size() - 1)
            return found;
        // A middle part that names a plain action and not a submenu ends the walk with null.
        if (!found->menu())
            return nullptr;
        level = found->menu()->actions();
    }
    return nullptr;
}

void TfrmRC::installAction(const QString& name, std::function<void()> handler)
{
    handlers_.insert(name, std::move(handler));
    // A name with no menu item or registered button only stores the handler.
    if (QAction* a = actions_.value(name))
        a->setEnabled(true);
    if (QToolButton* b = entryButtons_.value(name))
        b->setEnabled(true);
}

void TfrmRC::runEntry(const QString& name)
{
    // An unknown name yields an empty function, so nothing runs.
    if (const auto h = handlers_.value(name))
        h();
}

void TfrmRC::setDataModule(Tdm& dm, SheetPrinting& printing)
{
    dm_ = &dm;
    printing_ = &printing;
    // Each call makes new data sources parented to the window, so the data module is bound once.
    dsOper_ = new widgets::DataSource(&dm.Oper, this);
    dsOper_->setObjectName(QStringLiteral("dsOper"));
    dsFise_ = new widgets::DataSource(&dm.Fise, this);
    dsFise_->setObjectName(QStringLiteral("dsFise"));
    wwDBGrid1->setDataSource(dsOper_);
    wwDBNavigator1->setDataSource(dsOper_);
    wwDBNavigator2->setDataSource(dsFise_);
    wwDBNavigator3->setDataSource(dsFise_);
    sheetDate->setDataSource(dsFise_);
    sheetDate->setDataField(QStringLiteral("Data"));
    // Each edit is bound to its field of the current Fise row, so it follows the sheet navigators.
    const std::pair<widgets::DBEdit*, const char*> edits[] = {
        {edNrpoz, "nrpoz"}, {edSold, "Sold"}, {edIncasari, "Incasari"}, {edPlati, "PLati"}, {edTotal, "Total"}};
    for (const auto& [edit, field] : edits) {
        edit->setDataSource(dsFise_);
        edit->setDataField(QString::fromUtf8(field));
    }

    // Creation: the latest sheet is the current one.
    widgets::RunGuarded([&] {
        // Fise is opened only on an open connection. Moving to the last row makes the latest sheet
        // the current one. Because this step is guarded, a failure here still lets the controls,
        // the date panel and the sheet count be set below.
        if (dm.cnc.isOpen() && !dm.Fise.active())
            dm.Fise.open();
        if (dm.Fise.active())
            dm.Fise.last();
    });
    dm.SetSheetControls();
    StatusBar1->setPanelText(0, QStringLiteral("Data curenta: ") + suite::DateToStr(QDate::currentDate(), dm.fs));
    dm.ShowSheetCount();
}

void TfrmRC::RecalculateSheet()
{
    widgets::RunGuarded([this] { RecalculateCurrentSheet(*dm_); });
}

void TfrmRC::Reindex()
{
    // The caller guards this; Button3's click wraps it in RunGuarded.
    ReindexFromCurrentSheet(*dm_);
}

// Closes every registered dataset that uses the data module's connection, then the connection,
// then the window. Datasets on other connections are left as they are.
void TfrmRC::exitProgram()
{
    // The connection closes before the window (its datasets with it).
    for (db::DataSet* ds : dm_->registry.all())
        if (ds->connection() == &dm_->cnc)
            ds->close();
    dm_->cnc.close();
    close();
}

} // namespace cashbook
