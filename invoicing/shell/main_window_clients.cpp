// The main window's client pages: the client table, the client's details and comments,
// and the calendar page (clients with a note on a day of the month, contracts that end
// in the month).
#include "invoicing/shell/main_window.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/clients/client_states.h"
#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/record_view_panel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// Offered as the pick list of the LuniGratuite field on the details page; the values are text, and
// the last entry is not a number like the others.
const QStringList FreeMonthsList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                    QStringLiteral("nu are")};
// Items of the cbDiverse combo on the calendar page; the combo is editable, so a client's Diverse
// field may also hold text that is not in this list.
const QStringList DayNotes = {QStringLiteral("Plata"),          QStringLiteral("Amanare"),
                              QStringLiteral("Suspendare"),     QStringLiteral("Debransare net"),
                              QStringLiteral("Debransare tv"),  QStringLiteral("Interventie net"),
                              QStringLiteral("Interventie tv"), QStringLiteral("Interventie fibra"),
                              QStringLiteral("Interventie net+tv"), QStringLiteral("Anunt publicitar")};

// Returns a titled group box owned by `parent` with no layout; each caller gives the box its own
// layout.
QGroupBox* Framed(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    return box;
}

} // namespace

// The page order matters: AdvPageControl2Change reacts only from index 3 on, so the calendar page
// must stay fourth. Each builder also fills the window's control fields, so those pointers are set
// once this returns.
QWidget* TfrmMain::buildClientPages()
{
    AdvPageControl2 = pageControl(QStringLiteral("AdvPageControl2"),
                                  {{QStringLiteral("Tabel clienti"), buildClientTable()},
                                   {QStringLiteral("Detalii clienti"), buildClientDetails()},
                                   {QStringLiteral("Comentarii client"), buildClientComments()},
                                   {QStringLiteral("Zi diverse, Contracte care expira"), buildCalendarPage()}},
                                  [this] { AdvPageControl2Change(); });
    return AdvPageControl2;
}

// The client list: each column is given as field name, caption and width. Double-clicks and the
// footer are handled by the window's own handlers, and clicking a title sorts the list.
QWidget* TfrmMain::buildClientTable()
{
    wwDBGrid3 = grid(QStringLiteral("wwDBGrid3"));
    wwDBGrid3->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 18);
    wwDBGrid3->addColumn(QStringLiteral("AdresaCorespondenta"), QStringLiteral("Adrs Coresp"), 14);
    wwDBGrid3->addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 10);
    wwDBGrid3->addColumn(QStringLiteral("TipAbon"), QStringLiteral("TipAbon"), 11);
    wwDBGrid3->addColumn(QStringLiteral("Sold"), QStringLiteral("Sold"), 10);
    // Stare holds codes; the grid shows the labels that ClientStateCodeLabels maps them to.
    widgets::GridColumn& state = wwDBGrid3->addColumn(QStringLiteral("Stare"), QStringLiteral("Stare"), 12);
    state.kind = widgets::ColumnKind::CodeToLabel;
    state.codeLabels = ClientStateCodeLabels();
    wwDBGrid3->addColumn(QStringLiteral("Ultimaluna"), QStringLiteral("Ultm luna ach"), 11);
    wwDBGrid3->addColumn(QStringLiteral("AnulUltimeiLuni"), QStringLiteral("Anul"), 5);
    wwDBGrid3->addColumn(QStringLiteral("UltimaFactura"), QStringLiteral("UltimaFactura"), 10);
    // ProgramFacturare is edited by picking from BillingPrograms in the cell.
    widgets::GridColumn& program = wwDBGrid3->addColumn(QStringLiteral("ProgramFacturare"), QStringLiteral("PrgFact"), 8);
    program.kind = widgets::ColumnKind::PickList;
    program.pickList = BillingPrograms();
    wwDBGrid3->addColumn(QStringLiteral("UrmLunaGrat"), QStringLiteral("UrmLunaGrat"), 10);
    wwDBGrid3->addColumn(QStringLiteral("FormaProprietate"), QStringLiteral("FrmPropr"), 8);
    wwDBGrid3->addColumn(QStringLiteral("NrCtrct"), QStringLiteral("NrCtrct"), 10);
    // The footer's text is not set here: the grid asks for it through onUpdateFooter, which calls
    // wwDBGrid3UpdateFooter.
    wwDBGrid3->setShowFooter(true);
    wwDBGrid3->onUpdateFooter = [this] { wwDBGrid3UpdateFooter(); };
    wwDBGrid3->onDblClick = [this] { wwDBGrid3DblClick(); };
    enableSortOnTitles(wwDBGrid3);
    return wwDBGrid3;
}

