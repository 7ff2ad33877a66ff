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
#include "platform/system/dialogs.h"
#include "invoicing/delivery_notes/delivery_note_wiring.h"
#include "invoicing/orders/order_wiring.h"
#include "invoicing/guarantees/guarantee_wiring.h"
#include "invoicing/guarantees/guarantee_products_dialog.h"

#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <functional>

namespace invoicing {

InvoicingStartup::InvoicingStartup(const QString& exeFolder)
{
    sys::SetProgramTitle(QStringLiteral("BELMISK"));

    // 1. The login window: created first, so it is the application's main window.
    form8_ = std::make_unique<TForm8>();
    // 2. The working main window, hidden until a correct password.
    frmMain_ = std::make_unique<TfrmMain>();
    form8_->setMainWindow(frmMain_.get());

    // 3. The data module: it opens the databases and its datasets, and reaches the main
    //    window's controls through the windows port.
    dm_ = std::make_unique<Tdm>();
    dm = dm_.get();
    frmMain_->setDataModule(*dm_);
    windows_.setWindow(Window::Main, frmMain_.get());
    dm_->setWindows(&windows_);
    dm_->DataModuleCreate(exeFolder, Tdm::ClientList::Later); // read once the login window shows
    form8_->setOperators(&dm_->Angajati);
    // Validation, cancellation and storno of the invoice list.
    ConnectInvoiceActions(*frmMain_, *dm_);

    // 4. The windows and dialogs that live for the whole run.
    frmAdauga_ = std::make_unique<TfrmAdauga>(*dm_, frmMain_.get());
    windows_.setWindow(Window::LineEntry, frmAdauga_.get());
    ConnectLineEntryCallers(*frmMain_, *frmAdauga_, *dm_);
    frmPswd_ = std::make_unique<TfrmPswd>(frmMain_.get());
    frmPswd = frmPswd_.get();
    nomenclatoare_ = std::make_unique<TNomenclatoare>(*dm_, frmMain_.get());
    nomenclatoare_->setProgramFolder(exeFolder);
    windows_.setWindow(Window::Settings, nomenclatoare_.get());
    frmMain_->setAction(QStringLiteral("Nomenclatoare1Click"), [this] { nomenclatoare_->ShowModal(); });
    printing_ = std::make_unique<InvoicePrinting>(*dm_, exeFolder, frmMain_.get());
    printing_->install(*frmMain_);
    InstallReceiptActions(*frmMain_, *dm_); // with the month dialog frmLuna
    InstallContracts(*frmMain_, *dm_, printing_->printing()); // contracts and their billing

    // 5. The client register behind the window's "&Client Nou", "Filtrare clienti" and
    //    "Sterge clientul curent".
    InstallClientRegister(*frmMain_, *dm_, *frmPswd_);

    // The period and register reports and the template designers.
    periodReports_ = std::make_unique<PeriodReports>(*dm_, exeFolder, printing_->printing(), *nomenclatoare_, *frmMain_);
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
    return *frmMain_;
}

namespace {

// Runs `action` once the window has been painted for the first time, so that work the
// window does not need stays out of the way of its showing.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> action) : QObject(&window), action_(std::move(action))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(action_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void InvoicingStartup::showLogin()
{
    // The client list is read while the operator types the password; logging in before
    // then reads it as the main window shows.
    new AfterFirstPaint(*form8_, [dm = dm_.get()] { dm->OpenHeldClientList(); });
    form8_->show();
}

} // namespace invoicing
