// Pages "Clienti", "Facturi emise", "Incasari facute" and "Avize emise".
#include "invoicing/settings/nomenclatoare.h"

#include "invoicing/data/data_module.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/record_view_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace invoicing {

using widgets::NavButton;

namespace {

// The four dialog buttons that every navigator on these pages carries. The invoice, receipt and
// delivery-note navigators have only these, so they offer no insert, post or cancel.
const QList<NavButton> GridPackDialogs = {NavButton::FilterDialog, NavButton::RecordViewDialog,
                                          NavButton::LocateDialog, NavButton::SearchDialog};

// A dark red label for the read-only pages' hint that changes are made from the main panel.
QLabel* Note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #800000;"));
    return label;
}

} // namespace

void TNomenclatoare::buildClientsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    wwDBNavigator2 = new widgets::DBNavigator(page);
    wwDBNavigator2->setObjectName(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setDataSource(source(dm_.adoClienti));
    // Only the clients navigator adds the move buttons and Insert, Post and Cancel to the dialog
    // buttons.
    wwDBNavigator2->setButtons(widgets::DBNavigator::MoveButtons()
                               + QList<NavButton>{NavButton::Insert, NavButton::Post, NavButton::Cancel}
                               + GridPackDialogs);
    // Every Iesire button calls wwDBNavigator1IesireClick. Its close() goes through done, so
    // FormClose runs.
    wwDBNavigator2->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), {},
                              [this] { wwDBNavigator1IesireClick(); });
    layout->addWidget(wwDBNavigator2);

    auto* row = new QHBoxLayout;
    // Each column spec is a field, a width and a title separated by tabs;
    // "Cumparator\t30\tCumparator" shows field Cumparator, 30 wide, under the title Cumparator.
    // Every grid on these pages uses this form.
    wwDBGrid3 = makeGrid(page, dm_.adoClienti,
                         {QStringLiteral("Cumparator\t30\tCumparator"), QStringLiteral("Sediul\t30\tSediul"),
                          QStringLiteral("email\t18\tEmail"), QStringLiteral("Mobil\t12\tMobil"),
                          QStringLiteral("Contact\t15\tContact")});
    wwDBGrid3->setObjectName(QStringLiteral("wwDBGrid3"));
    // makeGrid makes every grid read-only, so this call must come after it to turn the clients
    // grid back to editable.
    wwDBGrid3->setReadOnly(false);
    // A stretch of 3 against the panel's 2 gives the grid three fifths of the row's width.
    row->addWidget(wwDBGrid3, 3);

    wwRecordViewPanel4 = new widgets::RecordViewPanel(page);
    wwRecordViewPanel4->setObjectName(QStringLiteral("wwRecordViewPanel4"));
    wwRecordViewPanel4->setDataSource(source(dm_.adoClienti));
    // Panel entries are a field and a caption separated by a tab, so Comentariu shows as "Nr
    // Contract" and Aplatitpanape as "A platit pana pe".
    wwRecordViewPanel4->setFields(
        {QStringLiteral("Zona\tZona"), QStringLiteral("Telefon\tTelefon"), QStringLiteral("Mobil\tMobil"),
         QStringLiteral("Comentariu\tNr Contract"), QStringLiteral("Sold\tSold"),
         QStringLiteral("Ultimaplata\tUltimaplata"), QStringLiteral("Aplatitpanape\tA platit pana pe"),
         QStringLiteral("Stare\tStare"), QStringLiteral("TipAbon\tTipAbon"), QStringLiteral("Diverse\tDiverse"),
         QStringLiteral("check\tcheck"), QStringLiteral("Activ\tActiv"), QStringLiteral("Delegat\tDelegat"),
         QStringLiteral("SerieBuletin\tSerieBuletin"), QStringLiteral("NrBuletin\tNrBuletin"),
         QStringLiteral("Sectia\tSectia")});
    row->addWidget(wwRecordViewPanel4, 2);
    layout->addLayout(row);
}

