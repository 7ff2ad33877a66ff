/*
 * Creates StockReports and its four dialogs once and binds the main window's handler names to
 * them. The wiring object is a child of the main window, and the dialogs are created with the main
 * window as their parent. The reports read their working date from the main window's calendar.
 */
#include "stock/reports/reports_wiring.h"

#include "platform/db/dataset_helpers.h"
#include "platform/system/window_runner.h"
#include "stock/data/data_module.h"
#include "stock/reports/report_windows.h"
#include "stock/reports/stock_reports.h"
#include "stock/shell/main_window.h"

#include "platform/widgets/date_time_picker.h"

namespace stock {

StockReportsWiring::StockReportsWiring(TfrmStocuri& main, Tdm& dm, const QString& exeFolder)
    : QObject(&main), reports_(std::make_unique<StockReports>(dm, exeFolder, &main))
{
    setObjectName(QStringLiteral("StockReports"));
    StockReports& r = *reports_;
    r.workingDate = [&main] { return main.datacal->date(); };
    frmBC = new TfrmBC(r, &main);
    frmRapFact = new TfrmRapFact(r, &main);
    frmFisaMag = new TfrmFisaMag(r, &main);
    frmSetari = new TfrmSetari(dm, &main);

    const auto plug = [&main](const char* handler, std::function<void()> action) {
        main.setAction(QString::fromLatin1(handler), std::move(action));
    };
    // The stock card dialog opens only when the product list has rows.
    plug("BitBtn3Click", [this, &dm] {
        if (db::HasRows(dm.adoMat))
            sys::Windows().showModal(*frmFisaMag);
    });
    plug("BitBtn6Click", [&r] { r.PrintInventory(); });
    plug("Inventarstocuricudataexpirarii1Click", [&r] { r.PrintInventoryExp(); });
    plug("BitBtn4Click", [this, &main] {
        // Each time the voucher dialog opens, its year starts from the main window's current year.
        frmBC->FormShow(main.now().date().year());
        sys::Windows().showModal(*frmBC);
    });
    plug("Facturi1Click", [this] { sys::Windows().showModeless(*frmRapFact); });
    plug("Aratastocactual1Click", [this] {
        frmSetari->ShowCurrentProduct();
        sys::Windows().showModal(*frmSetari);
    });

    const std::pair<const char*, const char*> templates[] = {
        {"RaportStocuri1Click", "Rapoarte\\stocuri.prt"}, {"RaportFisaMagazie1Click", "Rapoarte\\fismag.prt"},
        {"RaportNIR1Click", "Rapoarte\\nir.prt"},         {"RaportBC1Click", "Rapoarte\\bc.prt"},
        {"RaportFacturi1Click", "Rapoarte\\facturi.prt"},
    };
    // Each designer entry captures its own copy of the template path, so every handler opens its
    // own file.
    for (const auto& [handler, path] : templates)
        plug(handler, [&r, p = QString::fromLatin1(path)] { r.EditReportTemplate(p); });
}

// Defined here, where StockReports is a complete type, because the unique_ptr member has to
// destroy it.
StockReportsWiring::~StockReportsWiring() = default;

StockReportsWiring* InstallStockReports(TfrmStocuri& main, Tdm& dm, const QString& exeFolder)
{
    return new StockReportsWiring(main, dm, exeFolder);
}

} // namespace stock
