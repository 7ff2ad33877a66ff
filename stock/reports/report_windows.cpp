/*
 * Builds the four report dialogs in code and passes what the user enters to StockReports or to the
 * data module. Every button gets an object name and runs its handler through RunGuarded, and each
 * button row is pushed to the right by a leading stretch. TfrmBC passes a number and a year, and
 * TfrmFisaMag passes a choice and a date range, to their print calls. TfrmRapFact previews the
 * exits between two calendar dates. TfrmSetari shows the current product's rows of adoSTOCA in a
 * grid with an editing navigator.
 */
#include "stock/reports/report_windows.h"

#include "platform/db/dataset_helpers.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "stock/data/data_module.h"
#include "stock/reports/stock_reports.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace stock {

namespace {

// The handler is moved into a connection owned by `owner`, and each click runs it inside
// RunGuarded.
QPushButton* button(QWidget* owner, const char* name, const QString& caption, std::function<void()> onClick)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &QPushButton::clicked, owner, [handler = std::move(onClick)] { widgets::RunGuarded(handler); });
    return b;
}

// The leading stretch pushes every widget to the right end of the row.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* l = new QHBoxLayout;
    l->addStretch(1);
    for (QWidget* w : widgets)
        l->addWidget(w);
    return l;
}

// Sets the object name and returns the same widget, so creating, naming and assigning fit in one
// expression.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Calendars name their months and days in Romanian, as the rest of the program does.
template <typename W>
W* romanian(W* w)
{
    w->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    return w;
}

} // namespace

// ---- TfrmBC ---------------------------------------------------------------------------

TfrmBC::TfrmBC(StockReports& reports, QWidget* parent) : QDialog(parent), reports_(reports)
{
    setObjectName(QStringLiteral("frmBC"));
    setWindowTitle(QStringLiteral("Print BC"));
    auto* layout = new QVBoxLayout(this);

    // The criterion is fixed to "Dupa nr" and disabled, because the print looks up a voucher only
    // by number and year.
    rg1 = named(new widgets::RadioGroup(QStringLiteral("Criteriu"), this), "rg1");
    rg1->setItems({QStringLiteral("Dupa nr"), QStringLiteral("Dupa perioada")});
    rg1->setItemIndex(0);
    rg1->setEnabled(false);
    layout->addWidget(rg1);

    // Any stored voucher number can be asked for: numbers grow without a ceiling.
    edStart = named(new widgets::SpinEdit(this), "edStart");
    edStart->setRange(0, std::numeric_limits<int>::max());
    edStart->setValue(0);
    edYear = named(new widgets::SpinEdit(this), "edYear");
    // Years are limited to 2009 through 2050; FormShow sets the current year before each showing.
    edYear->setRange(2009, 2050);
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Nr BC"), this));
    number->addWidget(edStart, 1);
    number->addWidget(new QLabel(QStringLiteral("din "), this));
    number->addWidget(edYear);
    layout->addLayout(number);

    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Printeaza"), [this] { BitBtn2Click(); });
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Iesire"), [this] { reject(); });
    BitBtn2->setDefault(true);
    layout->addLayout(row({BitBtn2, BitBtn1}));
}

// Called before each showing, so the year starts again from the current one while the number keeps
// its last value.
void TfrmBC::FormShow(int currentYear)
{
    rg1->setItemIndex(0);
    edYear->setValue(currentYear);
}

void TfrmBC::BitBtn2Click()
{
    // The boxes hold whole numbers in their ranges; a number still being typed is taken
    // as the box shows it once left.
    edStart->interpretText();
    // Both boxes commit any typed text before their values are read. The print then looks up that
    // number among the vouchers dated within that year.
    edYear->interpretText();
    reports_.PrintVoucher(edStart->value(), edYear->value());
}

// ---- TfrmRapFact ----------------------------------------------------------------------

TfrmRapFact::TfrmRapFact(StockReports& reports, QWidget* parent) : QDialog(parent), reports_(reports)
{
    setObjectName(QStringLiteral("frmRapFact"));
    setWindowTitle(QStringLiteral("Raportare iesiri pe factura"));
    auto* layout = new QGridLayout(this);
    dt1 = romanian(named(new widgets::MonthCalendar(this), "dt1"));
    dt2 = romanian(named(new widgets::MonthCalendar(this), "dt2"));
    layout->addWidget(new QLabel(QStringLiteral("De la data"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Pana la data"), this), 0, 1);
    layout->addWidget(dt1, 1, 0);
    layout->addWidget(dt2, 1, 1);
    // The two calendar dates are passed as they stand, and PreviewInvoicedExits includes the whole
    // end day by comparing below the next day.
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Previzualizare"),
                     [this] { reports_.PreviewInvoicedExits(dt1->date(), dt2->date()); });
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Iesire"), [this] { reject(); });
    layout->addLayout(row({BitBtn1, BitBtn2}), 2, 0, 1, 2);
}

// ---- TfrmFisaMag ----------------------------------------------------------------------

TfrmFisaMag::TfrmFisaMag(StockReports& reports, QWidget* parent) : QDialog(parent), reports_(reports)
{
    setObjectName(QStringLiteral("frmFisaMag"));
    setWindowTitle(QStringLiteral("Fisa magazie"));
    auto* layout = new QVBoxLayout(this);
    rg1 = named(new widgets::RadioGroup(QStringLiteral("Printeaza"), this), "rg1");
    rg1->setItems({QStringLiteral("Tot istoricul"), QStringLiteral("Istoricul pe perioada")});
    rg1->setItemIndex(0);
    layout->addWidget(rg1);
    dt1 = romanian(named(new widgets::DateTimePicker(this), "dt1"));
    dt2 = romanian(named(new widgets::DateTimePicker(this), "dt2"));
    // The period defaults to the first day of the current year through today.
    const QDate today = QDate::currentDate();
    dt1->setDate(QDate(today.year(), 1, 1));
    dt2->setDate(today);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("De la"), this));
    period->addWidget(dt1, 1);
    period->addWidget(new QLabel(QStringLiteral("pana la"), this));
    period->addWidget(dt2, 1);
    layout->addLayout(period);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"), [this] { BitBtn1Click(); });
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Renunta"), [this] { reject(); });
    BitBtn1->setDefault(true);
    layout->addLayout(row({BitBtn1, BitBtn2}));
}

