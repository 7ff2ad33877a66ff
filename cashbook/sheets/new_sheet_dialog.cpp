/*
 * Lets the user choose the day for a new sheet without writing anything. ask() clears the earlier
 * choice, puts the calendar on today() and runs the dialog modally. Every calendar change or click
 * re-runs checkDay, which sets the label and enables the button only for a free day. takeDay
 * checks the day against the database again and asks for an opening balance when the book has none
 * yet. It then stores the PendingSheet in chosen_ and accepts, and ask returns that only on
 * acceptance.
 */
#include "cashbook/sheets/new_sheet_dialog.h"

#include "cashbook/data/data_module.h"
#include "common/typed_amount.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

TfrmFisaNoua::TfrmFisaNoua(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmFisaNoua"));
    setWindowTitle(QStringLiteral("Fisa Noua"));
    auto* layout = new QVBoxLayout(this);
    wwData = new widgets::MonthCalendar(this);
    wwData->setObjectName(QStringLiteral("wwData"));
    wwData->setLocale(QLocale(QLocale::Romanian, QLocale::Romania)); // month and day names
    layout->addWidget(wwData);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    layout->addWidget(StaticText1);
    Button1 = new QPushButton(QStringLiteral("Introduce fisa pentru data de mai sus"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(Button1);
    layout->addWidget(new QLabel(QStringLiteral("Nota 1: Se poate introduce o singura fisa pe zi!"), this));
    layout->addWidget(new QLabel(QStringLiteral("Nota 2: Nu  introduceti fisa fara operatii!"), this));

    // Both a change of month or date and a click on a day refresh the label and the button, so a
    // stale "free" state never stays enabled.
    connect(wwData, &widgets::MonthCalendar::changed, this, [this] { widgets::RunGuarded([this] { checkDay(); }); });
    connect(wwData, &widgets::MonthCalendar::dayClicked, this,
            [this] { widgets::RunGuarded([this] { checkDay(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { takeDay(); }); });
}

std::optional<PendingSheet> TfrmFisaNoua::ask()
{
    chosen_.reset();
    Button1->setText(QStringLiteral("Introduce fisa pentru data de mai sus"));
    wwData->setDate(today());
    // Called directly so the label and the button match today's day before the user touches the
    // calendar.
    checkDay();
    if (sys::Windows().showModal(*this) != QDialog::Accepted)
        return std::nullopt;
    return chosen_;
}

void TfrmFisaNoua::checkDay()
{
    const DayCheck check = CheckDay(dm_.cnc, wwData->date());
    StaticText1->setText(check.text);
    // A taken day shows in red, and the button stays disabled until a free day is picked.
    StaticText1->setStyleSheet(check.free ? QStringLiteral("color: black") : QStringLiteral("color: red"));
    Button1->setEnabled(check.free);
}

void TfrmFisaNoua::takeDay()
{
    const QDate day = wwData->date();
    // The day is checked again: another workstation may have made its sheet meanwhile,
    // and a day with two sheets (made elsewhere) is refused as well as one with one.
    if (!SheetPositionsOnDay(dm_.cnc, day).empty()) {
        checkDay();
        sys::Dialogs().message(QStringLiteral("Exista fisa:"));
        return;
    }
    PendingSheet sheet{day, {}};
    // No previous balance means no earlier sheet exists to carry one forward.
    if (!StartOfNewSheet(dm_.cnc, day).previousBalance) {
        // The first sheet: its opening balance is typed. A cancelled box makes no sheet.
        const std::optional<QString> typed = sys::Dialogs().input(
            QStringLiteral("Soldul initial"), QStringLiteral("Introduceti soldul initial (de ex: 1000)"),
            QStringLiteral("1000"));
        // Cancelling returns without accepting, so the dialog stays open on the same day.
        if (!typed)
            return;
        const std::optional<suite::Currency> amount = suite::ReadTypedAmount(*typed);
        if (!amount) {
            sys::Dialogs().message(QStringLiteral("Soldul initial trebuie sa fie un numar (de ex: 1000 sau 1000,50)."),
                                   sys::MessageKind::Warning);
            return;
        }
        sheet.typedBalance = *amount;
    }
    // Set before accept() so that ask() finds it once showModal returns Accepted.
    chosen_ = sheet;
    accept();
}

} // namespace cashbook
