#pragma once
// The stock program's start: the application title, the data module, the main window;
// the windows behind its entries follow in a fixed order once it has shown, or when
// first reached. Everything created here lives until the program ends.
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
    // With the windows behind its entries, made at the first call when the shown main
    // window has not made them yet.
    TfrmStocuri& mainWindow() const;

private:
    void makeWindows() const;

    QString exeFolder_;
    std::unique_ptr<Tdm> dm_;
    mutable WidgetWindows windows_; // how the data module reaches the windows
    std::unique_ptr<TfrmStocuri> frmStocuri_;
    mutable std::unique_ptr<GoodsOut> goodsOut_; // made by makeWindows()
    mutable bool windowsMade_ = false;
};

} // namespace stock
