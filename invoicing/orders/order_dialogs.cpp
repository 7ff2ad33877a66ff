/*
 * Builds three order dialogs. The first collects a new order's date and remark. The second shows
 * and edits the current row of the data module's adoComenzi. The third picks a period for order
 * reports. Every button comes from Button, which runs its handler through RunGuarded. The
 * new-order dialog expects prepare with the current moment before it is shown. The totals dialog
 * has no report logic of its own: its buttons call the BitBtn12Click and BitBtn14Click callbacks.
 */
#include "invoicing/orders/order_dialogs.h"

#include "invoicing/data/data_module.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/record_view_panel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// Buttons are not auto-default, so Enter presses only the one marked default. The handler is
// connected with the parent as context and runs through widgets::RunGuarded.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, std::function<void()> onClick)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, parent, [h = std::move(onClick)] { widgets::RunGuarded(h); });
    return b;
}

} // namespace

// ---- Comanda noua ---------------------------------------------------------------------------

TfrmComandaNoua::TfrmComandaNoua(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComandaNoua"));
    setWindowTitle(QStringLiteral("Comanda noua"));
    data = new widgets::DateTimePicker(this);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    data->setCalendarPopup(true);
    data->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    Comentariu = new QLineEdit(this);
    Comentariu->setObjectName(QStringLiteral("Comentariu"));
    Comentariu->setMaxLength(240);
    Comentariu->setMinimumWidth(360);

    // OK accepts only when order() returns a value; on a null date order() has already shown its
    // message and the dialog stays open.
    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("OK"), [this] {
        if (order())
            accept();
    });
    BitBtn1->setDefault(true);
    BitBtn2 = Button(this, "BitBtn2", QStringLiteral("Renunta"), [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data *"), data);
    form->addRow(QStringLiteral("Observatii"), Comentariu);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Takes the date from now but keeps its time apart, because the picker shows only the date;
// order() joins them again. Example: prepared at 14:35, an order for any picked day is stamped
// 14:35.
void TfrmComandaNoua::prepare(const QDateTime& now)
{
    data->setDate(now.date());
    time_ = now.time();
    // Emptied so a reused dialog doesn't carry the last remark.
    Comentariu->clear();
}

std::optional<NewOrder> TfrmComandaNoua::order() const
{
    // A null date is the only refusal; an empty remark is accepted.
    if (data->isNull()) {
        sys::Dialogs().message(QStringLiteral("Introduceti data comenzii"));
        return std::nullopt;
    }
    return NewOrder{QDateTime(data->date(), time_), Comentariu->text()};
}

// ---- Detalii comanda -------------------------------------------------------------------------

TfrmDetaliiCom::TfrmDetaliiCom(Tdm& dm, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetaliiCom"));
    setWindowTitle(QStringLiteral("Detalii comanda"));
    // Panel and navigator share one source over dm.adoComenzi, so both act on whichever order is
    // current there.
    auto* source = new widgets::DataSource(&dm.adoComenzi, this);
    details = new widgets::RecordViewPanel(this);
    details->setObjectName(QStringLiteral("wwRecordViewPanel1"));
    // An entry may hold a field and, after a tab, the caption shown for it, so Achitata appears as
    // Facturata; entries without a tab give only the field.
    details->setFields({QStringLiteral("bifat\tB"), QStringLiteral("id\tNr"), QStringLiteral("data\tData"),
                        QStringLiteral("Achitata\tFacturata"), QStringLiteral("Comentariu"), QStringLiteral("Total"),
                        QStringLiteral("Valoare"), QStringLiteral("ValoareTVA")});
    details->setDataSource(source);
    navigator = new widgets::DBNavigator(this);
    navigator->setObjectName(QStringLiteral("wwDBNavigator1"));
    navigator->setDataSource(source);
    // Only delete, edit, post and cancel are offered; there are no buttons to insert or move
    // between records.
    navigator->setButtons({widgets::NavButton::Delete, widgets::NavButton::Edit, widgets::NavButton::Post,
                           widgets::NavButton::Cancel});
    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("OK"), [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(navigator);
    layout->addWidget(details, 1);
    layout->addLayout(buttons);
    setMinimumSize(420, 360);
    resize(520, 420);
}

// ---- Totalizator comenzi -----------------------------------------------------------------------

TfrmComenzi::TfrmComenzi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComenzi"));
    setWindowTitle(QStringLiteral("Totalizator comenzi"));
    dt1 = new widgets::MonthCalendar(this);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt2 = new widgets::MonthCalendar(this);
    dt2->setObjectName(QStringLiteral("dt2"));
    for (widgets::MonthCalendar* c : {dt1, dt2})
        c->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    // The report buttons do nothing until the owner assigns the callbacks; an empty std::function
    // is skipped.
    BitBtn12 = Button(this, "BitBtn12", QStringLiteral("Previzualizare raport"), [this] {
        if (BitBtn12Click)
            BitBtn12Click();
    });
    BitBtn14 = Button(this, "BitBtn14", QStringLiteral("Etichete A4"), [this] {
        if (BitBtn14Click)
            BitBtn14Click();
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("de la"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("pana la"), this), 0, 1);
    grid->addWidget(dt1, 1, 0);
    grid->addWidget(dt2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn12);
    buttons->addWidget(BitBtn14);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Panou pentru previzualizarea comenzilor din perioada aleasa"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

} // namespace invoicing
