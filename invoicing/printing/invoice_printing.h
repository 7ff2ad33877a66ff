#pragma once
// The main window's printing: the preview routines, the invoice-template window kept for
// the whole run, and the handlers of the main window's preview buttons and menu entry.
// Created once at start, after the data module.
#include <QString>
#include <memory>

namespace invoicing {

class ReportPrinting;
class TfrmMain;
class TfrmPreview;
class Tdm;

class InvoicePrinting {
public:
    InvoicePrinting(Tdm& dm, const QString& exeFolder, TfrmMain* main);
    ~InvoicePrinting();

    // Plugs the handlers below into the main window by their names.
    void install(TfrmMain& main);

    ReportPrinting& printing() const { return *printing_; }
    TfrmPreview& frmPreview() const { return *frmPreview_; }

    // Invoice navigator "Previzualizare": a validated invoice through the template
    // window, one with number 0 as a proforma (also run by the invoice validation).
    void wwDBNavigator3Button4Click();
    // Receipt navigator "Previzualizare": a fiscal receipt.
    void wwDBNavigator6Button1Click();
    // "Utile" > "Printeaza proformele emise  lunar": the template window.
    void Printeazaproformele1Click();

private:
    Tdm& dm_;
    std::unique_ptr<ReportPrinting> printing_;
    std::unique_ptr<TfrmPreview> frmPreview_;
};

} // namespace invoicing
