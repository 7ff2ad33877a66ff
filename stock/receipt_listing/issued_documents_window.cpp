/*
 * Builds the issued documents panel over three datasets of the data module: receipt headers, the
 * current header's lines and the lines of a consumption voucher, each with its own data source,
 * grid and navigator. Moving to a header reopens its lines by the header's id and recomputes their
 * total. While picksReceipt_ is set, it also copies the header into an IssuedReceiptHeader for
 * onReceiptPicked. On the voucher page the number and year spins reopen the voucher lines, and
 * their afterOpen hook fills the total with VAT. The hooks are set on the data module's datasets
 * in the constructor and cleared in the destructor.
 */
#include "stock/receipt_listing/issued_documents_window.h"

#include "platform/db/dataset_helpers.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/spin_edit.h"
#include "stock/data/data_module.h"
#include "stock/receipt_listing/issued_totals.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace stock {

namespace {

using widgets::NavButton;

// Named push button, parented to owner, whose click runs the handler through widgets::RunGuarded,
// as every other handler of this panel is run.
QPushButton* Button(QWidget* owner, const char* name, const QString& caption, std::function<void()> onClick)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &QPushButton::clicked, owner, [handler = std::move(onClick)] { widgets::RunGuarded(handler); });
    return b;
}

// One grid column: the dataset field, its title and its width in characters.
struct Column {
    const char* field;
    const char* title;
    int width; // characters
};

widgets::DBGrid* Grid(QWidget* owner, const char* name, widgets::DataSource* source,
                      std::initializer_list<Column> columns)
{
    auto* g = new widgets::DBGrid(owner);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSource(source);
    for (const Column& c : columns)
        g->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    return g;
}

widgets::DBNavigator* Navigator(QWidget* owner, const char* name, widgets::DataSource* source,
                                const QList<NavButton>& buttons)
{
    auto* n = new widgets::DBNavigator(owner);
    n->setObjectName(QString::fromLatin1(name));
    n->setDataSource(source);
    n->setButtons(buttons);
    return n;
}

// Read-only, right-aligned box for a computed total, at most 160 pixels wide; only the code writes
// it.
QLineEdit* TotalBox(QWidget* owner, const char* name)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    return e;
}

// Value of field in the current row of ds, read through db::ValueOf.
QVariant Current(const db::DataSet& ds, const char* field)
{
    return db::ValueOf(ds, QString::fromLatin1(field));
}

} // namespace

// The three data sources are children of this dialog, but the datasets stay the data module's, so
// other windows see the same rows and the same current record.
TfrmNIRemise::TfrmNIRemise(Tdm& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), dsNIRemis_(new widgets::DataSource(&dm.adoNIRemise, this)),
      dsadoPrpeNIR_(new widgets::DataSource(&dm.adoPrpeNIR, this)),
      dsadoPrpeBC_(new widgets::DataSource(&dm.adoPrpeBC, this))
{
    setObjectName(QStringLiteral("frmNIRemise"));
    setWindowTitle(QStringLiteral("ACTE emise"));
    resize(980, 640);

    Label1 = new QLabel(QStringLiteral("Panou administrativ."), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("Inchide"), [this] { close(); });

    PageControl1 = new widgets::PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* receipts = PageControl1->addPage(QStringLiteral("NIR-uri"));
    auto* receiptsLayout = new QVBoxLayout(receipts);
    receiptsLayout->addWidget(buildReceiptsPage());
    auto* vouchers = PageControl1->addPage(QStringLiteral("BC-uri"));
    auto* vouchersLayout = new QVBoxLayout(vouchers);
    vouchersLayout->addWidget(buildVouchersPage());

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch(1);
    top->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);

    // The hooks are assigned last, once Edit1 and Edit2 exist, since both handlers write to them;
    // the assignment replaces any hook the datasets already had.
    dm.adoNIRemise.afterScroll = [this](db::DataSet&) { adoNIRemiseAfterScroll(); };
    dm.adoPrpeBC.afterOpen = [this](db::DataSet&) { adoPrpeBCAfterOpen(); };
}

// The data module outlives this panel, so its hooks are cleared here; otherwise a later scroll or
// open would call into a destroyed dialog.
TfrmNIRemise::~TfrmNIRemise()
{
    dm_.adoNIRemise.afterScroll = nullptr;
    dm_.adoPrpeBC.afterOpen = nullptr;
}

