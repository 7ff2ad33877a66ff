#pragma once
// Plugs the receipts into the main window: the toolbar's "Chi&tanta Noua" and the
// receipts navigator's "Incasare noua" and "Valideaza" run the receipt actions with the
// program's own dialogs (the navigator's "Previzualizare" belongs to the printing, see
// invoice_printing.h). Also creates the month dialog (frmLuna), which lives as long as
// the main window.
namespace invoicing {

class TfrmMain;
class Tdm;

void InstallReceiptActions(TfrmMain& main, Tdm& dm);

} // namespace invoicing
