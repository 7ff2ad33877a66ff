/*
 * Creates the one invoice entry dialog at install and plugs the main window's
 * "AdvToolButton2Click" handler, which reopens it through openDialog.
 */
#include "incoming/invoices/invoice_entry_wiring.h"

#include "incoming/invoices/invoice_entry_dialog.h"
#include "platform/widgets/plugged_actions.h"

namespace incoming {

TfrmINOUT* InstallInvoiceEntry(widgets::PluggedActions& actions, Tdm& dm, QWidget* owner)
{
    auto* dialog = new TfrmINOUT(dm, owner);
    actions.set(QStringLiteral("AdvToolButton2Click"), [dialog] { dialog->openDialog(); });
    return dialog;
}

} // namespace incoming
