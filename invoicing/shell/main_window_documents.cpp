// The main window's document pages (invoices, receipts, contracts, guarantees, orders,
// delivery notes) and what a change of page does.
#include "invoicing/shell/main_window.h"

#include "invoicing/data/data_module.h"
#include "invoicing/data/month_names.h"
#include "invoicing/data/windows_port.h"
#include "platform/db/dataset_helpers.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/record_view_panel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace invoicing {

using db::HasRows;
using db::ValueOf;
using widgets::NavButton;

namespace {

// A list with its navigator above it and an optional caption.
QWidget* Stacked(QWidget* parent, const QString& caption, QWidget* navigator, QWidget* list, QWidget* below = nullptr)
{
    // Builds a zero-margin column in this order: the optional bold caption, the navigator if one
    // is given, the list, then the optional widget below. Only the list gets stretch 1, so it
    // takes all spare height and the other rows keep their natural size.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // An empty caption adds no label at all, not an empty bold one. A null navigator or a null
    // below widget likewise leaves its row out, as the receipts page's invoice list does with its
    // navigator.
    if (!caption.isEmpty()) {
        auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(caption), box);
        layout->addWidget(title);
    }
    if (navigator)
        layout->addWidget(navigator);
    layout->addWidget(list, 1);
    if (below)
        layout->addWidget(below);
    return box;
}

QSplitter* SideBySide(QWidget* parent, QWidget* left, QWidget* right, int leftStretch, int rightStretch)
{
    // Left goes in slot 0 and right in slot 1, so the stretch factors below follow that order.
    auto* split = new QSplitter(Qt::Horizontal, parent);
    split->addWidget(left);
    split->addWidget(right);
    // The stretch factors decide how later resizes of the window are shared between the two sides.
    split->setStretchFactor(0, leftStretch);
    split->setStretchFactor(1, rightStretch);
    // With 2 and 3 this asks for 2000 and 3000. The splitter scales these to its real width, so
    // only the ratio matters: 40% for the left list and 60% for the right at start.
    split->setSizes({leftStretch * 1000, rightStretch * 1000}); // shared in this proportion
    // Neither side can be dragged down to nothing, so a list and its navigator never disappear
    // from the page.
    split->setChildrenCollapsible(false);
    return split;
}

QStringList Years()
{
    // Fills the year pick list of the free months grid with the 21 years from 2010 to 2030
    // inclusive, as text. Years outside that range are not offered by the list.
    QStringList years;
    for (int y = 2010; y <= 2030; ++y)
        years << QString::number(y);
    return years;
}

widgets::GridColumn& CheckColumn(widgets::DBGrid* g, const QString& field, const QString& title, int width)
{
    // Adds an ordinary column and then switches its kind to a check box. The column is returned by
    // reference so a caller can set more on it.
    widgets::GridColumn& c = g->addColumn(field, title, width);
    c.kind = widgets::ColumnKind::CheckBox;
    return c;
}

} // namespace

widgets::DBGrid* TfrmMain::grid(const QString& name)
{
    // Every grid made here stretches its last section to the free width and alternates its row
    // colour. The line grids turn the last-section stretch off again after adding their columns.
    auto* g = new widgets::DBGrid(this);
    g->setObjectName(name);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAlternatingRowColor(QColor(0xF3, 0xF6, 0xFA));
    return g;
}

widgets::DBNavigator* TfrmMain::navigator(const QString& name)
{
    // Only creates and names the navigator. Its buttons are set by the page builders and its data
    // source later, in bindSources.
    auto* n = new widgets::DBNavigator(this);
    n->setObjectName(name);
    return n;
}

void TfrmMain::addPlugButton(widgets::DBNavigator* nav, const QString& name, const QString& caption,
                             const QString& hint, const QString& handler)
{
    // The handler is a name, captured by value and handed to runAction only when the button is
    // clicked. The action it names is therefore looked up at click time, not when the page is
    // built.
    nav->addButton(name, caption, hint, [this, handler] { runAction(handler); });
}

widgets::PageControl* TfrmMain::pageControl(const QString& name, const QList<QPair<QString, QWidget*>>& pages,
                                            std::function<void()> onChange)
{
    // Pages are added in the order of the list, so a caption's position in pages becomes its page
    // index.
    auto* control = new widgets::PageControl(this);
    control->setObjectName(name);
    for (const auto& [caption, content] : pages) {
        // Each content widget is wrapped in its own page with a 2-pixel margin layout. That layout
        // takes over the content.
        QWidget* page = control->addPage(caption);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(content);
    }
    // The index carried by the signal is dropped, because the handler reads the active page
    // itself. The onChange parameter is moved into the lambda and runs through
    // widgets::RunGuarded.
    connect(control, &widgets::PageControl::changed, this,
            [handler = std::move(onChange)](int) { widgets::RunGuarded(handler); });
    return control;
}

