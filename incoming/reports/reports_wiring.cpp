/*
 * Keeps the report objects for the life of the main window and plugs six handlers into them.
 * ReportWindows holds the datasets and the printing by value and creates the three windows; the
 * due list window also gets the report dialog. The handlers capture the object's pointer.
 */
#include "incoming/reports/reports_wiring.h"

#include "incoming/reports/bank_register_window.h"
#include "incoming/reports/debt_report_dialog.h"
#include "incoming/reports/due_list_window.h"
#include "incoming/reports/report_data.h"
#include "incoming/reports/report_printing.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/plugged_actions.h"

#include <QCoreApplication>
#include <QObject>

namespace incoming {

// data is declared before printing, so it exists when printing takes it. QObject(owner) runs
// before the windows are made, so this object comes before them among the owner's children and is
// deleted first.
ReportWindows::ReportWindows(Tdm& dm, const QString& programFolder, QWidget* owner)
    : QObject(owner), data(dm), printing(data, programFolder, owner)
{
    setObjectName(QStringLiteral("incomingReports"));
    frmDatori = new TfrmDatori(data, printing, owner);
    frmScadenta = new TfrmScadenta(data, printing, *frmDatori, owner);
    frmRegBanca = new TfrmRegBanca(data, printing, owner);
}

// frmScadenta is deleted before frmDatori, to which it holds a reference. printing and then data
// are destroyed after this body, in reverse order of declaration.
ReportWindows::~ReportWindows()
{
    // The windows watch the datasets: they go first.
    delete frmScadenta;
    delete frmRegBanca;
    delete frmDatori;
}

ReportWindows& InstallReportActions(widgets::PluggedActions& actions, Tdm& dm, QWidget* owner,
                                    const QString& programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // Not deleted here: the owner, as its parent, deletes it along with its other children.
    auto* h = new ReportWindows(dm, folder, owner);
    actions.set(QStringLiteral("AdvToolButton4Click"), [h] { sys::Windows().showModal(*h->frmDatori); });
    actions.set(QStringLiteral("Datori1Click"), [h] { sys::Windows().showModeless(*h->frmDatori); });
    actions.set(QStringLiteral("AdvToolButton3Click"), [h] { sys::Windows().showModal(*h->frmScadenta); });
    actions.set(QStringLiteral("AdvToolButton5Click"), [h] { sys::Windows().showModal(*h->frmRegBanca); });
    actions.set(QStringLiteral("Listaservicii1Click"), [h] { widgets::RunGuarded([h] { h->printing.PreviewSupplierList(); }); });
    actions.set(QStringLiteral("Listareistoric1Click"), [h] { widgets::RunGuarded([h] { h->printing.PreviewSupplierHistory(); }); });
    return *h;
}

} // namespace incoming
