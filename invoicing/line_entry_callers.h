#pragma once
// The main window's buttons that open the line-entry window on the current invoice,
// delivery note or order: each asks first, sets LineEntryMode and the caption, then
// shows the window.
namespace invoicing {

class Tdm;
class TfrmAdauga;
class TfrmMain;

// Plugs "Adauga produse pe factura", "Adauga produse pe aviz" and "Adauga produse"
// (orders) of `frmMain` into `frmAdauga`.
void ConnectLineEntryCallers(TfrmMain& frmMain, TfrmAdauga& frmAdauga, Tdm& dm);

} // namespace invoicing
