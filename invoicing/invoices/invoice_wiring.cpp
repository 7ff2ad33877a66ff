/*
 * Fills every validation hook the caller left empty with the program's own windows. It then
 * registers four invoice actions on the main window by name, and each action's lambda holds the
 * data module by reference.
 */
#include "invoicing/invoices/invoice_wiring.h"

#include "invoicing/invoices/invoice_cancel_storno.h"
#include "invoicing/invoices/invoice_number_dialog.h"
#include "invoicing/invoices/invoice_stock_exit.h"
#include "invoicing/receipts/receipt_kind_dialog.h"
#include "invoicing/shell/main_window.h"
#include "platform/system/window_runner.h"

namespace invoicing {

void ConnectInvoiceActions(TfrmMain& window, Tdm& dm, InvoiceValidationHooks hooks)
{
    TfrmMain* w = &window;
    if (!hooks.showNumberDialog)
        hooks.showNumberDialog = [w, &dm] {
            // A new dialog is made on the stack for each validation and freed when the modal run
            // returns.
            TfrmNr dialog(dm, w);
            sys::Windows().showModal(dialog);
        };
    if (!hooks.previewInvoice)
        hooks.previewInvoice = [w] { w->runAction(QStringLiteral("wwDBNavigator3Button4Click")); };
    if (!hooks.showReceiptDialog)
        hooks.showReceiptDialog = [w, &dm](const QString& heading) { ShowReceiptDialog(dm, w, heading); };
    // Unlike the other hooks, the clock is always replaced, so validation dates follow the
    // window's clock even when tests passed their own.
    hooks.now = [w] { return w->now(); };

    // The hooks are captured by value, so they live as long as the action, while dm must outlive
    // the window.
    window.setAction(QStringLiteral("wwDBNavigator3Button3Click"), [&dm, hooks] { ValidateInvoice(dm, hooks); });
    window.setAction(QStringLiteral("Anuleazaaceastafactura1Click"), [&dm] { CancelInvoice(dm); });
    window.setAction(QStringLiteral("Storneazaaceastafactura1Click"), [&dm, w] { StornoInvoice(dm, w->now()); });
    window.setAction(QStringLiteral("Scadedinstoc1Click"), [&dm] { IssueStockOfCurrentInvoiceAgain(dm); });
}

} // namespace invoicing
