/*
 * Builds the three contract dialogs from Qt widgets and connects their buttons to the contract
 * store. TfrmContractNou refills its fields from NewContractDates each time it is shown. On OK it
 * packs the fields into a NewContract for CreateContract and closes only when an id comes back.
 * TfrmContract shows categories, groups and price-list products from the data module's datasets,
 * and hands the current product to AddContractService. TfrmDetaliiContract edits the current
 * contract's Comentariu field through a navigator that only edits, posts, cancels and refreshes,
 * and the action buttons run inside widgets::RunGuarded.
 */
#include "invoicing/contracts/contract_dialogs.h"

#include "invoicing/contracts/contract_amounts.h"
#include "invoicing/contracts/contract_store.h"
#include "invoicing/data/data_module.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// Display format for the products grid's money columns: a thousands separator, two fixed decimals
// and up to two optional ones, so 1234.5 shows as 1,234.50 and 0.1234 as 0.1234.
const QString kPrice = QStringLiteral("#,##0.00##");

// Creates a push button owned by parent and gives it an object name, which Qt's findChild and
// style-sheet selectors match against.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// ---- TfrmContractNou ------------------------------------------------------------------

TfrmContractNou::TfrmContractNou(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmContractNou"));
    setWindowTitle(QStringLiteral("Contract nou"));

    // The 10-character limit matches the one CheckNewContract enforces, so a typed number can
    // never fail that check.
    edNr = new QLineEdit(this);
    edNr->setObjectName(QStringLiteral("edNr"));
    edNr->setMaxLength(10); // Contracte.Nr
    wwMOneda = new QComboBox(this);
    wwMOneda->setObjectName(QStringLiteral("wwMOneda"));
    // The items come from ContractCurrencies, so CheckNewContract accepts every entry, and index 0
    // is the first currency in that list.
    wwMOneda->addItems(ContractCurrencies());
    wwdata = new widgets::MonthCalendar(this);
    wwdata->setObjectName(QStringLiteral("wwdata"));
    // The Romanian locale gives the calendar Romanian month and day names; the two pickers below
    // use the same locale.
    wwdata->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    wwDataStart = new widgets::DateTimePicker(this);
    wwDataStart->setObjectName(QStringLiteral("wwDataStart"));
    // With null disallowed, the picker always holds a date, so BitBtn1Click always builds a start
    // date from a real day.
    wwDataStart->setAllowNull(false);
    wwDataStart->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    wwDatAsTOP = new widgets::DateTimePicker(this);
    wwDatAsTOP->setObjectName(QStringLiteral("wwDatAsTOP"));
    wwDatAsTOP->setAllowNull(false);
    wwDatAsTOP->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));

    BitBtn1 = Button(QStringLiteral("BitBtn1"), QStringLiteral("OK"), this);
    // OK is the default button, so Enter in any field presses it. Renunta has autoDefault off, so
    // focusing it does not move the default away from OK.
    BitBtn1->setDefault(true);
    BitBtn2 = Button(QStringLiteral("BitBtn2"), QStringLiteral("Renunta"), this);
    BitBtn2->setAutoDefault(false);
    // The handler runs inside RunGuarded, so database exceptions that CreateContract rethrows
    // after undoing its work go there instead of escaping the Qt slot.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    // Renunta rejects the dialog, so showModal does not return Accepted and the wiring's
    // showNewContract reports false.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The form rows sit on the left and the captioned calendar on the right. A stretch pushes the
    // two buttons to the right edge.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nr contract"), edNr);
    form->addRow(QStringLiteral("Moneda"), wwMOneda);
    form->addRow(QStringLiteral("Data Start"), wwDataStart);
    form->addRow(QStringLiteral("Data Stop"), wwDatAsTOP);
    auto* dateBox = new QVBoxLayout;
    dateBox->addWidget(new QLabel(QStringLiteral("Data contractului"), this));
    dateBox->addWidget(wwdata);
    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(dateBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

// FormShow runs after the base event on every show, so the dialog starts empty each time it is
// opened, even though the same instance is kept between uses.
void TfrmContractNou::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Resets every field. The dates come from NewContractDates applied to now, which the wiring
// replaces with the main window's clock.
void TfrmContractNou::FormShow()
{
    const ContractDates d = NewContractDates(now());
    edNr->clear();
    wwMOneda->setCurrentIndex(0); // "RON"
    wwdata->setDate(d.data.date());
    wwDataStart->setDate(d.start.date());
    wwDatAsTOP->setDate(d.stop.date());
    // Focus goes to the number, the only field without a default value.
    edNr->setFocus();
}

// Collects the fields into a NewContract. CreateContract validates the contract, writes it and
// shows its own message on failure. A null result means nothing was written, so the dialog stays
// open for the user to correct it.
void TfrmContractNou::BitBtn1Click()
{
    NewContract c;
    c.nr = edNr->text();
    c.moneda = wwMOneda->currentText();
    // Only the calendar day is kept, at 00:00: choosing 15 March gives 15 March 00:00:00, and the
    // same holds for start and stop.
    c.data = QDateTime(wwdata->date(), QTime(0, 0));
    c.start = QDateTime(wwDataStart->date(), QTime(0, 0));
    c.stop = QDateTime(wwDatAsTOP->date(), QTime(0, 0));
    if (!CreateContract(dm_, c).isNull())
        accept();
}

// ---- TfrmContract ------------------------------------------------------------------------

TfrmContract::TfrmContract(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmContract"));
    setWindowTitle(QStringLiteral("Adauga servicii pe contract"));
    resize(900, 520);

    // Each grid gets its own DataSource over a data-module dataset: categories over adoCategorii,
    // groups over adoSortim and products over adoProdSort.
    wwDBGrid5 = grid(QStringLiteral("wwDBGrid5"), new widgets::DataSource(&dm_.adoCategorii, this));
    wwDBGrid5->addColumn(QStringLiteral("Categorie"), QStringLiteral("Categorii"), 20);
    wwDBGrid1 = grid(QStringLiteral("wwDBGrid1"), new widgets::DataSource(&dm_.adoSortim, this));
    wwDBGrid1->addColumn(QStringLiteral("Categorie"), QStringLiteral("Servicii"), 20);
    auto* groups = new QSplitter(Qt::Vertical, this);
    groups->addWidget(wwDBGrid5);
    groups->addWidget(wwDBGrid1);

    wwDBGrid2 = grid(QStringLiteral("wwDBGrid2"), new widgets::DataSource(&dm_.adoProdSort, this));
    wwDBGrid2->addColumn(QStringLiteral("Serie"), QStringLiteral("Cod"), 8);
    wwDBGrid2->addColumn(QStringLiteral("DenPr"), QStringLiteral("Denumire"), 26);
    // addColumn returns the new column, so its display format can be set in the same statement.
    // Price and VAT share kPrice.
    wwDBGrid2->addColumn(QStringLiteral("PretUTVA"), QStringLiteral("PretCUTVA"), 9).displayFormat = kPrice;
    wwDBGrid2->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 5);
    wwDBGrid2->addColumn(QStringLiteral("Cantit"), QStringLiteral("Cnt"), 5);
    wwDBGrid2->addColumn(QStringLiteral("TVA"), QStringLiteral("TVA"), 8).displayFormat = kPrice;
    // The product grid alone becomes editable. grid() makes every grid read-only by default.
    wwDBGrid2->setReadOnly(false);
    wwDBGrid2->setLayoutStorage(QStringLiteral("reg\\belmisk"));
    // A double-click on a product acts like pressing Adauga, so it goes through the same guarded
    // handler.
    wwDBGrid2->onDblClick = [this] { BitBtn1->click(); };

    auto* lists = new QSplitter(Qt::Horizontal, this);
    lists->addWidget(groups);
    lists->addWidget(wwDBGrid2);
    // The product grid gets stretch factor 3 and starts at 660 of 880 pixels, leaving 220 for the
    // two stacked category grids.
    lists->setStretchFactor(1, 3);
    lists->setSizes({220, 660});

    BitBtn1 = Button(QStringLiteral("BitBtn1"), QStringLiteral("Adauga "), this);
    BitBtn1->setDefault(true);
    BitBtn1->setToolTip(QStringLiteral("Adauga produsul curent ca serviciu pe contract"));
    BitBtn2 = Button(QStringLiteral("BitBtn2"), QStringLiteral("&Iesire"), this);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    // Iesire accepts rather than rejects; the wiring's showServices ignores the result either way.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lists, 1);
    layout->addLayout(buttons);
}