QWidget* TfrmMain::buildDocumentPages()
{
    // The order of this list fixes the indices that AdvPageControl1Change tests. Receipts must
    // stay second, at index 1, and the delivery notes must stay where ctl::DeliveryNotePage
    // points. Each builder sets its grid and navigator members here, and bindSources dereferences
    // them, so it can only run after this.
    AdvPageControl1 = pageControl(QString::fromUtf8(ctl::DocumentPages),
                                  {{QStringLiteral("Facturi"), buildInvoicePage()},
                                   {QStringLiteral("Incasari(chitante, OP etc)"), buildReceiptPage()},
                                   {QStringLiteral("Contracte"), buildContractPage()},
                                   {QStringLiteral("Garantii"), buildGuaranteePage()},
                                   {QStringLiteral("Comenzi"), buildOrderPage()},
                                   {QStringLiteral("Avize de insotire"), buildDeliveryNotePage()}},
                                  [this] { AdvPageControl1Change(); });
    return AdvPageControl1;
}

QWidget* TfrmMain::buildInvoicePage()
{
    // The invoice list shows number, date, month and two check columns: bifat, captioned Anulata,
    // and Achitata, captioned Achitat.
    wwDBGrid1 = grid(QString::fromUtf8(ctl::InvoiceGrid));
    wwDBGrid1->addColumn(QStringLiteral("nf"), QStringLiteral("NF"), 7);
    wwDBGrid1->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 10);
    CheckColumn(wwDBGrid1, QStringLiteral("bifat"), QStringLiteral("Anulata"), 6);
    CheckColumn(wwDBGrid1, QStringLiteral("Achitata"), QStringLiteral("Achitat"), 6);
    wwDBGrid1->addColumn(QStringLiteral("Luna"), QStringLiteral("Luna"), 16);
    wwDBGrid1->setToolTip(QStringLiteral("Anularea si stornarea facturilor se face doar prin meniul de click dreapta"));
    enableSortOnTitles(wwDBGrid1);

    wwDBNavigator3 = navigator(QStringLiteral("wwDBNavigator3"));
    // Only Post and Cancel remain of the standard buttons. Making, showing details, validating,
    // previewing and editing invoices all come from the buttons added after them.
    wwDBNavigator3->setButtons({NavButton::Post, NavButton::Cancel});
    addPlugButton(wwDBNavigator3, QStringLiteral("wwDBNavigator3Button5"), QStringLiteral("Factura noua"),
                  QStringLiteral("Factura noua"), QStringLiteral("BitBtn8Click"));
    // This button and Modifica call their members directly. The plug buttons go through runAction
    // by name instead.
    wwDBNavigator3->addButton(QStringLiteral("wwDBNavigator3Button1"), QStringLiteral("D"),
                              QStringLiteral("Arata toate detaliile"), [this] { Detalii2Click(); });
    addPlugButton(wwDBNavigator3, QStringLiteral("wwDBNavigator3Button2"), QStringLiteral("Detalii"),
                  QStringLiteral("Scurte detalii despre factura"), QStringLiteral("wwDBNavigator3Button2Click"));
    // The validate and preview buttons take their object names from ctl, so other code can find
    // them by name.
    addPlugButton(wwDBNavigator3, QString::fromUtf8(ctl::ValidateInvoice), QStringLiteral("Valideaza"),
                  QStringLiteral("Aloca numarul facturii"), QStringLiteral("wwDBNavigator3Button3Click"));
    addPlugButton(wwDBNavigator3, QString::fromUtf8(ctl::PreviewInvoice), QStringLiteral("Previzualizare"),
                  QStringLiteral("Previzualizare rapida. (A4 grafic)"), QStringLiteral("wwDBNavigator3Button4Click"));
    wwDBNavigator3->addButton(QStringLiteral("wwDBNavigator3Button"), QStringLiteral("Modifica"),
                              QStringLiteral("Permite modificarea in tabelul facturilor"),
                              [this] { wwDBNavigator3ButtonClick(); });

    // The invoice lines grid, with a footer row filled by wwDBGrid4UpdateFooter.
    wwDBGrid4 = grid(QString::fromUtf8(ctl::InvoiceLineGrid));
    wwDBGrid4->addColumn(QStringLiteral("Serie"), QStringLiteral("Cod"), 6);
    wwDBGrid4->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 27);
    wwDBGrid4->addColumn(QStringLiteral("Cantitate"), QStringLiteral("Cant"), 5);
    wwDBGrid4->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 4);
    wwDBGrid4->addColumn(QStringLiteral("PretUnitar"), QStringLiteral("P. U"), 8);
    wwDBGrid4->addColumn(QStringLiteral("Valoare"), QStringLiteral("Val"), 8);
    wwDBGrid4->addColumn(QStringLiteral("ValoareTVA"), QStringLiteral("TVA"), 8);
    wwDBGrid4->setShowFooter(true);
    // Undo the last-section stretch set by grid() and stretch Denumire instead. The product name
    // then absorbs the spare width while the price, value and VAT columns keep theirs.
    wwDBGrid4->horizontalHeader()->setStretchLastSection(false);
    wwDBGrid4->setStretchColumn(QStringLiteral("Denumire"));
    // The footer values are recomputed by wwDBGrid4UpdateFooter each time the grid calls this
    // hook.
    wwDBGrid4->onUpdateFooter = [this] { wwDBGrid4UpdateFooter(); };

    wwDBNavigator2 = navigator(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setButtons({NavButton::Post, NavButton::Cancel});
    // The Post button gets a ctl object name so it can be found by name, and Confirma as its hint.
    wwDBNavigator2->button(NavButton::Post)->setObjectName(QString::fromUtf8(ctl::ConfirmInvoiceLine));
    wwDBNavigator2->setHint(NavButton::Post, QStringLiteral("Confirma"));
    addPlugButton(wwDBNavigator2, QString::fromUtf8(ctl::AddInvoiceLines), QStringLiteral("Adauga produse pe factura"),
                  QStringLiteral("Adauga produse pe factura"), QStringLiteral("wwDBNavigator2Button3Click"));
    addPlugButton(wwDBNavigator2, QString::fromUtf8(ctl::DeleteInvoiceLine), QStringLiteral("-"),
                  QStringLiteral("Sterge produsul curent"), QStringLiteral("wwDBNavigator2Button2Click"));

    // Totals: value and VAT stay hidden (the line footers show them), the total is shown.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QString::fromUtf8(ctl::TotalValue));
    Edit1->hide();
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QString::fromUtf8(ctl::TotalVat));
    Edit2->hide();
    // edit3 shows the total to pay: read-only, right-aligned, bold and at most 160 pixels wide.
    edit3 = new QLineEdit(this);
    edit3->setObjectName(QString::fromUtf8(ctl::TotalToPay));
    edit3->setReadOnly(true);
    edit3->setAlignment(Qt::AlignRight);
    edit3->setMaximumWidth(160);
    QFont bold = edit3->font();
    bold.setBold(true);
    edit3->setFont(bold);
    // The totals row ends up under the lines grid as Stacked's below widget. The stretch added
    // first pushes the label and edit3 to the right edge.
    auto* totals = new QWidget(this);
    auto* totalsRow = new QHBoxLayout(totals);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    totalsRow->addStretch();
    totalsRow->addWidget(new QLabel(QStringLiteral("Total de plata:"), totals));
    totalsRow->addWidget(edit3);

    return SideBySide(this, Stacked(this, QStringLiteral("Facturi si proforme"), wwDBNavigator3, wwDBGrid1),
                      Stacked(this, QStringLiteral("Produse / servicii pe factura"), wwDBNavigator2, wwDBGrid4, totals),
                      2, 3); // the lines' amounts stay in sight on a 1024-wide screen
}

