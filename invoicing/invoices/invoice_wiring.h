#pragma once
// Plugs the invoice list's actions into the main window by their action names:
// "Valideaza" of the invoice navigator, "Anuleaza aceasta factura", "Storneaza aceasta
// factura" and "Scade din stoc marfa acestei facturi".
#include "invoicing/invoices/invoice_validation.h"

namespace invoicing {

class Tdm;
class TfrmMain;

// Plugs validation, cancellation, storno and the stock exit offered again into the main window's controls. Hooks
// left empty get the program's own: TfrmNr and the receipt dialog over the window, the
// window's invoice preview ("wwDBNavigator3Button4Click"); the clock is the window's.
void ConnectInvoiceActions(TfrmMain& window, Tdm& dm, InvoiceValidationHooks hooks = {});

} // namespace invoicing
