#pragma once
// Validation of an invoice: the definitive number from the settings counter, today's
// date, the counter advanced, the client's last invoice date, the stock exit of the
// stock lines, the receipt offered for a cash invoice, the preview and the client
// balance. The number is taken, checked against the numbers already given and the
// counter advanced in one transaction, so two validations never share a number.
//
// The windows the validation opens (number dialog, receipt dialog, preview) are reached
// through InvoiceValidationHooks, so the rule runs headless in tests.
#include "platform/db/numbering.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
}

namespace invoicing {

class Tdm;

// The invoice counter (Setari.NrdeFactura of the settings row `settingsId`) and the
// numbers it has given, for every road that numbers an invoice.
db::CounterColumn InvoiceCounter(const QVariant& settingsId);
const db::NumberedColumn& InvoiceNumbers();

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

// The receipt offered with an invoice ("Doriti sa emiteti si chitanta?" answered Yes) for
// dm.adoNrFAct's current invoice: the receipt dialog; once it saved a receipt, the client's
// last payment (and what `alsoOnClient` adds to the client's row before it is saved), a
// fiscal receipt numbered and named on the invoice, and the invoice's preview.
void IssueInvoiceReceipt(Tdm& dm, const InvoiceValidationHooks& hooks,
                         const std::function<void(db::DataSet& clients)>& alsoOnClient = {});

// Whether a payment mode asks for a receipt after validation ("Chitanta FISCALA" does,
// "Bon FISCAL" and "OP" do not).
bool PaymentModeOffersReceipt(const QString& comentariu);

} // namespace invoicing