QWidget* TfrmMain::buildReceiptPage()
{
    // A second list of invoices, read-only and without a navigator, beside the payments made on
    // the current one.
    wwDBGrid7 = grid(QStringLiteral("wwDBGrid7"));
    wwDBGrid7->addColumn(QStringLiteral("nf"), QStringLiteral("NF"), 7);
    wwDBGrid7->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 10);
    wwDBGrid7->addColumn(QStringLiteral("Total"), QStringLiteral("Total"), 9).displayFormat = QStringLiteral("0.00");
    CheckColumn(wwDBGrid7, QStringLiteral("Achitata"), QStringLiteral("Achitat"), 6);
    wwDBGrid7->setReadOnly(true);

    // Payments on the current invoice: document number, payment kind, date, amount and comment.
    wwDBGrid6 = grid(QStringLiteral("wwDBGrid6"));
    wwDBGrid6->addColumn(QStringLiteral("NrChit"), QStringLiteral("Nr Act"), 6);
    wwDBGrid6->addColumn(QStringLiteral("ModPlata"), QStringLiteral("ModPlata"), 14);
    wwDBGrid6->addColumn(QStringLiteral("Datachitantei"), QStringLiteral("Data"), 10);
    wwDBGrid6->addColumn(QStringLiteral("Suma"), QStringLiteral("Suma"), 9).displayFormat = QStringLiteral("0.00");
    wwDBGrid6->addColumn(QStringLiteral("Comentariu"), QStringLiteral("Comentariu"), 24);

    // Only Post and Cancel remain of the standard buttons. The preview and validate buttons are
    // named from ctl because AdvPageControl1Change enables and disables them by those names.
    wwDBNavigator6 = navigator(QStringLiteral("wwDBNavigator6"));
    wwDBNavigator6->setButtons({NavButton::Post, NavButton::Cancel});
    addPlugButton(wwDBNavigator6, QStringLiteral("wwDBNavigator6Button2"), QStringLiteral("Incasare noua"),
                  QStringLiteral("Incasare noua pe factura curenta"), QStringLiteral("wwDBNavigator6Button2Click"));
    addPlugButton(wwDBNavigator6, QString::fromUtf8(ctl::ValidateReceipt), QStringLiteral("Valideaza"),
                  QStringLiteral("Valideaza chitanta"), QStringLiteral("wwDBNavigator6ButtonClick"));
    addPlugButton(wwDBNavigator6, QString::fromUtf8(ctl::PreviewReceipt), QStringLiteral("Previzualizare"),
                  QStringLiteral("Previzualizare chitanta"), QStringLiteral("wwDBNavigator6Button1Click"));

    return SideBySide(this, Stacked(this, QStringLiteral("Facturi"), nullptr, wwDBGrid7),
                      Stacked(this, QStringLiteral("Incasari pe factura curenta"), wwDBNavigator6, wwDBGrid6), 2, 3);
}

