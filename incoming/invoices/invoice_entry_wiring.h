#pragma once
// Sets the main window's handler "AdvToolButton2Click" ("Adauga factura"): the invoice entry dialog.
class QWidget;

namespace widgets {
class PluggedActions;
}

namespace incoming {

class Tdm;
class TfrmINOUT;

// Makes the dialog (a window of `owner`, kept until exit) and plugs its handler.
TfrmINOUT* InstallInvoiceEntry(widgets::PluggedActions& actions, Tdm& dm, QWidget* owner);

} // namespace incoming
