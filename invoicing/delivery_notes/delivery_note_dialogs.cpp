/*
 * Builds two dialogs over the data module's delivery-note datasets. TfrmProfNoua takes a date and
 * a currency and inserts a note through InsertDeliveryNote; when that yields an id, it opens the
 * line-entry window for the new note through the showLineEntry callback. TfrmDetaliiAviz shows the
 * current note's fields beside an editable list of delegates from Delegati. After a yes/no
 * question, it puts the selected delegate on the note through PutDriverOnDeliveryNote. Every
 * button built by the local Button helper passes its click to widgets::RunGuarded.
 */
#include "invoicing/delivery_notes/delivery_note_dialogs.h"

#include "invoicing/data/data_module.h"
#include "invoicing/delivery_notes/delivery_note_rules.h"
#include "invoicing/lines/line_entry_append.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/record_view_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace invoicing {

using db::ValueOf;

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, std::function<void()> onClick)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    // With autoDefault off, Enter presses only the button made default explicitly, which is
    // BitBtn1 in both dialogs.
    b->setAutoDefault(false);
    // The dialog is the connection's context, so the handler is disconnected when the dialog is
    // destroyed.
    QObject::connect(b, &QPushButton::clicked, parent, [h = std::move(onClick)] { widgets::RunGuarded(h); });
    return b;
}

} // namespace

// ---- Aviz nou ----------------------------------------------------------------------------

