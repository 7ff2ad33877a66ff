#pragma once
// The cash book's start: the application title, then the data module, the main window
// and the cash-sheet dialogs, in that order (the dialogs once the main window has painted,
// or at the first call that reaches them). Everything created here lives until the program
// ends.
#include "cashbook/data/widget_windows.h"

#include <QString>
#include <memory>

namespace cashbook {

class SheetDialogs;
class SheetPrinting;
class TfrmRC;
class Tdm;

class CashBookStartup {
public:
    // Creates everything; a database that cannot be opened shows one error box, the rest
    // of the data module's start is skipped and the program goes on. `exeFolder` is the
    // folder of the executable.
    explicit CashBookStartup(const QString& exeFolder);
    ~CashBookStartup();
    CashBookStartup(const CashBookStartup&) = delete;
    CashBookStartup& operator=(const CashBookStartup&) = delete;

    void show();

    Tdm& dataModule() const { return *dm_; }
    TfrmRC& mainWindow() const;
    SheetPrinting& printing() const { return *printing_; }
    SheetDialogs& dialogs() const;

private:
    void makeWindows() const;

    std::unique_ptr<Tdm> dm_;
    WidgetWindows windows_; // how the data module reaches the windows
    std::unique_ptr<TfrmRC> frmRC_;
    std::unique_ptr<SheetPrinting> printing_;
    mutable std::unique_ptr<SheetDialogs> dialogs_; // the cash-sheet dialogs, windows of frmRC_
};

} // namespace cashbook
