#pragma once
// The incoming-invoices program's start: the application title, the data module, the
// main window; the windows behind its entries follow once it has shown, or when first
// reached. Everything created here lives until the program ends.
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
    // With the windows behind its entries, made at the first call when the shown main
    // window has not made them yet.
    TfrmMain& mainWindow() const;

private:
    void makeWindows() const;

    QString exeFolder_;
    std::unique_ptr<Tdm> dm_;
    WidgetWindows windows_; // how the data module reaches the windows
    std::unique_ptr<TfrmMain> frmMain_;
    mutable bool windowsMade_ = false;
};

} // namespace incoming
