#pragma once
// Plugs the nomenclatures and the new-product window into the main window's
// "Nomenclatoare" and "Produs nou" (menu and toolbar). Both windows belong to the main
// window and live as long as it does.
namespace stock {

class Tdm;
class TfrmStocuri;

void InstallNomenclatures(TfrmStocuri& window, Tdm& dm);

} // namespace stock