TfrmProfNoua::TfrmProfNoua(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmProfNoua"));
    setWindowTitle(QStringLiteral("Aviz nou"));

    wwdata = new widgets::MonthCalendar(this);
    wwdata->setObjectName(QStringLiteral("wwdata"));
    wwdata->setMinimumDate(QDate(2010, 1, 1));
    wwdata->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    wwDBEdit1 = new widgets::DBEdit(this);
    wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
    // The recipient is read-only and shows adoClienti's current row: the note goes to the client
    // current in the main window and is not chosen here.
    wwDBEdit1->setDataSource(new widgets::DataSource(&dm.adoClienti, this));
    wwDBEdit1->setDataField(QStringLiteral("Cumparator"));
    wwDBEdit1->setReadOnly(true);
    wwMOneda = new QComboBox(this);
    wwMOneda->setObjectName(QStringLiteral("wwMOneda"));
    // The chosen text is passed to InsertDeliveryNote as the note's currency.
    wwMOneda->addItems({QStringLiteral("RON"), QStringLiteral("EURO"), QStringLiteral("$")});

    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("OK"), [this] { BitBtn1Click(); });
    BitBtn1->setDefault(true);
    BitBtn2 = Button(this, "BitBtn2", QStringLiteral("Renunta"), [this] { BitBtn2Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Catre:"), wwDBEdit1);
    form->addRow(QStringLiteral("Moneda"), wwMOneda);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    // Returns the month names as a function-local static list, built once on first use and handed
    // out by reference; FreeMonthChoices builds its list from it the same way, and
    // CanonicalMonthName matches typed text against those choices.
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Data avizului"), this));
    layout->addWidget(wwdata);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TfrmProfNoua::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events from the window system, such as restoring a minimized window, are
    // skipped, so the date and currency picked are not reset.
    if (!e->spontaneous())
        widgets::RunGuarded([this] { FormShow(); });
}

void TfrmProfNoua::FormShow()
{
    // Each program-initiated show resets the date to now() and the currency to the first item.
    wwdata->setDate(now().date());
    wwMOneda->setCurrentIndex(0);
}

void TfrmProfNoua::BitBtn1Click()
{
    const QVariant id = InsertDeliveryNote(dm_, QDateTime(wwdata->date(), QTime(0, 0)), wwMOneda->currentText());
    // The dialog closes whether or not a note was inserted; a null id just skips opening the line
    // entry.
    accept();
    if (id.isNull())
        return;
    // nf is read from adoNrProf's current row for the line-entry window's title.
    const QString nf = ValueOf(dm_.adoNrProf, QStringLiteral("nf")).toString();
    // With no showLineEntry callback set, no line-entry window opens, but the delete-line button
    // below is still enabled.
    if (showLineEntry)
        showLineEntry(static_cast<int>(LineEntryMode::DeliveryNote), QStringLiteral("Adauga produse pe avizul ") + nf);
    dm_.windows().setEnabled(Window::Main, ctl::DeleteDeliveryNoteLine, true);
}

void TfrmProfNoua::BitBtn2Click()
{
    // Cancels only a pending insert or edit on adoNrProf; a closed or browsing dataset is left
    // alone.
    if (dm_.adoNrProf.active() && dm_.adoNrProf.state() != db::DataSetState::Browse)
        dm_.adoNrProf.cancel();
    reject();
}

// ---- Detalii aviz --------------------------------------------------------------------------

TfrmDetaliiAviz::TfrmDetaliiAviz(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmDetaliiAviz"));
    setWindowTitle(QStringLiteral("Detalii aviz"));

    details = new widgets::RecordViewPanel(this);
    details->setObjectName(QStringLiteral("wwRecordViewPanel1"));
    details->setFields({QStringLiteral("nf\tNr aviz"), QStringLiteral("data\tData"), QStringLiteral("DataExped"),
                        QStringLiteral("Valoare"), QStringLiteral("ValoareTVA"), QStringLiteral("Total"),
                        QStringLiteral("Operator"), QStringLiteral("CNP"), QStringLiteral("Auto"),
                        QStringLiteral("Delegat"), QStringLiteral("CI"), QStringLiteral("CINR")});
    details->setDataSource(new widgets::DataSource(&dm.adoNrProf, this));

    // The grid and the navigator share one DataSource, so both act on the same Delegati row.
    auto* delegates = new widgets::DataSource(&dm.Delegati, this);
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(delegates);
    wwDBGrid1->addColumn(QStringLiteral("Nume"), QStringLiteral("Nume"), 11);
    wwDBGrid1->addColumn(QStringLiteral("Prenume"), QStringLiteral("Prenume"), 11);
    wwDBGrid1->addColumn(QStringLiteral("SerieCI"), QStringLiteral("CI"), 4);
    wwDBGrid1->addColumn(QStringLiteral("NrCI"), QStringLiteral("NrCI"), 8);
    wwDBGrid1->addColumn(QStringLiteral("Sectia"), QStringLiteral("Sectia"), 12);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    delegatesNavigator = new widgets::DBNavigator(this);
    delegatesNavigator->setObjectName(QStringLiteral("wwDBNavigator1"));
    delegatesNavigator->setDataSource(delegates);
    // The navigator has no move buttons; the grid is used to select a delegate.
    delegatesNavigator->setButtons({widgets::NavButton::Insert, widgets::NavButton::Delete, widgets::NavButton::Edit,
                                    widgets::NavButton::Post, widgets::NavButton::Cancel});

    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("<--"), [this] { BitBtn1Click(); });
    BitBtn1->setToolTip(QStringLiteral("Adauga acest sofer ca delegat pe avizul curent"));
    BitBtn1->setDefault(true);
    // OK and Inchide only close the dialog; neither posts nor cancels pending changes in adoNrProf
    // or Delegati.
    BitBtn2 = Button(this, "BitBtn2", QStringLiteral("OK"), [this] { accept(); });
    BitBtn3 = Button(this, "BitBtn3", QStringLiteral("Inchide"), [this] { reject(); });

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(BitBtn1);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("<b>Delegati</b>"), this));
    right->addWidget(delegatesNavigator);
    right->addWidget(wwDBGrid1, 1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(details, 3);
    columns->addLayout(middle);
    columns->addLayout(right, 4);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    details->setMinimumWidth(330);
    setMinimumSize(820, 440);
    resize(900, 480);
}

void TfrmDetaliiAviz::BitBtn1Click()
{
    // Only an explicit Yes goes on; any other answer leaves the note unchanged.
    if (sys::Dialogs().askYesNo(QStringLiteral("Treceti acest sofer pe aviz ca delegat?")) != sys::Answer::Yes)
        return;
    // Passes the Delegati dataset itself, whose current row is the delegate selected in the grid.
    PutDriverOnDeliveryNote(dm_, dm_.Delegati);
}

} // namespace invoicing
