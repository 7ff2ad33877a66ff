// The main window's frame and its own handlers: creation, activation, showing and
// closing, the client search and the full list, the read-only switches, the footers
// and the status bar. The pages and menus are built in main_window_*.cpp.
#include "invoicing/shell/main_window.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/access_keys.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/grid_dialogs.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/window_placement.h"
#include "platform/db/dataset.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QCoreApplication>
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/date_typing.h"
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace invoicing {

using db::HasRows;
using db::ValueOf;

namespace {

const QString MainCaption = QStringLiteral("-- BELMISK-- program de facturari si evidenta clienti");
const QString EditOnCaption = QStringLiteral("Vreau sa modific in tabel-On");
const QString EditOffCaption = QStringLiteral("Vreau sa modific in tabel-Off");

} // namespace

// ---- Creation -----------------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(MainCaption);
    // FormCreate: the first title-click sort is descending; dates with ".", decimals with ",".
    sorting.SortAscending = false;
    db::DataSet::setDefaultFormatSettings(suite::FormatSettings::invoicing());

    buildToolbar();
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName(QStringLiteral("splitClientsDocuments"));
    split_->addWidget(buildClientPages());
    split_->addWidget(buildDocumentPages());
    split_->setStretchFactor(0, 2);
    split_->setStretchFactor(1, 3);
    split_->setSizes({2000, 3000});
    split_->setChildrenCollapsible(false);
    setCentralWidget(split_);

    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The two short panels widen with the font so that their texts fit; the last one
    // takes what is left.
    const double scale = std::max(1.0, StatusBar1->fontMetrics().averageCharWidth() / 5.0);
    StatusBar1->setPanelWidths({int(100 * scale), int(150 * scale), 250, 220, 50});
    setStatusBar(StatusBar1);

    buildMainMenu();
    buildPopupMenus();
    giveAccessKeys();
    widgets::InstallMenuKeys(this);
    // A navigator never gets narrower than its buttons: the panes beside it give way.
    for (widgets::DBNavigator* n : findChildren<widgets::DBNavigator*>())
        n->setMinimumWidth(n->sizeHint().width());

    sys::OnActivate(this, [this] {
        if (ignoreNextActivation_) {
            // The window comes back from its own "no client" message: not a new activation.
            ignoreNextActivation_ = false;
            return;
        }
        widgets::RunGuarded([this] { FormActivate(); });
    });
    resize(1024, 700); // until it is first shown, maximised or where the user left it
    widgets::KeepWindowPlacement(*this, QStringLiteral("\\Software\\Belmisk\\frmMain"));
}

TfrmMain::~TfrmMain() = default;

widgets::DataSource* TfrmMain::source(db::DataSet& ds)
{
    widgets::DataSource*& s = sources_[&ds];
    if (!s) {
        s = new widgets::DataSource(&ds, this);
        s->setObjectName(QStringLiteral("ds") + ds.name());
    }
    return s;
}

void TfrmMain::setDataModule(Tdm& dm)
{
    dm_ = &dm;
    bindSources(dm);
    // A long client list is read in the background after it shows: its count is shown
    // once the last rows are in.
    connect(source(dm.adoClienti), &widgets::DataSource::dataEvent, this, [this](db::DataEvent e, db::Field*) {
        if (e == db::DataEvent::RowsAppended && !dm_->adoClienti.moreToRead())
            showClientCount();
    });
}

// ---- Plug-in points -------------------------------------------------------------------

QString TfrmMain::NotAvailableText()
{
    return widgets::PluggedActions::NotAvailableText();
}

void TfrmMain::setAction(const QString& handler, std::function<void()> action)
{
    actions_.set(handler, std::move(action));
}

void TfrmMain::runAction(const QString& handler)
{
    // The client actions act on the current client, which the start may still hold back.
    if (dm_)
        dm_->OpenHeldClientList();
    actions_.run(handler);
}

// ---- Activation, showing, closing ------------------------------------------------------

