#include "invoicing/shell/startup.h"

#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/clients/client_wiring.h"
#include "invoicing/contracts/contract_wiring.h"
#include "invoicing/data/data_module.h"
#include "invoicing/printing/invoice_printing.h"
#include "invoicing/lines/line_entry_wiring.h"
#include "invoicing/lines/line_entry_window.h"
#include "invoicing/invoices/invoice_wiring.h"
#include "invoicing/shell/login_window.h"
#include "invoicing/shell/main_window.h"
#include "invoicing/invoices/new_invoice.h"
#include "invoicing/settings/nomenclatoare.h"
#include "invoicing/receipts/receipt_wiring.h"
#include "invoicing/reports/report_wiring.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/after_first_paint.h"
#include "invoicing/delivery_notes/delivery_note_wiring.h"
#include "invoicing/orders/order_wiring.h"
#include "invoicing/guarantees/guarantee_wiring.h"
#include "invoicing/guarantees/guarantee_products_dialog.h"

#include <QMainWindow>

namespace invoicing {

InvoicingStartup::InvoicingStartup(const QString& exeFolder) : exeFolder_(exeFolder)
{
    sys::SetProgramTitle(QStringLiteral("BELMISK"));

    // 1. The login window: created first, so it is the application's main window.
    form8_ = std::make_unique<TForm8>();
    form8_->setMainWindowSource([this]() -> QWidget* { return &frmMain(); });

    // 2. The data module: it opens the databases and its datasets, and reaches the windows
    //    through the windows port as they are made.
    dm_ = std::make_unique<Tdm>();
    dm = dm_.get();
    dm_->setWindows(&windows_);
    dm_->DataModuleCreate(exeFolder, Tdm::ClientList::Later); // read once the login window shows
    form8_->setOperators(&dm_->Angajati);
}

// The working windows are made once, before anything needs them: after the login window
// has painted (while the operator types the password), or at the first call that reaches
// one of them. Nothing in them shows before a correct password.
void InvoicingStartup::makeWindows() const
{
    if (windowsMade_)
        return;
    windowsMade_ = true;
    // 3. The working main window, hidden until a correct password; it reaches the data
    //    module's datasets, which the data module reaches back through the windows port.
    frmMain_ = std::make_unique<TfrmMain>();
    frmMain_->setDataModule(*dm_);
    windows_.setWindow(Window::Main, frmMain_.get());
    // Validation, cancellation and storno of the invoice list.
    ConnectInvoiceActions(*frmMain_, *dm_);

    // 4. The windows and dialogs that live for the whole run.
    frmAdauga_ = std::make_unique<TfrmAdauga>(*dm_, frmMain_.get());
    windows_.setWindow(Window::LineEntry, frmAdauga_.get());
    ConnectLineEntryCallers(*frmMain_, *frmAdauga_, *dm_);
    frmPswd_ = std::make_unique<TfrmPswd>(frmMain_.get());
    frmPswd = frmPswd_.get();
    nomenclatoare_ = std::make_unique<TNomenclatoare>(*dm_, frmMain_.get());
    nomenclatoare_->setProgramFolder(exeFolder_);
    windows_.setWindow(Window::Settings, nomenclatoare_.get());
    frmMain_->setAction(QStringLiteral("Nomenclatoare1Click"), [this] { nomenclatoare_->ShowModal(); });
    printing_ = std::make_unique<InvoicePrinting>(*dm_, exeFolder_, frmMain_.get());
    printing_->install(*frmMain_);
    InstallReceiptActions(*frmMain_, *dm_); // with the month dialog frmLuna
    InstallContracts(*frmMain_, *dm_, printing_->printing()); // contracts and their billing

    // 5. The client register behind the window's "&Client Nou", "Filtrare clienti" and
    //    "Sterge clientul curent".
    InstallClientRegister(*frmMain_, *dm_, *frmPswd_);

    // The period and register reports and the template designers.
    periodReports_ = std::make_unique<PeriodReports>(*dm_, exeFolder_, printing_->printing(), *nomenclatoare_, *frmMain_);
    periodReports_->install(*frmMain_);

    // 6. The new-invoice road behind the main window's invoice buttons.
    newInvoice_ = std::make_unique<NewInvoiceFlow>(*dm_, frmMain_.get());
    newInvoice_->install(*frmMain_);
    newInvoice_->connections.ShowLineEntry = [this](int mode, const QString& caption) {
        OpenLineEntry(*frmAdauga_, static_cast<LineEntryMode>(mode), caption);
    };

    // 7. Delivery notes, orders and guarantee certificates, through the same line buffer.
    deliveryNotes_ = std::make_unique<DeliveryNotes>(*dm_, newInvoice_->lineBuffer, frmMain_.get());
    deliveryNotes_->install(*frmMain_);
    deliveryNotes_->showLineEntry = [this](int mode, const QString& caption) {
        OpenLineEntry(*frmAdauga_, static_cast<LineEntryMode>(mode), caption);
    };
    orders_ = std::make_unique<Orders>(*dm_, newInvoice_->lineBuffer, printing_->printing(), frmMain_.get());
    orders_->install(*frmMain_);
    orders_->showOrderLineEntry = [this](const QVariant& orderId, const QString& caption) {
        OpenOrderLineEntry(*frmAdauga_, orderId, caption);
    };
    guarantees_ = std::make_unique<Guarantees>(*dm_, printing_->printing(), frmMain_.get());
    guarantees_->install(*frmMain_);
    windows_.setWindow(Window::GuaranteeProducts, &guarantees_->frmProdFactura());
}

InvoicingStartup::~InvoicingStartup()
{
    if (frmPswd == frmPswd_.get())
        frmPswd = nullptr;
    periodReports_.reset();
    windows_.setWindow(Window::GuaranteeProducts, nullptr);
    guarantees_.reset();
    orders_.reset();
    deliveryNotes_.reset();
    newInvoice_.reset();
    frmPswd_.reset();
    windows_.setWindow(Window::Settings, nullptr);
    nomenclatoare_.reset();
    printing_.reset();
    // The line-entry window goes before the main window it belongs to.
    frmAdauga_.reset();
    form8_.reset();
    // The main window goes before the data module whose datasets it shows.
    frmMain_.reset();
    dm_->setWindows(nullptr);
    if (dm == dm_.get())
        dm = nullptr;
}

QMainWindow& InvoicingStartup::mainWindow() const
{
    return frmMain();
}

void InvoicingStartup::showLogin()
{
    // The working windows are made and the client list is read while the operator types
    // the password; logging in before then does both as the main window shows.
    widgets::AfterFirstPaint(*form8_, [this] {
        db::StartIntactChecks({&dm_->cnc, &dm_->cncst, &dm_->cncRC});
        makeWindows();
        dm_->OpenHeldClientList();
    });
    form8_->show();
}

} // namespace invoicing