// A record view of the current client's remaining fields, laid out in three columns.
QWidget* TfrmMain::buildClientDetails()
{
    clientDetails = new widgets::RecordViewPanel(this);
    clientDetails->setObjectName(QStringLiteral("clientDetails"));
    clientDetails->setColumnCount(3);
    clientDetails->setFields({
        QStringLiteral("Banca"), QStringLiteral("Cont"), QStringLiteral("CUI"), QStringLiteral("RegCom"),
        QStringLiteral("Judet"), QStringLiteral("SerieBuletinC"), QStringLiteral("NrBuletinC"),
        QStringLiteral("SectiaC"), QStringLiteral("CNPDelegat\tCNP Delegat"), QStringLiteral("Sediul\tDomiciliu/Sediu"),
        QStringLiteral("TipAbon"), QStringLiteral("Comentariu\tContract"), QStringLiteral("Contact"),
        QStringLiteral("IP"), QStringLiteral("MAC"), QStringLiteral("Echipament"), QStringLiteral("FormaProprietate"),
        QStringLiteral("email\tEmail"), QStringLiteral("LuniGratuite"), QStringLiteral("SerieBuletin"),
        QStringLiteral("NrBuletin"), QStringLiteral("Sectia"), QStringLiteral("Delegat"),
    });
    // Pick lists are attached by field name, so each name here must match an entry given to
    // setFields above.
    clientDetails->setPickList(QStringLiteral("Echipament"), EquipmentKinds());
    clientDetails->setPickList(QStringLiteral("FormaProprietate"), OwnershipForms());
    clientDetails->setPickList(QStringLiteral("LuniGratuite"), FreeMonthsList);
    return clientDetails;
}

// The comments page: the client's agreements in a rich edit and two address fields, all edited
// through one navigator.
QWidget* TfrmMain::buildClientComments()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    // The objectName stays the designer name wwDBNavigator9 even though the field is called
    // commentsNavigator, because the data module finds controls by objectName.
    commentsNavigator = navigator(QStringLiteral("wwDBNavigator9"));
    // Only Edit, Post and Cancel: this page can change the current client's record but cannot move
    // to another client, add one or delete one.
    commentsNavigator->setButtons({widgets::NavButton::Edit, widgets::NavButton::Post, widgets::NavButton::Cancel});
    layout->addWidget(commentsNavigator);

    auto* body = new QHBoxLayout;
    Intelegeri = new widgets::DBRichEdit(page);
    Intelegeri->setObjectName(QStringLiteral("Intelegeri"));
    Intelegeri->setDataField(QStringLiteral("Intelegeri"));
    auto* notes = Framed(QStringLiteral("Intelegeri"), page);
    (new QVBoxLayout(notes))->addWidget(Intelegeri);
    // Stretch factors 3 and 2 give the agreements about three fifths of the row and the addresses
    // two fifths.
    body->addWidget(notes, 3);

    auto* addresses = Framed(QStringLiteral("Adrese"), page);
    auto* form = new QFormLayout(addresses);
    edCorespondenta = new widgets::DBEdit(addresses);
    edCorespondenta->setObjectName(QStringLiteral("edCorespondenta"));
    edCorespondenta->setDataField(QStringLiteral("AdresaCorespondenta"));
    form->addRow(QStringLiteral("Corespondenta"), edCorespondenta);
    edInstalare = new widgets::DBEdit(addresses);
    edInstalare->setObjectName(QStringLiteral("edInstalare"));
    edInstalare->setDataField(QStringLiteral("AdresaEchipament"));
    form->addRow(QStringLiteral("Adresa instalare"), edInstalare);
    body->addWidget(addresses, 2);
    layout->addLayout(body, 1);
    return page;
}