void TNomenclatoare::buildInvoicesPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(Note(QStringLiteral("Modificarile se fac din panoul principal pentru facturi."), page));
    bar->addStretch(1);
    wwDBNavigator3 = new widgets::DBNavigator(page);
    wwDBNavigator3->setObjectName(QStringLiteral("wwDBNavigator3"));
    wwDBNavigator3->setDataSource(source(dm_.adoToateFacturile));
    // With only the dialog buttons and a read-only grid, no invoice can be changed from this page.
    wwDBNavigator3->setButtons(GridPackDialogs);
    wwDBNavigator3->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), {},
                              [this] { wwDBNavigator1IesireClick(); });
    wwDBNavigator3->addButton(QStringLiteral("ExportExcel"), QStringLiteral("Export Excel"), {},
                              [this] { wwDBNavigator3Button1Click(); });
    bar->addWidget(wwDBNavigator3);
    layout->addLayout(bar);

    wwDBGrid2 = makeGrid(page, dm_.adoToateFacturile,
                         {QStringLiteral("nf\t8\tNr fact"), QStringLiteral("data\t11\tData"),
                          QStringLiteral("DataExped\t11\tDataExped"), QStringLiteral("Valoare\t10\tValoare"),
                          QStringLiteral("ValoareTVA\t9\tTVA"), QStringLiteral("Total\t10\tTotal"),
                          QStringLiteral("Achitata\t7\tAchitata"), QStringLiteral("C.Cumparator\t28\tC.Cumparator"),
                          QStringLiteral("CUI\t12\tCUI"), QStringLiteral("Termenplata\t10\tTermenplata"),
                          QStringLiteral("moneda\t6\tMoneda")});
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    // Dates and amounts get their display formats by field name, and setColumnFormat skips any
    // name missing from the grid.
    setColumnFormat(wwDBGrid2, {QStringLiteral("data"), QStringLiteral("DataExped")}, QStringLiteral("dd.mm.yyyy"));
    setColumnFormat(wwDBGrid2, {QStringLiteral("Valoare"), QStringLiteral("ValoareTVA"), QStringLiteral("Total")},
                    QStringLiteral("0.00"));
    // The paid flag shows as a checkbox. The if leaves the grid unchanged when there is no
    // Achitata column.
    if (widgets::GridColumn* paid = wwDBGrid2->column(QStringLiteral("Achitata")))
        paid->kind = widgets::ColumnKind::CheckBox;
    layout->addWidget(wwDBGrid2);
}

void TNomenclatoare::buildReceiptsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(Note(QStringLiteral("Modificarile se fac din panoul principal pentru chitante."), page));
    bar->addStretch(1);
    wwDBNavigator12 = new widgets::DBNavigator(page);
    wwDBNavigator12->setObjectName(QStringLiteral("wwDBNavigator12"));
    wwDBNavigator12->setDataSource(source(dm_.adoToateIncasarile));
    wwDBNavigator12->setButtons(GridPackDialogs);
    wwDBNavigator12->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), {},
                               [this] { wwDBNavigator1IesireClick(); });
    wwDBNavigator12->addButton(QStringLiteral("ExportExcel"), QStringLiteral("Export Excel"), {},
                               [this] { wwDBNavigator12ButtonClick(); });
    // Only the receipts page has a Print button, and it is bound to wwDBNavigator12Button1Click.
    wwDBNavigator12->addButton(QStringLiteral("Print"), QStringLiteral("Print"), {},
                               [this] { wwDBNavigator12Button1Click(); });
    bar->addWidget(wwDBNavigator12);
    layout->addLayout(bar);

    // Field Cam8 is shown under the title Casier.
    wwDBGrid11 = makeGrid(page, dm_.adoToateIncasarile,
                          {QStringLiteral("NrChit\t8\tNr"), QStringLiteral("Datachitantei\t11\tData"),
                           QStringLiteral("AmPrimitDeLa\t25\tAmPrimitDeLa"), QStringLiteral("ModPlata\t14\tModPlata"),
                           QStringLiteral("Suma\t10\tSuma"), QStringLiteral("Reprezentand\t20\tReprezentand"),
                           QStringLiteral("Adresa\t20\tAdresa"), QStringLiteral("Comentariu\t18\tComentariu"),
                           QStringLiteral("Cam8\t15\tCasier"), QStringLiteral("moneda\t6\tMoneda")});
    wwDBGrid11->setObjectName(QStringLiteral("wwDBGrid11"));
    setColumnFormat(wwDBGrid11, {QStringLiteral("Datachitantei")}, QStringLiteral("dd.mm.yyyy"));
    setColumnFormat(wwDBGrid11, {QStringLiteral("Suma")}, QStringLiteral("0.00"));
    layout->addWidget(wwDBGrid11);
}

void TNomenclatoare::buildDeliveryNotesPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    wwDBNavigator7 = new widgets::DBNavigator(page);
    wwDBNavigator7->setObjectName(QStringLiteral("wwDBNavigator7"));
    // Proforme is opened and requeried by PageControl1Change when this page is shown, not while it
    // is built.
    wwDBNavigator7->setDataSource(source(dm_.Proforme));
    wwDBNavigator7->setButtons(GridPackDialogs);
    wwDBNavigator7->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), {},
                              [this] { wwDBNavigator1IesireClick(); });
    layout->addWidget(wwDBNavigator7);

    wwDBGrid4 = makeGrid(page, dm_.Proforme,
                         {QStringLiteral("nf\t8\tNr Aviz"), QStringLiteral("data\t11\tData"),
                          QStringLiteral("Valoare\t12\tValoare"), QStringLiteral("ValoareTVA\t12\tValoareTVA"),
                          QStringLiteral("Total\t12\tTotal")});
    wwDBGrid4->setObjectName(QStringLiteral("wwDBGrid4"));
    setColumnFormat(wwDBGrid4, {QStringLiteral("Valoare"), QStringLiteral("ValoareTVA"), QStringLiteral("Total")},
                    QStringLiteral("0.00"));
    // Unlike the invoice and receipt grids this grid is editable, although its navigator has no
    // Post or Cancel button.
    wwDBGrid4->setReadOnly(false);
    layout->addWidget(wwDBGrid4);
}

} // namespace invoicing
