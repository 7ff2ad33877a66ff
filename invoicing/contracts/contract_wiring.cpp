/*
 * Creates the three contract dialogs as children of the main window and fills a ContractWindows
 * set of callbacks that reach the main window, those dialogs, report printing and other dialogs.
 * It then builds one shared ContractActions from those callbacks and binds each named main-window
 * action to one of its member functions. The bound lambdas hold the shared pointer, so the actions
 * object lives as long as any registered handler. Several callbacks capture main, dm or printing
 * by reference, so those objects must outlive the returned pointer and the handlers.
 */
#include "invoicing/contracts/contract_wiring.h"

#include "invoicing/contracts/contract_actions.h"
#include "invoicing/contracts/contract_dialogs.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/receipts/paid_until_dialog.h"
#include "invoicing/receipts/receipt_kind_dialog.h"
#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/shell/main_window.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/page_control.h"

#include <QPushButton>
#include <QRadioButton>

namespace invoicing {

std::shared_ptr<ContractActions> InstallContracts(TfrmMain& main, Tdm& dm, ReportPrinting& printing)
{
    // Parenting to &main lets Qt delete the dialogs together with the main window.
    auto* newContract = new TfrmContractNou(dm, &main);
    // The dialog's default clock is replaced with the main window's, so a new contract's dates
    // follow main.now().
    newContract->now = [&main] { return main.now(); };
    auto* services = new TfrmContract(dm, &main);
    auto* details = new TfrmDetaliiContract(dm, &main);

    ContractWindows w;
    // True only when the dialog was accepted, which happens only after CreateContract returned an
    // id.
    w.showNewContract = [newContract] { return sys::Windows().showModal(*newContract) == QDialog::Accepted; };
    w.showServices = [services] { sys::Windows().showModal(*services); };
    w.showDetails = [details] { sys::Windows().showModal(*details); };
    // Loads the contract template named by kContractTemplate before showing the document, so the
    // preview always uses that template.
    w.previewContract = [&printing] {
        printing.LoadDocumentTemplate(QString::fromUtf8(kContractTemplate));
        printing.ShowDocument();
    };
    // frmLuna may not exist; then the callback returns nullopt, meaning no month was chosen.
    w.askMonth = []() -> std::optional<PaidUntilChoice> {
        if (!frmLuna)
            return std::nullopt;
        return frmLuna->ask();
    };
    w.askAccessCode = [] { return AccessCodeGranted(); };
    w.pressButton4 = [&main] { main.Button4->click(); };
    w.showDocumentPage = [&main](int page) { main.AdvPageControl1->setActivePageIndex(page); };
    // Anything other than a checked rbFactura reads as Proforma.
    w.selectedKind = [&main] { return main.rbFactura->isChecked() ? BilledKind::Factura : BilledKind::Proforma; };
    // Checks the radio button for the requested kind. Exclusive radio buttons leave the other one
    // unchecked.
    w.selectKind = [&main](BilledKind kind) {
        (kind == BilledKind::Factura ? main.rbFactura : main.rbProforma)->setChecked(true);
    };
    // Runs another main-window action by its registered name instead of calling the handler
    // directly.
    w.previewInvoice = [&main] { main.runAction(QStringLiteral("wwDBNavigator3Button4Click")); };
    w.showReceiptDialog = [&main, &dm](const QString& title) { ShowReceiptDialog(dm, &main, title); };
    w.now = [&main] { return main.now(); };

    auto actions = std::make_shared<ContractActions>(dm, std::move(w));
    // Registers handler under its name with a call to the given member function. Each lambda holds
    // its own copy of actions, keeping the object alive.
    const auto plug = [&main, actions](const char* handler, void (ContractActions::*action)()) {
        main.setAction(QString::fromUtf8(handler), [actions, action] { ((*actions).*action)(); });
    };
    plug("wwNavButton10Click", &ContractActions::wwNavButton10Click);
    plug("wwDBNavigator10ButtonClick", &ContractActions::wwDBNavigator10ButtonClick);
    plug("wwNavButton22Click", &ContractActions::wwNavButton22Click);
    plug("wwDBNavigator13ButtonClick", &ContractActions::wwDBNavigator13ButtonClick);
    plug("wwDBNavigator10Button1Click", &ContractActions::wwDBNavigator10Button1Click);
    plug("Button4Click", &ContractActions::Button4Click);
    plug("Adaugaproformadincontracttuturoractivilorlazi1Click",
         &ContractActions::Adaugaproformadincontracttuturoractivilorlazi1Click);
    plug("Adaugasablonullatotiaclientiiselectati1Click", &ContractActions::Adaugasablonullatotiaclientiiselectati1Click);
    plug("rececainactivtoticlientiicarenuauplatit1Click", &ContractActions::rececainactivtoticlientiicarenuauplatit1Click);
    // The new-client dialog asks for the new contract through the toolbar's "Contract nou".
    main.setAction(QStringLiteral("Button1Click"), [&main] { main.Button1Click(); });
    // The caller receives the same shared object the registered handlers hold.
    return actions;
}

} // namespace invoicing