QWidget* TfrmMain::buildContractPage()
{
    // Contracts list with number, signing date and start and stop dates. enableSortOnTitles is
    // applied to it as to the invoice list.
    wwDBGrid13 = grid(QStringLiteral("wwDBGrid13"));
    wwDBGrid13->addColumn(QStringLiteral("Nr"), QStringLiteral("Nr"), 6);
    wwDBGrid13->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 10);
    wwDBGrid13->addColumn(QStringLiteral("DataStart"), QStringLiteral("Start"), 10);
    wwDBGrid13->addColumn(QStringLiteral("DataStop"), QStringLiteral("Stop"), 10);
    enableSortOnTitles(wwDBGrid13);

    wwDBNavigator13 = navigator(QStringLiteral("wwDBNavigator13"));
    // This navigator and wwDBNavigator4 are the only ones here that get the RecordViewDialog
    // button.
    wwDBNavigator13->setButtons({NavButton::Post, NavButton::Cancel, NavButton::RecordViewDialog});
    addPlugButton(wwDBNavigator13, QStringLiteral("wwNavButton10"), QStringLiteral("Contract nou"),
                  QStringLiteral("Contract nou"), QStringLiteral("wwNavButton10Click"));
    addPlugButton(wwDBNavigator13, QStringLiteral("wwNavButton22"), QStringLiteral("Previzualizare"),
                  QStringLiteral("Previzualizare contract"), QStringLiteral("wwNavButton22Click"));
    addPlugButton(wwDBNavigator13, QStringLiteral("wwDBNavigator13Button"), QStringLiteral("Detalii"),
                  QStringLiteral("Detalii contract"), QStringLiteral("wwDBNavigator13ButtonClick"));

    // Services billed under the current contract, with amounts in the Lei columns.
    wwDBGrid10 = grid(QStringLiteral("wwDBGrid10"));
    wwDBGrid10->addColumn(QStringLiteral("Servicii"), QStringLiteral("Servicii contractate"), 24);
    wwDBGrid10->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 4);
    wwDBGrid10->addColumn(QStringLiteral("Cantitate"), QStringLiteral("Cantit"), 5);
    wwDBGrid10->addColumn(QStringLiteral("PretUnitarLei"), QStringLiteral("P.U."), 8);
    wwDBGrid10->addColumn(QStringLiteral("ValoareLei"), QStringLiteral("Valoare"), 8);
    wwDBGrid10->addColumn(QStringLiteral("TVALei"), QStringLiteral("TVA"), 7);

    wwDBNavigator10 = navigator(QStringLiteral("wwDBNavigator10"));
    // Editing and deleting a service use standard buttons with hints of their own. Adding services
    // and billing them go through runAction.
    wwDBNavigator10->setButtons({NavButton::Edit, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    wwDBNavigator10->setHint(NavButton::Edit, QStringLiteral("Modifica serviciul curent"));
    wwDBNavigator10->setHint(NavButton::Delete, QStringLiteral("Sterge serviciul curent"));
    addPlugButton(wwDBNavigator10, QStringLiteral("wwDBNavigator10Button"), QStringLiteral("Adauga servicii pe contract"),
                  QStringLiteral("Adauga serviciu nou pe contract"), QStringLiteral("wwDBNavigator10ButtonClick"));
    addPlugButton(wwDBNavigator10, QStringLiteral("wwDBNavigator10Button1"),
                  QStringLiteral("Emite fact/prof  cu serviciile acestui contract"),
                  QStringLiteral("Emite fact/prof  cu serviciile acestui contract"),
                  QStringLiteral("wwDBNavigator10Button1Click"));

    wwDBGrid14 = grid(QStringLiteral("wwDBGrid14"));
    // Free months: the month and year columns are pick lists, filled from FreeMonthChoices and
    // from Years. The check column Acordata follows them.
    widgets::GridColumn& month = wwDBGrid14->addColumn(QStringLiteral("luna"), QStringLiteral("luna"), 11);
    month.kind = widgets::ColumnKind::PickList;
    month.pickList = FreeMonthChoices();
    widgets::GridColumn& year = wwDBGrid14->addColumn(QStringLiteral("an"), QStringLiteral("an"), 5);
    year.kind = widgets::ColumnKind::PickList;
    year.pickList = Years();
    CheckColumn(wwDBGrid14, QStringLiteral("Acordata"), QStringLiteral("Acordata"), 8);
    wwDBNavigator14 = navigator(QStringLiteral("wwDBNavigator14"));
    wwDBNavigator14->setButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});

    // The two radio buttons share one parent, so Qt keeps them mutually exclusive. Proforma is
    // checked at start, so exactly one kind is always selected.
    rgTipEmitere = new QGroupBox(QStringLiteral("Emit automat"), this);
    rgTipEmitere->setObjectName(QStringLiteral("rgTipEmitere"));
    auto* kinds = new QVBoxLayout(rgTipEmitere);
    rbProforma = new QRadioButton(QStringLiteral("Proforma"), rgTipEmitere);
    rbFactura = new QRadioButton(QStringLiteral("Factura"), rgTipEmitere);
    rbProforma->setChecked(true);
    kinds->addWidget(rbProforma);
    kinds->addWidget(rbFactura);
    // Button4 is never shown but stays wired. A click made from code still runs Button4Click
    // through runAction.
    Button4 = new QPushButton(QStringLiteral("Genereaza factura/proforma cu serviciile acestui contract"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->hide();
    connect(Button4, &QPushButton::clicked, this,
            [this] { widgets::RunGuarded([this] { runAction(QStringLiteral("Button4Click")); }); });

    // Services on top; the free months below them, with the kind of document billed.
    auto* services = Stacked(this, QStringLiteral("Servicii pe contract"), wwDBNavigator10, wwDBGrid10);
    // The free months list takes all spare width of its row. The radio group keeps its natural
    // size and sits at the top.
    auto* freeMonths = new QWidget(this);
    auto* freeRow = new QHBoxLayout(freeMonths);
    freeRow->setContentsMargins(0, 0, 0, 0);
    freeRow->addWidget(Stacked(this, QStringLiteral("Luni gratuite"), wwDBNavigator14, wwDBGrid14), 1);
    freeRow->addWidget(rgTipEmitere, 0, Qt::AlignTop);
    // Services take 3 parts of the right side's height and free months 2, so 60% and 40% at start.
    // Neither part can be collapsed.
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(services);
    right->addWidget(freeMonths);
    right->setSizes({3000, 2000});
    right->setChildrenCollapsible(false);
    return SideBySide(this, Stacked(this, QStringLiteral("Contracte"), wwDBNavigator13, wwDBGrid13), right, 2, 3);
}

QWidget* TfrmMain::buildGuaranteePage()
{
    // Guarantee certificates: number and date. Deleting, editing, posting and cancelling are
    // standard buttons, while a new guarantee and its preview go through runAction.
    wwDBGrid8 = grid(QStringLiteral("wwDBGrid8"));
    wwDBGrid8->addColumn(QStringLiteral("NrGarantie"), QStringLiteral("NrGarantie"), 8);
    wwDBGrid8->addColumn(QStringLiteral("Data"), QStringLiteral("Data"), 10);
    wwDBNavigator7 = navigator(QStringLiteral("wwDBNavigator7"));
    wwDBNavigator7->setButtons({NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    addPlugButton(wwDBNavigator7, QStringLiteral("wwDBNavigator7Insert"), QStringLiteral("Garantie noua"),
                  QStringLiteral("Adauga garantie cu produse de pe factura emisa deja"),
                  QStringLiteral("wwDBNavigator7InsertClick"));
    addPlugButton(wwDBNavigator7, QStringLiteral("wwDBNavigator7Button"), QStringLiteral("Previzualizare"),
                  QStringLiteral("Previzualizare garantie"), QStringLiteral("wwDBNavigator7ButtonClick"));

    wwDBGrid9 = grid(QStringLiteral("wwDBGrid9"));
    // The product name is read-only in this grid. The IMEI code and the warranty months stay
    // editable.
    widgets::GridColumn& product = wwDBGrid9->addColumn(QStringLiteral("DenProdus"), QStringLiteral("Denumire produs"), 27);
    product.readOnly = true;
    wwDBGrid9->addColumn(QStringLiteral("Cod"), QStringLiteral("Cod IMEI"), 16);
    wwDBGrid9->addColumn(QStringLiteral("Garantie"), QStringLiteral("Garantie [luni]"), 8);
    wwDBNavigator8 = navigator(QStringLiteral("wwDBNavigator8"));
    // All five standard buttons are kept; three of them get hints in the user's language.
    wwDBNavigator8->setButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    wwDBNavigator8->setHint(NavButton::Insert, QStringLiteral("Adauga produs pe garantie"));
    wwDBNavigator8->setHint(NavButton::Delete, QStringLiteral("Sterge produsul curent de pe garantie"));
    wwDBNavigator8->setHint(NavButton::Post, QStringLiteral("Confirma modificarile facute"));

    // With 1 and 2 the certificate list starts at a third of the width and the products at two
    // thirds.
    return SideBySide(this, Stacked(this, QStringLiteral("Certificate de garantie"), wwDBNavigator7, wwDBGrid8),
                      Stacked(this, QStringLiteral("Produse pe garantie"), wwDBNavigator8, wwDBGrid9), 1, 2);
}

QWidget* TfrmMain::buildOrderPage()
{
    // Order list: the narrow B check for bifat, number, date, the Achitata field captioned
    // Facturata, and the total.
    wwDBGrid11 = grid(QStringLiteral("wwDBGrid11"));
    CheckColumn(wwDBGrid11, QStringLiteral("bifat"), QStringLiteral("B"), 3);
    wwDBGrid11->addColumn(QStringLiteral("id"), QStringLiteral("Nr"), 5);
    wwDBGrid11->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 10);
    CheckColumn(wwDBGrid11, QStringLiteral("Achitata"), QStringLiteral("Facturata"), 8);
    wwDBGrid11->addColumn(QStringLiteral("Total"), QStringLiteral("Total"), 9).displayFormat = QStringLiteral("0.00");
    wwDBNavigator11 = navigator(QStringLiteral("wwDBNavigator11"));
    wwDBNavigator11->setButtons({NavButton::Post, NavButton::Cancel, NavButton::Delete, NavButton::Edit});
    addPlugButton(wwDBNavigator11, QStringLiteral("wwDBNavigator11Button"), QStringLiteral("Comanda noua"),
                  QStringLiteral("Adauga comanda noua clientului curent"), QStringLiteral("wwDBNavigator11ButtonClick"));
    addPlugButton(wwDBNavigator11, QStringLiteral("wwDBNavigator11Button1"), QStringLiteral("Previzualizare"),
                  QStringLiteral("Previzualizare comanda"), QStringLiteral("wwDBNavigator11Button1Click"));
    addPlugButton(wwDBNavigator11, QStringLiteral("wwDBNavigator11Button2"), QStringLiteral("D"),
                  QStringLiteral("Detalii"), QStringLiteral("wwDBNavigator11Button2Click"));

    // Order lines with a footer, plus the Cumparator column that the invoice and delivery note
    // lines lack.
    wwDBGrid12 = grid(QString::fromUtf8(ctl::OrderLineGrid));
    wwDBGrid12->addColumn(QStringLiteral("Serie"), QStringLiteral("Serie"), 6);
    wwDBGrid12->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 24);
    wwDBGrid12->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 4);
    wwDBGrid12->addColumn(QStringLiteral("Cantitate"), QStringLiteral("Cantit"), 6);
    wwDBGrid12->addColumn(QStringLiteral("PretUnitar"), QStringLiteral("PU"), 8);
    wwDBGrid12->addColumn(QStringLiteral("Valoare"), QStringLiteral("Val."), 8);
    wwDBGrid12->addColumn(QStringLiteral("ValoareTVA"), QStringLiteral("TVA"), 7);
    wwDBGrid12->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Cumparator"), 14);
    wwDBGrid12->setShowFooter(true);
    // The last-section stretch set by grid() is turned off. Unlike the invoice lines, no other
    // column is set to stretch.
    wwDBGrid12->horizontalHeader()->setStretchLastSection(false);
    wwDBNavigator12 = navigator(QStringLiteral("wwDBNavigator12"));
    wwDBNavigator12->setButtons({NavButton::Post, NavButton::Cancel, NavButton::Delete});
    addPlugButton(wwDBNavigator12, QStringLiteral("wwNavButton1"), QStringLiteral("Adauga produse"),
                  QStringLiteral("Adauga produse pe comanda"), QStringLiteral("wwNavButton1Click"));
    addPlugButton(wwDBNavigator12, QStringLiteral("wwDBNavigator12Button"), QStringLiteral("Eticheta"),
                  QStringLiteral("Eticheta"), QStringLiteral("wwDBNavigator12ButtonClick"));
    // Valideaza recomputes the order totals by calling adoPrComandateTotals directly rather than
    // through runAction. It does nothing while dm_ is null.
    wwDBNavigator12->addButton(QStringLiteral("wwDBNavigator12Button1"), QStringLiteral("Valideaza"),
                               QStringLiteral("Recalculeaza totalurile comenzii"), [this] {
                                   if (dm_)
                                       dm_->adoPrComandateTotals();
                               });
    addPlugButton(wwDBNavigator12, QStringLiteral("wwDBNavigator12Button2"), QStringLiteral("Previzualizeaza"),
                  QStringLiteral("Previzualizeaza"), QStringLiteral("wwDBNavigator12Button2Click"));

    return SideBySide(this, Stacked(this, QStringLiteral("Comenzi"), wwDBNavigator11, wwDBGrid11),
                      Stacked(this, QStringLiteral("Produse pe comanda"), wwDBNavigator12, wwDBGrid12), 2, 3);
}