QWidget* TfrmNIRemise::buildReceiptsPage()
{
    auto* page = new QWidget(this);
    wwDBGrid1 = Grid(page, "wwDBGrid1", dsNIRemis_,
                     {{"id", "id", 6},
                      {"nr", "NR", 6},
                      {"data", "Data", 17},
                      {"factNr", "NrF", 14},
                      {"factSerie", "SerieF", 8},
                      {"datafact", "DataF", 17},
                      {"id_furn", "id_furn", 7},
                      {"id_magazie", "id_magazie", 9}});
    // Whole rows are selected while browsing; the navigator's Edit switches to cell selection
    // below.
    wwDBGrid1->setRowSelect(true);
    // A title click sorts the headers by the clicked field.
    wwDBGrid1->onTitleButtonClick = [this](const QString& field) { wwDBGrid1TitleButtonClick(field); };
    wwDBNavigator1 = Navigator(page, "wwDBNavigator1", dsNIRemis_,
                               {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last, NavButton::Edit,
                                NavButton::Post, NavButton::Cancel, NavButton::Delete});
    // Editing a header goes cell by cell.
    wwDBNavigator1->onClick = [this](NavButton b) {
        if (b == NavButton::Edit)
            wwDBGrid1->setRowSelect(false);
    };

    auto* linesLabel = new QLabel(QStringLiteral("Jurnal produse NIR"), page);
    // The lines of the current header; adoNIRemiseAfterScroll reopens this dataset for each
    // header.
    wwDBGrid2 = Grid(page, "wwDBGrid2", dsadoPrpeNIR_,
                     {{"denumire", "denumire", 28},
                      {"Cantit_in", "Intrari", 8},
                      {"PretUTVA", "Pret", 9},
                      {"ValoarecuTVA", "Valoare", 10},
                      {"StocValoricTVAi", "StocValoricTVAi", 14},
                      {"NR_NBC", "NR", 6},
                      {"Data", "Data", 17},
                      {"tva", "tva", 8},
                      {"cotatva", "cotaTVA", 7},
                      {"ACT", "ACT", 5}});
    // The product name column takes the grid's spare width.
    wwDBGrid2->setStretchColumn(QStringLiteral("denumire"));
    wwDBNavigator2 = Navigator(page, "wwDBNavigator2", dsadoPrpeNIR_,
                               {NavButton::Prior, NavButton::Next, NavButton::Last, NavButton::Delete, NavButton::Edit,
                                NavButton::Post, NavButton::Cancel});

    Edit1 = TotalBox(page, "Edit1");
    BitBtn3 = Button(page, "BitBtn3", QStringLiteral("Actualizeaza"), [this] { BitBtn3Click(); });
    auto* headerTools = new QHBoxLayout;
    headerTools->addWidget(wwDBNavigator1);
    headerTools->addStretch(1);
    headerTools->addWidget(BitBtn3);
    auto* lineTools = new QHBoxLayout;
    lineTools->addWidget(wwDBNavigator2);
    lineTools->addStretch(1);
    // The label matches ReceiptLinesTotalText, which leaves adjustment products out of Edit1's
    // sum.
    lineTools->addWidget(new QLabel(QStringLiteral("AJUSTARE nu e inclus in calcul total"), page));
    lineTools->addWidget(new QLabel(QStringLiteral("Total"), page));
    lineTools->addWidget(Edit1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wwDBGrid1, 1);
    layout->addLayout(headerTools);
    layout->addWidget(linesLabel);
    layout->addWidget(wwDBGrid2, 1);
    layout->addLayout(lineTools);
    return page;
}

QWidget* TfrmNIRemise::buildVouchersPage()
{
    auto* page = new QWidget(this);
    spNRBC = new widgets::SpinEdit(page);
    spNRBC->setObjectName(QStringLiteral("spNRBC"));
    // Voucher number from 1 to 99999, starting at 1.
    spNRBC->setRange(1, 99999);
    spNRBC->setValue(1);
    adAnBC = new widgets::SpinEdit(page);
    adAnBC->setObjectName(QStringLiteral("adAnBC"));
    // Years 2009 to 2050 without a group separator, so 2009 does not show as 2,009.
    adAnBC->setRange(2009, 2050);
    adAnBC->setValue(2009);
    adAnBC->setGroupSeparatorShown(false);
    // Connected after the initial values are set, so building the page opens no voucher lines;
    // each later change of number or year reopens them through VoucherChange.
    connect(spNRBC, &QSpinBox::valueChanged, this, [this] { widgets::RunGuarded([this] { VoucherChange(); }); });
    connect(adAnBC, &QSpinBox::valueChanged, this, [this] { widgets::RunGuarded([this] { VoucherChange(); }); });

    wwDBGrid3 = Grid(page, "wwDBGrid3", dsadoPrpeBC_,
                     {{"ACT", "ACT", 5},
                      {"denumire", "denumire", 28},
                      {"Cantit_out", "Cantit", 8},
                      {"Cod", "Cod", 10},
                      {"Data", "Data", 17},
                      {"IesiriValorice", "IesiriValorice", 12},
                      {"iesirivaloricetva", "Iesiri tva", 10},
                      {"Pretutva", "Pret", 9},
                      {"ValoarecuTVA", "Valoare", 10},
                      {"StocValorictvai", "StocValorictvai", 14}});
    wwDBNavigator3 = Navigator(page, "wwDBNavigator3", dsadoPrpeBC_,
                               {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    Edit2 = TotalBox(page, "Edit2");
    // The voucher's Actualizeaza reads the lines again with the number and year already bound.
    BitBtn2 = Button(page, "BitBtn2", QStringLiteral("Actualizeaza"), [this] { BitBtn2Click(); });

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("NR"), page));
    choice->addWidget(spNRBC);
    choice->addWidget(new QLabel(QStringLiteral("An"), page));
    choice->addWidget(adAnBC);
    choice->addStretch(1);
    choice->addWidget(BitBtn2);
    auto* tools = new QHBoxLayout;
    tools->addWidget(wwDBNavigator3);
    tools->addStretch(1);
    tools->addWidget(new QLabel(QStringLiteral("Total cu tva"), page));
    tools->addWidget(Edit2);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choice);
    layout->addWidget(wwDBGrid3, 1);
    layout->addLayout(tools);
    return page;
}

