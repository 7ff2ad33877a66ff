/*
 * Quick filters for the main window's client list. The radio group's item index is a QuickFilter
 * value. Most choices become a statement and parameters through QuickFilterStatement. showClients
 * then puts that statement into adoClienti, and if it cannot be opened it falls back to the full
 * list. The advanced choice goes to the host, and the two service choices only show a message.
 * rgfiltClick, FormActivate and FormClose share the work of showing or hiding the three pairs of
 * inputs (address, date, service code). Applying a filter also switches the main window's BitBtn5.
 */
#include "invoicing/clients/client_filter_dialog.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/clients/client_register_host.h"
#include "invoicing/clients/client_states.h"
#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/radio_group.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace invoicing {

namespace {

// The position of each caption is its QuickFilter value: there are 16 captions for the values 0 to
// 15. Reordering the captions changes what each choice runs.
const char* const Captions[] = {
    "Toti. (fara filtrare)",
    "Filtrare avansata",
    "Cei cu sold >0",
    "Cei cu sold <0",
    "Dupa sediu:",
    "Cei cu sold >=0",
    "Cei care au platit pana in <= data",
    "Cei care au platit dupa > data",
    "Toti cei Activi si cu servicii de:",
    "Toti Activii",
    "Toti Decablatii Temp",
    "Toti Decablatii Definitiv",
    "Toti cei intrerupti pt neplata",
    "Toti cei cu servicii :",
    "Toti activii fara cei care au platit in avans",
    "Toti care au platit in avans",
};
// The list sorts names as the rest of the program does (letter case ignored).
const QString ByName = QStringLiteral(" Order By Cumparator COLLATE ROCASE");

// The start of the day. Dates are bound as date-times at 00:00.
QDateTime Midnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Returns nullopt for FilterAdvanced, FilterActiveWithServices, FilterWithServices and any index
// outside the switch. Every other choice gets its own statement.
std::optional<ClientListStatement> QuickFilterStatement(int choice, const QString& address, const QDate& date,
                                                        const QDateTime& workingDate)
{
    const QString all = QStringLiteral("Select * from Clienti");
    // A state choice gives, for example, "Select * from Clienti Where Stare=" followed by the
    // state's number, with no ORDER BY added.
    const auto inState = [&](ClientState s) {
        return ClientListStatement{all + QStringLiteral(" Where Stare=") + QString::number(s), {}};
    };
    switch (choice) {
    case FilterAll:
        return ClientListStatement{all + ByName, {}};
    case FilterSoldPositive:
        return ClientListStatement{all + QStringLiteral(" Where Sold > 0") + ByName, {}};
    case FilterSoldNegative:
        return ClientListStatement{all + QStringLiteral(" Where Sold <0") + ByName, {}};
    // The address is bound as :sediu and is never spliced into the SQL text.
    case FilterByAddress:
        // The text is found literally anywhere in the address, letter case ignored.
        return ClientListStatement{all + QStringLiteral(" Where rocontains(Sediul, :sediu)") + ByName,
                                   {{QStringLiteral("sediu"), address}}};
    case FilterSoldNotNegative:
        return ClientListStatement{all + QStringLiteral(" Where Sold >=0") + ByName, {}};
    // A client with no paid-until date counts as paid up to the date. The comparison uses the
    // day's midnight. For the date 31 March, a client stored as paid through March (31 March
    // 23:59:59) is greater than :pd, so it falls under FilterPaidAfter instead.
    case FilterPaidUntilAtMost:
        return ClientListStatement{all + QStringLiteral(" Where Aplatitpanape is null or Aplatitpanape <= :pd"),
                                   {{QStringLiteral("pd"), Midnight(date)}}};
    case FilterPaidAfter:
        return ClientListStatement{all + QStringLiteral(" Where Aplatitpanape > :pd"),
                                   {{QStringLiteral("pd"), Midnight(date)}}};
    case FilterActive:
        return inState(StareActiv);
    case FilterDisconnectedOnRequest:
        return inState(StareDecablatLaCerere);
    case FilterDisconnectedForGood:
        return inState(StareDecablatDefinitiv);
    case FilterStoppedForNonPayment:
        return inState(StareOpritNeplata);
    case FilterActiveNotPaidAhead:
        // Active clients (stare=1) that have no paid-until date, or one from the fixed lower date
        // up to one month before the working date. The working date keeps its time here. For
        // example, working date 10 May 14:00 gives :pd2 = 10 April 14:00.
        return ClientListStatement{
            all + QStringLiteral("  where stare=1 and (aplatitpanape is null or aplatitpanape between :pd1 and :pd2)"),
            {{QStringLiteral("pd1"), Midnight(QDate(2007, 1, 1))}, {QStringLiteral("pd2"), workingDate.addMonths(-1)}}};
    // The range runs from the start of the working day to the fixed upper date.
    case FilterPaidAhead:
        return ClientListStatement{all + QStringLiteral("  where aplatitpanape between :pd1 and :pd2"),
                                   {{QStringLiteral("pd1"), Midnight(workingDate.date())},
                                    {QStringLiteral("pd2"), Midnight(QDate(2100, 1, 1))}}};
    default:
        return std::nullopt;
    }
}

// ---- The dialog ---------------------------------------------------------------------------------

TfrmFilt::TfrmFilt(Tdm& dm, ClientRegisterHost& host, QWidget* parent) : QDialog(parent), dm_(dm), host_(host)
{
    setObjectName(QStringLiteral("frmFilt"));
    setWindowTitle(QStringLiteral("Filtrare clienti"));

    // The group is filled with the captions and set to FilterAll before the handler's first run at
    // the end of the constructor.
    rgfilt = new widgets::RadioGroup(QStringLiteral("Criteriu filtrare rapida"), this);
    rgfilt->setObjectName(QStringLiteral("rgfilt"));
    rgfilt->setToolTip(QStringLiteral("Pt filtrare avansata, dati click dreapta pe tabelul Clienti"));
    QStringList captions;
    for (const char* c : Captions)
        captions << QString::fromUtf8(c);
    rgfilt->setItems(captions);
    rgfilt->setColumns(3);
    rgfilt->setItemIndex(FilterAll);
    // The click handler runs inside widgets::RunGuarded.
    connect(rgfilt, &widgets::RadioGroup::clicked, this,
            [this](int) { widgets::RunGuarded([this] { rgfiltClick(); }); });

    Label1 = new QLabel(QStringLiteral("Zona (Sediu):"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(QStringLiteral("Data"), this);
    dtDAta = new widgets::DateTimePicker(this);
    dtDAta->setObjectName(QStringLiteral("dtDAta"));
    dtDAta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date picker does not accept an empty value, so the two date choices always have a date
    // to bind.
    dtDAta->setAllowNull(false);
    Label2->setBuddy(dtDAta);
    Label3 = new QLabel(QStringLiteral("Scrieti codul serviciilor"), this);
    // The service-code field starts at "10". No statement built in this file reads it.
    Edit2 = new QLineEdit(QStringLiteral("10"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label3->setBuddy(Edit2);

    auto* inputs = new QHBoxLayout;
    // These six widgets are the three label/input pairs that rgfiltClick shows one at a time.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit1, Label2, dtDAta, Label3, Edit2})
        inputs->addWidget(w);
    inputs->addStretch(1);

    BitBtn1 = new QPushButton(QStringLiteral("Aplica filtru"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Only applying the filter runs guarded; "Iesire" calls its handler directly.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* column = new QVBoxLayout(this);
    column->addWidget(rgfilt);
    column->addLayout(inputs);
    column->addLayout(buttons);

    // This sets the first visibility of the inputs to match the preselected choice.
    rgfiltClick();
    // FormActivate runs on every activation, including when a message box opened from this dialog
    // closes.
    sys::OnActivate(this, [this] { FormActivate(); });
}

int TfrmFilt::itemIndex() const
{
    return rgfilt->itemIndex();
}

void TfrmFilt::setItemIndex(int index)
{
    rgfilt->setItemIndex(index);
}

// All six inputs are hidden first, so at most one pair shows. For example, choosing
// FilterByAddress shows "Zona (Sediu):" and moves the focus into the address field.
void TfrmFilt::rgfiltClick()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit1, Label2, dtDAta, Label3, Edit2})
        w->hide();
    switch (itemIndex()) {
    case FilterByAddress:
        Label1->show();
        Edit1->show();
        Edit1->setFocus(Qt::OtherFocusReason);
        break;
    case FilterPaidUntilAtMost:
    case FilterPaidAfter:
        Label2->show();
        dtDAta->show();
        break;
    case FilterActiveWithServices:
    case FilterWithServices:
        Label3->show();
        Edit2->show();
        break;
    default:
        break;
    }
}

void TfrmFilt::FormActivate()
{
    // The address pair is hidden on every activation, even when FilterByAddress is chosen. It
    // shows again only when the choice is clicked.
    Label1->hide();
    Edit1->hide();
    // The date stays shown for its choices without being hidden first: a date being typed
    // there (refused by a message, whose closing activates the dialog) keeps its text.
    const bool date = itemIndex() == FilterPaidUntilAtMost || itemIndex() == FilterPaidAfter;
    Label2->setVisible(date);
    dtDAta->setVisible(date);
}

// Only hides made by code (accept, reject, close) call FormClose. A spontaneous hide from the
// window system does not.
void TfrmFilt::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}

void TfrmFilt::FormClose()
{
    // Only the service-code pair is reset here. The other pairs are handled by rgfiltClick and
    // FormActivate.
    Label3->hide();
    Edit2->hide();
}

void TfrmFilt::BitBtn2Click()
{
    // FormClose runs here and again from hideEvent when reject hides the dialog. It only hides
    // widgets, so running it twice changes nothing.
    FormClose();
    reject();
}

bool TfrmFilt::showClients(const ClientListStatement& statement)
{
    db::DataSet& clients = dm_.adoClienti;
    try {
        // The statement and its parameters are replaced only while the dataset is closed. Each
        // parameter is set by its map key, such as "sediu" or "pd".
        clients.close();
        clients.setSql(statement.sql);
        for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
            clients.setParam(it.key(), it.value());
        clients.open();
        return true;
    } catch (const std::exception& e) {
        // The list is never left closed: the error, then every client again.
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        // The list's statement goes back to all clients, and the caller gets false.
        ShowAllClients(dm_);
        return false;
    }
}

void TfrmFilt::BitBtn1Click()
{
    const int choice = itemIndex();
    // applied becomes true only when a new statement opened, or when the host reports that the
    // advanced filter was applied.
    bool applied = false;
    switch (choice) {
    case FilterAdvanced:
        applied = host_.advancedFilter();
        break;
    case FilterActiveWithServices:
        sys::Dialogs().message(QStringLiteral("neimplementat inca!"));
        break;
    case FilterWithServices:
        sys::Dialogs().message(QStringLiteral("neimplementat"));
        break;
    default:
        if (const auto statement = QuickFilterStatement(choice, Edit1->text(), dtDAta->date(), host_.workingDate()))
            applied = showClients(*statement);
        break;
    }

    // The extra query separates "no client matches" from "no client exists", so an empty register
    // gives no message.
    if (applied && !db::HasRows(dm_.adoClienti) && AnyClientStored(dm_))
        sys::Dialogs().message(kNoClientMatches);

    // "Filtrare clienti" stays off while a filter other than "Toti" is in force.
    WindowsPort& w = dm_.windows();
    // Choosing "Toti" turns BitBtn5 on even if the list failed to open. A failed other filter
    // leaves BitBtn5 as it was.
    if (choice == FilterAll)
        w.setEnabled(Window::Main, QStringLiteral("BitBtn5"), true);
    else if (applied)
        w.setEnabled(Window::Main, QStringLiteral("BitBtn5"), false);
    // The dialog closes after every choice, including after an error or a "not implemented"
    // message.
    accept();
}

} // namespace invoicing