// The calendar page: the calendar and the current client's day note on the left, and on the right
// the clients listed for the chosen day and the contracts ending in the chosen month.
QWidget* TfrmMain::buildCalendarPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    wwCalendar = new widgets::MonthCalendar(page);
    wwCalendar->setObjectName(QStringLiteral("wwCalendar"));
    wwCalendar->setMaximumWidth(300);
    // Romanian month and day names, with weeks starting on Monday.
    wwCalendar->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    wwCalendar->setFirstDayOfWeek(Qt::Monday);
    left->addWidget(wwCalendar);
    auto* note = Framed(QStringLiteral("Clientul curent"), page);
    auto* form = new QFormLayout(note);
    edZiluna = new widgets::DBEdit(note);
    edZiluna->setObjectName(QStringLiteral("edZiluna"));
    // Ziluna is the current client's day of the month; wwCalendarClick filters wwDBGrid15 by the
    // calendar's day number.
    edZiluna->setDataField(QStringLiteral("Ziluna"));
    form->addRow(QStringLiteral("Zi diverse"), edZiluna);
    cbDiverse = new widgets::DBComboBox(note);
    cbDiverse->setObjectName(QStringLiteral("cbDiverse"));
    cbDiverse->setEditable(true);
    cbDiverse->setItemList(DayNotes);
    cbDiverse->setDataField(QStringLiteral("Diverse"));
    form->addRow(QStringLiteral("Diverse"), cbDiverse);
    left->addWidget(note);
    BitBtn10 = new QPushButton(QStringLiteral("Print"), page);
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    BitBtn10->setToolTip(QStringLiteral("Previzualizeaza tabelele"));
    // Print goes through runAction by handler name, so the preview is plugged in later with
    // setAction; RunGuarded wraps the call.
    connect(BitBtn10, &QPushButton::clicked, this,
            [this] { widgets::RunGuarded([this] { runAction(QStringLiteral("BitBtn10Click")); }); });
    left->addWidget(BitBtn10, 0, Qt::AlignLeft);
    left->addStretch();
    layout->addLayout(left);

    auto* lists = new QSplitter(Qt::Horizontal, page);
    wwDBGrid15 = grid(QStringLiteral("wwDBGrid15"));
    wwDBGrid15->setToolTip(QStringLiteral("Tabel cu ce este de facut in data de  la Zi diverse"));
    wwDBGrid15->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Cumparator"), 16);
    wwDBGrid15->addColumn(QStringLiteral("Sediul"), QStringLiteral("Domiciliu"), 15);
    wwDBGrid15->addColumn(QStringLiteral("Ziluna"), QStringLiteral("Zi diverse"), 9);
    wwDBGrid15->addColumn(QStringLiteral("Diverse"), QStringLiteral("Diverse"), 13);
    // Both lists only show query results; editing happens on the client pages.
    wwDBGrid15->setReadOnly(true);
    lists->addWidget(wwDBGrid15);

    wwDBGrid16 = grid(QStringLiteral("wwDBGrid16"));
    wwDBGrid16->setToolTip(QStringLiteral("Contractele care expira in luna din calendarul alaturat"));
    wwDBGrid16->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Cumparator"), 16);
    wwDBGrid16->addColumn(QStringLiteral("Sediul"), QStringLiteral("Domiciliu"), 15);
    wwDBGrid16->addColumn(QStringLiteral("DataStop"), QStringLiteral("Data incetare contract"), 18);
    wwDBGrid16->setReadOnly(true);
    // A double-click on a contract jumps to its client (see wwDBGrid16DblClick).
    wwDBGrid16->onDblClick = [this] { wwDBGrid16DblClick(); };
    lists->addWidget(wwDBGrid16);
    layout->addWidget(lists, 1);

    // A change of date reloads both lists. The date set by AdvPageControl2Change is blocked from
    // this signal, so that reload runs only once.
    connect(wwCalendar, &widgets::MonthCalendar::changed, this,
            [this](const QDate&) { widgets::RunGuarded([this] { wwCalendarClick(); }); });
    return page;
}

// Runs only for the calendar page (index 3) or later. It resets the calendar to the date from
// `now`, which tests can fix, then reloads once by hand, because the blocked signal will not.
void TfrmMain::AdvPageControl2Change()
{
    if (AdvPageControl2->activePageIndex() < 3)
        return;
    {
        const QSignalBlocker quiet(wwCalendar);
        wwCalendar->setDate(now().date());
    }
    wwCalendarClick();
}

// Does nothing before setDataModule has run. Example: a date with day 15 in month 3 reopens
// adoZiLuna with zl = 15 and adoContracteExpira with pm = 3 and py set to that date's year.
void TfrmMain::wwCalendarClick()
{
    if (!dm_)
        return;
    const QDate day = wwCalendar->date();
    // The day of the month alone selects the clients, so the same clients show on that day in
    // every month.
    db::Reopen(dm_->adoZiLuna, QStringLiteral("zl"), day.day());
    // The query is closed before both parameters change and opened only after, so it runs once
    // with the month and year together.
    dm_->adoContracteExpira.close();
    dm_->adoContracteExpira.setParam(QStringLiteral("pm"), day.month());
    dm_->adoContracteExpira.setParam(QStringLiteral("py"), day.year());
    dm_->adoContracteExpira.open();
}

// Does nothing when there is no data module or the contract list is empty.
void TfrmMain::wwDBGrid16DblClick()
{
    if (!dm_ || !db::HasRows(dm_->adoContracteExpira))
        return;
    // The client's id is read from the contract row before the client filter is cancelled.
    const QVariant clientId = db::ValueOf(dm_->adoContracteExpira, QStringLiteral("id"));
    // Cancelling the filter first means a client that the filter hid can still be found.
    BitBtn6Click();
    // The client list moves to the contract's client by id, and the client-driven lists follow the
    // new current client.
    dm_->adoClienti.locate(QStringLiteral("id"), {clientId});
}

} // namespace invoicing
