#pragma once
// The main window's buttons that open the line-entry window on the current delivery note
// or order: each asks first, sets LineEntryMode and the caption, then shows the window.
// The invoice's own button belongs to the new-invoice road, which opens the window
// through OpenLineEntry as well.
#include "invoicing/lines/line_entry_append.h"

#include <QString>

namespace invoicing {

class Tdm;
class TfrmAdauga;
class TfrmMain;

// Plugs "Adauga produse pe aviz" and "Adauga produse" (orders) of `frmMain` into `frmAdauga`.
void ConnectLineEntryCallers(TfrmMain& frmMain, TfrmAdauga& frmAdauga, Tdm& dm);

// Shows the line-entry window modally for one document kind, under `caption`.
void OpenLineEntry(TfrmAdauga& frm, LineEntryMode mode, const QString& caption);

// Shows the line-entry window beside the main window, without waiting, for the order
// `orderId` (a new order): its lines go to that order whatever the main window shows.
void OpenOrderLineEntry(TfrmAdauga& frm, const QVariant& orderId, const QString& caption);

} // namespace invoicing
