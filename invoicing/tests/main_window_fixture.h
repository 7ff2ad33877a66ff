#pragma once
// The program's main window over the small firm of the data module's tests, built as
// the start-up builds it: the window, the data module reaching it through the widget
// windows port, scripted dialogs and modal windows, and the window shown and active.
#include "dm_fixture.h"

#include "invoicing/data/widget_windows.h"
#include "invoicing/invoices/new_invoice.h"
#include "invoicing/lines/line_entry_window.h"
#include "invoicing/shell/main_window.h"
#include "platform/testing/grid_input.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

namespace invoicing::testing {

// `frm` shows `dm`, and `dm` reaches `frm` through `port`.
inline void PlugMainWindow(TfrmMain& frm, Tdm& dm, WidgetWindows& port)
{
    port.setWindow(Window::Main, &frm);
    frm.setDataModule(dm);
    dm.setWindows(&port);
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Windows go before the data module they show, the data module before the port.
    void TearDown() override
    {
        frmAdauga.reset();
        flow.reset();
        frmMain.reset();
        dm.reset();
    }

    // The suite with `firm` and then `extra` run on the invoicing database; the window
    // and the data module; what plugIn() adds; then the window shown and active.
    void start(const char* firm = kFirm, const char* extra = nullptr)
    {
        suite = std::make_unique<Suite>(firm);
        if (extra)
            suite->exec(QString::fromUtf8(extra));
        frmMain = std::make_unique<TfrmMain>();
        if (clock)
            frmMain->now = clock;
        dm = std::make_unique<Tdm>();
        PlugMainWindow(*frmMain, *dm, port);
        ASSERT_TRUE(dm->DataModuleCreate(suite->exeFolder())) << dialogs.texts().join('\n').toStdString();
        plugIn();
        frmMain->show();
        sys::Activate(frmMain.get());
    }
    // The program's features a fixture connects to the window before it shows.
    virtual void plugIn() {}

    // The new-invoice road and its line-entry window, connected as the program connects
    // them; each opening of the line entry is noted in lineEntries as "mode:caption".
    void installNewInvoiceRoad()
    {
        flow = std::make_unique<NewInvoiceFlow>(*dm, frmMain.get());
        flow->install(*frmMain);
        flow->now = frmMain->now;
        frmAdauga = std::make_unique<TfrmAdauga>(*dm, frmMain.get());
        frmAdauga->now = frmMain->now;
        port.setWindow(Window::LineEntry, frmAdauga.get());
        flow->connections.ShowLineEntry = [this](int mode, const QString& caption) {
            lineEntries << QStringLiteral("%1:%2").arg(mode).arg(caption);
            frmAdauga->LineEntryMode = static_cast<LineEntryMode>(mode);
            frmAdauga->setWindowTitle(caption);
            sys::Windows().showModal(*frmAdauga);
        };
    }

    void goToClient(const QString& name)
    {
        ASSERT_TRUE(dm->adoClienti.locate("Cumparator", {name})) << name.toStdString();
    }
    QString panel(int i) const { return frmMain->StatusBar1->panelText(i); }

    // A user's right-click on a row of a grid of the window, and the choice of an entry.
    QMenu* rightClickRow(widgets::DBGrid* grid, int row) { return sys::RightClickRow(grid, row); }
    static void choose(QMenu* menu, const QString& text) { sys::ChooseMenuEntry(menu, text); }

    std::function<QDateTime()> clock; // the window's "now" when set; else the real time
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    std::unique_ptr<Suite> suite;
    WidgetWindows port;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmMain> frmMain;     // goes before the data module it shows
    std::unique_ptr<NewInvoiceFlow> flow;
    std::unique_ptr<TfrmAdauga> frmAdauga; // goes before the main window
    QStringList lineEntries;
};

} // namespace invoicing::testing
