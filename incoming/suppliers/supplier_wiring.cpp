/*
 * Builds the new supplier dialog once and plugs the main window's "Adaugaclient1Click" handler, so
 * every click reopens that same dialog.
 */
#include "incoming/suppliers/supplier_wiring.h"

#include "incoming/suppliers/new_supplier_dialog.h"
#include "platform/widgets/plugged_actions.h"

namespace incoming {

TfrmClientNou* InstallNewSupplier(widgets::PluggedActions& actions, Tdm& dm, QWidget* owner)
{
    auto* dialog = new TfrmClientNou(dm, owner);
    // The handler holds only the pointer, so the dialog must stay alive as long as the handler can
    // fire.
    actions.set(QStringLiteral("Adaugaclient1Click"), [dialog] { dialog->openDialog(); });
    return dialog;
}

} // namespace incoming
