#pragma once
// The incoming-invoices program's start: the application title, the data module, then the
// main window and the windows behind its entries. Everything created here lives until the
// program ends.
#include "incoming/data/widget_windows.h"

#include <QString>
#include <memory>

namespace incoming {

class Tdm;
class TfrmMain;

class IncomingStartup {
public:
    // Creates everything; a database that cannot be opened shows one error box, the rest of
    // the data module's start is skipped and the program goes on with empty lists.
    // `exeFolder` is the folder of the executable (it holds "Rapoarte").
    explicit IncomingStartup(const QString& exeFolder);
    ~IncomingStartup();
    IncomingStartup(const IncomingStartup&) = delete;
    IncomingStartup& operator=(const IncomingStartup&) = delete;

    void show(); // the message loop is the caller's

    Tdm& dataModule() const { return *dm_; }
    TfrmMain& mainWindow() const { return *frmMain_; }

private:
    std::unique_ptr<Tdm> dm_;
    WidgetWindows windows_; // how the data module reaches the windows
    std::unique_ptr<TfrmMain> frmMain_;
};

} // namespace incoming
