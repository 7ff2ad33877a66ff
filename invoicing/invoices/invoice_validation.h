#pragma once
// Validation of an invoice: the definitive number from the settings counter, today's
// date, the counter advanced, the client's last invoice date, the stock exit of the
// stock lines, the receipt offered for a cash invoice, the preview and the client
// balance. The number is taken, checked against the numbers already given and the
// counter advanced in one transaction, so two validations never share a number.
//
// The windows the validation opens (number dialog, receipt dialog, preview) are reached
// through InvoiceValidationHooks, so the rule runs headless in tests.
#include <QDateTime>
#include <QString>
#include <functional>

namespace invoicing {

class Tdm;

struct InvoiceValidationHooks {
    // The number dialog TfrmNr, modal, on Setari.NrdeFactura.
    std::function<void()> showNumberDialog;
    // The receipt dialog for one use, its kind on "CHITANTA FISCALA", with this heading;
    // it appends (and may save) a receipt of the current invoice in dm.adoIncasari.
    std::function<void(const QString& heading)> showReceiptDialog;
    // The invoice navigator's "Previzualizare" on the current invoice.
    std::function<void()> previewInvoice;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The invoice navigator's "Valideaza" on dm.adoNrFAct's current invoice.
void ValidateInvoice(Tdm& dm, const InvoiceValidationHooks& hooks);

// Whether a payment mode asks for a receipt after validation ("Chitanta FISCALA" does,
// "Bon FISCAL" and "OP" do not).
bool PaymentModeOffersReceipt(const QString& comentariu);

} // namespace invoicing