void TfrmMain::FormActivate()
{
    if (activating_ || !dm_)
        return;
    activating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{activating_};

    AdvPageControl2->setActivePageIndex(0);
    setWindowTitle(MainCaption);
    // A date refused while typed into the working date re-activates the window with its
    // message: what the user typed stays for him to mend.
    if (!widgets::TypingOf(*calendar).active())
        calendar->setDateTime(now());
    showClientCount();
    StatusBar1->setPanelText(1, QStringLiteral("Data curenta: ") +
                                    suite::FormatDateTime(QStringLiteral("dd.mm.yyyy"), now(), dm_->fs));
    StatusBar1->setPanelText(2, QStringLiteral("Client curent: ") +
                                    ValueOf(dm_->adoClienti, QStringLiteral("Cumparator")).toString());
    setListsReadOnly(true);

    const bool anyClient = HasRows(dm_->adoClienti);
    // An empty list may only be a search or filter that matched nothing: then the way back
    // to the full list stays open, and the database's clients are not denied.
    const bool narrowed = !anyClient && AnyClientStored(*dm_);
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(BitBtn13), static_cast<QWidget*>(BitBtn2),
                       static_cast<QWidget*>(BitBtn8), static_cast<QWidget*>(BitBtn9), static_cast<QWidget*>(BitBtn11),
                       static_cast<QWidget*>(wwDBNavigator3)})
        w->setEnabled(anyClient);
    BitBtn6->setEnabled(anyClient || narrowed);
    if (!narrowed)
        BitBtn5->setEnabled(anyClient); // a filter in force keeps it as the filter left it
    if (!anyClient) {
        for (widgets::DBNavigator* n : {wwDBNavigator2, wwDBNavigator6, wwDBNavigator4})
            n->setEnabled(false);
    }
    if (anyClient || narrowed) {
        noClientSaid_ = false;
    } else if (!noClientSaid_) {
        // Said once, not after every dialog that closes over the empty window.
        noClientSaid_ = true;
        ignoreNextActivation_ = true;
        sys::Dialogs().message(QStringLiteral("Nu aveti nici un client in baza!"));
        // Activations that do not come back from the message count again.
        QTimer::singleShot(500, this, [this] { ignoreNextActivation_ = false; });
    }

    // The current client's delivery notes and, through their scroll, their lines.
    if (anyClient && !dm_->adoNrProf.active()) {
        dm_->adoNrProf.setParam(QStringLiteral("pic"), ValueOf(dm_->adoClienti, QStringLiteral("id")));
        dm_->adoNrProf.open();
    }
}

void TfrmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!e->spontaneous())
        widgets::RunGuarded([this] { FormShow(); });
}

void TfrmMain::FormShow()
{
    if (dm_)
        dm_->OpenHeldClientList(); // the start may still hold it back for the login window
    AdvPageControl1->setActivePageIndex(0);
    if (!dm_ || !HasRows(dm_->adoSetari))
        return;
    const bool freeInvoices = ValueOf(dm_->adoSetari, QStringLiteral("Factproforma")).toInt() != 0;
    if (!freeInvoices && now().date().day() == 1)
        sys::Dialogs().message(QStringLiteral(
            "Aveti de emis proforme. Este ziua de 1. Daca doriti sa emiteti la toti proformele, atunci click dreapta "
            "pe tabelul de clienti si alegeti Adauga proforma din contract tuturor activilor +neplata "));
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    // Closing the working window ends the program; the data module closes the
    // connections when the program destroys it.
    QMainWindow::closeEvent(e);
    QCoreApplication::quit();
}

void TfrmMain::Iesire1Click()
{
    close();
}

// ---- Menus of this window ---------------------------------------------------------------

void TfrmMain::Nomenclatoare1Click()
{
    if (!dm_)
        return;
    for (db::DataSet* ds : {&dm_->adoPr, &dm_->adoToateFacturile, &dm_->adoToateIncasarile})
        if (!ds->active())
            ds->open();
    runAction(QStringLiteral("Nomenclatoare1Click"));
}

void TfrmMain::Despre1Click()
{
    widgets::ShowAboutBox(this, QStringLiteral("frmDespre"), QStringLiteral("BELMISK"),
                          QStringLiteral("program de facturari si evidenta clienti"));
}

// ---- Client list: search, full list, filters, dialogs -----------------------------------

void TfrmMain::edSearchKeyPress(QChar key)
{
    if (!dm_ || (key != QLatin1Char('\r') && key != QLatin1Char('\n')))
        return;
    if (!SearchClients(*dm_, edSearch->text()))
        return;
    showClientCount();
    if (!HasRows(dm_->adoClienti) && AnyClientStored(*dm_))
        sys::Dialogs().message(kNoClientMatches);
}

void TfrmMain::BitBtn5Click()
{
    runAction(QStringLiteral("BitBtn5Click"));
}

void TfrmMain::BitBtn6Click()
{
    if (!dm_)
        return;
    ShowAllClients(*dm_);
    BitBtn5->setEnabled(true);
    showClientCount();
}

void TfrmMain::Filtrare1Click()
{
    if (dm_)
        widgets::FilterDialog::Show(*source(dm_->adoClienti), this);
}

void TfrmMain::Cautare1Click()
{
    if (dm_)
        widgets::SearchDialog::Show(*source(dm_->adoClienti), this);
}

