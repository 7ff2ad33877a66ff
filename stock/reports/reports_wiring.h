#pragma once
// Plugs the stock reports into the main window: the card print ("Fisa"), the inventories
// ("Stoc" and the one with expiry dates), the voucher print ("BC"), the exits on invoice,
// the stock layers of the current product and the designer entries of "Program >
// Editare". The reports and their windows live with the main window.
#include <QObject>
#include <QString>
#include <memory>

namespace stock {

class StockReports;
class Tdm;
class TfrmBC;
class TfrmFisaMag;
class TfrmRapFact;
class TfrmSetari;
class TfrmStocuri;

class StockReportsWiring : public QObject {
    Q_OBJECT
public:
    StockReportsWiring(TfrmStocuri& main, Tdm& dm, const QString& exeFolder);
    ~StockReportsWiring() override;

    StockReports& reports() { return *reports_; }
    TfrmBC* frmBC = nullptr;
    TfrmRapFact* frmRapFact = nullptr;
    TfrmFisaMag* frmFisaMag = nullptr;
    TfrmSetari* frmSetari = nullptr;

private:
    std::unique_ptr<StockReports> reports_;
};

// Creates the wiring as a child of the main window.
StockReportsWiring* InstallStockReports(TfrmStocuri& main, Tdm& dm, const QString& exeFolder);

} // namespace stock
