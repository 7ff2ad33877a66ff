#pragma once
// Sets the data module's payment dialog, which a payment added to an invoice opens (the payments
// navigator's "+" of the main window, the due list).
class QWidget;

namespace incoming {

class Tdm;
class TfrmPlata;

// Makes the dialog (a window of `owner`, kept until exit) and hands it to the data module.
TfrmPlata* InstallPaymentDialog(Tdm& dm, QWidget* owner);

} // namespace incoming
