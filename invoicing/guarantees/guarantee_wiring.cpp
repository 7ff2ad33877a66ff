/*
 * Connects the guarantee page's two main-window actions to this object: a new row on Garantii and
 * a preview of the guarantee template. The TfrmProdFactura dialog is built in the constructor with
 * the main window as parent and is owned here for this object's whole life.
 */
#include "invoicing/guarantees/guarantee_wiring.h"

#include "invoicing/data/data_module.h"
#include "invoicing/guarantees/guarantee_products_dialog.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/shell/main_window.h"
#include "platform/widgets/guarded.h"

namespace invoicing {

Guarantees::Guarantees(Tdm& dm, ReportPrinting& printing, TfrmMain* main)
    : dm_(dm), printing_(printing), frmProdFactura_(std::make_unique<TfrmProdFactura>(dm, main))
{
}

Guarantees::~Guarantees() = default;

void Guarantees::install(TfrmMain& main)
{
    // Each action runs its handler inside widgets::RunGuarded, the same wrapper the dialogs use
    // for their buttons.
    main.setAction(QStringLiteral("wwDBNavigator7InsertClick"),
                   [this] { widgets::RunGuarded([this] { wwDBNavigator7InsertClick(); }); });
    main.setAction(QStringLiteral("wwDBNavigator7ButtonClick"),
                   [this] { widgets::RunGuarded([this] { wwDBNavigator7ButtonClick(); }); });
}

void Guarantees::wwDBNavigator7InsertClick()
{
    // Garantii is opened first when it is closed, so insert is never called on an inactive
    // dataset.
    if (!dm_.Garantii.active())
        dm_.Garantii.open();
    dm_.Garantii.insert();
}

void Guarantees::wwDBNavigator7ButtonClick()
{
    printing_.PreviewReportTemplate(QStringLiteral("Garantii\\custom1"));
}

} // namespace invoicing
