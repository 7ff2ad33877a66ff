#pragma once
// Plugs the contracts into the main window: the page "Contracte" (new contract, services,
// details, preview, the document of the current client), the toolbar's "Contract nou",
// the client menu's mass run and "Decablari". Creates the three contract dialogs, which
// live as long as the main window.
#include <memory>

namespace invoicing {

class ContractActions;
class ReportPrinting;
class TfrmMain;
class Tdm;

// The contract template the page's "Previzualizare" shows, below the template root.
inline constexpr char kContractTemplate[] = "COntracte\\contract.fr3";

std::shared_ptr<ContractActions> InstallContracts(TfrmMain& main, Tdm& dm, ReportPrinting& printing);

} // namespace invoicing
