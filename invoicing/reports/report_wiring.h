#pragma once
// The period and register reports and the template designers, plugged into the main
// window: the "Utile" lists, the clients' popup entries, the calendar tab's "Print", the
// delivery notes' "Previz." and every entry of "Editare sabloane". Created once at start,
// after the settings window; the windows it makes live until the program ends.
#include "invoicing/reports/report_host.h"

#include <memory>

namespace reports {
class Report;
}

namespace invoicing {

class ReportPrinting;
class TemplateDesigners;
class TfrmMain;
class TfrmPrintProformaNoua;
class TfrmRaportare;
class TForm4;
class TNomenclatoare;

class PeriodReports {
public:
    PeriodReports(Tdm& dm, const QString& exeFolder, ReportPrinting& printing, TNomenclatoare& settings,
                  TfrmMain& main);
    ~PeriodReports();

    // Plugs the handlers below into the main window by their names.
    void install(TfrmMain& main);

    // "Utile" > "Totalul facturilor/perioada" and the clients' "Arata lista facturilor
    // emise acestui client".
    void otalzi1Click();
    void asads1Click();
    void Totalsemestru1Click();
    void Raportfacturineachitate1Click();
    void Proformeneachitate1Click();
    void Listaclienti1Click();
    void Genereazaplicclient1Click();
    void Listatarife1Click();
    void BitBtn10Click();              // calendar tab "Print"
    void wwDBNavigator4ButtonClick();  // delivery notes "Previz."

    ReportHost& host() { return host_; }
    TForm4& form4() const { return *form4_; }
    TfrmRaportare& frmRaportare() const { return *frmRaportare_; }
    TfrmPrintProformaNoua& frmPrintProformaNoua() const { return *frmPrintProformaNoua_; }
    TemplateDesigners& designers() const { return *designers_; }
    // The main window's list report (price list, payment days, service visits).
    reports::Report& frxReport3() const { return *frxReport3_; }

private:
    void previewUnpaid(const QString& sql, const QString& title);
    void showList(const QString& templateName);

    ReportHost host_;
    ReportPrinting& printing_;
    TNomenclatoare& settings_;
    TfrmMain& main_;
    std::unique_ptr<reports::Report> frxReport3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TfrmRaportare> frmRaportare_;
    std::unique_ptr<TfrmPrintProformaNoua> frmPrintProformaNoua_;
    std::unique_ptr<TemplateDesigners> designers_;
};

} // namespace invoicing
