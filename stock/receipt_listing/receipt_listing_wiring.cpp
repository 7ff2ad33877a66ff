/*
 * Builds the shared receipt print, the print dialog and the issued-documents panel once, and ties
 * them to the main window and the receipt windows through callbacks. A print request from the
 * dialog goes to the shared print together with the main window's calendar date. The new-receipt
 * and confirmation windows are looked up among the main window's children, so their hooks are set
 * only if those windows exist at this point.
 */
#include "stock/receipt_listing/receipt_listing_wiring.h"

#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/month_calendar.h"
#include "stock/data/data_module.h"
#include "stock/receipt_listing/issued_documents_window.h"
#include "stock/receipt_listing/print_dialog.h"
#include "stock/receipt_listing/receipt_print.h"
#include "stock/receipts/nir_confirmation_dialog.h"
#include "stock/receipts/nir_header_dialog.h"
#include "stock/shell/main_window.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <memory>

namespace stock {

namespace {

constexpr char PickIssuedReceiptText[] =
    "In fereastra urmatoare, alegeti printr-un click NIR-ul dorit din pagina de NIR-uri.Dupa selectia prin "
    "click, iesiti cu CLOSE. Fereastra de NR NIR si DATA se va completa cu datele din NIR-ul selectat";

// The picked receipt's header goes into the new-receipt window as it is: its calendar is
// set quietly, so that no new number is proposed over the picked one.
void CopyIntoHeader(TfrmNIRNOU& header, const IssuedReceiptHeader& h)
{
    header.edNR->setText(h.nr);
    header.edAuto->setText(h.autoText);
    header.edFactura->setText(h.factNr);
    header.edSerieFact->setText(h.factSerie);
    {
        // The blocker lasts only for this block and covers only wwdata, so the invoice date below
        // is set with its signals working.
        const QSignalBlocker quiet(header.wwdata);
        header.wwdata->setDate(h.data);
    }
    header.wwdatafact->setDate(h.dataFact);
}

} // namespace

void InstallReceiptListing(TfrmStocuri& main, Tdm& dm, const QString& exeFolder)
{
    // onPrint captures the shared_ptr, so the print lives as long as the dialog's callback does;
    // the dialog and the panel are children of the main window.
    auto print = std::make_shared<ReceiptPrint>(dm, exeFolder, &main);
    auto* filt = new TfrmFilt(&main);
    auto* panel = new TfrmNIRemise(dm, &main);
    // The dialog's default year and dates then follow the main window's clock, not the system
    // date.
    filt->today = [&main] { return main.now().date(); };
    filt->onPrint = [print, &main](const ReceiptPrintRequest& request) {
        print->Print(request, main.datacal->date());
    };

    main.setAction(QStringLiteral("BitBtn5Click"), [&main, &dm, filt] {
        // Rows left from an earlier print are closed before the dialog opens; each print reopens
        // the dataset with its own query.
        dm.adoNIR.close();
        filt->ShowFromMainWindow(main.now().date());
    });
    main.setAction(QStringLiteral("NIRurisiBCuriemise1Click"), [panel] { panel->ShowFromMenu(); });

    // If no new-receipt window is found, neither "!" nor the panel's pick callback is wired.
    if (auto* header = main.findChild<TfrmNIRNOU*>()) {
        header->onContinueIssued = [panel] {
            sys::Dialogs().message(QString::fromUtf8(PickIssuedReceiptText));
            panel->ShowToContinue();
        };
        panel->onReceiptPicked = [header](const IssuedReceiptHeader& h) { CopyIntoHeader(*header, h); };
    }
    if (auto* confirmation = main.findChild<TfrmNIR*>())
        confirmation->onPreview = [filt](qint64 nr, int year) { filt->PrintReceipt(nr, year); };
}

} // namespace stock
