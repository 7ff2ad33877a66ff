#include "incoming/shell/startup.h"

#include "incoming/data/data_module.h"
#include "incoming/invoices/invoice_entry_wiring.h"
#include "incoming/payments/payment_wiring.h"
#include "incoming/reports/reports_wiring.h"
#include "incoming/shell/main_window.h"
#include "incoming/suppliers/supplier_wiring.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/after_first_paint.h"

namespace incoming {

IncomingStartup::IncomingStartup(const QString& exeFolder) : exeFolder_(exeFolder)
{
    sys::SetProgramTitle(QStringLiteral("Facturi Intrate"));

    // 1. The data module opens the databases and its lists before any window exists.
    dm_ = std::make_unique<Tdm>();
    dm_->DataModuleCreate(exeFolder);

    // 2. The main window on the data module's lists, showing the rows the start made current.
    frmMain_ = std::make_unique<TfrmMain>();
    windows_.setWindow(Window::Main, frmMain_.get());
    dm_->setWindows(&windows_);
    frmMain_->setDataModule(*dm_, exeFolder);
    dm_->ShowCurrentRows();
}

// 3. The windows behind the main window's entries, windows of the main window: made once,
//    after the main window has painted, or at the first call that reaches them.
void IncomingStartup::makeWindows() const
{
    if (windowsMade_)
        return;
    windowsMade_ = true;
    InstallNewSupplier(frmMain_->actions(), *dm_, frmMain_.get());
    InstallInvoiceEntry(frmMain_->actions(), *dm_, frmMain_.get());
    InstallPaymentDialog(*dm_, frmMain_.get());
    InstallReportActions(frmMain_->actions(), *dm_, frmMain_.get(), exeFolder_);
}

IncomingStartup::~IncomingStartup()
{
    // The windows go before the data module whose datasets they show.
    frmMain_.reset();
    dm_->setWindows(nullptr);
}

TfrmMain& IncomingStartup::mainWindow() const
{
    makeWindows();
    return *frmMain_;
}

void IncomingStartup::show()
{
    widgets::AfterFirstPaint(*frmMain_, [this] {
        db::StartIntactChecks({&dm_->cnc, &dm_->CNCF, &dm_->cncRC});
        makeWindows();
    });
    frmMain_->show();
    // A cash payment left half done by a program that stopped is pointed out at once.
    dm_->NoteHalfDoneCashPayments();
}

} // namespace incoming