QWidget* TfrmMain::buildDeliveryNotePage()
{
    // Delivery note list: number, date and currency.
    wwDBGrid2 = grid(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->addColumn(QStringLiteral("nf"), QStringLiteral(" Nr Aviz"), 6);
    wwDBGrid2->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 10);
    wwDBGrid2->addColumn(QStringLiteral("moneda"), QStringLiteral("Moneda"), 6);
    wwDBNavigator4 = navigator(QStringLiteral("wwDBNavigator4"));
    // Delete is the only standard button with its own hint here. Together with RecordViewDialog,
    // it sits beside the plug buttons added after it.
    wwDBNavigator4->setButtons({NavButton::Delete, NavButton::Post, NavButton::Cancel, NavButton::RecordViewDialog});
    wwDBNavigator4->setHint(NavButton::Delete, QStringLiteral("Sterge avizul curent"));
    addPlugButton(wwDBNavigator4, QStringLiteral("wwNavButton3"), QStringLiteral("Aviz nou"), QStringLiteral("Aviz nou"),
                  QStringLiteral("wwNavButton3Click"));
    addPlugButton(wwDBNavigator4, QString::fromUtf8(ctl::PreviewDeliveryNote), QStringLiteral("Previz."),
                  QStringLiteral("Previzualizare rapida"), QStringLiteral("wwDBNavigator4ButtonClick"));
    addPlugButton(wwDBNavigator4, QStringLiteral("wwDBNavigator4Button2"), QStringLiteral("D"),
                  QStringLiteral("Arata detalii"), QStringLiteral("wwDBNavigator4Button2Click"));
    // The validate button on wwDBNavigator4 runs the action named wwDBNavigator5ButtonClick.
    addPlugButton(wwDBNavigator4, QString::fromUtf8(ctl::ValidateDeliveryNote), QStringLiteral("Valideaza"),
                  QStringLiteral("Valideaza avizul"), QStringLiteral("wwDBNavigator5ButtonClick"));

    // Delivery note lines mirror the invoice lines' columns, with a footer and no stretched last
    // column.
    wwDBGrid5 = grid(QString::fromUtf8(ctl::DeliveryNoteLineGrid));
    wwDBGrid5->addColumn(QStringLiteral("Serie"), QStringLiteral("Cod"), 6);
    wwDBGrid5->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 28);
    wwDBGrid5->addColumn(QStringLiteral("Cantitate"), QStringLiteral("Cant"), 6);
    wwDBGrid5->addColumn(QStringLiteral("UM"), QStringLiteral("UM"), 4);
    wwDBGrid5->addColumn(QStringLiteral("PretUnitar"), QStringLiteral("P. U"), 8);
    wwDBGrid5->addColumn(QStringLiteral("Valoare"), QStringLiteral("Val"), 9);
    wwDBGrid5->addColumn(QStringLiteral("ValoareTVA"), QStringLiteral("TVA"), 8);
    wwDBGrid5->setShowFooter(true);
    wwDBGrid5->horizontalHeader()->setStretchLastSection(false);
    wwDBNavigator5 = navigator(QStringLiteral("wwDBNavigator5"));
    wwDBNavigator5->setButtons({NavButton::Post, NavButton::Cancel});
    // The add and delete buttons are named from ctl because AdvPageControl1Change enables them
    // only when the client has delivery notes.
    addPlugButton(wwDBNavigator5, QString::fromUtf8(ctl::AddDeliveryNoteLines), QStringLiteral("Adauga produse pe aviz"),
                  QStringLiteral("Adauga produse pe aviz"), QStringLiteral("wwNavButton12Click"));
    addPlugButton(wwDBNavigator5, QString::fromUtf8(ctl::DeleteDeliveryNoteLine), QStringLiteral("-"),
                  QStringLiteral("Sterge serviciul curent"), QStringLiteral("wwNavButton13Click"));

    return SideBySide(this, Stacked(this, QStringLiteral("Avize de insotire"), wwDBNavigator4, wwDBGrid2),
                      Stacked(this, QStringLiteral("Produse pe aviz"), wwDBNavigator5, wwDBGrid5), 2, 3);
}

