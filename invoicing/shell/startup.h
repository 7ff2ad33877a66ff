#pragma once
// The invoicing program's start: the application title, then the windows and the data
// in a fixed order. The login window comes first and is the application's main window;
// the working main window stays hidden until an operator logs in. Everything created
// here lives until the program ends.
#include "invoicing/data/widget_windows.h"

#include <QString>
#include <memory>

class QMainWindow;

namespace invoicing {

class NewInvoiceFlow;
class InvoicePrinting;
class PeriodReports;
class TForm8;
class TfrmMain;
class TfrmPswd;
class TNomenclatoare;
class TfrmAdauga;
class Tdm;
class DeliveryNotes;
class Orders;
class Guarantees;

class InvoicingStartup {
public:
    // Creates everything; a database that cannot be opened shows one error box, the
    // rest of the data module's start is skipped and the program goes on.
    // `exeFolder` is the folder of the executable.
    explicit InvoicingStartup(const QString& exeFolder);
    ~InvoicingStartup();
    InvoicingStartup(const InvoicingStartup&) = delete;
    InvoicingStartup& operator=(const InvoicingStartup&) = delete;

    // Shows the login window (the message loop is the caller's).
    void showLogin();

    TForm8& loginWindow() const { return *form8_; }
    QMainWindow& mainWindow() const;
    TfrmMain& frmMain() const { return *frmMain_; }
    TfrmPswd& accessCodeDialog() const { return *frmPswd_; }
    Tdm& dataModule() const { return *dm_; }
    NewInvoiceFlow& newInvoice() const { return *newInvoice_; }
    InvoicePrinting& printing() const { return *printing_; }
    PeriodReports& periodReports() const { return *periodReports_; }
    DeliveryNotes& deliveryNotes() const { return *deliveryNotes_; }
    Orders& orders() const { return *orders_; }
    Guarantees& guarantees() const { return *guarantees_; }

private:
    std::unique_ptr<TForm8> form8_;
    std::unique_ptr<TfrmMain> frmMain_;
    std::unique_ptr<Tdm> dm_;
    WidgetWindows windows_; // how the data module reaches the windows
    std::unique_ptr<TfrmAdauga> frmAdauga_;
    std::unique_ptr<TfrmPswd> frmPswd_;
    std::unique_ptr<NewInvoiceFlow> newInvoice_; // "Factura noua" and the invoice line buttons
    std::unique_ptr<TNomenclatoare> nomenclatoare_;
    std::unique_ptr<InvoicePrinting> printing_; // previews and the template window
    std::unique_ptr<PeriodReports> periodReports_; // period and register reports, template designers
    std::unique_ptr<DeliveryNotes> deliveryNotes_; // page "Avize de insotire"
    std::unique_ptr<Orders> orders_;               // page "Comenzi"
    std::unique_ptr<Guarantees> guarantees_;       // page "Garantii"
};

} // namespace invoicing
