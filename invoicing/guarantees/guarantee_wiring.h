#pragma once
// The guarantee certificates behind the main window's page "Garantii": "Garantie noua"
// (the data module's new-record rules number it and open TfrmProdFactura) and its preview
// through "Garantii\custom1". Created once at start.
#include <memory>

namespace invoicing {

class ReportPrinting;
class Tdm;
class TfrmMain;
class TfrmProdFactura;

class Guarantees {
public:
    Guarantees(Tdm& dm, ReportPrinting& printing, TfrmMain* main);
    ~Guarantees();

    void install(TfrmMain& main);

    void wwDBNavigator7InsertClick(); // "Garantie noua"
    void wwDBNavigator7ButtonClick(); // "Previzualizare"

    TfrmProdFactura& frmProdFactura() { return *frmProdFactura_; }

private:
    Tdm& dm_;
    ReportPrinting& printing_;
    std::unique_ptr<TfrmProdFactura> frmProdFactura_;
};

} // namespace invoicing
