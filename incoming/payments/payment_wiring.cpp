/*
 * Creates the payment dialog and stores a closure in the data module that opens it, so the data
 * module can show it without knowing its type.
 */
#include "incoming/payments/payment_wiring.h"

#include "incoming/data/data_module.h"
#include "incoming/payments/payment_dialog.h"

namespace incoming {

TfrmPlata* InstallPaymentDialog(Tdm& dm, QWidget* owner)
{
    auto* dialog = new TfrmPlata(dm, owner);
    dm.showPaymentDialog = [dialog] { dialog->openDialog(); };
    return dialog;
}

} // namespace incoming
