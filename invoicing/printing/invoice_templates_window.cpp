/*
 * A dialog for choosing an invoice template entry and previewing it through ReportPrinting. rg1's
 * index selects the entry in previewEntry. The day-list entries also need the date in dt1, which
 * is visible only while one of them is chosen. Most entries load a template, then show it inside
 * ReportFailureAs, so a failure while showing becomes one error message, while loading errors
 * reach the error box.
 */
#include "invoicing/printing/invoice_templates_window.h"

#include "invoicing/data/data_module.h"
#include "invoicing/printing/report_preview.h"
#include "platform/reports/report_error.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/radio_group.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

const QString kReportError = QStringLiteral("Eroare raport");
const QString kSystemError = QStringLiteral("Eroare de sistem. Va rog sa mai incercati inca o data!");

// Runs a step whose every error is reported with one message instead of the error box.
template <class F>
void ReportFailureAs(const QString& text, F&& step)
{
    // Only std::exception is caught, and it is replaced by the message and not rethrown.
    try {
        step();
    } catch (const std::exception&) {
        sys::Dialogs().message(text, sys::MessageKind::Error);
    }
}

} // namespace

TfrmPreview::TfrmPreview(Tdm& dm, ReportPrinting& printing, QWidget* parent)
    : QDialog(parent), dm_(dm), printing_(printing)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Sabloane facturi"));

    rg1 = new widgets::RadioGroup(QStringLiteral("Sabloane facturi"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setItems({QStringLiteral("1/A4"), QStringLiteral("Factura+Chitanta /A4"), QStringLiteral("Custom1"),
                   QStringLiteral("Proforme n*A5 din data"), QStringLiteral("Custom3"),
                   QStringLiteral("Plicurile clientilor din data")});
    // The dialog starts on the first entry, 1/A4, with dt1 hidden as rg1Click would leave it for
    // that index.
    rg1->setItemIndex(A4);
    connect(rg1, &widgets::RadioGroup::clicked, this, [this](int) { widgets::RunGuarded([this] { rg1Click(); }); });

    dt1 = new widgets::DateTimePicker(this);
    dt1->setObjectName(QStringLiteral("dt1"));
    // Cleared and hidden until a day-list entry is chosen; rg1Click shows it.
    dt1->clear();
    dt1->hide();

    BitBtn10 = new QPushButton(QStringLiteral("P"), this);
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    BitBtn10->setToolTip(QStringLiteral("Previzualizare aviz curent"));
    connect(BitBtn10, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn10Click(); }); });
    BitBtn1 = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // IESIRE closes the dialog without previewing anything.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn10);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rg1);
    layout->addWidget(dt1);
    layout->addLayout(buttons);
}

void TfrmPreview::rg1Click()
{
    const int entry = rg1->itemIndex();
    // For example, choosing "Proforme n*A5 din data" shows the date picker, and choosing Custom1
    // hides it again.
    dt1->setVisible(entry == DayProformas || entry == DayEnvelopes);
}

void TfrmPreview::BitBtn10Click()
{
    // If the preview throws, accept is skipped and the dialog stays open while RunGuarded reports
    // the error.
    previewEntry(rg1->itemIndex());
    accept();
}

bool TfrmPreview::invoiceWithoutVat() const
{
    const db::DataSet& invoices = dm_.adoNrFAct;
    if (!invoices.active() || invoices.isEmpty())
        return false;
    // findField lets a dataset without a TipFact column count as an invoice with VAT instead of
    // failing.
    const db::Field* tip = invoices.findField(QStringLiteral("TipFact"));
    return tip && tip->asInteger() == 4;
}

void TfrmPreview::previewEntry(int entry)
{
    switch (entry) {
    case A4: previewInvoiceA4(); break;
    case InvoiceAndReceipt: previewInvoiceAndReceipt(); break;
    case Custom1:
        // Every Custom1 error is shown as the system-error message asking the user to try again.
        ReportFailureAs(kSystemError, [&] { printing_.PreviewInvoiceTemplate(QStringLiteral("FacturiCustom\\custom1")); });
        break;
    case DayProformas: previewDayList(QStringLiteral("TVA\\multifact.fr3")); break;
    case Custom3: {
        auto preview = [this] {
            printing_.PreviewReportTemplate(QStringLiteral("FacturiCustom\\f5com"), printing_.InvoiceFileName());
        };
        // A failed preview is tried once more; a second failure goes to the error box.
        try {
            preview();
        } catch (const std::exception&) {
            preview();
        }
        break;
    }
    case DayEnvelopes: previewDayList(QStringLiteral("clienti\\plicmulticlient.fr3")); break;
    default: break; // no entry chosen
    }
}

// A missing template goes to the error box; what fails after loading is "Eroare raport".
void TfrmPreview::previewInvoiceA4()
{
    printing_.LoadDocumentTemplate(invoiceWithoutVat() ? QStringLiteral("FTVA\\A4pdf.fr3")
                                                       : QStringLiteral("TVA\\A4pdf.fr3"));
    ReportFailureAs(kReportError, [&] { printing_.ShowInvoiceDocument(); });
}

void TfrmPreview::previewInvoiceAndReceipt()
{
    printing_.LoadDocumentTemplate(invoiceWithoutVat() ? QStringLiteral("FTVA\\FactsiChit.fr3")
                                                       : QStringLiteral("TVA\\FactsiChit.fr3"));
    // The document's currency and decimals, as "1/A4" gets them: without them the
    // template printed every invoice in lei with two decimals.
    ReportFailureAs(kReportError,
                    [&] { printing_.ShowInvoiceDocument(ReportPrinting::CurrencyVariables::Optional); });
}

void TfrmPreview::previewDayList(const QString& templateName)
{
    // The day's list is opened for dt1's date before the template loads. Errors from opening it
    // are not caught here.
    printing_.OpenDayList(dt1->date());
    printing_.LoadDocumentTemplate(templateName);
    ReportFailureAs(kReportError, [&] { printing_.ShowDayList(); });
}

} // namespace invoicing
