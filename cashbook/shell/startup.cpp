/*
 * Constructs the data module, main window and printing at once, and defers the sheet dialogs to
 * makeWindows. That is run by the after-first-paint callback or by the first mainWindow() or
 * dialogs() call, whichever comes first.
 */
#include "cashbook/shell/startup.h"

#include "cashbook/data/data_module.h"
#include "cashbook/printing/sheet_printing.h"
#include "cashbook/shell/main_window.h"
#include "cashbook/sheets/sheet_dialogs.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/after_first_paint.h"

namespace cashbook {

CashBookStartup::CashBookStartup(const QString& exeFolder)
{
    sys::SetProgramTitle(QStringLiteral("Registru de casa"));
    dm_ = std::make_unique<Tdm>();
    dm_->DataModuleCreate(exeFolder);
    frmRC_ = std::make_unique<TfrmRC>();
    windows_.setWindow(Window::Main, frmRC_.get());
    // The windows reach the data module only after DataModuleCreate has run, so nothing done
    // during its own start goes through them.
    dm_->setWindows(&windows_);
    printing_ = std::make_unique<SheetPrinting>(*dm_, exeFolder, frmRC_.get());
    frmRC_->setDataModule(*dm_, *printing_);
}

// The cash-sheet dialogs behind the main window's entries: made once, after the main
// window has painted, or at the first call that reaches them.
void CashBookStartup::makeWindows() const
{
    if (!dialogs_)
        dialogs_ = std::make_unique<SheetDialogs>(*dm_, *frmRC_, *printing_);
}

TfrmRC& CashBookStartup::mainWindow() const
{
    makeWindows();
    return *frmRC_;
}

SheetDialogs& CashBookStartup::dialogs() const
{
    makeWindows();
    return *dialogs_;
}

CashBookStartup::~CashBookStartup()
{
    // windows_ is declared after dm_, so it is destroyed first; clearing the pointer leaves the
    // data module no way to reach destroyed windows.
    dm_->setWindows(nullptr);
}

void CashBookStartup::show()
{
    widgets::AfterFirstPaint(*frmRC_, [this] {
        db::StartIntactChecks({&dm_->cnc, &dm_->cncF});
        makeWindows();
    });
    frmRC_->show();
}

} // namespace cashbook
