// Page "Setari program": the settings row Setari (the firm's identity, VAT, exchange
// rates, document numbers and series, window switches) and the price update.
#include "invoicing/settings/nomenclatoare.h"

#include "invoicing/data/data_module.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/record_view_panel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

using widgets::NavButton;

namespace {

// Creates a DBEdit bound to one field of the given source. The tooltip is set only for a non-empty
// hint, and the object name is taken from Latin-1 text.
widgets::DBEdit* FieldEdit(QWidget* parent, widgets::DataSource* source, const char* name, const QString& field,
                           const QString& hint = {})
{
    auto* e = new widgets::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataSource(source);
    e->setDataField(field);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}

// Creates a checkbox bound to one field. The field is stored as the strings "1" and "0".
widgets::DBCheckBox* FieldCheck(QWidget* parent, widgets::DataSource* source, const char* name, const QString& field,
                                const QString& caption)
{
    auto* c = new widgets::DBCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDataSource(source);
    c->setDataField(field);
    c->setValues(QStringLiteral("1"), QStringLiteral("0"));
    return c;
}

} // namespace

// Every editor, checkbox and panel on this page is bound to the single source setari. The two
// navigators therefore post or cancel the same Setari row, whichever group box they sit in.
void TNomenclatoare::buildSettingsPage(QWidget* page)
{
    widgets::DataSource* setari = source(dm_.adoSetari);
    // The two columns on top, the window switches below them across the page: their
    // long captions would not leave a 1024-wide screen room for both columns.
    auto* pageLayout = new QVBoxLayout(page);
    auto* layout = new QHBoxLayout;
    pageLayout->addLayout(layout, 1);

    // The firm's identity and the defaults printed for the delegate.
    auto* firm = new QGroupBox(QStringLiteral("Datele firmei mele si alte date ce apar implicit pentru Delegat, Buletin etc"),
                               page);
    auto* fl = new QVBoxLayout(firm);
    wwRecordViewPanel1 = new widgets::RecordViewPanel(firm);
    wwRecordViewPanel1->setObjectName(QStringLiteral("wwRecordViewPanel1"));
    // Shows the fields in two columns; each entry is a field name and its caption, separated by a
    // tab.
    wwRecordViewPanel1->setColumnCount(2);
    wwRecordViewPanel1->setDataSource(setari);
    // Field names such as "CONT (EUR)" keep their space and parentheses as written.
    wwRecordViewPanel1->setFields(
        {QStringLiteral("NumeFirma\tFirma"), QStringLiteral("Adresa\tAdresa"), QStringLiteral("Judet\tJudet"),
         QStringLiteral("Tel\tTel"), QStringLiteral("Fax\tFax"), QStringLiteral("Mobil\tMobil"),
         QStringLiteral("Program\tProgram"), QStringLiteral("Sectia\tSectia"), QStringLiteral("Delegat\tDelegat"),
         QStringLiteral("SerieBI\tSerie BI"), QStringLiteral("Mijl\tMijloc transport"),
         QStringLiteral("NrBul\tNr Buletin"), QStringLiteral("Nr\tNr"), QStringLiteral("RegCom\tReg Com"),
         QStringLiteral("CUI\tCUI"), QStringLiteral("Email\tEmail"), QStringLiteral("www\tWWW"),
         QStringLiteral("CapitalSoc\tCapital Soc."), QStringLiteral("AdrsPctLucru\tAdrsPctLucru"),
         QStringLiteral("Cont\tCont"), QStringLiteral("Banca\tBanca"), QStringLiteral("Banca2\tBanca2"),
         QStringLiteral("Cont2\tCont2"), QStringLiteral("CONT (EUR)\tCont (EUR)"),
         QStringLiteral("CONT_TREZORERIE\tCont trezorerie"), QStringLiteral("TREZORERIE\tTrezorerie")});
    fl->addWidget(wwRecordViewPanel1);
    wwDBNavigator4 = new widgets::DBNavigator(firm);
    wwDBNavigator4->setObjectName(QStringLiteral("wwDBNavigator4"));
    wwDBNavigator4->setDataSource(setari);
    wwDBNavigator4->setButtons({NavButton::Post, NavButton::Cancel});
    // "Iesire" reuses the price page's wwDBNavigator1IesireClick handler.
    wwDBNavigator4->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), {},
                              [this] { wwDBNavigator1IesireClick(); });
    fl->addWidget(wwDBNavigator4);
    // The firm's block takes 3 parts of the width and the right column 2.
    layout->addWidget(firm, 3);

    auto* right = new QVBoxLayout;

    // VAT, exchange rates and the price update.
    auto* other = new QGroupBox(QStringLiteral("Alte setari"), page);
    auto* ol = new QFormLayout(other);
    // Nothing links this checkbox to the VAT rate field. The FTVA label below tells the user to
    // change both by hand.
    ckTVA = FieldCheck(other, setari, "ckTVA", QStringLiteral("PlatitorTVA"), QStringLiteral("Platitor TVA?"));
    ol->addRow(QStringLiteral("Firma platitoare de TVA?"), ckTVA);
    DBEdit2 = FieldEdit(other, setari, "DBEdit2", QStringLiteral("cotaTVA"));
    ol->addRow(QStringLiteral("Cota TVA"), DBEdit2);
    auto* ftva = new QLabel(QStringLiteral("Pentru FTVA, debifati  Platitor TVA si setati cota TVA pe 0"), other);
    ftva->setWordWrap(true);
    ftva->setStyleSheet(QStringLiteral("color: #800000;"));
    ol->addRow(ftva);
    // The rates the price update uses (lei for one euro, for one dollar).
    edCursEuro = FieldEdit(other, setari, "edCursEuro", QStringLiteral("CursEuro"),
                           QStringLiteral("Cati lei face un euro (folosit la actualizarea listei de preturi)"));
    ol->addRow(QStringLiteral("Curs Euro"), edCursEuro);
    edCursDolar = FieldEdit(other, setari, "edCursDolar", QStringLiteral("CursDolar"),
                            QStringLiteral("Cati lei face un dolar (folosit la actualizarea listei de preturi)"));
    ol->addRow(QStringLiteral("Curs Dolar"), edCursDolar);
    Button2 = new QPushButton(QStringLiteral("Actualizeaza lista preturi"), other);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(
        QStringLiteral("Recalculeaza lista de preturi functie de care valuta e completata in dreptul acelui produs"));
    // Like the password box, the button runs its handler inside widgets::RunGuarded.
    connect(Button2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([&] { Button2Click(); }); });
    wwDBNavigator8 = new widgets::DBNavigator(other);
    wwDBNavigator8->setObjectName(QStringLiteral("wwDBNavigator8"));
    wwDBNavigator8->setDataSource(setari);
    wwDBNavigator8->setButtons({NavButton::Post, NavButton::Cancel});
    auto* actions = new QHBoxLayout;
    actions->addWidget(Button2);
    actions->addStretch(1);
    actions->addWidget(wwDBNavigator8);
    ol->addRow(actions);
    right->addWidget(other);

    // Document numbers and series.
    auto* numbers = new QGroupBox(QStringLiteral("Setari referitoare la nr si formatul campurilor: Nr fact si Nr chit"),
                                  page);
    auto* nl = new QFormLayout(numbers);
    // These four fields hold the next invoice and receipt numbers and the two series.
    wwDBEdit1 = FieldEdit(numbers, setari, "wwDBEdit1", QStringLiteral("NrdeFactura"),
                          QStringLiteral("Nr facturii care urmeaza sa fie emisa"));
    nl->addRow(QStringLiteral("Nr facturii"), wwDBEdit1);
    wwDBEdit2 = FieldEdit(numbers, setari, "wwDBEdit2", QStringLiteral("Nrdechitanta"),
                          QStringLiteral("Nr urmatoarei chitantei care va fi emise"));
    nl->addRow(QStringLiteral("Nr chitantei"), wwDBEdit2);
    wwDBEdit3 = FieldEdit(numbers, setari, "wwDBEdit3", QStringLiteral("SeriaFact"),
                          QStringLiteral("Nr primei facturi de azi"));
    nl->addRow(QStringLiteral("Seria facturii"), wwDBEdit3);
    wwDBEdit4 = FieldEdit(numbers, setari, "wwDBEdit4", QStringLiteral("SeriaChit"),
                          QStringLiteral("Nr primei facturi de azi"));
    nl->addRow(QStringLiteral("Seria chitantei"), wwDBEdit4);
    right->addWidget(numbers);

    // Window switches.
    auto* switches = new QVBoxLayout;
    // The switches are parented to the page, not to a group box. They go in the switches layout,
    // which is placed below both columns at the end of this method.
    DBCheckBox1 = FieldCheck(page, setari, "DBCheckBox1", QStringLiteral("Aplatitpanape"),
                             QStringLiteral("Arata fereastra de A platit pana pe dupa validarea unei facturi (pt abonati)"));
    DBCheckBox2 = FieldCheck(page, setari, "DBCheckBox2", QStringLiteral("ContractNou"),
                             QStringLiteral("Arata fereastra de Contract Nou dupa Client Nou (pt abonati)"));
    DBCheckBox3 = FieldCheck(
        page, setari, "DBCheckBox3", QStringLiteral("Factproforma"),
        QStringLiteral("Arata fereastra de factura pentru servicii contract (nebifat arata factura produse)"));
    for (widgets::DBCheckBox* c : {DBCheckBox1, DBCheckBox2, DBCheckBox3})
        switches->addWidget(c);
    // The stretch pushes the two right-hand groups to the top of their column.
    right->addStretch(1);
    layout->addLayout(right, 2);
    // The switches row is added without stretch, so the columns row (stretch 1) takes all spare
    // height.
    pageLayout->addLayout(switches);
}

} // namespace invoicing
