#include "stock/shell/startup.h"

#include "platform/db/startup.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/after_first_paint.h"
#include "stock/data/data_module.h"
#include "stock/goods_out/goods_out_windows.h"
#include "stock/nomenclatures/nomenclatures_wiring.h"
#include "stock/receipt_listing/receipt_listing_wiring.h"
#include "stock/receipts/receipt_wiring.h"
#include "stock/reports/reports_wiring.h"
#include "stock/shell/main_window.h"

namespace stock {

StockStartup::StockStartup(const QString& exeFolder) : exeFolder_(exeFolder)
{
    sys::SetProgramTitle(QStringLiteral("Kestova"));

    // 1. The data module opens the databases and its lists before any window exists.
    dm_ = std::make_unique<Tdm>();
    dm = dm_.get();
    dm_->setWindows(&windows_);
    dm_->DataModuleCreate(exeFolder);

    // 2. The main window, on the data module's lists; the card's footers of the product
    //    the start made current.
    frmStocuri_ = std::make_unique<TfrmStocuri>();
    windows_.setWindow(Window::Main, frmStocuri_.get());
    frmStocuri_->setDataModule(*dm_);
    dm_->ShowStockCardFooters();
}

// 3. The windows behind the main window's entries, children of the main window: made
//    once, after the main window has painted, or at the first call that reaches them.
void StockStartup::makeWindows() const
{
    if (windowsMade_)
        return;
    windowsMade_ = true;
    InstallNomenclatures(*frmStocuri_, *dm_);
    InstallReceiptActions(*frmStocuri_, *dm_, windows_);
    InstallStockReports(*frmStocuri_, *dm_, exeFolder_);
    InstallReceiptListing(*frmStocuri_, *dm_, exeFolder_); // the print and "!" of the receipt road too
    // The goods-out road, behind "Iesire marfa" and "Adauga BC".
    goodsOut_ = std::make_unique<GoodsOut>(*dm_);
    frmStocuri_->setAction(QStringLiteral("BitBtn1Click"), [g = goodsOut_.get()] { g->BitBtn1Click(); });
    goodsOut_->onIssued = [m = frmStocuri_.get()] { m->datacalChange(); };
}

StockStartup::~StockStartup()
{
    // The windows go before the data module whose datasets they show.
    goodsOut_.reset();
    frmStocuri_.reset();
    dm_->setWindows(nullptr);
    if (dm == dm_.get())
        dm = nullptr;
}

TfrmStocuri& StockStartup::mainWindow() const
{
    makeWindows();
    return *frmStocuri_;
}

void StockStartup::show()
{
    widgets::AfterFirstPaint(*frmStocuri_, [this] {
        db::StartIntactChecks({&dm_->cnc, &dm_->cncs});
        makeWindows();
    });
    frmStocuri_->show();
}

} // namespace stock
