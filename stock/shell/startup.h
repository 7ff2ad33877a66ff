#pragma once
// The stock program's start: the application title, the data module, then the windows
// in a fixed order, the main window first. Everything created here lives until the
// program ends.
#include "stock/data/widget_windows.h"

#include <QString>
#include <memory>

namespace stock {

class Tdm;
class TfrmStocuri;
class GoodsOut;

class StockStartup {
public:
    // Creates everything; a database that cannot be opened shows one error box, the
    // rest of the data module's start is skipped and the program goes on with empty lists.
    // `exeFolder` is the folder of the executable.
    explicit StockStartup(const QString& exeFolder);
    ~StockStartup();
    StockStartup(const StockStartup&) = delete;
    StockStartup& operator=(const StockStartup&) = delete;

    void show(); // the message loop is the caller's

    Tdm& dataModule() const { return *dm_; }
    TfrmStocuri& mainWindow() const { return *frmStocuri_; }

private:
    std::unique_ptr<Tdm> dm_;
    WidgetWindows windows_; // how the data module reaches the windows
    std::unique_ptr<TfrmStocuri> frmStocuri_;
    std::unique_ptr<GoodsOut> goodsOut_;
};

} // namespace stock
