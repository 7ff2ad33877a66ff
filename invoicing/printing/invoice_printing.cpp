/*
 * Connects the main window's preview actions to ReportPrinting and to the invoice-template window,
 * both built in the constructor and kept for the object's lifetime.
 */
#include "invoicing/printing/invoice_printing.h"

#include "invoicing/data/data_module.h"
#include "invoicing/printing/invoice_templates_window.h"
#include "invoicing/shell/main_window.h"
#include "invoicing/printing/report_preview.h"
#include "platform/system/dialogs.h"

namespace invoicing {

// printing_ is declared before frmPreview_, so it already exists when the template window receives
// a reference to it.
InvoicePrinting::InvoicePrinting(Tdm& dm, const QString& exeFolder, TfrmMain* main)
    : dm_(dm), printing_(std::make_unique<ReportPrinting>(dm, exeFolder, main)),
      frmPreview_(std::make_unique<TfrmPreview>(dm, *printing_, main))
{
}

InvoicePrinting::~InvoicePrinting() = default;

void InvoicePrinting::install(TfrmMain& main)
{
    main.setAction(QStringLiteral("wwDBNavigator3Button4Click"), [this] { wwDBNavigator3Button4Click(); });
    main.setAction(QStringLiteral("wwDBNavigator6Button1Click"), [this] { wwDBNavigator6Button1Click(); });
    main.setAction(QStringLiteral("Printeazaproformele1Click"), [this] { Printeazaproformele1Click(); });
}

void InvoicePrinting::wwDBNavigator3Button4Click()
{
    const db::DataSet& invoices = dm_.adoNrFAct;
    if (!invoices.active() || invoices.isEmpty())
        return;
    // A nonzero nf means the invoice has a number, so the user picks a template in the window. An
    // invoice with nf 0 prints as a proforma.
    if (invoices.fieldByName(QStringLiteral("nf")).asInteger() != 0) {
        frmPreview_->exec();
        return;
    }
    // A TipFact of 4 selects the proforma template without VAT.
    const bool withoutVat = invoices.fieldByName(QStringLiteral("TipFact")).asInteger() == 4;
    printing_->LoadDocumentTemplate(withoutVat ? QStringLiteral("PROFORME\\A4faraTVA.fr3")
                                               : QStringLiteral("PROFORME\\A4cuTVA.fr3"));
    // Only failures while showing are reported as "Eroare raport". A failure to load the template
    // propagates to the caller.
    try {
        printing_->ShowInvoiceDocument();
    } catch (const std::exception&) {
        sys::Dialogs().message(QStringLiteral("Eroare raport"), sys::MessageKind::Error);
    }
}

void InvoicePrinting::wwDBNavigator6Button1Click()
{
    printing_->PreviewReceipt();
}

void InvoicePrinting::Printeazaproformele1Click()
{
    frmPreview_->exec();
}

} // namespace invoicing