// Reads the headers again when they are already open, and opens them otherwise.
void TfrmNIRemise::openHeaders()
{
    db::DataSet& headers = dm_.adoNIRemise;
    if (headers.active())
        headers.requery();
    else
        headers.open();
}

void TfrmNIRemise::ShowFromMenu()
{
    // Cleared before the headers open, so a listing opened from the menu hands no receipt to
    // onReceiptPicked.
    picksReceipt_ = false;
    openHeaders();
    sys::Windows().showModal(*this);
}

void TfrmNIRemise::ShowToContinue()
{
    // Set before the panel is shown and the headers are read, so every header moved to from here
    // on is handed over.
    picksReceipt_ = true;
    // Over a new-receipt window that waits (the toolbar's road) the panel must take the
    // clicks itself, or it would stay blocked behind that window until it closes.
    if (!isVisible())
        setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    // Modality is chosen only while the panel is hidden, because Qt applies a change of
    // windowModality only at the next show; a panel already open keeps the modality it had.
    sys::Windows().showModeless(*this);
    openHeaders();
}

void TfrmNIRemise::hideEvent(QHideEvent* e)
{
    // Runs on every close, whichever button or key caused it.
    QDialog::hideEvent(e);
    picksReceipt_ = false; // a later opening from the menu only lists
}

void TfrmNIRemise::adoNIRemiseAfterScroll()
{
    const db::DataSet& headers = dm_.adoNIRemise;
    const QVariant id = Current(headers, "id");
    // The lines follow the current header: adoPrpeNIR is reopened with its idn parameter set to
    // the header's id, even when that id is null.
    db::Reopen(dm_.adoPrpeNIR, QStringLiteral("idn"), id);
    // With no current id the total box keeps its previous text; errors while summing are ignored.
    if (!id.isNull())
        db::IgnoreErrors([&] { Edit1->setText(ReceiptLinesTotalText(dm_.cnc, id.toLongLong(), dm_.fs)); });
    // The header is handed over only when the panel was opened to continue a receipt, a header is
    // current and onReceiptPicked is set.
    if (!picksReceipt_ || id.isNull() || !onReceiptPicked)
        return;
    IssuedReceiptHeader h;
    h.nr = Current(headers, "nr").toString();
    h.autoText = Current(headers, "Auto").toString();
    h.factNr = Current(headers, "factNr").toString();
    h.factSerie = Current(headers, "factSerie").toString();
    // Both dates keep only the day part of the stored date-times.
    h.data = headers.fieldByName(QStringLiteral("data")).asDateTime().date();
    h.dataFact = headers.fieldByName(QStringLiteral("datafact")).asDateTime().date();
    onReceiptPicked(h);
}

void TfrmNIRemise::wwDBGrid1TitleButtonClick(const QString& fieldName)
{
    headerSort.sort(dm_.adoNIRemise, fieldName);
}

// Closes the voucher lines, binds idn to the number and the year's day range, then opens them
// again; the open fires adoPrpeBCAfterOpen, which recomputes Edit2.
void TfrmNIRemise::VoucherChange()
{
    db::DataSet& lines = dm_.adoPrpeBC;
    lines.close();
    lines.setParam(QStringLiteral("idn"), spNRBC->value());
    BindYear(lines, adAnBC->value());
    lines.open();
}

void TfrmNIRemise::adoPrpeBCAfterOpen()
{
    // The total is read through ADODataSet2 with the spins' current values; errors are ignored, as
    // for the receipts' total.
    db::IgnoreErrors(
        [&] { Edit2->setText(VoucherTotalText(dm_.ADODataSet2, spNRBC->value(), adAnBC->value(), dm_.fs)); });
}

void TfrmNIRemise::BitBtn3Click()
{
    db::IgnoreErrors([&] { dm_.adoNIRemise.requery(); });
}

void TfrmNIRemise::BitBtn2Click()
{
    db::IgnoreErrors([&] { dm_.adoPrpeBC.requery(); });
}

} // namespace stock
