#pragma once
// What the payment dialog proposes for an invoice: the amount still due, the cash book's
// annex number and explanation, and the description stored with the payment.
#include "common/format.h"
#include "common/money.h"

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace incoming {

// The invoice being paid, with its supplier's name.
struct InvoiceToPay {
    bool found = false;
    qint64 invoiceId = 0;
    QString supplierName;
    QString series;
    QString number; // NF as text ("17")
    QString comment;
    suite::Currency total;
    QVariant categoryId; // tipFact
};

InvoiceToPay ReadInvoiceToPay(db::Connection& baza, qint64 invoiceId, const suite::FormatSettings& fs);

struct PaymentPrefill {
    suite::Currency due;  // the total less what was paid so far
    QString amount;       // `due` in the general number format
    QString annex;        // series and number: "A 17"
    QString explanation;  // "Alfa - martie"
};

PaymentPrefill PrefillPayment(const InvoiceToPay& invoice, suite::Currency paid, const suite::FormatSettings& fs);

// "Alfa - contraval factura A 17 din martie", cut to the 50 characters its column holds.
QString PaymentDescription(const InvoiceToPay& invoice);

} // namespace incoming
