#pragma once
// The invoicing program's start: the application title, the login window (the
// application's main window) and the data module; the working windows follow in a fixed
// order once the login window has shown, or when first reached. The working main window
// stays hidden until an operator logs in. Everything created here lives until the
// program ends.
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
    Tdm& dataModule() const { return *dm_; }
    // The working windows, made at the first call when the login window has not made them.
    QMainWindow& mainWindow() const;
    TfrmMain& frmMain() const { return (makeWindows(), *frmMain_); }
    TfrmPswd& accessCodeDialog() const { return (makeWindows(), *frmPswd_); }
    NewInvoiceFlow& newInvoice() const { return (makeWindows(), *newInvoice_); }
    InvoicePrinting& printing() const { return (makeWindows(), *printing_); }
    PeriodReports& periodReports() const { return (makeWindows(), *periodReports_); }
    DeliveryNotes& deliveryNotes() const { return (makeWindows(), *deliveryNotes_); }
    Orders& orders() const { return (makeWindows(), *orders_); }
    Guarantees& guarantees() const { return (makeWindows(), *guarantees_); }

private:
    void makeWindows() const;

    QString exeFolder_;
    std::unique_ptr<TForm8> form8_;
    std::unique_ptr<Tdm> dm_;
    mutable WidgetWindows windows_; // how the data module reaches the windows
    // Made by makeWindows().
    mutable std::unique_ptr<TfrmMain> frmMain_;
    mutable std::unique_ptr<TfrmAdauga> frmAdauga_;
    mutable std::unique_ptr<TfrmPswd> frmPswd_;
    mutable std::unique_ptr<NewInvoiceFlow> newInvoice_; // "Factura noua" and the invoice line buttons
    mutable std::unique_ptr<TNomenclatoare> nomenclatoare_;
    mutable std::unique_ptr<InvoicePrinting> printing_; // previews and the template window
    mutable std::unique_ptr<PeriodReports> periodReports_; // period and register reports, template designers
    mutable std::unique_ptr<DeliveryNotes> deliveryNotes_; // page "Avize de insotire"
    mutable std::unique_ptr<Orders> orders_;               // page "Comenzi"
    mutable std::unique_ptr<Guarantees> guarantees_;       // page "Garantii"
    mutable bool windowsMade_ = false;
};

} // namespace invoicing