void TfrmMain::Detalii1Click()
{
    if (dm_ && HasRows(dm_->adoClienti))
        widgets::RecordViewDialog::Show(*source(dm_->adoClienti), {}, this);
}

void TfrmMain::Detalii2Click()
{
    if (dm_ && HasRows(dm_->adoNrFAct))
        widgets::RecordViewDialog::Show(*source(dm_->adoNrFAct), {}, this);
}

void TfrmMain::asads1Click()
{
    InvoiceListForClient = true;
    runAction(QStringLiteral("asads1Click"));
}

void TfrmMain::otalzi1Click()
{
    InvoiceListForClient = false;
    runAction(QStringLiteral("otalzi1Click"));
}

void TfrmMain::Button1Click()
{
    // A new contract for the current client, from the contracts page.
    if (!dm_ || !HasRows(dm_->adoClienti))
        return;
    AdvPageControl1->setActivePageIndex(2);
    wwDBNavigator13->pressButton(QStringLiteral("wwNavButton10"));
}

void TfrmMain::BitBtn4Click()
{
    if (dm_)
        dm_->RecalcClientBalance();
}

// ---- Sorting ------------------------------------------------------------------------------

void TfrmMain::TitleButtonClick(widgets::DBGrid& grid, const QString& fieldName)
{
    // Each list sorts its own dataset; the direction is the window's.
    if (db::DataSet* ds = grid.dataSet(); ds && ds->active())
        sorting.sort(*ds, fieldName);
}

void TfrmMain::enableSortOnTitles(widgets::DBGrid* g)
{
    g->onTitleButtonClick = [this, g](const QString& field) { TitleButtonClick(*g, field); };
}

// ---- Read-only switches ---------------------------------------------------------------------

QList<widgets::DBGrid*> TfrmMain::switchedLists() const
{
    return {wwDBGrid3, wwDBGrid4, wwDBGrid2, wwDBGrid1, wwDBGrid6};
}

void TfrmMain::setListsReadOnly(bool readOnly)
{
    for (widgets::DBGrid* g : switchedLists())
        g->setReadOnly(readOnly);
    Modifica1->setText(readOnly ? EditOnCaption : EditOffCaption);
}

void TfrmMain::Modifica1Click()
{
    setListsReadOnly(!wwDBGrid3->isReadOnly());
}

void TfrmMain::abeledoarinCitireFals1Click()
{
    Modifica1Click();
    abeledoarinCitireFals1->setText(wwDBGrid3->isReadOnly() ? QStringLiteral("Tabele doar in citire-Fals")
                                                            : QStringLiteral("Tabele doar in citire-Adevarat"));
}

void TfrmMain::abeledoarincitire1Click()
{
    const bool editable = wwDBGrid1->isReadOnly();
    wwDBGrid1->setReadOnly(!editable);
    abeledoarinCitireFals1->setText(editable ? QStringLiteral("Vreau sa modific in tabel - On")
                                             : QStringLiteral("Vreau sa modific in tabel - Off"));
}

void TfrmMain::wwDBNavigator3ButtonClick()
{
    wwDBGrid1->setReadOnly(false);
}

void TfrmMain::wwDBGrid3DblClick()
{
    wwDBGrid3->setReadOnly(false);
}

// ---- Footers and status bar ---------------------------------------------------------------

void TfrmMain::wwDBGrid3UpdateFooter()
{
    wwDBGrid3->setColumnFooter(QStringLiteral("Cumparator"), QStringLiteral(" Clienti=") + clientCountText());
}

void TfrmMain::wwDBGrid4UpdateFooter()
{
    wwDBGrid4->setColumnFooter(QStringLiteral("Valoare"), Edit1->text());
    wwDBGrid4->setColumnFooter(QStringLiteral("ValoareTVA"), Edit2->text());
}

QString TfrmMain::clientCountText() const
{
    if (!dm_ || !dm_->adoClienti.active())
        return QStringLiteral("0");
    // A long list still being read is counted once its last rows are in (not read whole
    // here just to count it).
    if (dm_->adoClienti.moreToRead())
        return {};
    return QString::number(dm_->adoClienti.recordCount());
}

void TfrmMain::showClientCount()
{
    const QString count = clientCountText();
    StatusBar1->setPanelText(0, count.isEmpty() ? QStringLiteral("Clienti:") : QStringLiteral("Clienti: ") + count);
}

bool TfrmMain::contractMode() const
{
    return dm_ && HasRows(dm_->adoSetari) && ValueOf(dm_->adoSetari, QStringLiteral("Factproforma")).toInt() == 0;
}

} // namespace invoicing
