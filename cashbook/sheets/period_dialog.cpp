/*
 * Lists the sheets between two days. openDialog and every activation of the window reset the
 * pickers to PeriodStart(today()) and today(). OK opens the listing query on the two chosen days
 * through the data module, and SheetPrinting shows it with the layout prReport2 currently holds.
 * The window then hides.
 */
#include "cashbook/sheets/period_dialog.h"

#include "cashbook/data/data_module.h"
#include "cashbook/printing/sheet_printing.h"
#include "cashbook/sheets/sheet_entry.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {

widgets::DateTimePicker* DayPicker(QWidget* parent, const char* name)
{
    auto* p = new widgets::DateTimePicker(parent);
    p->setObjectName(QString::fromUtf8(name));
    // Null dates are not allowed, so list() always receives two real dates from the pickers.
    p->setAllowNull(false);
    p->setCalendarPopup(true);
    p->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return p;
}

} // namespace

TfrmPerioada::TfrmPerioada(Tdm& dm, SheetPrinting& printing, QWidget* parent)
    : QDialog(parent), dm_(dm), printing_(printing)
{
    setObjectName(QStringLiteral("frmPerioada"));
    setWindowTitle(QStringLiteral("Listare fise cuprinse in perioada"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    wwDataS = DayPicker(this, "wwDataS");
    wwDataE = DayPicker(this, "wwDataE");
    form->addRow(QStringLiteral("De la:"), wwDataS);
    form->addRow(QStringLiteral("Pana la"), wwDataE);
    layout->addLayout(form);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Previzualizare"));
    BitBtn1->setDefault(true);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { list(); }); });
    setMinimumWidth(340);
    // Each time the window is activated the period starts again one month back (the
    // calendar drop-downs do not deactivate it, so a day picked there stays).
    sys::OnActivate(this, [this] { startPeriod(); });
}

void TfrmPerioada::openDialog()
{
    startPeriod(); // opening it activates it
    sys::Windows().showModeless(*this);
}

void TfrmPerioada::startPeriod()
{
    wwDataS->setDate(PeriodStart(today()));
    wwDataE->setDate(today());
}

void TfrmPerioada::list()
{
    dm_.OpenListing(wwDataS->date(), wwDataE->date());
    // The listing is shown modally; the window hides only after it returns, or when ShowListing
    // reports that the period has no rows.
    printing_.ShowListing();
    hide();
}

} // namespace cashbook
