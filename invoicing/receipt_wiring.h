#pragma once
// Plugs the receipts into the main window: the toolbar's "Chi&tanta Noua" and the
// receipts navigator's "Incasare noua", "Valideaza" and "Previzualizare" run the
// receipt actions with the program's own dialogs and its printing routines. Also
// creates the month dialog (frmLuna), which lives as long as the main window.
namespace invoicing {

class ReportPrinting;
class TfrmMain;
class Tdm;

// `printing` previews the receipt template; it must live as long as the main window.
void InstallReceiptActions(TfrmMain& main, Tdm& dm, ReportPrinting& printing);

} // namespace invoicing