void TfrmMain::bindSources(Tdm& dm)
{
    // All client controls share the adoClienti dataset, so they follow the client that is current
    // in it.
    wwDBGrid3->setDataSource(source(dm.adoClienti));
    clientDetails->setDataSource(source(dm.adoClienti));
    Intelegeri->setDataSource(source(dm.adoClienti));
    edCorespondenta->setDataSource(source(dm.adoClienti));
    edInstalare->setDataSource(source(dm.adoClienti));
    commentsNavigator->setDataSource(source(dm.adoClienti));
    edZiluna->setDataSource(source(dm.adoClienti));
    cbDiverse->setDataSource(source(dm.adoClienti));
    wwDBGrid15->setDataSource(source(dm.adoZiLuna));
    wwDBGrid16->setDataSource(source(dm.adoContracteExpira));

    // wwDBGrid1 and wwDBGrid7 are both bound to adoNrFAct, so the receipts page lists the same
    // invoices as the invoice page.
    const std::pair<widgets::DBGrid*, db::DataSet*> lists[] = {
        {wwDBGrid1, &dm.adoNrFAct},         {wwDBGrid4, &dm.adoPrCump},       {wwDBGrid6, &dm.adoIncasari},
        {wwDBGrid7, &dm.adoNrFAct},         {wwDBGrid13, &dm.adoClientContracte}, {wwDBGrid10, &dm.adoContract},
        {wwDBGrid14, &dm.adoLuniGratuite},  {wwDBGrid8, &dm.Garantii},        {wwDBGrid9, &dm.ProdusepeGarantii},
        {wwDBGrid11, &dm.adoComenzi},       {wwDBGrid12, &dm.adoPrComandate}, {wwDBGrid2, &dm.adoNrProf},
        {wwDBGrid5, &dm.adoPrProforma},
    };
    // One data source is taken per grid through source() from its dataset.
    for (const auto& [g, ds] : lists)
        g->setDataSource(source(*ds));

    // Each navigator gets the same dataset as the grid beside it. wwDBGrid7 has no navigator.
    const std::pair<widgets::DBNavigator*, db::DataSet*> navigators[] = {
        {wwDBNavigator3, &dm.adoNrFAct},    {wwDBNavigator2, &dm.adoPrCump},          {wwDBNavigator6, &dm.adoIncasari},
        {wwDBNavigator13, &dm.adoClientContracte}, {wwDBNavigator10, &dm.adoContract}, {wwDBNavigator14, &dm.adoLuniGratuite},
        {wwDBNavigator7, &dm.Garantii},     {wwDBNavigator8, &dm.ProdusepeGarantii},  {wwDBNavigator11, &dm.adoComenzi},
        {wwDBNavigator12, &dm.adoPrComandate}, {wwDBNavigator4, &dm.adoNrProf},       {wwDBNavigator5, &dm.adoPrProforma},
    };
    for (const auto& [n, ds] : navigators)
        n->setDataSource(source(*ds));
}

