#include "invoicing/startup.h"

#include "common/suite_paths.h"
#include "invoicing/access_code_dialog.h"
#include "invoicing/data_module.h"
#include "invoicing/login_window.h"
#include "invoicing/main_window.h"
#include "invoicing/operator_list.h"
#include "invoicing/receipt_wiring.h"
#include "platform/db/command.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"

#include <QApplication>
#include <QMainWindow>

namespace invoicing {

InvoicingStartup::InvoicingStartup(const QString& exeFolder)
{
    QApplication::setApplicationDisplayName(QStringLiteral("BELMISK"));

    // 1. The login window: created first, so it is the application's main window.
    form8_ = std::make_unique<TForm8>();
    // 2. The working main window, hidden until a correct password.
    frmMain_ = std::make_unique<TfrmMain>();
    form8_->setMainWindow(frmMain_.get());

    // 3. The data module: cnc, cncst and cncRC in that order, then its datasets; the
    //    first failure shows one error box and the rest is skipped.
    dm_ = std::make_unique<Tdm>();
    dm = dm_.get();
    frmMain_->setDataModule(*dm_);
    windows_.setWindow(Window::Main, frmMain_.get());
    dm_->setWindows(&windows_);
    dm_->DataModuleCreate(exeFolder);
    operators_ = std::make_unique<AngajatiTable>(dm_->cnc);
    form8_->setOperators(operators_.get());
    // The operator chosen at login is the data module's current operator, the one
    // written on documents (later changed only in the settings window).
    sys::OnActivate(frmMain_.get(), [this] {
        if (operatorChosen_ || !operators_ || operators_->currentId() == 0 || !dm_->Angajati.active())
            return;
        operatorChosen_ = true;
        dm_->Angajati.locate(QStringLiteral("id"), {operators_->currentId()});
    });

    // 4. The dialogs that live for the whole run.
    frmPswd_ = std::make_unique<TfrmPswd>(frmMain_.get());
    frmPswd = frmPswd_.get();
    InstallReceiptActions(*frmMain_, *dm_); // with the month dialog frmLuna
}

InvoicingStartup::~InvoicingStartup()
{
    if (frmPswd == frmPswd_.get())
        frmPswd = nullptr;
    frmPswd_.reset();
    // The windows go before the data module they show.
    form8_.reset();
    frmMain_.reset();
    if (dm == dm_.get())
        dm = nullptr;
    dm_.reset();
}

QMainWindow& InvoicingStartup::mainWindow() const
{
    return *frmMain_;
}

db::Connection& InvoicingStartup::cnc()
{
    return dm_->cnc;
}

void InvoicingStartup::showLogin()
{
    form8_->show();
}

QString InvoicingStartup::accessCodeHash()
{
    if (!dm_->cnc.isOpen())
        return {};
    db::Command q(dm_->cnc, QStringLiteral("SELECT CodAcces FROM Setari ORDER BY ID LIMIT 1"),
                  QStringLiteral("Citirea codului de acces"));
    return q.scalar().toString();
}

} // namespace invoicing