void TfrmFisaMag::BitBtn1Click()
{
    // Index 1 is "Istoricul pe perioada". When the whole history is chosen, the dates are still
    // passed, but PrintStockCard binds no date parameters.
    reports_.PrintStockCard(rg1->itemIndex() == 1, dt1->date(), dt2->date());
}

// ---- TfrmSetari -----------------------------------------------------------------------

TfrmSetari::TfrmSetari(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmSetari"));
    setWindowTitle(QStringLiteral("Stoc actual"));
    resize(900, 360);
    auto* layout = new QVBoxLayout(this);
    Label1 = named(new QLabel(this), "Label1");
    layout->addWidget(Label1);
    // The data source ties both the grid and the navigator to adoSTOCA, so edits made through the
    // navigator go straight to that dataset.
    dsStoca_ = new widgets::DataSource(&dm_.adoSTOCA, this);
    dsStoca_->setObjectName(QStringLiteral("dsStoca"));
    wwDBGrid1 = named(new widgets::DBGrid(this), "wwDBGrid1");
    wwDBGrid1->setDataSource(dsStoca_);
    // Each column gives the field name, its caption and a width; the first one, Cantit_in, is
    // captioned "-->".
    wwDBGrid1->addColumn(QStringLiteral("Cantit_in"), QStringLiteral("-->"), 10);
    wwDBGrid1->addColumn(QStringLiteral("PretTVA"), QStringLiteral("PretTVA"), 10);
    wwDBGrid1->addColumn(QStringLiteral("PretTotalTVA"), QStringLiteral("PretTotalTVA"), 12);
    wwDBGrid1->addColumn(QStringLiteral("Pret"), QStringLiteral("Pret fara tva"), 10);
    wwDBGrid1->addColumn(QStringLiteral("PretTotal"), QStringLiteral("PretTotal fara tva"), 12);
    wwDBGrid1->addColumn(QStringLiteral("Cod"), QStringLiteral("Cod"), 10);
    wwDBGrid1->addColumn(QStringLiteral("id_produs_in"), QStringLiteral("Id_p_in"), 8);
    wwDBGrid1->addColumn(QStringLiteral("Idnir"), QStringLiteral("Idnir"), 7);
    wwDBGrid1->addColumn(QStringLiteral("keyin"), QStringLiteral("keyin"), 7);
    wwDBGrid1->addColumn(QStringLiteral("TVA"), QStringLiteral("TVA"), 8);
    wwDBGrid1->addColumn(QStringLiteral("COTATVA"), QStringLiteral("COTATVA"), 8);
    wwDBGrid1->addColumn(QStringLiteral("Pretiesire"), QStringLiteral("Pretiesire"), 10);
    layout->addWidget(wwDBGrid1, 1);
    wwDBNavigator1 = named(new widgets::DBNavigator(this), "wwDBNavigator1");
    wwDBNavigator1->setDataSource(dsStoca_);
    // The navigator offers the move buttons plus insert, delete, edit, post and cancel, so the
    // layers are changed directly.
    QList<widgets::NavButton> buttons = widgets::DBNavigator::MoveButtons();
    buttons << widgets::NavButton::Insert << widgets::NavButton::Delete << widgets::NavButton::Edit
            << widgets::NavButton::Post << widgets::NavButton::Cancel;
    wwDBNavigator1->setButtons(buttons);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Inchide"), [this] { accept(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(wwDBNavigator1);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);
}

void TfrmSetari::ShowCurrentProduct()
{
    // The current product's CodM from adoMat becomes the idp parameter. The dataset is closed
    // first so the new parameter applies when it opens again.
    const QVariant product = db::ValueOf(dm_.adoMat, QStringLiteral("CodM"));
    dm_.adoSTOCA.close();
    dm_.adoSTOCA.setParam(QStringLiteral("idp"), product);
    dm_.adoSTOCA.open();
    Label1->setText(db::ValueOf(dm_.adoMat, QStringLiteral("Denumire")).toString() +
                    QStringLiteral("; Id_produs_in=") + product.toString());
}

} // namespace stock