// ---- Page changes ------------------------------------------------------------------------

void TfrmMain::AdvPageControl1Change()
{
    // Until dm_ is set a page change does nothing at all: no reopen and no button or visibility
    // update.
    if (!dm_)
        return;
    const int page = AdvPageControl1->activePageIndex();

    // 1. The current client's delivery notes.
    db::Reopen(dm_->adoNrProf, QStringLiteral("pic"), ValueOf(dm_->adoClienti, QStringLiteral("id")));
    // The reopen above runs on every page change, whatever the page, with the current client's id
    // as parameter pic. The notes therefore follow the client last picked, and first() moves to
    // the first of them.
    dm_->adoNrProf.first();
    wwDBGrid7->refresh();

    // 2. Receipts: back on the invoice last made current.
    if (page == 1 && HasRows(dm_->adoClienti)) {
        // locate is skipped on an empty invoice set. Otherwise the invoice whose id equals
        // LastInvoiceId becomes current again.
        if (HasRows(dm_->adoNrFAct))
            dm_->adoNrFAct.locate(QStringLiteral("id"), {QVariant(qint64(dm_->LastInvoiceId))});
        wwDBGrid7->refresh();
        // Both buttons need receipts and invoices. Validate also needs NrChit to be 0, and the
        // short-circuit means that field is read only when there are receipts. With NrChit 0 both
        // are enabled; with NrChit 17 only preview is; with no receipts both are disabled.
        const bool receipts = HasRows(dm_->adoIncasari) && HasRows(dm_->adoNrFAct);
        wwDBNavigator6->setButtonEnabled(QString::fromUtf8(ctl::PreviewReceipt), receipts);
        wwDBNavigator6->setButtonEnabled(
            QString::fromUtf8(ctl::ValidateReceipt),
            receipts && dm_->adoIncasari.fieldByName(QStringLiteral("NrChit")).asInteger() == 0);
    }

    // 3. Delivery notes: their buttons follow whether the client has any.
    if (page == ctl::DeliveryNotePage) {
        // This tests the notes just reopened above for the current client. With none, previewing,
        // validating, adding lines and deleting lines are all disabled.
        const bool any = HasRows(dm_->adoNrProf);
        for (const char* name : {ctl::PreviewDeliveryNote, ctl::ValidateDeliveryNote})
            wwDBNavigator4->setButtonEnabled(QString::fromUtf8(name), any);
        for (const char* name : {ctl::AddDeliveryNoteLines, ctl::DeleteDeliveryNoteLine})
            wwDBNavigator5->setButtonEnabled(QString::fromUtf8(name), any);
    }
    // Runs on every page change, after the per-page updates.
    showOrderAndDeliveryLists();
}

