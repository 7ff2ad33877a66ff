#pragma once
// Plugs the goods receipts into the main window: "Operatii > Adauga NIR" shows the
// header window without waiting, the toolbar's "Intrare marfa" asks first and shows it
// modally. Creates the three windows of the road (header, line editor, confirmation),
// children of the main window, and makes the line editor and the confirmation reachable
// by the data module's events.
#include "stock/data/widget_windows.h"

namespace stock {

class Tdm;
class TfrmStocuri;

void InstallReceiptActions(TfrmStocuri& main, Tdm& dm, WidgetWindows& windows);

} // namespace stock
