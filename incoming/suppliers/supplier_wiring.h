#pragma once
// Sets the main window's handler "Adaugaclient1Click" ("Adauga furnizor", "Adauga client nou"):
// the new supplier dialog.
class QWidget;

namespace widgets {
class PluggedActions;
}

namespace incoming {

class Tdm;
class TfrmClientNou;

// Makes the dialog (a window of `owner`, kept until exit) and plugs its handler.
TfrmClientNou* InstallNewSupplier(widgets::PluggedActions& actions, Tdm& dm, QWidget* owner);

} // namespace incoming