// Shared grid setup: the name, the data source, read-only, the last column stretched to the grid's
// width and alternating row colours.
widgets::DBGrid* TfrmContract::grid(const QString& name, widgets::DataSource* source)
{
    auto* g = new widgets::DBGrid(this);
    g->setObjectName(name);
    g->setDataSource(source);
    g->setReadOnly(true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColor(QColor(0xF3, 0xF6, 0xFA));
    return g;
}

// The returned bool is dropped: AddContractService already shows its own success or error message.
void TfrmContract::BitBtn1Click()
{
    AddContractService(dm_);
}

// ---- TfrmDetaliiContract -------------------------------------------------------------------

TfrmDetaliiContract::TfrmDetaliiContract(Tdm& dm, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetaliiContract"));
    setWindowTitle(QStringLiteral("Detalii contract"));
    resize(760, 520);
    // The navigator and the rich edit share one DataSource over adoClientContracte. Edit and Post
    // therefore act on the same contract row whose Comentariu is shown.
    auto* source = new widgets::DataSource(&dm.adoClientContracte, this);
    navigator = new widgets::DBNavigator(this);
    navigator->setObjectName(QStringLiteral("wwDBNavigator1"));
    navigator->setDataSource(source);
    // Only Edit, Post, Cancel and Refresh are offered, so this dialog cannot insert or delete
    // contracts, only change the current one.
    navigator->setButtons({widgets::NavButton::Edit, widgets::NavButton::Post, widgets::NavButton::Cancel,
                           widgets::NavButton::Refresh});
    // Formatted text is kept as HTML, which every Qt text control reads back.
    wwDBRichEdit1 = new widgets::DBRichEdit(this);
    wwDBRichEdit1->setObjectName(QStringLiteral("wwDBRichEdit1"));
    wwDBRichEdit1->setDataSource(source);
    wwDBRichEdit1->setDataField(QStringLiteral("Comentariu"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(navigator);
    layout->addWidget(wwDBRichEdit1, 1);
}

} // namespace invoicing
