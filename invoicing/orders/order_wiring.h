#pragma once
// The orders behind the main window's page "Comenzi": a new order with its line entry
// beside the main window, the details, the conversions into a delivery note or an invoice,
// the sum of the checked orders and the five order printouts. Created once at start.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace reports {
class Report;
}

namespace invoicing {

class LineBuffer;
class ReportPrinting;
class Tdm;
class TfrmComandaNoua;
class TfrmComenzi;
class TfrmDetaliiCom;
class TfrmMain;

class Orders {
public:
    // `buffer` is the main window's line buffer; `printing` the main window's previews
    // (its frxReport1). `main` may be null (tests).
    Orders(Tdm& dm, LineBuffer& buffer, ReportPrinting& printing, TfrmMain* main);
    ~Orders();

    void install(TfrmMain& main);

    // The line entry beside the main window for the order just made (its id, caption).
    std::function<void(const QVariant& orderId, const QString& caption)> showOrderLineEntry;

    void wwDBNavigator11ButtonClick();  // "Comanda noua"
    void wwDBNavigator11Button2Click(); // "D"
    void Genereazaaviz2Click();
    void Genereazafactura1Click();
    void tu1Click();                    // "Genereaza factura cu \"Servicii conform\""
    void Sumacomenzilorbifate1Click();
    // Printouts.
    void Previzualizeazatoatecomenzile1Click(); // C1, every order of the client
    void wwDBNavigator11Button1Click();         // C2, the current order
    void wwDBNavigator12ButtonClick();          // "Eticheta"
    void wwDBNavigator12Button2Click();         // "Previzualizeaza": TfrmComenzi
    void BitBtn12Click();                       // the kitchen report of the period
    void BitBtn14Click();                       // the A4 labels of the period

    TfrmComandaNoua& frmComandaNoua() { return *frmComandaNoua_; }
    TfrmDetaliiCom& frmDetaliiCom() { return *frmDetaliiCom_; }
    TfrmComenzi& frmComenzi() { return *frmComenzi_; }
    reports::Report& frxReport4() { return *frxReport4_; }

private:
    // `period`: the quoted text for the template's variable at position 1; `everyOrder`:
    // the client's orders all, not only the current one.
    void preview(reports::Report& report, const QString& name, const QString& period = {}, bool everyOrder = false);
    void openPeriod();

    Tdm& dm_;
    LineBuffer& buffer_;
    ReportPrinting& printing_;
    TfrmMain* main_;
    std::unique_ptr<TfrmComandaNoua> frmComandaNoua_;
    std::unique_ptr<TfrmDetaliiCom> frmDetaliiCom_;
    std::unique_ptr<TfrmComenzi> frmComenzi_;
    std::unique_ptr<reports::Report> frxReport4_;
};

} // namespace invoicing