void TfrmMain::showOrderAndDeliveryLists()
{
    // Orders and delivery notes are kept only by firms that do not issue free invoices;
    // a delivery note made from an invoice shows all the same.
    const bool shown = contractMode();
    // In contract mode the order and delivery note lists and their navigators are all shown.
    // Otherwise orders are hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBGrid11, wwDBGrid12, wwDBNavigator11, wwDBNavigator12})
        w->setVisible(shown);
    // Outside contract mode the delivery note widgets show only once deliveryNoteMade_ is set.
    // Nothing here clears the flag, so they stay visible afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBGrid2, wwDBGrid5, wwDBNavigator4, wwDBNavigator5})
        w->setVisible(shown || deliveryNoteMade_);
}

void TfrmMain::showNewDeliveryNote(const QVariant& id)
{
    // The flag must be set before the page switch, because the change handler's call to
    // showOrderAndDeliveryLists reads it.
    deliveryNoteMade_ = true;
    if (AdvPageControl1->activePageIndex() != ctl::DeliveryNotePage)
        AdvPageControl1->setActivePageIndex(ctl::DeliveryNotePage); // the page change reads the notes again
    else
        showOrderAndDeliveryLists();
    // Makes the new note current, but only when the client's note set is not empty.
    if (dm_ && HasRows(dm_->adoNrProf))
        dm_->adoNrProf.locate(QStringLiteral("id"), {id});
}

} // namespace invoicing
