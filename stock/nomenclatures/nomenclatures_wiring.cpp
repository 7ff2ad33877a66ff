/*
 * Creates the nomenclatures and new-product windows once, as children of the main window, and
 * binds its two actions to them: the first through ShowFromMenu, the second shown modeless.
 */
#include "stock/nomenclatures/nomenclatures_wiring.h"

#include "platform/system/window_runner.h"
#include "stock/nomenclatures/new_product_dialog.h"
#include "stock/nomenclatures/nomenclatures_window.h"
#include "stock/shell/main_window.h"

namespace stock {

void InstallNomenclatures(TfrmStocuri& window, Tdm& dm)
{
    auto* frmNom = new TfrmNom(dm, &window);
    auto* frmPrNou = new TfrmPrNou(dm, &window);
    window.setAction(QStringLiteral("Nomenclatoare1Click"), [frmNom] { frmNom->ShowFromMenu(); });
    window.setAction(QStringLiteral("Produsnou1Click"), [frmPrNou] { sys::Windows().showModeless(*frmPrNou); });
}

} // namespace stock
